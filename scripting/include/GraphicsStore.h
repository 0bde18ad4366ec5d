// The graphics store on the SD card, where label graphics are named by their
// file names.
#pragma once

#include "mfc/CString.h"

inline constexpr const wchar_t* GRAPHICS_STORE_FOLDER = L"\\SD\\Store\\Graphics\\";

// True for a plain file name of the store: not empty, no folder separator or
// drive colon, not "." or "..", no control characters, so that the name
// cannot reach another folder.
bool IsGraphicsStoreFileName(const CString& name);
