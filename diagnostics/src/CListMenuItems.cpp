/*
 * A full-screen list dialog that the program's menus and pages build on. OnSize lays out the rows
 * and the scroll range, and PaintList draws the visible rows, an inverted selection band and, when
 * needed, a scroll bar. Keys reach OnListKey through PreTranslateMessage, which moves the
 * selection, runs the selected row or closes the list. The selection drives both the highlight and
 * the scroll offset, so a move animates both together. Each list makes its own key-hint bar,
 * chained to the bar of the list below it, and all painting goes through the shared LCD lock.
 */
#include "CListMenuItems.h"

#include "CTovraMenuScrollingWnd.h"
#include "DiagnosticsKeys.h"
#include "DiagnosticsResources.h"
#include "LcdPainting.h"
#include "ProgramFont.h"

#include "bedrock/CResourceImage.h"
#include "mfc/CDC.h"
#include "mfc/NarrowFont.h"
#include "mfc/Screen.h"
#include "mfc/WindowDC.h"
#include "wince/Files.h"
#include "wince/Processes.h"
#include "wince/Time.h"

#include <algorithm>

using namespace diagnostics;

IMPLEMENT_DYNAMIC(CListMenuItems, CDialog)

BEGIN_MESSAGE_MAP(CListMenuItems, CDialog)
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// A move from row to row: eight paints, 25 ms apart unless the bar took a
// step meanwhile.
constexpr int kMoveSteps = 8;
constexpr DWORD kMoveStepMs = 25;
constexpr int kImageHeight = 16;

} // namespace

CListMenuItems::CListMenuItems(CWnd* parent, const ListItem* items, int count, const wchar_t* windowText)
    : CDialog(IDD_LIST_MENU, parent), m_pWindowText(windowText), m_pItems(items), m_nCount(std::max(count, 0))
{
    // A list opened over another list starts from that list's bar; OnInitDialog passes it on as
    // the previous bar of this list's own bar.
    if (auto* below = dynamic_cast<CListMenuItems*>(parent)) {
        m_pBar = below->m_pBar;
    }
    m_hLcdMutex = CreateMutex(nullptr, FALSE, mfc::kLcdLockName);
    m_BlackBrush.CreateStockObject(BLACK_BRUSH);
    m_WhiteBrush.CreateStockObject(WHITE_BRUSH);
    m_BlackPen.CreateStockObject(BLACK_PEN);
    m_WhitePen.CreateStockObject(WHITE_PEN);
    // With no items, as the value pages pass, no texts or images are loaded, and those lists draw
    // their rows themselves.
    if (m_pItems) {
        for (int i = 0; i < m_nCount; ++i) {
            m_ItemTexts.push_back(LoadResString(m_pItems[i].stringId));
            m_ItemImages.push_back(m_pItems[i].bitmapId != 0
                                       ? std::make_unique<CResourceImage>(m_pItems[i].bitmapId, false, kImageHeight)
                                       : nullptr);
        }
    }
}

CListMenuItems::~CListMenuItems()
{
    DeleteKeyHintBar();
    if (m_hLcdMutex) {
        CloseHandle(m_hLcdMutex);
    }
}

CString CListMenuItems::LoadResString(UINT id)
{
    CString text;
    if (!LoadProgramString(id, text)) {
        text = L"Menu not found.";
    }
    return text;
}

void CListMenuItems::SetSelection(int index)
{
    // Keeps the selection on a valid row, and an empty list selects 0. The highlight follows at
    // once, but the offset is only recomputed at the next layout.
    m_nSelected = std::clamp(index, 0, std::max(m_nCount - 1, 0));
    m_nHighlight = m_nSelected * ROW_HEIGHT;
}

BOOL CListMenuItems::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* edit = GetDlgItem(IDC_LIST_EDIT)) {
        edit->ShowWindow(SW_HIDE);
    }
    if (m_pWindowText) {
        SetWindowText(m_pWindowText);
    }
    diagnostics::CreateProgramFont(m_Font, diagnostics::LIST_FONT_HEIGHT);

    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    MoveWindow(0, 0, width, height);
    // The bar taken from the window below becomes the new bar's previous bar, and from here on
    // m_pBar is this list's own bar.
    m_pOwnBar = std::make_unique<CTovraMenuScrollingWnd>(0, height - BAR_HEIGHT, width, height, this, &m_Font, m_pBar,
                                                         0);
    m_pBar = m_pOwnBar.get();
    m_pBar->BringWindowToTop();
    m_pBar->ShowWindow(SW_SHOW);
    m_pBar->MoveWindow(0, height - BAR_HEIGHT, width, BAR_HEIGHT);
    return TRUE;
}

void CListMenuItems::OnSize(UINT, int cx, int cy)
{
    LayoutList(cx, cy - BAR_HEIGHT);
}

int CListMenuItems::OffsetFor(int index) const
{
    // Spreads the scroll range evenly over the rows, so the first row shows at offset 0 and the
    // last at the full range. For example, 10 rows with a range of 60 put row 3 at 3*60/9 = 20.
    return m_nCount > 1 ? index * m_nScrollRange / (m_nCount - 1) : 0;
}

void CListMenuItems::LayoutList(int width, int height)
{
    m_nContentHeight = m_nCount * ROW_HEIGHT;
    m_nVisibleHeight = height;
    m_rcList = RECT{0, 0, width, m_nContentHeight};
    m_nScrollState = SCROLL_IDLE;
    // The scroll bar appears only when the rows are taller than the area, and it then takes its 9
    // pixels from the right of the rows.
    m_bNoScrollBar = height >= m_nContentHeight;
    if (m_bNoScrollBar) {
        m_nScrollRange = 0;
    } else {
        m_rcList.right = width - ListScrollBar::WIDTH;
        m_nScrollRange = m_nContentHeight - height;
        m_ScrollBar.Layout(width, height);
    }
    m_nHighlight = m_nSelected * ROW_HEIGHT;
    m_nOffset = OffsetFor(m_nSelected);
}

RECT CListMenuItems::RowRect(int index, int left, int right) const
{
    const int top = index * ROW_HEIGHT - m_nOffset;
    return RECT{left, top, right, top + ROW_HEIGHT};
}

void CListMenuItems::PaintList(CDC* dc)
{
    const int saved = dc->SaveDC();
    dc->SelectObject(&m_Font);
    dc->SelectObject(&m_BlackPen);
    dc->SelectObject(&m_BlackBrush);
    CRect client;
    GetClientRect(&client);
    // The whole client area is cleared first, because rows, highlight and offset move between
    // paints.
    dc->FillRect(&client, &m_WhiteBrush);
    for (int i = 0; i < m_nCount; ++i) {
        const RECT row = RowRect(i, m_rcList.left, m_rcList.right);
        if (row.bottom > 0 && row.top < m_nVisibleHeight) {
            DrawItem(dc, i, row);
        }
    }
    // The band is inverted after the rows are drawn, which turns the selected row's black text
    // white on black.
    DrawSelection(dc);
    if (!m_bNoScrollBar) {
        DrawScrollBar(dc);
    }
    dc->RestoreDC(saved);
}

void CListMenuItems::DrawRowText(CDC* dc, const CString& text, const RECT& rect, UINT align)
{
    CRect place(rect);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->DrawText(text, &place, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
}

void CListMenuItems::DrawLabel(CDC* dc, const CString& label, const RECT& rect)
{
    const int room = rect.right - rect.left;
    CFont narrow;
    // When even the font that SelectReadableFont chooses leaves the label wider than the row, the
    // list font is used instead.
    if (mfc::SelectReadableFont(*dc, m_Font, label, room, narrow).cx > room) {
        dc->SelectObject(&m_Font);
    }
    DrawRowText(dc, label, rect, DT_LEFT);
    // The narrow font is destroyed on return, so the list font must be selected again before then.
    dc->SelectObject(&m_Font);
}

int CListMenuItems::WidestText(std::span<const CString> texts)
{
    CClientDC dc(this);
    dc.SelectObject(&m_Font);
    int widest = 0;
    for (const CString& text : texts) {
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
    return widest;
}

RECT CListMenuItems::SplitValueColumn(int width)
{
    // Cuts a column of the given width off the right of the row area. For example, rows 0..151 and
    // a width of 30 give a column of 121..151 and rows of 0..121. Callers run the base LayoutList
    // first, which resets the row area, so repeated layouts do not keep narrowing it.
    const RECT column{m_rcList.right - width, 0, m_rcList.right, m_rcList.bottom};
    m_rcList = RECT{0, 0, column.left, m_rcList.bottom};
    return column;
}

void CListMenuItems::DrawItem(CDC* dc, int index, const RECT& rect)
{
    if (index >= 0 && index < static_cast<int>(m_ItemTexts.size())) {
        DrawRowText(dc, m_ItemTexts[static_cast<size_t>(index)], rect, DT_LEFT);
    }
}

void CListMenuItems::DrawSelection(CDC* dc)
{
    if (m_bNoHighlight) {
        return;
    }
    // The band's position comes from m_nHighlight rather than the selection, which lets MoveRow
    // slide it between rows.
    const CRect band(m_rcList.left, m_nHighlight - m_nOffset, m_rcList.right, m_nHighlight - m_nOffset + ROW_HEIGHT);
    dc->InvertRect(&band);
}

void CListMenuItems::DrawScrollBar(CDC* dc)
{
    m_ScrollBar.Draw(dc, m_nOffset, m_nVisibleHeight, m_nContentHeight, m_nScrollState == SCROLL_UP,
                     m_nScrollState == SCROLL_DOWN);
}

void CListMenuItems::OnPaint()
{
    PaintOnMessage(*this, m_hLcdMutex, [this](CDC* dc) { PaintList(dc); });
}

void CListMenuItems::PaintNow()
{
    PaintAtOnce(*this, m_hLcdMutex, [this](CDC* dc) { PaintList(dc); });
}

BOOL CListMenuItems::PreTranslateMessage(MSG* msg)
{
    // OnListKey reads the key from m_nLastKey, which TakeWindowKey is given to fill. A message
    // that TakeWindowKey takes is not passed on to the dialog.
    return TakeWindowKey(*msg, m_nLastKey, [this] { OnListKey(); }) ? TRUE : CDialog::PreTranslateMessage(msg);
}

void CListMenuItems::OnListKey()
{
    switch (m_nLastKey) {
    case VK_RETURN:
        RunSelectedItem();
        break;
    case VK_MENU:
    case VK_LEFT:
        CloseList();
        break;
    case VK_UP:
        MoveWhileHeld(-1, VK_UP);
        break;
    case VK_DOWN:
        MoveWhileHeld(1, VK_DOWN);
        break;
    default:
        break;
    }
}

void CListMenuItems::MoveWhileHeld(int direction, UINT key)
{
    // The state makes the scroll bar draw the moving arrow pressed. The selection moves row by row
    // while the key stays down and stops at either end. The state then returns to idle, and a last
    // paint releases the arrow.
    m_nScrollState = direction < 0 ? SCROLL_UP : SCROLL_DOWN;
    while (direction < 0 ? m_nSelected > 0 : m_nSelected < m_nCount - 1) {
        MoveRow(direction);
        if (!(GetAsyncKeyState(static_cast<int>(key)) & 0x8000)) {
            break;
        }
    }
    m_nScrollState = SCROLL_IDLE;
    PaintNow();
}

void CListMenuItems::MoveRow(int direction)
{
    const int target = m_nSelected + direction;
    const int fromHighlight = m_nHighlight;
    const int fromOffset = m_nOffset;
    // Each of the 8 steps moves the highlight 2 pixels, 16 in all, and moves the offset by a share
    // of the distance. Going from offset 0 to 20, for example, gives 2, 5, 7, 10, 12, 15, 17 and
    // 20.
    const int toOffset = OffsetFor(target);
    for (int k = 1; k <= kMoveSteps; ++k) {
        m_nHighlight = fromHighlight + direction * 2 * k;
        m_nOffset = fromOffset + k * (toOffset - fromOffset) / kMoveSteps;
        PaintNow();
        // The window does not return to its message loop during this loop, so the bar's timer
        // messages wait. The bar catches up its steps here instead, and when it stepped, that step
        // takes the place of the sleep.
        const bool barStepped = m_pBar && m_pBar->CatchUpSteps();
        if (!barStepped) {
            Sleep(kMoveStepMs);
        }
    }
    m_nSelected = target;
}

void CListMenuItems::RunSelectedItem()
{
    // Does nothing for a list without items or for a row without an action.
    if (m_pItems && m_nSelected < m_nCount && m_pItems[m_nSelected].action) {
        m_pItems[m_nSelected].action(this, m_pItems[m_nSelected].itemId);
    }
}

void CListMenuItems::DeleteKeyHintBar()
{
    // Deleting the bar lets the bar below take back its place and marquee. m_pBar is cleared as
    // well, since before OnInitDialog it points at the bar below.
    m_pOwnBar.reset();
    m_pBar = nullptr;
}

void CListMenuItems::CloseList()
{
    DeleteKeyHintBar();
    // The bar is deleted before EndDialog, so the bar below resumes as this list ends.
    EndDialog(1);
}
