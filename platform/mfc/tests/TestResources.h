// Ids of the test program's own resources.
#pragma once

#include "wince/WinTypes.h"

constexpr UINT kProgramString = 1500;
constexpr UINT kProgramOnlyString = 1600;
constexpr UINT kArrowBitmap = 4019;
constexpr UINT kPlainDialog = 4003;
constexpr UINT kControlsDialog = 4002;

// Resources of the test library libEN_MfcTestResources.so.
constexpr UINT kLibraryOnlyString = 9600;
constexpr UINT kLibraryDialog = 4017;
