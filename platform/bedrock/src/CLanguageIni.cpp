/*
 * Keys of the Languages section are English language names and their values are prefixes; a
 * section named after a language can give each English name in that language. Both the translated
 * list and the reverse lookup use the English name wherever that section has no non-empty entry,
 * so a name shown from GetTranslatedLanguages leads back to its key and then to its prefix.
 */
#include "bedrock/CLanguageIni.h"

namespace {

const CString kLanguages = L"Languages";

} // namespace

CArray<CString> CLanguageIni::GetUnTranslatedLanguages() const
{
    CArray<CString> names;
    for (const CString& name : KeysOf(kLanguages)) {
        names.Add(name);
    }
    return names;
}

CArray<CString> CLanguageIni::GetTranslatedLanguages(const CString& coreLanguage) const
{
    CArray<CString> names;
    for (const CString& name : KeysOf(kLanguages)) {
        const CString translated = GetStringValue(coreLanguage, name);
        names.Add(translated.IsEmpty() ? name : translated);
    }
    return names;
}

CString CLanguageIni::UnTranslatedLanguage(const CString& coreLanguage, const CString& translated) const
{
    for (const CString& name : KeysOf(kLanguages)) {
        const CString inCore = GetStringValue(coreLanguage, name);
        // An empty or missing translation counts as the English name, as in
        // GetTranslatedLanguages; the first key that matches wins.
        if ((inCore.IsEmpty() ? name : inCore) == translated) {
            return name;
        }
    }
    return CString();
}

CString CLanguageIni::GetLanguagePrefixFromTranslatedLanguage(const CString& coreLanguage,
                                                              const CString& translated) const
{
    const CString name = UnTranslatedLanguage(coreLanguage, translated);
    return name.IsEmpty() ? CString() : GetStringValue(kLanguages, name);
}
