// The waveform extraction library's exports.
#pragma once
