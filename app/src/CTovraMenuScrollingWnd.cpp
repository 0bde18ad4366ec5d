/*
 * Draws a one-line bar of up to three hint texts and two icons that creeps left one pixel per
 * timer tick, each element coming back in at the right once it has left the left edge. The
 * Set*Hint* methods change the texts and the icon flag, then call LayoutHints, which measures the
 * texts with the window's font and lays all elements side by side into m_rcElements. Each
 * scroll-timer tick shifts those rectangles with ScrollHints and redraws with DrawHints, while
 * WM_PAINT redraws without moving anything. Both paths first take the named LCD mutex: a tick
 * waits for it briefly, a paint does not wait, and neither draws without it.
 */
#include "CTovraMenuScrollingWnd.h"

#include "TovraSupport.h"

#include "bedrock/CResourceImage.h"
#include "mfc/CDC.h"
#include "mfc/Screen.h"
#include "mfc/WindowDC.h"
#include "wince/Files.h"
#include "wince/Processes.h"

IMPLEMENT_DYNAMIC(CTovraMenuScrollingWnd, CWnd)

BEGIN_MESSAGE_MAP(CTovraMenuScrollingWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER
constexpr UINT kHintFormat = 0x874;
// Pixels left empty before a text element and before an icon element in the first layout; hint 1,
// being first, gets no gap.
constexpr int kGapBeforeText = 4;
constexpr int kGapBeforeIcon = 2;
// Between an element that wrapped to the end of the band and the one before.
constexpr int kWrapGap = 4;
// A tick waits this long for the LCD; a paint does not wait.
constexpr DWORD kTickLockWaitMs = 10;
constexpr int kIconHeight = 16;

using Element = CTovraMenuScrollingWnd::Element;

// The marquee's order, left to right.
constexpr Element kCycle[] = {CTovraMenuScrollingWnd::HINT1, CTovraMenuScrollingWnd::HINT3,
                              CTovraMenuScrollingWnd::ICON1, CTovraMenuScrollingWnd::HINT2,
                              CTovraMenuScrollingWnd::ICON2};

// Measures text in the font currently selected into dc, keeps the full extent in size and returns
// its width. size is zeroed first, so it reads 0 x 0 if the call writes nothing; an empty text
// measures 0 wide.
int TextWidth(const CDC& dc, const CString& text, SIZE& size)
{
    size = SIZE{};
    dc.GetTextExtentExPoint(text.GetString(), text.GetLength(), 0, nullptr, nullptr, &size);
    return size.cx;
}

} // namespace

// The window is created before LoadIcons and SetDefaultHints because LayoutHints opens a client DC
// on it and reads its client rectangle; the timer is set last, once the rectangles are laid out.
CTovraMenuScrollingWnd::CTovraMenuScrollingWnd(RECT rect, CWnd* parent)
{
    m_BlackBrush.CreateStockObject(BLACK_BRUSH);
    m_WhiteBrush.CreateStockObject(WHITE_BRUSH);
    m_Pen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, CONTROL_ID);
    // Opens the lock when the diagnostics program made it first.
    m_hLcdMutex = CreateMutex(nullptr, FALSE, mfc::kLcdLockName);
    m_pFont = std::make_unique<CFont>();
    TovraSupport::createTovraFont(m_pFont.get(), nullptr);
    LoadIcons();
    SetDefaultHints();
    UpdateWindow();
    // SetTimer's return value is kept, so OnTimer can tell this timer's ticks from others and the
    // destructor can kill it.
    if (m_nScrollTimer == 0) {
        m_nScrollTimer = SetTimer(SCROLL_TIMER_ID, SCROLL_PERIOD_MS, nullptr);
    }
}

// Stops the timer and closes this window's handle on the shared LCD mutex before destroying the
// window.
CTovraMenuScrollingWnd::~CTovraMenuScrollingWnd()
{
    if (m_nScrollTimer != 0) {
        KillTimer(m_nScrollTimer);
    }
    if (m_hLcdMutex) {
        CloseHandle(m_hLcdMutex);
    }
    DestroyWindow();
}

void CTovraMenuScrollingWnd::LoadDefaultTexts()
{
    m_strHint1 = TovraSupport::getLoadStringResource(DEFAULT_HINT1_ID);
    m_strHint2 = TovraSupport::getLoadStringResource(DEFAULT_HINT2_ID);
    m_strHint3 = TovraSupport::getLoadStringResource(DEFAULT_HINT3_ID);
}

// Shows icons, restores the resource texts and replaces the font with a fresh one before relaying
// out. Replacing m_pFont deletes the previous CFont.
void CTovraMenuScrollingWnd::SetDefaultHints()
{
    m_bShowIcons = true;
    LoadDefaultTexts();
    m_pFont = std::make_unique<CFont>();
    TovraSupport::createTovraFont(m_pFont.get(), nullptr);
    LayoutHints();
}

// Two-hint form: hint 3 is emptied, so its slot has zero width but keeps its gap. The result is
// hint 1, then 4 pixels, then 2 more pixels, then icon 1.
void CTovraMenuScrollingWnd::SetHintTexts(CString hint1, CString hint2, bool icons)
{
    m_bShowIcons = icons;
    m_strHint1 = hint1;
    m_strHint2 = hint2;
    m_strHint3.Empty();
    LayoutHints();
}

// Single-hint form: hints 1 and 2 are emptied, so hint 3 starts 4 pixels from the left edge.
void CTovraMenuScrollingWnd::SetSingleHintText(CString hint3, bool icons)
{
    m_bShowIcons = icons;
    m_strHint1.Empty();
    m_strHint2.Empty();
    m_strHint3 = hint3;
    LayoutHints();
}

// The resource defaults are used only when all three texts are empty. Otherwise all three are
// replaced, empty ones included. Icons are shown in both cases.
void CTovraMenuScrollingWnd::SetAllHintTexts(CString hint1, CString hint2, CString hint3)
{
    m_bShowIcons = true;
    if (hint1.IsEmpty() && hint2.IsEmpty() && hint3.IsEmpty()) {
        LoadDefaultTexts();
    } else {
        m_strHint1 = hint1;
        m_strHint2 = hint2;
        m_strHint3 = hint3;
    }
    LayoutHints();
}

void CTovraMenuScrollingWnd::LoadIcons()
{
    m_pIcon1 = std::make_unique<CResourceImage>(ICON_UP_DOWN_ID, false, kIconHeight);
    m_pIcon2 = std::make_unique<CResourceImage>(ICON_LEFT_ID, false, kIconHeight);
}

// Width of a loaded icon; 0 when the icon was not loaded.
int CTovraMenuScrollingWnd::IconWidth(const std::unique_ptr<CResourceImage>& icon) const
{
    return icon ? icon->GetWidth() : 0;
}

// Places the elements left to right in kCycle order, each one the client's full height with its
// gap before it. Example with client.left 0, hint widths 60, 30 and 40 and icons 16 wide: HINT1
// 0..60, HINT3 64..94, ICON1 96..112, HINT2 116..156, ICON2 158..174. The measured sizes are also
// kept in m_szHint* for ScrollHints.
void CTovraMenuScrollingWnd::LayoutHints()
{
    CClientDC dc(this);
    // The font DrawHints renders with is selected here, so the widths match the drawn text; the
    // DC's own font is put back afterwards.
    CFont* oldFont = dc.SelectObject(m_pFont.get());
    const int width1 = TextWidth(dc, m_strHint1, m_szHint1);
    const int width3 = TextWidth(dc, m_strHint3, m_szHint3);
    const int width2 = TextWidth(dc, m_strHint2, m_szHint2);
    dc.SelectObject(oldFont);

    CRect client;
    GetClientRect(&client);
    // With icons hidden, the icon slots get zero width and the texts close up around them.
    const int iconWidth = m_bShowIcons ? IconWidth(m_pIcon1) : 0;
    const struct {
        Element element;
        int gapBefore;
        int width;
    } places[] = {
        {HINT1, 0, width1},
        {HINT3, kGapBeforeText, width3},
        {ICON1, kGapBeforeIcon, iconWidth},
        {HINT2, kGapBeforeText, width2},
        {ICON2, kGapBeforeIcon, m_bShowIcons ? IconWidth(m_pIcon2) : 0},
    };
    int left = client.left;
    for (const auto& place : places) {
        left += place.gapBefore;
        m_rcElements[place.element] = RECT{left, client.top, left + place.width, client.bottom};
        left += place.width;
    }
}

// Width an element takes when it comes back in at the right. Icons count at their loaded width
// here, whatever m_bShowIcons holds.
int CTovraMenuScrollingWnd::WrapWidth(Element element) const
{
    switch (element) {
    case HINT1:
        return m_szHint1.cx;
    case HINT2:
        return m_szHint2.cx;
    case HINT3:
        return m_szHint3.cx;
    case ICON1:
        return IconWidth(m_pIcon1);
    default:
        return IconWidth(m_pIcon2);
    }
}

// Moves each element one pixel left. An element whose right edge is at 0 or less is placed
// kWrapGap pixels after the element before it in kCycle, as that one stands after this step.
// Example: HINT1 at -60..0 and ICON2 at 100..116 before the step put HINT1 at 120..180, and ICON2
// then moves to 99..115.
void CTovraMenuScrollingWnd::ScrollHints()
{
    // Hint 1 follows icon 2 as it stood before this step.
    int previousRight = m_rcElements[ICON2].right;
    for (Element element : kCycle) {
        RECT& rect = m_rcElements[element];
        if (rect.right > 0) {
            --rect.left;
            --rect.right;
        } else {
            rect.left = previousRight + kWrapGap;
            rect.right = rect.left + WrapWidth(element);
        }
        // The next element in the cycle is placed against this element's new right edge.
        previousRight = rect.right;
    }
}

// Any element other than HINT1 or HINT2 yields hint 3's text; DrawHints calls this only for the
// three hints.
const CString& CTovraMenuScrollingWnd::TextOf(Element element) const
{
    return element == HINT1 ? m_strHint1 : element == HINT2 ? m_strHint2 : m_strHint3;
}

// Paints the whole bar: white fill, then the three texts, then the icons when shown, then a
// 2-pixel black line along the top. Elements that miss the client rectangle are skipped, and so
// are empty texts. The DC state is saved and restored around all of this, so nothing selected here
// stays in the caller's DC.
void CTovraMenuScrollingWnd::DrawHints(CDC* dc)
{
    const int saved = dc->SaveDC();
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &m_WhiteBrush);
    CBrush* oldBrush = dc->SelectObject(&m_BlackBrush);
    CPen* oldPen = dc->SelectObject(&m_Pen);
    CFont* oldFont = dc->SelectObject(m_pFont.get());
    dc->SetTextColor(RGB(0, 0, 0));

    // Each text is drawn in its own full rectangle, which may run past the client edge while the
    // text scrolls in or out.
    for (Element text : {HINT1, HINT3, HINT2}) {
        CRect rect = m_rcElements[text];
        CRect shown;
        if (shown.IntersectRect(&rect, &client) && !TextOf(text).IsEmpty()) {
            dc->DrawText(TextOf(text), &rect, kHintFormat);
        }
    }
    if (m_bShowIcons) {
        const std::pair<Element, CResourceImage*> icons[] = {{ICON1, m_pIcon1.get()}, {ICON2, m_pIcon2.get()}};
        for (const auto& [element, icon] : icons) {
            const CRect rect = m_rcElements[element];
            CRect shown;
            // An icon is stretched to its element's width and the full client height, starting at
            // the element's top.
            if (icon && !icon->IsNull() && shown.IntersectRect(&rect, &client)) {
                icon->StretchBlt(*dc, rect.left, rect.top, rect.Width(), client.Height(), SRCCOPY);
            }
        }
    }
    // The rule between the bar and the menu rows.
    dc->MoveTo(0, client.top);
    dc->LineTo(client.right, client.top);

    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->RestoreDC(saved);
}

// Ticks from other timers are ignored. If the lock is not obtained within kTickLockWaitMs, or the
// window is hidden, the tick neither moves nor draws, so the bar pauses instead of jumping ahead.
void CTovraMenuScrollingWnd::OnTimer(UINT_PTR id)
{
    if (id != m_nScrollTimer) {
        return;
    }
    const wince::MutexHold lcd(m_hLcdMutex, kTickLockWaitMs);
    if (!lcd || !IsWindowVisible()) {
        return;
    }
    // Drawn through a window DC obtained here and returned with ReleaseDC, outside any WM_PAINT.
    CDC* dc = GetDC();
    ScrollHints();
    DrawHints(dc);
    ReleaseDC(dc);
}

void CTovraMenuScrollingWnd::OnPaint()
{
    // With the LCD taken elsewhere the area stays invalid, and the window
    // system paints it once the lock is free, without asking meanwhile.
    const wince::MutexHold lcd(m_hLcdMutex, 0);
    if (!lcd) {
        return;
    }
    CPaintDC dc(this);
    DrawHints(&dc);
}

// Returns FALSE and leaves the background alone, because DrawHints fills the whole client area
// itself.
BOOL CTovraMenuScrollingWnd::OnEraseBkgnd(CDC*)
{
    return FALSE;
}
