// GStreamer's streaming threads at the end of the process.
#pragma once

// GStreamer runs its streaming tasks on GLib's pooled threads, which end on
// their own: half a second after their last task once enough idle ones are
// kept, or after 15 s idle. One that ends while the process exits meets the
// leak checker stopping every thread, and its tracer then crashes. Kept
// idle until the process ends, pooled threads never end at a moment of
// their own. Call once, before the first pipeline runs.
void keepPooledThreadsUntilExit();
