// KZSettings: the saved language, its prefix and its screen font.
#include "KZSettings.h"

#include "KZControlsStartup.h"
#include "PanelLog.h"
#include "bedrock/Bedrocktem.h"
#include "bedrock/CLanguageIni.h"
#include "keystore/WinReg.h"
#include "wince/Errors.h"

namespace {

// Where the language is saved: directly under kLocalSetupKey, or through a
// registry manager as section kLocalSetup of kSysSetup.
constexpr const wchar_t* kLocalSetupKey = L"Software\\RHK\\SysSetup\\LocalSetup";
constexpr const wchar_t* kSysSetup = L"Software\\RHK\\SysSetup";
constexpr const wchar_t* kLocalSetup = L"LocalSetup";
// Defaults to "EN_" when it cannot be read.
constexpr const wchar_t* kPrefixValue = L"LanguagePrefix";
constexpr const wchar_t* kLanguageValue = L"UntranslatedLanguage";

} // namespace

void KZSettings::LoadSavedSettings()
{
    // Later calls return at once, even if the registry has changed since.
    if (m_bInitialized) {
        return;
    }
    m_bInitialized = true;
    // The Velnor registry is read through the registry manager, and any other registry directly at
    // kLocalSetupKey.
    m_strLanguagePrefix = Bedrocktem::IsVelnorRegistry() ? GetRegString(kSysSetup, kLocalSetup, kPrefixValue, L"EN_")
                                                         : GetRegString(kLocalSetupKey, kPrefixValue, L"EN_");
}

void KZSettings::SetLanguage(const CString& untranslatedLanguage, const CString& prefix)
{
    // Updated in memory first, so the new prefix holds for this run even when saving it fails.
    m_strLanguagePrefix = prefix;
    if (Bedrocktem::IsVelnorRegistry()) {
        // The manager path reports no failure, so nothing is logged here.
        SaveRegString(kSysSetup, kLocalSetup, kPrefixValue, prefix);
        SaveRegString(kSysSetup, kLocalSetup, kLanguageValue, untranslatedLanguage);
        return;
    }
    // A direct write needs the key; without it the language is lost at the
    // next start.
    if (SaveRegString(kLocalSetupKey, kPrefixValue, prefix) == ERROR_FILE_NOT_FOUND) {
        PanelLog(CString(L"registry key ") + kLocalSetupKey + L" is missing; the language " + untranslatedLanguage +
                 L" is not saved");
        return;
    }
    // Written only after the prefix write found the key.
    SaveRegString(kLocalSetupKey, kLanguageValue, untranslatedLanguage);
}

CString KZSettings::GetUntranslatedLanguage()
{
    // Always read directly from kLocalSetupKey, even on a Velnor registry, and "English" when
    // absent.
    return GetRegString(kLocalSetupKey, kLanguageValue, L"English");
}

void KZSettings::InitScreenFontName()
{
    // Tahoma stays when the language is empty or its section of languages.ini has no Screenfont
    // value.
    m_strScreenFont = L"Tahoma";
    const CString language = GetUntranslatedLanguage();
    if (language.IsEmpty()) {
        return;
    }
    CLanguageIni languages(true);
    languages.LoadIniFile(m_strLanguagesIni);
    languages.CurrentSection(language);
    const CString screenFont = languages.GetStringValue(L"Screenfont");
    if (!screenFont.IsEmpty()) {
        m_strScreenFont = screenFont;
    }
}

void EnsureSavedLanguageKey()
{
    HKEY key = nullptr;
    // An existing key is left as it is. Otherwise default prefix and language values are written
    // through the registry manager.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kLocalSetupKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        return;
    }
    KZSettings::SaveRegString(kSysSetup, kLocalSetup, kPrefixValue, L"EN_");
    KZSettings::SaveRegString(kSysSetup, kLocalSetup, kLanguageValue, L"English");
}
