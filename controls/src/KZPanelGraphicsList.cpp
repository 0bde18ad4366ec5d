/*
 * Shows a category's files as a grid of owner-drawn thumbnail buttons, paged one grid at a time by
 * a vertical scroll bar. SetCategory stores the file names and rebuilds the buttons from the
 * client size through CalcSpacing. It then sets the scroll bar's pages and fills the buttons for
 * the current page. Each scroll calls SetButtons, which captions each button and asks the optional
 * thumbnail callback for its image. A tap reports the file index, the button's slot plus the first
 * file shown, to the selection callback or else the control handler.
 */
#include "KZPanelGraphicsList.h"

#include "KZSettings.h"
#include "ListParts.h"

#include "bedrock/CEFile.h"
#include "bedrock/CEResizer.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(KZPanelGraphicsList, KZPanel)

BEGIN_MESSAGE_MAP(KZPanelGraphicsList, KZPanel)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Buttons get consecutive ids from this one, one per grid slot.
constexpr int kFirstButtonId = 6119;
// The caption under a thumbnail.
constexpr unsigned kCaptionHeight = 18;

} // namespace

void KZThumbnailButton::Thumbnail(std::unique_ptr<CImage> thumbnail)
{
    // A new thumbnail releases the previous one. Null brings back the base button's own drawing.
    m_thumbnail = std::move(thumbnail);
    Repaint();
}

void KZThumbnailButton::DrawCurrentImage(CDC* dc)
{
    if (!m_thumbnail) {
        KZThreeStateRadioButton::DrawCurrentImage(dc);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // Centred across, at the top, above a caption.
    m_thumbnail->BitBlt(dc, client.left + (client.Width() - m_thumbnail->GetWidth()) / 2, client.top, SRCCOPY);
}

KZPanelGraphicsList::KZPanelGraphicsList(DWORD iconSize, int templateId, CEDialog* parent, int controlId)
    : KZPanel(templateId, parent, controlId),
      m_nIconSize(static_cast<int>(iconSize)),
      m_nInterIconSpacing(static_cast<unsigned>(OrbelSettings()->m_nThumbnailSpacing)),
      m_nThumbnailSize(OrbelSettings()->m_nThumbnailSize)
{
}

KZPanelGraphicsList::~KZPanelGraphicsList() = default;

BOOL KZPanelGraphicsList::OnInitDialog()
{
    KZPanel::OnInitDialog();
    // The scroll bar exists only after the base initialisation. Its handler routes every scroll to
    // SetButtons for this panel.
    m_pScrollbar = kzcontrols::MakeListScrollbar(*this);
    m_pScrollbar->ScrollHandler(ScrollHandler, this);
    m_pScrollbar->IndicateThumbByPages(true);
    BackColor(OrbelSettings()->m_crListItemBack);
    return TRUE;
}

void KZPanelGraphicsList::OnSize(UINT type, int cx, int cy)
{
    KZPanel::OnSize(type, cx, cy);
    // Resizing moves the scroll bar only; the buttons are rebuilt in SetCategory.
    kzcontrols::PlaceScrollbarAtRightEdge(m_pScrollbar.get(), *this);
}

void KZPanelGraphicsList::OnDestroy()
{
    // The scroll bar is released before the base class tears down the window.
    m_pScrollbar.reset();
    KZPanel::OnDestroy();
}

// Worked example with extent 200, icon 48, spacing 10 and no caption: room is 198, count is 198/58
// = 3, and rest is (198-144)/3 = 18. That gives a margin of 10 and a step of 66, so items start at
// 10, 76 and 142.
unsigned KZPanelGraphicsList::CalcSpacing(unsigned extent, unsigned& count, unsigned& margin, unsigned& step,
                                          bool withCaption) const
{
    const unsigned item = static_cast<unsigned>(std::max(m_nIconSize, 0)) + (withCaption ? kCaptionHeight : 0);
    // Two units are kept out of the extent. The margin's +1 puts the first item one unit in.
    const unsigned room = extent > 2 ? extent - 2 : 0;
    // Always one, however little room there is.
    count = std::max(room / std::max(m_nInterIconSpacing + item, 1u), 1u);
    // When even one item does not fit, rest is 0, so items sit at margin 1 with no gap.
    const unsigned rest = room > item * count ? (room - item * count) / count : 0;
    margin = rest / 2 + 1;
    step = rest + item;
    return rest;
}

CString KZPanelGraphicsList::MakeImageFullPath(const CString& file) const
{
    return CEFile::RealPathName(m_strCategoryDir + m_strCategory + L"\\" + file);
}

void KZPanelGraphicsList::SetCategory(const CString& category, const CArray<CString, CString>& files, bool force)
{
    // The same category without force keeps the current buttons and page.
    if (category == m_strCategory && !force) {
        return;
    }
    m_strCategory = category;
    m_asFiles.Copy(files);
    DeleteImages();
    m_aButtons.clear();
    MakeButtons();
    // Setting -1 keeps SetButtons from skipping the first fill when the first page starts at 0.
    m_nFirstShown = -1;
    if (m_pScrollbar) {
        // There is one page per grid of buttons, and at least one button per page even when none
        // were made.
        kzcontrols::SetPages(*m_pScrollbar, static_cast<int>(m_asFiles.GetSize()), std::max(Buttons(), 1), false);
        ScrollHandler(m_pScrollbar.get(), this);
    }
}

void KZPanelGraphicsList::MakeButtons()
{
    // Before the window exists no buttons are made, so the grid stays empty.
    if (!::IsWindow(m_hWnd)) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The grid is worked out in CEResizer::ToApp units, and each button's rectangle is converted
    // back with ToActual.
    const CRect area = CEResizer::ToApp(client);
    unsigned width = static_cast<unsigned>(std::max(area.Width(), 0));
    const unsigned height = static_cast<unsigned>(std::max(area.Height(), 0));
    unsigned columns = 0, rows = 0, xMargin = 0, yMargin = 0, xStep = 0, yStep = 0;
    CalcSpacing(width, columns, xMargin, xStep, false);
    CalcSpacing(height, rows, yMargin, yStep, m_bShowFileNames);
    // More files than buttons: the scroll bar takes its width from the grid.
    const bool scrolls = rows * columns < static_cast<unsigned>(m_asFiles.GetSize());
    if (m_pScrollbar) {
        m_pScrollbar->Visible(scrolls);
        if (scrolls) {
            width -= std::min(width, static_cast<unsigned>(m_pScrollbar->Bounds().Width()));
            CalcSpacing(width, columns, xMargin, xStep, false);
        }
    }
    KZSettings* settings = OrbelSettings();
    const int itemHeight = m_nIconSize + (m_bShowFileNames ? static_cast<int>(kCaptionHeight) : 0);
    // Slots fill row by row: slot k sits at column k % columns and row k / columns. Its user value
    // is k, which BtnHandler turns back into a file index.
    for (unsigned k = 0; k < rows * columns; ++k) {
        const int x = static_cast<int>(xMargin + (k % columns) * xStep);
        const int y = static_cast<int>(yMargin + (k / columns) * yStep);
        auto button = std::make_unique<KZThumbnailButton>();
        button->Create(L"", WS_CHILD | BS_OWNERDRAW, CEResizer::ToActual(CRect(x, y, x + m_nIconSize, y + itemHeight)),
                       this, kFirstButtonId + k);
        button->BackColorNormal(BackColor());
        button->BackColorDisabled(BackColor());
        button->BackColorDown(settings->m_crListSelectedBack);
        button->ForeColor(settings->m_crListText);
        button->DownTextColor(settings->m_crListDownText);
        button->UseTransparency(false);
        button->UserValue(static_cast<int>(k));
        button->ButtonDownHandler(BtnHandler, this);
        button->Font(&settings->m_fonts[5]);
        m_aButtons.push_back(std::move(button));
    }
}

void KZPanelGraphicsList::SetButtons(int first)
{
    // Showing the same first file again does nothing.
    if (first == m_nFirstShown) {
        return;
    }
    m_nFirstShown = first;
    for (int k = 0; k < Buttons(); ++k) {
        KZThumbnailButton& button = *m_aButtons[static_cast<size_t>(k)];
        const INT_PTR file = first + k;
        // Slots past the last file are hidden.
        if (file >= m_asFiles.GetSize()) {
            button.Visible(false);
            continue;
        }
        const CString& name = m_asFiles[file];
        const int dot = name.ReverseFind(L'.');
        // A caption drops the extension, so "logo.png" shows "logo".
        button.Text(m_bShowFileNames ? (dot >= 0 ? name.Left(dot) : name) : CString());
        button.Visible(true);
        if (m_pfnThumbnailMaker) {
            // The old image is cleared first. When the callback fails, the button falls back to
            // its base drawing instead of keeping another file's thumbnail.
            button.Thumbnail(nullptr);
            auto thumbnail = std::make_unique<CImage>();
            if (m_pfnThumbnailMaker(MakeImageFullPath(name), m_nThumbnailSize, *thumbnail)) {
                button.Thumbnail(std::move(thumbnail));
            }
        }
    }
}

void KZPanelGraphicsList::ScrollHandler(KZVerticalScrollbar* scrollbar, void* user)
{
    static_cast<KZPanelGraphicsList*>(user)->SetButtons(kzcontrols::FirstOfPage(scrollbar));
}

void KZPanelGraphicsList::BtnHandler(CEThreeStateButton* button, void* user)
{
    auto* self = static_cast<KZPanelGraphicsList*>(user);
    // The slot's user value plus the first file shown gives the index into the full file list.
    const int index = button->UserValue() + self->m_nFirstShown;
    if (self->m_pfnSelection) {
        self->m_pfnSelection(index, self->m_pSelectionData);
    } else {
        self->InvokeControlHandler(index);
    }
}

void KZPanelGraphicsList::SelectionHandler(SelectionFn handler, void* user)
{
    m_pfnSelection = handler;
    m_pSelectionData = user;
}

void KZPanelGraphicsList::SelectItem(int index)
{
    if (!m_pScrollbar || m_aButtons.empty()) {
        return;
    }
    // The list scrolls to the item's page, and the slot is the index minus the top of that page.
    // The check goes through the first button, which reaches the whole radio group.
    m_pScrollbar->Value(index, true);
    m_aButtons.front()->CheckUserValue(index - m_pScrollbar->TopOfPageIndex(index));
}

void KZPanelGraphicsList::ClearSelection()
{
    for (auto& button : m_aButtons) {
        if (button->Checked()) {
            button->Checked(false);
        }
    }
}

int KZPanelGraphicsList::GetSelecteditem() const
{
    if (m_aButtons.empty()) {
        return -1;
    }
    const CEThreeStateRadioButton* chosen = m_aButtons.front()->GetCheckedButton();
    // As in BtnHandler, the checked slot is turned back into a file index.
    return chosen ? chosen->UserValue() + m_nFirstShown : -1;
}

void KZPanelGraphicsList::DeleteImages()
{
    for (auto& button : m_aButtons) {
        button->Thumbnail(nullptr);
    }
}
