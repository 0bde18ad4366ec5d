/*
 * A list box built as a panel of owner-drawn row buttons, with a vertical scroll bar at its right
 * edge. The items live in three parallel arrays (text, enabled flag, image id), which Items,
 * AddString and DeleteString change together. The row buttons are made once, as many as fit, and
 * UpdateToMatchScrollbarPosition writes into them the page of items that starts at the scroll
 * bar's position. The selection is a single index or, in multi-select, a list of toggled indexes
 * with lists of selected and deselected strings. Guard flags stop SelectedIndex, the scroll
 * handler and the selection handler from re-entering through each other's callbacks.
 */
#include "KZListBox.h"

#include "KZBitmaps.h"
#include "KZSettings.h"
#include "KZVerticalScrollbar.h"
#include "ListParts.h"

#include "bedrock/CEResizer.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(KZListBox, KZPanel)

BEGIN_MESSAGE_MAP(KZListBox, KZPanel)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND_RANGE(KZListBox::kFirstRowId, KZListBox::kFirstRowId + KZListBox::kMostRows - 1,
                     OnRowClicked)
END_MESSAGE_MAP()

namespace {

// Row looks of KZUserPrefs::m_nListButtonStyle.
constexpr int kStyleListColours = 0;
constexpr int kStyleRadioButtons = 1;

// Read on every call rather than kept.
int ListButtonStyle()
{
    return OrbelSettings()->m_prefs.m_nListButtonStyle;
}

} // namespace

KZListBox::KZListBox(int templateId, CEDialog* parent, int controlId) : KZPanel(templateId, parent, controlId)
{
    KZSettings* settings = OrbelSettings();
    m_nItemHeight = settings->m_nListItemHeight;
    m_eTextAlignment = static_cast<CEControl::Alignment_t>(settings->m_nListTextAlignment);
    m_crBackSelected = settings->m_crListSelectedBack;
    CEControl::ForeColor(settings->m_crListText);
    m_crDownText = settings->m_crListDownText;
    m_crNonSelectedItem = settings->m_crListItemBack;
}

KZListBox::~KZListBox() = default;

BOOL KZListBox::OnInitDialog()
{
    KZPanel::OnInitDialog();
    m_pScrollbar = kzcontrols::MakeListScrollbar(*this);
    KZSettings* settings = OrbelSettings();
    // Bitmap and radio-button rows sit on the dialog colour; list-colour rows sit on the item
    // colour.
    BackColor(ListButtonStyle() != kStyleListColours ? settings->m_crDialogBack : m_crNonSelectedItem);
    OutlineColor(settings->m_crDialogBack);
    InitializeButtons();
    m_pScrollbar->ScrollHandler(ScrollHandler, this);
    return TRUE;
}

void KZListBox::OnSize(UINT type, int cx, int cy)
{
    KZPanel::OnSize(type, cx, cy);
    kzcontrols::PlaceScrollbarAtRightEdge(m_pScrollbar.get(), *this);
}

void KZListBox::OnDestroy()
{
    m_pScrollbar.reset();
    KZPanel::OnDestroy();
}

// Rows.

void KZListBox::InitializeButtons()
{
    // Runs once: later calls return while rows exist, and none are made before the window exists,
    // since its size decides how many.
    if (!m_aButtons.empty() || !::IsWindow(m_hWnd)) {
        return;
    }
    const CRect bounds = Bounds();
    const int step = m_nSpaceBetweenItems + m_nItemHeight;
    // A list lower than a row still shows one.
    const int rows = std::clamp(step > 0 ? (m_nSpaceBetweenItems + bounds.Height()) / step : 1, 1, kMostRows);
    const int scrollbarWidth = m_pScrollbar ? m_pScrollbar->Bounds().Width() : 0;
    // Each row spans the width left of the scroll bar, less two pixels.
    CRect row(1, 1, bounds.Width() - scrollbarWidth - 2, m_nItemHeight);
    for (int i = 0; i < rows; ++i) {
        std::unique_ptr<KZThreeStateRadioButton> button;
        if (ListButtonStyle() == kStyleRadioButtons) {
            button = std::make_unique<KZRadioButton>();
        } else {
            button = std::make_unique<KZThreeStateRadioButton>();
        }
        button->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CEResizer::ToActual(row), this,
                       static_cast<UINT>(kFirstRowId + i));
        button->ButtonDownHandler(BtnHandler, this);
        // In multi-select each row gets its own group number, and a click on a checked row may
        // uncheck it.
        if (m_bMultiSelect) {
            button->GroupID(i);
            button->AllowDeselect(true);
        }
        m_aButtons.push_back(std::move(button));
        // Rows step by one pixel less than item height plus gap, so with no gap neighbouring rows
        // overlap by one pixel.
        row.OffsetRect(0, m_nSpaceBetweenItems + m_nItemHeight - 1);
    }
    UpdateButtonProperties();
}

void KZListBox::UpdateButtonProperties()
{
    const int style = ListButtonStyle();
    for (auto& button : m_aButtons) {
        // Style 0 colours the rows and any style other than 0 or 1 gives bitmap rows; radio-button
        // rows (style 1) get only the font.
        if (style == kStyleListColours) {
            button->BackColorNormal(BackColor());
            button->BackColorDisabled(BackColor());
            button->BackColorDown(m_crBackSelected);
            button->CEControl::ForeColor(ForeColor());
            button->DownTextColor(m_crDownText);
            button->UseTransparency(false);
        } else if (style != kStyleRadioButtons) {
            button->ImageNormal(kzbitmaps::LIST_ROW_NORMAL);
            button->ImageDown(kzbitmaps::LIST_ROW_DOWN);
            button->ImageDisabled(kzbitmaps::LIST_ROW_DISABLED);
        }
        button->Font(&OrbelSettings()->m_fonts[8]);
        // Radio-button and bitmap rows keep the alignment of their look.
        if (style == kStyleListColours && m_eTextAlignment != CEControl::Align_Center) {
            button->TextAlignment(m_eTextAlignment, m_nTextAlignmentOffset);
        }
    }
}

void KZListBox::UpdateToMatchScrollbarPosition()
{
    InitializeButtons();
    // With the page starting at item 10, row 2 shows item 12; rows past the last item are blanked
    // and hidden.
    const int first = kzcontrols::FirstOfPage(m_pScrollbar.get());
    const int style = ListButtonStyle();
    for (int row = 0; row < Rows(); ++row) {
        KZThreeStateRadioButton& button = *m_aButtons[static_cast<size_t>(row)];
        const int item = first + row;
        const bool exists = item >= 0 && item < GetCount();
        if (exists) {
            button.Text(TranslatedString(m_asItems[item]));
            button.Visible(true);
            button.Enabled(m_abEnabled[item]);
            // Image ids are applied only to list-colour rows; items set through Items carry -1.
            if (style == kStyleListColours) {
                const UINT image = static_cast<UINT>(m_anImages[item]);
                button.ImageNormal(image);
                button.ImageDown(image);
                button.ImageDisabled(image);
                button.ImageAlignment(m_eTextAlignment, 2);
            }
        } else {
            button.Text(CString());
            button.Visible(false);
        }
        // A row is checked only when it shows an item that is selected, either as the single index
        // or as a member of the multi-select list.
        const bool selected = m_bMultiSelect ? m_lstSelection.Find(item) != nullptr : item == m_nSelected;
        button.Checked(exists && selected);
    }
}

void KZListBox::UpdateAfterItemsChange(bool notify)
{
    const int count = GetCount();
    if (m_pScrollbar) {
        // The page is at least one row, so the range never gets a page of zero.
        kzcontrols::SetRange(*m_pScrollbar, count, std::max(Rows(), 1), notify);
    }
    // A selection past the new end moves to the last item, or to -1 when the list is empty.
    if (m_nSelected >= count) {
        SelectedIndex(count - 1, false);
    }
    UpdateToMatchScrollbarPosition();
    if (!m_pScrollbar || !::IsWindow(m_pScrollbar->m_hWnd)) {
        return;
    }
    // The bar shows only when items outnumber rows (8 items in 5 rows scroll). Rows then end at
    // the bar's left edge; otherwise they stretch to one pixel short of its right edge.
    const bool scrolls = count > Rows();
    m_pScrollbar->Visible(scrolls);
    CRect bar;
    m_pScrollbar->GetWindowRect(&bar);
    ScreenToClient(&bar);
    for (auto& button : m_aButtons) {
        CRect row;
        button->GetWindowRect(&row);
        ScreenToClient(&row);
        row.right = scrolls ? bar.left : bar.right - 1;
        button->MoveWindow(&row, TRUE);
    }
}

// Items.

void KZListBox::Items(const CArray<CString, CString>& items, bool notify)
{
    // Every item starts enabled with image -1, and the multi-select index list is emptied.
    m_asItems.Copy(items);
    m_abEnabled.RemoveAll();
    m_anImages.RemoveAll();
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        m_abEnabled.Add(true);
        m_anImages.Add(-1);
    }
    m_lstSelection.RemoveAll();
    UpdateAfterItemsChange(notify);
}

int KZListBox::AddString(const wchar_t* text, int image)
{
    // A null text adds an empty item; the new item's index is returned.
    const int index = static_cast<int>(m_asItems.Add(CString(text ? text : L"")));
    m_abEnabled.Add(true);
    m_anImages.Add(image);
    UpdateAfterItemsChange(false);
    return index;
}

int KZListBox::DeleteString(unsigned index)
{
    // An out-of-range index changes nothing; a removed index also leaves the multi-select list.
    if (index < static_cast<unsigned>(GetCount())) {
        m_asItems.RemoveAt(index);
        m_abEnabled.RemoveAt(index);
        m_anImages.RemoveAt(index);
        if (POSITION at = m_lstSelection.Find(static_cast<int>(index))) {
            m_lstSelection.RemoveAt(at);
        }
        UpdateAfterItemsChange(false);
    }
    return -1;
}

void KZListBox::ResetContent()
{
    m_asItems.RemoveAll();
    // Emptied with the items: items added later would otherwise take the
    // flags and images of the ones removed.
    m_abEnabled.RemoveAll();
    m_anImages.RemoveAll();
    m_lstSelection.RemoveAll();
    m_asDeselectedStrings.RemoveAll();
}

// Search.

int KZListBox::FindString(int start, const wchar_t* text) const
{
    return kzcontrols::FindItemStart(m_asItems, start, text);
}

int KZListBox::FindStringExact(int start, const wchar_t* text) const
{
    return kzcontrols::FindItemExact(m_asItems, start, text);
}

int KZListBox::ItemIndex(const CString& text) const
{
    return FindStringExact(0, text);
}

// Selection.

int KZListBox::SelectedIndex() const
{
    // An empty list answers -1 whatever index is stored.
    return GetCount() == 0 ? -1 : m_nSelected;
}

void KZListBox::SelectedIndex(int index, bool notify)
{
    // Nested calls, made through the scroll bar or the handler this call drives, are ignored.
    if (m_bInSelect) {
        return;
    }
    m_bInSelect = true;
    m_nSelected = index;
    if (m_bMultiSelect && index >= 0 && index < GetCount()) {
        // In multi-select a valid index toggles its item. Turning it off unchecks its row (index
        // modulo the row count, so 7 in 5 rows gives row 2) and returns without moving the scroll
        // bar or calling the handler.
        AddToSelectionList(index);
        if (m_bLastToggleDeselected) {
            const int row = index % std::max(Rows(), 1);
            if (row < Rows()) {
                m_aButtons[static_cast<size_t>(row)]->Checked(false);
            }
            m_bInSelect = false;
            return;
        }
    }
    if (index == -1) {
        // A deselection selects nothing; the list may go back to its start.
        if (m_pScrollbar && m_bScrollbarToStartOnDeselect) {
            m_pScrollbar->Value(0, notify);
        }
    } else {
        // An index past the end is clamped: with 4 items, 9 selects 3.
        m_nSelected = std::clamp(index, 0, std::max(GetCount() - 1, 0));
        if (GetCount() == 0) {
            m_nSelected = -1;
        }
        if (m_pScrollbar) {
            // The scroll bar is moved to the selected item, so that its page is the one the rows
            // show.
            m_pScrollbar->Value(m_nSelected, notify);
        }
    }
    UpdateToMatchScrollbarPosition();
    m_bInSelect = false;
    if (notify) {
        CallSelectionHandler();
    }
}

void KZListBox::AddToSelectionList(int index)
{
    // Toggles the index, moving the first string equal to its text from one of the selected and
    // deselected string lists to the other.
    const CString text = m_asItems[index];
    if (POSITION at = m_lstSelection.Find(index)) {
        for (INT_PTR i = 0; i < m_asSelectedStrings.GetSize(); ++i) {
            if (m_asSelectedStrings[i] == text) {
                m_asSelectedStrings.RemoveAt(i);
                break;
            }
        }
        m_asDeselectedStrings.Add(text);
        m_lstSelection.RemoveAt(at);
        m_bLastToggleDeselected = true;
        return;
    }
    m_lstSelection.AddTail(index);
    m_asSelectedStrings.Add(text);
    for (INT_PTR i = 0; i < m_asDeselectedStrings.GetSize(); ++i) {
        if (m_asDeselectedStrings[i] == text) {
            m_asDeselectedStrings.RemoveAt(i);
            break;
        }
    }
    m_bLastToggleDeselected = false;
}

CString KZListBox::SelectedString(int index) const
{
    return index >= 0 && index < GetCount() ? m_asItems[index] : CString();
}

bool KZListBox::SelectedString(const CString& text, bool notify)
{
    const int found = ItemIndex(text);
    if (found >= 0) {
        SelectedIndex(found, notify);
        return true;
    }
    // An unknown text selects the first item in single-select, yet false is still returned.
    if (!m_bMultiSelect) {
        SelectedIndex(0, notify);
    }
    return false;
}

int KZListBox::SelectedCount() const
{
    // In multi-select this counts the toggled-on indexes; otherwise it is 1 when anything is
    // selected.
    if (m_bMultiSelect) {
        return static_cast<int>(m_lstSelection.GetCount());
    }
    return SelectedIndex() >= 0 ? 1 : 0;
}

void KZListBox::SetButtonSelection(int index, int row)
{
    // Sets the index and checks just the given row, without rewriting row texts.
    m_nSelected = index;
    for (int r = 0; r < Rows(); ++r) {
        m_aButtons[static_cast<size_t>(r)]->Checked(r == row);
    }
}

void KZListBox::SelectionHandler(SelectionFn handler, void* user)
{
    m_pfnSelection = handler;
    m_pSelectionData = user;
}

void KZListBox::CallSelectionHandler()
{
    // A handler that changes the selection is not called again inside itself.
    if (m_bInHandler) {
        return;
    }
    m_bInHandler = true;
    if (m_pfnSelection) {
        m_pfnSelection(this, m_pSelectionData);
    } else {
        InvokeControlHandler(0);
    }
    m_bInHandler = false;
}

int KZListBox::TopOfPageIndex(int index) const
{
    return kzcontrols::StartOfPage(m_pScrollbar.get(), index);
}

void KZListBox::BtnHandler(CEThreeStateButton* button, void* user)
{
    auto* self = static_cast<KZListBox*>(user);
    // The pressed button is found by pointer among the rows; a button not among them is ignored.
    for (int row = 0; row < self->Rows(); ++row) {
        if (self->m_aButtons[static_cast<size_t>(row)].get() == button) {
            self->DoUserSelection(row);
            return;
        }
    }
}

void KZListBox::DoUserSelection(int row)
{
    // The page start is added to the row to give the item, so row 2 on a page starting at 10
    // selects item 12. The handler is called here rather than by SelectedIndex, so it also runs
    // when a multi-select click turns an item off and SelectedIndex returns early.
    SelectedIndex(row + kzcontrols::FirstOfPage(m_pScrollbar.get()), false);
    CallSelectionHandler();
}

void KZListBox::OnRowClicked(UINT)
{
    // The row's own click has turned its check mark: the selection decides it.
    UpdateToMatchScrollbarPosition();
}

void KZListBox::ScrollHandler(KZVerticalScrollbar*, void* user)
{
    static_cast<KZListBox*>(user)->DoScrollChange();
}

void KZListBox::DoScrollChange()
{
    // A selection made from here moves the scroll bar, which calls back in; that nested call is
    // ignored.
    if (m_bInScroll) {
        return;
    }
    m_bInScroll = true;
    UpdateToMatchScrollbarPosition();
    const int first = kzcontrols::FirstOfPage(m_pScrollbar.get());
    const int selected = SelectedIndex();
    // A page turned for a selection keeps it.
    const bool outside = selected < first || selected >= first + Rows();
    if (m_bSelectionOnScroll && !m_bInSelect && GetCount() > 0 && outside) {
        SelectedIndex(first, false);
        CallSelectionHandler();
    }
    m_bInScroll = false;
}

// Look.

void KZListBox::MultiSelect(bool multi)
{
    m_bMultiSelect = multi;
    if (multi) {
        // Switching multi-select on turns off selection on scroll; switching it off does not turn
        // it back on.
        m_bSelectionOnScroll = false;
    }
}

void KZListBox::TextAlignment(CEControl::Alignment_t alignment, int offset)
{
    m_eTextAlignment = alignment;
    m_nTextAlignmentOffset = offset;
    // Each look setter stores its value and re-applies the look to the existing rows.
    UpdateButtonProperties();
}

void KZListBox::BackColorSelected(COLORREF color)
{
    m_crBackSelected = color;
    UpdateButtonProperties();
}

void KZListBox::ForeColor(COLORREF color)
{
    CEControl::ForeColor(color);
    UpdateButtonProperties();
}

void KZListBox::DownTextColor(COLORREF color)
{
    m_crDownText = color;
    UpdateButtonProperties();
}

void KZListBox::NonSelectedItemColor(COLORREF color)
{
    m_crNonSelectedItem = color;
    UpdateButtonProperties();
}

CString KZListBox::TranslatedString(const CString& item)
{
    // Items are shown as stored.
    return item;
}
