// CLanguageIni: the languages file. Its [Languages] section lists each
// language by its English (untranslated) name with the prefix of its
// resource libraries; a section per language, named by the English name,
// gives the language's screen font and the names of the languages in it:
//
//     [Languages]
//     English=EN_
//     German=DE_
//     [German]
//     Screenfont=Tahoma
//     English=Englisch
//     German=Deutsch
//
// A name that a language's section does not translate stays English.
#pragma once

#include "bedrock/CIniFile.h"
#include "mfc/CArray.h"

class CLanguageIni : public CIniFile {
public:
    using CIniFile::CIniFile;

    // The English names, in the order of the [Languages] section.
    CArray<CString> GetUnTranslatedLanguages() const;
    // The same languages named in the language coreLanguage (an English name).
    CArray<CString> GetTranslatedLanguages(const CString& coreLanguage) const;
    // The prefix, or the English name, of the language that coreLanguage
    // calls translated; empty when no language has that name.
    CString GetLanguagePrefixFromTranslatedLanguage(const CString& coreLanguage, const CString& translated) const;
    CString UnTranslatedLanguage(const CString& coreLanguage, const CString& translated) const;
};
