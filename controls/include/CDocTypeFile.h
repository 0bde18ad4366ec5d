// CDocTypeFile: the display names of folders and document types in the
// current language, from the doctype.ini nearest to a label (in its folder
// or one above). One section per untranslated text, one value per language
// name; without a translation the main window has the last word.
#pragma once

#include "bedrock/CIniFile.h"

class CDocTypeFile : public CIniFile {
public:
    CDocTypeFile();
    explicit CDocTypeFile(const CString& path);

    // The nearest doctype.ini on the way from the label's (or folder's)
    // folder up to the root; "\doctype.ini" at the root when there is none,
    // empty for a path without any "\".
    static CString GetDocTypeFileFromLabelOrDir(const CString& labelOrDir);
    static CString AddDoctypeIniToFileName(const CString& folder);
    virtual void LoadIniFileInDirectory(const CString& labelOrDir);

    // The language the translations are read in: the one set, else the
    // drawing core's.
    void LanguageName(const CString& language) { m_strLanguageName = language; }
    CString LanguageName() const;
    CString TranslatedStringOrEmpty(const CString& text);
    CString TranslatedString(const CString& text);

protected:
    CString m_strLanguageName;
};
