// A language prefix names libraries (prefix + "TovraII.dll", prefix +
// "TovraControls.dll", prefix + "KZControls.dll") and comes from the registry
// file, so every loader takes it through this one check.
#pragma once

#include "mfc/CString.h"

// The prefix when it is letters, digits and "_" only; otherwise "EN_", with a
// line in the panel's log.
CString CheckedLanguagePrefix(const CString& prefix);
