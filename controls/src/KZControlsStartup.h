// What KZControls' entry point decides as the program starts.
#pragma once

#include "mfc/CString.h"

// "EN_" on a printer that uses English for its shared control libraries,
// else the saved language's prefix.
CString KZControlsStartupPrefix();

// A device folder made anew has no key for the saved language, which a
// direct save needs: it gets one with its defaults, English.
void EnsureSavedLanguageKey();
