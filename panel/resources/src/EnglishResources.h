// The tables of EN_TovraControls, one file each; EnglishResources.cpp puts
// them on the resource chain while the library is loaded.
#pragma once

#include "mfc/ResourceModule.h"

#include <span>

extern constinit const std::span<const mfc::StringResource> kEnglishStrings;
extern constinit const std::span<const mfc::DialogTemplate> kEnglishDialogs;
extern constinit const std::span<const mfc::BitmapResource> kEnglishBitmaps;
