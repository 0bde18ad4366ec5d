// KZCHListBox: the candidate list beside an input field, one row of buttons
// that shows candidate characters a page at a time in a large shared font,
// with a vertical scroll bar to page through them. A press chooses its
// button's item and reports the item's index; a tap on the strip between
// the buttons reports the current choice with 1 in place of the handler's
// own data.
#pragma once

#include "KZPanel.h"
#include "KZRadioButton.h"

#include "mfc/CArray.h"
#include "mfc/CFont.h"

#include <memory>
#include <vector>

class KZVerticalScrollbar;

class KZCHListBox : public KZPanel {
    DECLARE_DYNAMIC(KZCHListBox)

public:
    using SelectionFn = void (*)(int index, void* user);

    // A wide strip holds its buttons further apart.
    KZCHListBox(DWORD wide, int templateId, CEDialog* parent, int controlId);
    ~KZCHListBox() override;

    BOOL OnInitDialog() override;

    const CArray<CString, CString>& Items() const { return m_asItems; }
    void Items(const CArray<CString, CString>& items, bool notify);
    int AddString(const wchar_t* text);
    // Always -1.
    int DeleteString(unsigned index);
    // The items go; the selection stays.
    void ResetContent() { m_asItems.RemoveAll(); }
    int GetCount() const { return static_cast<int>(m_asItems.GetSize()); }

    int FindString(int start, const wchar_t* text) const;
    int FindStringExact(int start, const wchar_t* text) const;
    int ItemIndex(const CString& text) const;

    int SelectedIndex() const { return m_nSelected; }
    void SelectedIndex(int index, bool notify);
    void ClearSelection(bool notify);
    CString SelectedString() const { return SelectedString(m_nSelected); }
    CString SelectedString(int index) const;
    // The first item of that text; with none the first item, and false.
    bool SelectedString(const CString& text, bool notify);
    void SelectionHandler(SelectionFn handler, void* user);
    int ItemHeight() const { return m_nItemHeight; }
    void ItemHeight(int height) { m_nItemHeight = height; }
    CEControl::Alignment_t TextAlignment() const { return m_eTextAlignment; }
    void TextAlignment(CEControl::Alignment_t alignment);
    int Buttons() const { return static_cast<int>(m_aButtons.size()); }

    // The text a button shows for an item: the item itself here.
    virtual CString TranslatedString(const CString& item);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    void UpdateAfterItemsChange(bool notify);
    void UpdateToMatchScrollbarPosition();
    void CallSelectionHandler(int index);
    void CallSelectionHandler(int index, void* data);
    static void BtnHandler(CEThreeStateButton* button, void* user);
    static void ScrollHandler(KZVerticalScrollbar* scrollbar, void* user);

    std::unique_ptr<KZVerticalScrollbar> m_pScrollbar;
    std::vector<std::unique_ptr<KZThreeStateRadioButton>> m_aButtons;
    SelectionFn m_pfnSelection = nullptr;
    void* m_pSelectionData = nullptr;
    CArray<CString, CString> m_asItems;
    int m_nItemHeight = 40;
    int m_nSelected = -1;
    int m_nButtonStep;
    int m_nButtonWidth;
    int m_nButtonGap = 13;
    bool m_bInScroll = false;
    bool m_bInHandler = false;
    bool m_bInSelect = false;
    int m_nStripWidth;
    CEControl::Alignment_t m_eTextAlignment = CEControl::Align_Center;

    // The large font of every candidate list, made by the first; it stays
    // for the life of the process.
    static CFont& ChineseCharFont();
};
