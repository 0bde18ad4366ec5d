// KZControls' entry point: as the program starts, a new device folder gets
// the key of the saved language, and the language library of the saved
// language joins the resource chain before the library's own resources; it
// leaves again as the library unloads.
#include "KZControlsLanguage.h"
#include "KZControlsStartup.h"

#include "KZSettings.h"
#include "LanguagePrefix.h"
#include "bedrock/Bedrocktem.h"
#include "bedrock/CEPrinter.h"
#include "mfc/ExtensionLibrary.h"
#include "mfc/Resources.h"

namespace {

HMODULE m_hLanguageModule = nullptr;

void FreeLanguageModule()
{
    if (m_hLanguageModule) {
        AfxFreeLibrary(m_hLanguageModule);
        m_hLanguageModule = nullptr;
    }
}

void Attach()
{
    EnsureSavedLanguageKey();
    KZControlsLoadLanguageDLL(KZControlsStartupPrefix());
}

const mfc::ExtensionLibrary kEntryPoint{Attach, FreeLanguageModule};

} // namespace

CString KZControlsStartupPrefix()
{
    return CEPrinter::AlwaysUseEnglishForSharedControlsLibraries() ? CString(L"EN_")
                                                                   : OrbelSettings()->LanguagePrefix();
}

void KZControlsLoadLanguageDLL(const CString& prefix)
{
    Bedrocktem::LoadLanguageDll(CheckedLanguagePrefix(prefix), L"KZControls.dll", m_hLanguageModule);
}
