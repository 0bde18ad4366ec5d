// The language library of KZControls: prefix + "KZControls.dll", whose
// strings and dialogs come before the library's own English ones. The
// library loads the one of the saved language as the program starts; a later
// language change does not reload it.
#pragma once

#include "mfc/CString.h"

// Frees the language library loaded so far and loads the prefix's; without
// one, the library's own English resources are in effect.
void KZControlsLoadLanguageDLL(const CString& prefix);
