#include "peakra/peakra.h"
