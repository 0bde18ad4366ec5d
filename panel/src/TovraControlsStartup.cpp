// TovraControls' entry point and its language library.
#include "TovraControlsLanguage.h"

#include "KZSettings.h"
#include "LanguagePrefix.h"
#include "PanelLog.h"
#include "mfc/ExtensionLibrary.h"
#include "mfc/Resources.h"

namespace {

constexpr const wchar_t* kEnglish = L"EN_";
constexpr const wchar_t* kLibraryName = L"TovraControls.dll";

// The language library loaded now. It is freed before the next one is loaded, so at most one is
// held at a time.
HINSTANCE g_languageLibrary = nullptr;

HINSTANCE LoadLanguageLibrary(const CString& prefix)
{
    // The file name is the prefix followed by the library name, for example
    // "EN_TovraControls.dll".
    HINSTANCE library = AfxLoadLibrary(prefix + kLibraryName);
    if (!library) {
        PanelLog(L"language library " + prefix + kLibraryName + L" does not load");
    }
    return library;
}

// Hands mfc::ExtensionLibrary a routine that loads the language library for the prefix in the
// settings, with null as its second argument.
const mfc::ExtensionLibrary kEntryPoint{[] { TovraControlsLoadLanguageDLL(OrbelSettings()->LanguagePrefix()); },
                                        nullptr};

} // namespace

void TovraControlsLoadLanguageDLL(const CString& prefix)
{
    if (g_languageLibrary) {
        AfxFreeLibrary(g_languageLibrary);
        g_languageLibrary = nullptr;
    }
    // The fallback test compares the checked prefix, so a failed English load is not tried a
    // second time.
    const CString checked = CheckedLanguagePrefix(prefix);
    g_languageLibrary = LoadLanguageLibrary(checked);
    // Whatever kept the library from loading, English is better than no text.
    if (!g_languageLibrary && checked != kEnglish) {
        g_languageLibrary = LoadLanguageLibrary(kEnglish);
    }
}
