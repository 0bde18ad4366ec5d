// KZListBox: the library's scrolling list, a panel that shows a page of text
// rows as radio buttons, one per visible row, with a vertical scroll bar at
// its right edge that pages through the items; single or multiple
// selection, a selection handler, per-item enabled flags and images, and a
// translation hook for the texts shown. KZListBoxControl is a static on a
// dialog template that puts a KZListBox in its place and offers the calls of
// a classic list box.
#pragma once

#include "KZPanel.h"
#include "KZRadioButton.h"
#include "gadgetry/CEStatic.h"
#include "mfc/CArray.h"
#include "mfc/CList.h"

#include <memory>
#include <vector>

class KZVerticalScrollbar;

class KZListBox : public KZPanel {
    DECLARE_DYNAMIC(KZListBox)

public:
    static constexpr UINT IDD = 6174;
    // The first row's id; rows follow one by one.
    static constexpr int kFirstRowId = 6119;
    static constexpr int kMostRows = 64;
    using SelectionFn = void (*)(KZListBox* list, void* user);

    KZListBox(int templateId, CEDialog* parent, int controlId);
    ~KZListBox() override;

    BOOL OnInitDialog() override;

    // Items.
    const CArray<CString, CString>& Items() const { return m_asItems; }
    void Items(const CArray<CString, CString>& items, bool notify);
    // The index of the new item; image -1 for none.
    int AddString(const wchar_t* text, int image);
    // Always -1.
    int DeleteString(unsigned index);
    // The items and the multi-selection go; the rows and SelectedStrings stay.
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_asItems.GetSize()); }

    // Search, without regard to case; -1 when nothing matches. FindString
    // matches the start of an item, after start; FindStringExact the whole
    // item, from start on; ItemIndex the whole item, from the first.
    int FindString(int start, const wchar_t* text) const;
    int FindStringExact(int start, const wchar_t* text) const;
    int ItemIndex(const CString& text) const;

    // Selection; -1 for none (always for an empty list).
    int SelectedIndex() const;
    // In a multi-select list, toggles the item.
    void SelectedIndex(int index, bool notify);
    void ClearSelection(bool notify) { SelectedIndex(-1, notify); }
    CString SelectedString() const { return SelectedString(SelectedIndex()); }
    // The item's text, empty out of range.
    CString SelectedString(int index) const;
    // Selects the first item of that text; with none, a single-select list
    // selects its first item, and the answer is false.
    bool SelectedString(const CString& text, bool notify);
    int SelectedCount() const;
    void SetButtonSelection(int index, int row);
    // Texts chosen and taken back in a multi-select list, until a caller
    // empties them.
    CArray<CString, CString>& SelectedStrings() { return m_asSelectedStrings; }
    CArray<CString, CString>& DeselectedStrings() { return m_asDeselectedStrings; }
    void SelectionHandler(SelectionFn handler, void* user);
    // The first index of the page that holds index; 0 without a scroll bar.
    int TopOfPageIndex(int index) const;
    int Rows() const { return static_cast<int>(m_aButtons.size()); }

    // Look.
    int ItemHeight() const { return m_nItemHeight; }
    void ItemHeight(int height) { m_nItemHeight = height; }
    void TextAlignment(CEControl::Alignment_t alignment, int offset);
    CEControl::Alignment_t TextAlignment() const { return m_eTextAlignment; }
    COLORREF BackColorSelected() const { return m_crBackSelected; }
    void BackColorSelected(COLORREF color);
    COLORREF ForeColor() const { return CEControl::ForeColor(); }
    void ForeColor(COLORREF color);
    COLORREF DownTextColor() const { return m_crDownText; }
    void DownTextColor(COLORREF color);
    COLORREF NonSelectedItemColor() const { return m_crNonSelectedItem; }
    void NonSelectedItemColor(COLORREF color);
    int SpaceBweteenItems() const { return m_nSpaceBetweenItems; }
    void SpaceBweteenItems(int pixels) { m_nSpaceBetweenItems = pixels; }
    bool SelectionOnScroll() const { return m_bSelectionOnScroll; }
    void SelectionOnScroll(bool select) { m_bSelectionOnScroll = select; }
    bool MultiSelect() const { return m_bMultiSelect; }
    // A multi-select list does not move its selection when it pages.
    void MultiSelect(bool multi);
    bool SetScrollbarToStartOnDeselect() const { return m_bScrollbarToStartOnDeselect; }
    void SetScrollbarToStartOnDeselect(bool toStart) { m_bScrollbarToStartOnDeselect = toStart; }
    // Accepted and left alone.
    void ImagesNormal(const CArray<int, int>&) {}
    void Enabled(const CArray<bool, bool>&) {}
    using KZPanel::Enabled;

    // The text a row shows for an item: the item itself here.
    virtual CString TranslatedString(const CString& item);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnRowClicked(UINT id);
    DECLARE_MESSAGE_MAP()

    void InitializeButtons();
    void UpdateButtonProperties();
    void UpdateAfterItemsChange(bool notify);
    void UpdateToMatchScrollbarPosition();
    void AddToSelectionList(int index);
    void DoUserSelection(int row);
    void DoScrollChange();
    // Tells the selection handler, or the dialog's handler for the list.
    virtual void CallSelectionHandler();
    static void BtnHandler(CEThreeStateButton* button, void* user);
    static void ScrollHandler(KZVerticalScrollbar* scrollbar, void* user);

    std::unique_ptr<KZVerticalScrollbar> m_pScrollbar;
    std::vector<std::unique_ptr<KZThreeStateRadioButton>> m_aButtons;
    SelectionFn m_pfnSelection = nullptr;
    void* m_pSelectionData = nullptr;
    CArray<CString, CString> m_asItems;
    CArray<bool, bool> m_abEnabled;
    CArray<int, int> m_anImages;
    int m_nItemHeight;
    int m_nSelected = -1;
    bool m_bInHandler = false;
    bool m_bInScroll = false;
    bool m_bInSelect = false;
    bool m_bSelectionOnScroll = true;
    bool m_bMultiSelect = false;
    bool m_bLastToggleDeselected = false;
    CList<int, int> m_lstSelection;
    CArray<CString, CString> m_asSelectedStrings;
    CArray<CString, CString> m_asDeselectedStrings;
    CEControl::Alignment_t m_eTextAlignment;
    int m_nTextAlignmentOffset = 4;
    COLORREF m_crBackSelected;
    COLORREF m_crDownText;
    COLORREF m_crNonSelectedItem;
    int m_nSpaceBetweenItems = 0;
    bool m_bScrollbarToStartOnDeselect = true;
};

class KZListBoxControl : public CEStatic {
    DECLARE_DYNAMIC(KZListBoxControl)

public:
    KZListBoxControl(int listControlId, bool multiSelect);
    ~KZListBoxControl() override;

    KZListBox* ListBox() const { return m_pListBox.get(); }
    int AddString(const wchar_t* text);
    int DeleteString(unsigned index);
    int GetCount() const;
    // Fills text for a valid index; -1 in every case.
    int GetText(int index, CString& text) const;
    int FindStringExact(int start, const wchar_t* text) const;
    const CArray<CString, CString>& Items() const;
    void Items(const CArray<CString, CString>& items, bool notify);
    void ResetContent();
    int GetCurSel() const { return SelectedIndex(); }
    int SelectedIndex() const;
    void SetCurSel(int index) { SelectedIndex(index, false); }
    void SelectedIndex(int index, bool notify);
    CString SelectedString() const;
    bool SelectedString(const CString& text);
    CArray<CString, CString>& SelectedStrings();
    CArray<CString, CString>& DeselectedStrings();
    void SelectionOnScroll(bool select);
    bool MultiSelect() const { return m_bMultiSelect; }
    void SetScrollbarToStartOnDeselect(bool toStart);
    // The list's row height; the one set reaches a multi-select list when
    // it is made.
    int ItemHeight() const;
    void ItemHeight(int height) { m_nItemHeight = height; }
    void Visible(bool visible) override;
    using CEStatic::Visible;
    void SelectionHandler(KZListBox::SelectionFn handler, void* user);

protected:
    void PreSubclassWindow() override;
    static void SelHandler(KZListBox* list, void* user);

    std::unique_ptr<KZListBox> m_pListBox;
    int m_nListControlId;
    bool m_bMultiSelect;
    int m_nItemHeight;
    bool m_bOwnHandler = false;
};
