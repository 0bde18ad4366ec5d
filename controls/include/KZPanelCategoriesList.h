// KZPanelCategoriesList: a list of the categories (sub-folders) of a root
// folder, their names translated through the root's doctype.ini. Choosing
// one fills the attached graphics list with its files that match the
// patterns.
#pragma once

#include "CDocTypeFile.h"
#include "KZListBox.h"

#include "gadgetry/CSortStringArray.h"

class KZPanelGraphicsList;

class KZPanelCategoriesList : public KZListBox {
    DECLARE_DYNAMIC(KZPanelCategoriesList)

public:
    // Whether a category folder is listed.
    using DirFilterFn = bool (*)(const CString& folder, void* user);

    KZPanelCategoriesList(int templateId, CEDialog* parent, int controlId);
    ~KZPanelCategoriesList() override;

    BOOL OnInitDialog() override;

    // patterns: file patterns separated by ",", such as "*.png, *.bmp".
    void SetCategoryDir(const CString& root, const CString& patterns, bool reload);
    // The categories of root join the list.
    void AddCategoryDir(const CString& root);
    void PanelGraphicsList(KZPanelGraphicsList* list) { m_pGraphicsList = list; }
    void DirFilter(DirFilterFn filter, void* user);

    // Shows the category's files in the graphics list (unless it shows them
    // already and force is not set); without categories it empties it.
    void SetCategory(int index, bool force);
    int GetCategory() const { return m_nCategory; }
    int NumCategories() const { return static_cast<int>(m_asCategories.GetSize()); }
    CString GetCategoryName(int index, bool translated);
    CString GetDataFileName(int index) const;
    void SelectedDataFile(const CString& file);

    // The doctype.ini's name for a category; the main window's when it has
    // none, and the folder's own when neither has.
    CString TranslatedString(const CString& item) override;

protected:
    void CallSelectionHandler() override;
    void ResetCategoryNames();
    void AddCategoriesToList();

    CString m_strRootDir;
    CArray<CString, CString> m_asPatterns;
    CSortStringArray m_asCategories;
    CSortStringArray m_asDataFiles;
    CDocTypeFile m_docTypeFile;
    int m_nCategory = -1;
    KZPanelGraphicsList* m_pGraphicsList = nullptr;
    DirFilterFn m_pfnDirFilter = nullptr;
    void* m_pDirFilterData = nullptr;
};
