// How many threads a load may keep busy: the processors this process may
// run on, capped; PEAKRA_THREADS (a number from 1) overrides it, 1 meaning
// one thread and one pipeline.
#pragma once

int usableThreads();
