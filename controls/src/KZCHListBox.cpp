#include "KZCHListBox.h"

#include "KZSettings.h"
#include "ListParts.h"

#include "bedrock/CEResizer.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

IMPLEMENT_DYNAMIC(KZCHListBox, KZPanel)

BEGIN_MESSAGE_MAP(KZCHListBox, KZPanel)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kFirstButtonId = 6119;
constexpr int kCandidateFontHeight = 30;
// Pixels: a smaller candidate cannot be read on the LCD.
constexpr int kSmallestCandidateHeight = 10;
// The handler's data for a tap on the strip.
constexpr std::uintptr_t kStripTapData = 1;

} // namespace

CFont& KZCHListBox::ChineseCharFont()
{
    // Never freed: the drawing objects it lives among go at the end of the
    // process in an order of their own.
    static CFont* font = [] {
        auto* made = new CFont;
        LOGFONTW face{};
        face.lfHeight = std::max(CEResizer::YToActual(kCandidateFontHeight), kSmallestCandidateHeight);
        wcscpy(face.lfFaceName, L"Tahoma");
        made->CreateFontIndirect(&face);
        return made;
    }();
    return *font;
}

KZCHListBox::KZCHListBox(DWORD wide, int templateId, CEDialog* parent, int controlId)
    : KZPanel(templateId, parent, controlId),
      m_nButtonStep(wide ? 104 : 74),
      m_nButtonWidth(wide ? 91 : 63),
      m_nStripWidth(wide ? 527 : 383)
{
}

KZCHListBox::~KZCHListBox() = default;

BOOL KZCHListBox::OnInitDialog()
{
    KZPanel::OnInitDialog();
    m_pScrollbar = kzcontrols::MakeListScrollbar(*this);
    KZSettings* settings = OrbelSettings();
    BackColor(settings->m_crIMEEditBack);
    const int buttons = m_nStripWidth / m_nButtonStep;
    for (int i = 0; i < buttons; ++i) {
        const int left = i == 0 ? 1 : 1 + m_nButtonGap + m_nButtonWidth + (i - 1) * m_nButtonStep;
        const CRect place(left, 1, left + m_nButtonWidth - 1, m_nItemHeight);
        auto button = std::make_unique<KZThreeStateRadioButton>();
        button->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CEResizer::ToActual(place), this,
                       static_cast<UINT>(kFirstButtonId + i));
        button->BackColorNormal(settings->m_crIMEEditBack);
        button->BackColorDisabled(settings->m_crIMEEditBack);
        button->BackColorDown(settings->m_crCandidateDown);
        button->DrawOutline(false);
        button->ForeColor(settings->m_crListText);
        button->DownTextColor(settings->m_crListDownText);
        button->UseTransparency(false);
        button->Font(&ChineseCharFont());
        if (m_eTextAlignment != CEControl::Align_Center) {
            button->TextAlignment(m_eTextAlignment, 4);
        }
        button->ButtonDownHandler(BtnHandler, this);
        m_aButtons.push_back(std::move(button));
    }
    m_pScrollbar->ScrollHandler(ScrollHandler, this);
    // The buttons show empty and the bar shows until the first items come.
    return TRUE;
}

void KZCHListBox::OnSize(UINT type, int cx, int cy)
{
    KZPanel::OnSize(type, cx, cy);
    kzcontrols::PlaceScrollbarAtRightEdge(m_pScrollbar.get(), *this);
}

void KZCHListBox::OnDestroy()
{
    m_pScrollbar.reset();
    KZPanel::OnDestroy();
}

void KZCHListBox::TextAlignment(CEControl::Alignment_t alignment)
{
    m_eTextAlignment = alignment;
    if (alignment == CEControl::Align_Center) {
        return;
    }
    for (auto& button : m_aButtons) {
        button->TextAlignment(alignment, 4);
    }
}

void KZCHListBox::Items(const CArray<CString, CString>& items, bool notify)
{
    m_asItems.Copy(items);
    UpdateAfterItemsChange(notify);
}

int KZCHListBox::AddString(const wchar_t* text)
{
    const int index = static_cast<int>(m_asItems.Add(CString(text ? text : L"")));
    UpdateAfterItemsChange(false);
    return index;
}

int KZCHListBox::DeleteString(unsigned index)
{
    if (index < static_cast<unsigned>(GetCount())) {
        m_asItems.RemoveAt(index);
        UpdateAfterItemsChange(false);
    }
    return -1;
}

int KZCHListBox::FindString(int start, const wchar_t* text) const
{
    return kzcontrols::FindItemStart(m_asItems, start, text);
}

int KZCHListBox::FindStringExact(int start, const wchar_t* text) const
{
    return kzcontrols::FindItemExact(m_asItems, start, text);
}

int KZCHListBox::ItemIndex(const CString& text) const
{
    return FindStringExact(0, text);
}

void KZCHListBox::UpdateAfterItemsChange(bool notify)
{
    const int count = GetCount();
    if (m_pScrollbar) {
        kzcontrols::SetPages(*m_pScrollbar, count, std::max(Buttons(), 1), notify);
    }
    if (m_nSelected >= count) {
        SelectedIndex(count - 1, false);
    }
    UpdateToMatchScrollbarPosition();
    if (m_pScrollbar && ::IsWindow(m_pScrollbar->m_hWnd)) {
        m_pScrollbar->Visible(count > Buttons());
    }
}

void KZCHListBox::UpdateToMatchScrollbarPosition()
{
    const int first = kzcontrols::FirstOfPage(m_pScrollbar.get());
    for (int i = 0; i < Buttons(); ++i) {
        KZThreeStateRadioButton& button = *m_aButtons[static_cast<size_t>(i)];
        const int item = first + i;
        const bool exists = item < GetCount();
        button.Text(exists ? TranslatedString(m_asItems[item]) : CString());
        button.Visible(exists);
        button.Checked(exists && item == m_nSelected);
    }
}

void KZCHListBox::SelectedIndex(int index, bool notify)
{
    if (m_bInSelect) {
        return;
    }
    m_bInSelect = true;
    // Clamped to the items, and the handler told the index selected rather
    // than the one given: a handler takes the index for an item of the list,
    // and an index past the items (or one within a bar's range that lags
    // behind them, before the first items come or after ResetContent) would
    // lead it to an item that is not there. An empty list selects none.
    m_nSelected = index == -1 ? -1 : std::clamp(index, std::min(0, GetCount() - 1), GetCount() - 1);
    if (m_pScrollbar) {
        m_pScrollbar->Value(std::max(m_nSelected, 0), notify);
    }
    UpdateToMatchScrollbarPosition();
    m_bInSelect = false;
    if (notify) {
        CallSelectionHandler(m_nSelected);
    }
}

void KZCHListBox::ClearSelection(bool notify)
{
    SelectedIndex(-1, notify);
}

CString KZCHListBox::SelectedString(int index) const
{
    return index >= 0 && index < GetCount() ? m_asItems[index] : CString();
}

bool KZCHListBox::SelectedString(const CString& text, bool notify)
{
    const int found = ItemIndex(text);
    SelectedIndex(found >= 0 ? found : 0, notify);
    return found >= 0;
}

void KZCHListBox::SelectionHandler(SelectionFn handler, void* user)
{
    m_pfnSelection = handler;
    m_pSelectionData = user;
}

void KZCHListBox::CallSelectionHandler(int index)
{
    CallSelectionHandler(index, m_pSelectionData);
}

void KZCHListBox::CallSelectionHandler(int index, void* data)
{
    if (m_bInHandler) {
        return;
    }
    m_bInHandler = true;
    if (m_pfnSelection) {
        m_pfnSelection(index, data);
    } else {
        InvokeControlHandler(index);
    }
    m_bInHandler = false;
}

void KZCHListBox::BtnHandler(CEThreeStateButton* button, void* user)
{
    auto* self = static_cast<KZCHListBox*>(user);
    for (int i = 0; i < self->Buttons(); ++i) {
        if (self->m_aButtons[static_cast<size_t>(i)].get() == button) {
            const int index = i + kzcontrols::FirstOfPage(self->m_pScrollbar.get());
            self->SelectedIndex(index, false);
            self->CallSelectionHandler(index);
            return;
        }
    }
}

void KZCHListBox::ScrollHandler(KZVerticalScrollbar*, void* user)
{
    auto* self = static_cast<KZCHListBox*>(user);
    if (self->m_bInScroll) {
        return;
    }
    self->m_bInScroll = true;
    self->UpdateToMatchScrollbarPosition();
    const int first = kzcontrols::FirstOfPage(self->m_pScrollbar.get());
    // A page turned for a selection keeps it.
    const bool outside = self->m_nSelected < first || self->m_nSelected >= first + self->Buttons();
    if (!self->m_bInSelect && self->GetCount() > 0 && outside) {
        self->SelectedIndex(first, false);
        self->CallSelectionHandler(first);
    }
    self->m_bInScroll = false;
}

void KZCHListBox::OnLButtonDown(UINT flags, CPoint point)
{
    KZPanel::OnLButtonDown(flags, point);
    // A tap on the strip between the buttons tells the current choice again,
    // with the data 1 that marks a tap on the strip.
    CallSelectionHandler(m_nSelected, reinterpret_cast<void*>(kStripTapData));
}

CString KZCHListBox::TranslatedString(const CString& item)
{
    return item;
}
