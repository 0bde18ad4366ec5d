// The labels the print engine printed, as its images in the device folder's
// "Output/" tell (named as devices/RasterStream.h gives them): what a job got
// through before a kill, a power cut or a failure, counted at the next start.
#pragma once

#include "wince/WinTypes.h"

namespace jobgate {

// How many labels, one after another from the engine's label first, are on
// the card (the engine's start has removed those a power cut left short).
long long LabelsOnTheCardFrom(DWORD first);

} // namespace jobgate
