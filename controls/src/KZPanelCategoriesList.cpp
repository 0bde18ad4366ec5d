/*
 * Lists the folders under a root directory as categories, optionally passed through a filter
 * callback, sorted and shown in the list box. Selecting one collects that folder's files matching
 * the stored patterns and hands them, sorted, to the linked graphics list. SetCategoryDir sets the
 * root and patterns and loads the translation ini from the root. It therefore comes before
 * categories are loaded or chosen. Names can be shown through that ini's translations.
 */
#include "KZPanelCategoriesList.h"

#include "KZMainWnd.h"
#include "KZPanelGraphicsList.h"

#include "bedrock/CCeFileFind.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(KZPanelCategoriesList, KZListBox)

namespace {

CString WithTrailingSlash(const CString& folder)
{
    // For example, "Docs" becomes "Docs\", while "Docs\" stays as it is.
    return folder.IsEmpty() || folder[folder.GetLength() - 1] != L'\\' ? folder + L"\\" : folder;
}

CArray<CString, CString> Copied(const CSortStringArray& names)
{
    CArray<CString, CString> copy;
    for (const CString& name : names) {
        copy.Add(name);
    }
    return copy;
}

// The comparison ignores case and walks the whole list.
bool Contains(const CSortStringArray& names, const CString& name)
{
    for (const CString& listed : names) {
        if (listed.CompareNoCase(name) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

KZPanelCategoriesList::KZPanelCategoriesList(int templateId, CEDialog* parent, int controlId)
    : KZListBox(templateId, parent, controlId)
{
}

KZPanelCategoriesList::~KZPanelCategoriesList() = default;

BOOL KZPanelCategoriesList::OnInitDialog()
{
    KZListBox::OnInitDialog();
    SelectedIndex(0, false);
    return TRUE;
}

void KZPanelCategoriesList::DirFilter(DirFilterFn filter, void* user)
{
    m_pfnDirFilter = filter;
    m_pDirFilterData = user;
}

void KZPanelCategoriesList::SetCategoryDir(const CString& root, const CString& patterns, bool reload)
{
    m_strRootDir = WithTrailingSlash(root);
    m_asPatterns.RemoveAll();
    KZMainWnd::SeparateStringsIntoArray(patterns, m_asPatterns);
    m_docTypeFile.LoadIniFileInDirectory(m_strRootDir);
    if (reload) {
        ResetCategoryNames();
    }
}

// The list is not cleared first, so categories from several roots collect in one list. Files are
// then always looked up under the root set last.
void KZPanelCategoriesList::AddCategoryDir(const CString& root)
{
    m_strRootDir = WithTrailingSlash(root);
    AddCategoriesToList();
}

void KZPanelCategoriesList::ResetCategoryNames()
{
    m_asCategories.RemoveAll();
    AddCategoriesToList();
}

void KZPanelCategoriesList::AddCategoriesToList()
{
    // Resetting the index makes the next SetCategory reload even without force.
    m_nCategory = -1;
    CCeFileFind find;
    BOOL more = find.FindFile(m_strRootDir + L"*.*");
    while (more) {
        // The current entry is read after FindNextFile, so the last entry is still handled when
        // more turns false.
        more = find.FindNextFile();
        const CString name = find.GetFileName();
        if (!find.IsDirectory() || name == L"." || name == L"..") {
            continue;
        }
        if (!m_pfnDirFilter || m_pfnDirFilter(name, m_pDirFilterData)) {
            m_asCategories.Add(name);
        }
    }
    // Sorting after every addition interleaves names from added roots with the earlier ones.
    m_asCategories.Sort();
    Items(Copied(m_asCategories), true);
}

void KZPanelCategoriesList::SetCategory(int index, bool force)
{
    if (m_asCategories.IsEmpty()) {
        // Nothing to show: the graphics list empties.
        m_nCategory = -1;
        m_asDataFiles.RemoveAll();
        if (m_pGraphicsList) {
            m_pGraphicsList->SetCategory(CString(), CArray<CString, CString>(), true);
        }
        return;
    }
    // An out-of-range index is pulled to the nearest end: with 3 categories, 7 becomes 2 and -1
    // becomes 0.
    index = std::clamp(index, 0, NumCategories() - 1);
    // Without a graphics list, or for the shown category without force, nothing changes.
    if (!m_pGraphicsList || (index == m_nCategory && !force)) {
        return;
    }
    const CString category = m_asCategories[index];
    m_asDataFiles.RemoveAll();
    for (const CString& pattern : m_asPatterns) {
        CCeFileFind find;
        BOOL more = find.FindFile(m_strRootDir + category + L"\\" + pattern);
        while (more) {
            more = find.FindNextFile();
            const CString name = find.GetFileName();
            // Patterns may overlap: a file is listed once.
            if (!find.IsDirectory() && name.Find(L'.') >= 0 && !Contains(m_asDataFiles, name)) {
                m_asDataFiles.Add(name);
            }
        }
    }
    m_asDataFiles.Sort();
    m_pGraphicsList->SetCategoryDir(m_strRootDir);
    m_pGraphicsList->SetCategory(category, Copied(m_asDataFiles), force);
    // The index is found again by a case-insensitive name match and falls back to 0.
    m_nCategory = 0;
    for (int i = 0; i < NumCategories(); ++i) {
        if (m_asCategories[i].CompareNoCase(category) == 0) {
            m_nCategory = i;
            break;
        }
    }
}

CString KZPanelCategoriesList::GetCategoryName(int index, bool translated)
{
    if (index < 0 || index >= NumCategories()) {
        return CString();
    }
    return translated ? TranslatedString(m_asCategories[index]) : m_asCategories[index];
}

CString KZPanelCategoriesList::GetDataFileName(int index) const
{
    return index >= 0 && index < m_asDataFiles.GetSize() ? m_asDataFiles[index] : CString();
}

void KZPanelCategoriesList::SelectedDataFile(const CString& file)
{
    for (int i = 0; i < m_asDataFiles.GetSize(); ++i) {
        // Data file positions match the graphics list's, as both come from the same sorted copy.
        if (m_asDataFiles[i].CompareNoCase(file) == 0) {
            if (m_pGraphicsList) {
                m_pGraphicsList->SelectItem(i);
            }
            return;
        }
    }
}

CString KZPanelCategoriesList::TranslatedString(const CString& item)
{
    const CString translated = m_docTypeFile.TranslatedString(item);
    // A name without a translation is shown as it is.
    return translated.IsEmpty() ? item : translated;
}

void KZPanelCategoriesList::CallSelectionHandler()
{
    // The category is loaded first, so the base handler's callbacks already see its files.
    SetCategory(SelectedIndex(), false);
    KZListBox::CallSelectionHandler();
}
