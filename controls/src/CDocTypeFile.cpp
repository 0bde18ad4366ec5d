/*
 * Finds the "doctype.ini" that belongs to a label or folder, climbing to parent folders until one
 * exists, and loads it. It looks up a translation using the text as the section and the language
 * name as the key. When that gives nothing, it falls back to the main window's translation.
 */
#include "CDocTypeFile.h"

#include "KZMainWnd.h"
#include "MainDrawingCore.h"

#include "bedrock/Bedrocktem.h"
#include "easel/YInterface.h"

namespace {

constexpr wchar_t kFileName[] = L"doctype.ini";

// path without its last "\" and what follows; false when it has no "\".
bool DropLastComponent(CString& path)
{
    const int slash = path.ReverseFind(L'\\');
    if (slash < 0) {
        return false;
    }
    path = path.Left(slash);
    return true;
}

} // namespace

CDocTypeFile::CDocTypeFile() : CIniFile(true) {}

CDocTypeFile::CDocTypeFile(const CString& path) : CIniFile(path, true) {}

// A "\" is added only when the folder lacks one, so "\SD\a" and "\SD\a\" both give
// "\SD\a\doctype.ini". An empty folder gives "\doctype.ini".
CString CDocTypeFile::AddDoctypeIniToFileName(const CString& folder)
{
    const bool endsWithSlash = !folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\';
    return folder + (endsWithSlash ? L"" : L"\\") + kFileName;
}

// Trace for "\SD\L\x.lbl", which is not a folder: it tries "\SD\L\doctype.ini", then
// "\SD\doctype.ini", then "\doctype.ini". The last try is returned even when it does not exist. A
// name with no "\" that is not a folder gives empty.
CString CDocTypeFile::GetDocTypeFileFromLabelOrDir(const CString& labelOrDir)
{
    CString candidate;
    if (Bedrocktem::DirExists(labelOrDir)) {
        candidate = AddDoctypeIniToFileName(labelOrDir);
    } else if (CString folder = labelOrDir; DropLastComponent(folder)) {
        candidate = AddDoctypeIniToFileName(folder);
    }
    for (;;) {
        if (candidate.IsEmpty() || Bedrocktem::FileExists(candidate)) {
            return candidate;
        }
        // The first drop removes "\doctype.ini" and the second removes the folder holding it.
        CString folder = candidate;
        DropLastComponent(folder);
        // Once no "\" is left the climb has reached the top.
        if (!DropLastComponent(folder)) {
            return candidate;
        }
        candidate = AddDoctypeIniToFileName(folder);
    }
}

void CDocTypeFile::LoadIniFileInDirectory(const CString& labelOrDir)
{
    const CString file = GetDocTypeFileFromLabelOrDir(labelOrDir);
    if (!file.IsEmpty()) {
        LoadIniFile(file);
    }
}

// An explicit language name wins over the core's language. The result is empty when neither is
// set.
CString CDocTypeFile::LanguageName() const
{
    if (!m_strLanguageName.IsEmpty()) {
        return m_strLanguageName;
    }
    YInterface* core = MainDrawingCore();
    return core ? core->GetLanguage() : CString();
}

// Leaves the section set to text after the call.
CString CDocTypeFile::TranslatedStringOrEmpty(const CString& text)
{
    CurrentSection(text);
    return GetStringValue(LanguageName());
}

CString CDocTypeFile::TranslatedString(const CString& text)
{
    CString translated = TranslatedStringOrEmpty(text);
    if (translated.IsEmpty()) {
        if (KZMainWnd* main = MainKZWnd()) {
            translated = main->TranslatedString(text);
        }
    }
    return translated;
}
