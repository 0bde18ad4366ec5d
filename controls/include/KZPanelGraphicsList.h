// KZPanelGraphicsList: the image files of one category (a folder below a
// root) as a grid of thumbnail buttons, a page at a time, with a vertical
// scroll bar; a caller's function makes the thumbnails. KZPanelCategoriesList
// fills it when a category is chosen.
#pragma once

#include "KZPanel.h"
#include "KZRadioButton.h"

#include "mfc/CArray.h"
#include "mfc/CImage.h"

#include <memory>
#include <vector>

class KZVerticalScrollbar;

// A button of the grid: its picture is the thumbnail the maker made.
class KZThumbnailButton : public KZThreeStateRadioButton {
public:
    // Null takes the thumbnail away.
    void Thumbnail(std::unique_ptr<CImage> thumbnail);
    bool HasThumbnail() const { return m_thumbnail != nullptr; }
    void DrawCurrentImage(CDC* dc) override;

private:
    std::unique_ptr<CImage> m_thumbnail;
};

class KZPanelGraphicsList : public KZPanel {
    DECLARE_DYNAMIC(KZPanelGraphicsList)

public:
    using SelectionFn = void (*)(int index, void* user);
    // Makes the thumbnail of an image file, size pixels square; false when
    // it cannot.
    using ThumbnailMakerFn = bool (*)(const CString& path, int size, CImage& thumbnail);

    KZPanelGraphicsList(DWORD iconSize, int templateId, CEDialog* parent, int controlId);
    ~KZPanelGraphicsList() override;

    BOOL OnInitDialog() override;

    void SetCategoryDir(const CString& root) { m_strCategoryDir = root; }
    // Lays the grid out again for the category's files, unless the category
    // is the one shown and force is not set.
    void SetCategory(const CString& category, const CArray<CString, CString>& files, bool force);
    void SelectItem(int index);
    void ClearSelection();
    // The index of the chosen file, -1 when none is.
    int GetSelecteditem() const;
    void SelectionHandler(SelectionFn handler, void* user);
    void ThumbnailMaker(ThumbnailMakerFn maker) { m_pfnThumbnailMaker = maker; }
    CString MakeImageFullPath(const CString& file) const;
    // Items of item pixels (18 more with captions) across extent: how many
    // fit (at least one), the margin before the first and the step from one
    // to the next; answers the room left between two.
    unsigned CalcSpacing(unsigned extent, unsigned& count, unsigned& margin, unsigned& step, bool withCaption) const;
    void DeleteImages();

    int IconSize() const { return m_nIconSize; }
    bool ShowFileNames() const { return m_bShowFileNames; }
    void ShowFileNames(bool show) { m_bShowFileNames = show; }
    int ThumbnailSize() const { return m_nThumbnailSize; }
    void ThumbnailSize(int size) { m_nThumbnailSize = size; }
    unsigned InterIconSpacing() const { return m_nInterIconSpacing; }
    void InterIconSpacing(unsigned spacing) { m_nInterIconSpacing = spacing; }
    int Buttons() const { return static_cast<int>(m_aButtons.size()); }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void MakeButtons();
    void SetButtons(int first);
    static void BtnHandler(CEThreeStateButton* button, void* user);
    static void ScrollHandler(KZVerticalScrollbar* scrollbar, void* user);

    SelectionFn m_pfnSelection = nullptr;
    void* m_pSelectionData = nullptr;
    CString m_strCategoryDir;
    CString m_strCategory;
    std::vector<std::unique_ptr<KZThumbnailButton>> m_aButtons;
    CArray<CString, CString> m_asFiles;
    bool m_bShowFileNames = false;
    int m_nIconSize;
    unsigned m_nInterIconSpacing;
    int m_nFirstShown = -1;
    int m_nThumbnailSize;
    std::unique_ptr<KZVerticalScrollbar> m_pScrollbar;
    ThumbnailMakerFn m_pfnThumbnailMaker = nullptr;
};
