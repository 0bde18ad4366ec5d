// TovraControls keeps no resources of its own: its texts, dialog templates
// and bitmaps come from its language library, prefix + "TovraControls.dll",
// or EN_TovraControls when that one does not load. The library loads the
// one of the saved language as the program starts; the main program calls
// this again after a language change.
#pragma once

#include "mfc/CString.h"

// Frees the language library loaded so far and loads the prefix's, falling
// back to English; one language library of TovraControls is loaded at a time.
void TovraControlsLoadLanguageDLL(const CString& prefix);
