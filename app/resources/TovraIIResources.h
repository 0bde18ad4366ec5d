// TovraII's own resources: its string table (TovraIIStrings.cpp) and its
// bitmaps (TovraIIBitmaps.cpp), on the resource chain as the program's.
#pragma once

#include "mfc/ResourceModule.h"

#include <span>

std::span<const mfc::BitmapResource> TovraIIBitmaps();
