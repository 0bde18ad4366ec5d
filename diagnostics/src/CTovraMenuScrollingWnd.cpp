/*
 * Draws the key-hint bar along the bottom of each window: up to three pairs of a hint text and a
 * key icon, chosen by mode. The bar is drawn once into an off-screen band bitmap, which is then
 * copied to the screen. In mode 0 the band crawls left one pixel per timer period and wraps round
 * as a ring. Bars form a chain, each taking the bar below it as its previous bar; they share the
 * icons and the LCD lock, and a bar of the same mode continues from where the previous one stood.
 * While a newer bar exists, the previous bar's marquee is stopped.
 */
#include "CTovraMenuScrollingWnd.h"

#include "DiagnosticsResources.h"
#include "LcdPainting.h"

#include "bedrock/CResourceImage.h"
#include "mfc/CDC.h"
#include "mfc/Screen.h"
#include "mfc/WindowDC.h"
#include "wince/Files.h"
#include "wince/Processes.h"
#include "wince/Time.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTovraMenuScrollingWnd, CWnd)

BEGIN_MESSAGE_MAP(CTovraMenuScrollingWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

using namespace diagnostics;

namespace {

// DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER
constexpr UINT kHintFormat = 0x874;
constexpr DWORD kClassStyleBits = 0x600;
constexpr int kIconGap = 2;
constexpr int kPairGap = 4;
constexpr int kIconHeight = 16;
// How long a marquee step waits for the LCD lock before it gives up.
constexpr DWORD kStepLockWaitMs = 10;
constexpr int kMarqueeMode = 0;

// Each mode's three pairs: the text's string id and the icon's bitmap id,
// 0 for none.
struct ModeHints {
    UINT left, leftIcon, centre, centreIcon, right, rightIcon;
};

// The table is indexed by mode, and a 0 text or icon id leaves that part of the pair empty.
constexpr ModeHints kModes[CTovraMenuScrollingWnd::HINT_MODE_COUNT] = {
    {IDS_HINT_SELECT_OK, 0, IDS_HINT_EXIT, IDB_LEFT_ARROW, IDS_HINT_SCROLL, IDB_UP_DOWN},
    {IDS_HINT_DONE_OK, 0, IDS_HINT_SELECT, IDB_LEFT_RIGHT, IDS_HINT_CHANGE, IDB_UP_DOWN},
    {IDS_HINT_DONE_OK, 0, 0, 0, IDS_HINT_EXIT, IDB_LEFT_ARROW},
    {IDS_HINT_SCROLL, IDB_UP_DOWN, 0, 0, IDS_HINT_EXIT, IDB_LEFT_ARROW},
    {IDS_HINT_PRINT_OK, 0, 0, 0, IDS_HINT_EXIT, IDB_LEFT_ARROW},
    {IDS_HINT_EDIT_OK, 0, 0, 0, IDS_HINT_EXIT, IDB_LEFT_ARROW},
    {IDS_HINT_EXIT, 0, 0, 0, IDS_HINT_EXIT, IDB_LEFT_ARROW},
    {0, 0, 0, 0, IDS_HINT_EXIT, IDB_LEFT_ARROW},
};

CString HintText(UINT id)
{
    CString text;
    if (id != 0) {
        LoadProgramString(id, text);
    }
    return text;
}

} // namespace

// The icons and the LCD lock's handle: made by the first bar of a chain,
// used by every bar of it, freed with the last.
struct CTovraMenuScrollingWnd::Shared {
    Shared()
        : lcdLock(CreateMutex(nullptr, FALSE, mfc::kLcdLockName)), upDown(IDB_UP_DOWN, false, kIconHeight),
          leftRight(IDB_LEFT_RIGHT, false, kIconHeight), leftArrow(IDB_LEFT_ARROW, false, kIconHeight)
    {
    }
    ~Shared()
    {
        if (lcdLock) {
            CloseHandle(lcdLock);
        }
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    CResourceImage* Icon(UINT id)
    {
        switch (id) {
        case IDB_UP_DOWN:
            return &upDown;
        case IDB_LEFT_RIGHT:
            return &leftRight;
        case IDB_LEFT_ARROW:
            return &leftArrow;
        default:
            return nullptr;
        }
    }

    HANDLE lcdLock;
    CResourceImage upDown;
    CResourceImage leftRight;
    CResourceImage leftArrow;
};

// One pair as laid out: its text's width and its icon's (0 without one).
struct CTovraMenuScrollingWnd::Pair {
    Element text;
    Element icon;
    int textWidth;
    int iconWidth;

    bool HasIcon() const { return iconWidth > 0; }
    bool Empty() const { return textWidth == 0 && !HasIcon(); }
    // For example, a text 30 pixels wide with an icon 9 pixels wide makes a pair 30 + 2 + 9 = 41
    // pixels wide.
    int Width() const { return textWidth + (HasIcon() ? kIconGap + iconWidth : 0); }
};

CTovraMenuScrollingWnd::CTovraMenuScrollingWnd(int left, int top, int right, int bottom, CWnd* parent, CFont* font,
                                               CTovraMenuScrollingWnd* previous, int mode)
    : m_pPrevious(previous), m_pFont(font), m_nMode(std::clamp(mode, 0, HINT_MODE_COUNT - 1))
{
    LARGE_INTEGER frequency;
    if (QueryPerformanceFrequency(&frequency)) {
        // If the counter runs slower than 1000 ticks per second this is 0, and Milliseconds then
        // uses GetTickCount.
        m_nTicksPerMs = frequency.QuadPart / 1000;
    }
    m_BlackBrush.CreateStockObject(BLACK_BRUSH);
    m_WhiteBrush.CreateStockObject(WHITE_BRUSH);
    m_Pen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    Create(nullptr, L"Crawler", WS_CHILD | kClassStyleBits, CRect(left, top, right, bottom), parent,
           static_cast<UINT>(-1));
    m_pShared = previous ? previous->m_pShared : std::make_shared<Shared>();
    LoadModeTexts();
    // A bar of the same mode takes over the previous bar's layout and band offset, so the crawling
    // hints go on from where they stood instead of jumping back to the start.
    if (previous && previous->m_nMode == m_nMode) {
        TakeOverPlace(*previous);
    } else {
        LayoutHints();
    }
    RenderBand();
    ShowWindow(SW_SHOW);
    // Only the newest bar of a chain crawls: the previous bar is stopped here, and this bar's
    // destructor restarts it.
    if (previous) {
        previous->StopMarquee();
    }
    UpdateWindow();
    if (m_nMode == kMarqueeMode) {
        StartMarquee();
    }
}

CTovraMenuScrollingWnd::~CTovraMenuScrollingWnd()
{
    StopMarquee();
    if (m_pPrevious) {
        // Hands the current offset back, so the bar below continues from where this one stopped.
        if (m_pPrevious->m_nMode == m_nMode) {
            m_pPrevious->TakeOverPlace(*this);
        }
        if (m_pPrevious->m_nMode == kMarqueeMode) {
            m_pPrevious->StartMarquee();
        }
    }
    DestroyWindow();
}

void CTovraMenuScrollingWnd::SetHintMode(int mode)
{
    mode = std::clamp(mode, 0, HINT_MODE_COUNT - 1);
    // The same mode leaves the band and its offset as they are.
    if (mode == m_nMode) {
        return;
    }
    m_nMode = mode;
    LoadModeTexts();
    LayoutHints();
    RenderBand();
    if (m_nMode == kMarqueeMode) {
        StartMarquee();
    } else {
        StopMarquee();
    }
    // The new hints show at once, also in a mode that does not move.
    Invalidate(FALSE);
}

void CTovraMenuScrollingWnd::LoadModeTexts()
{
    const ModeHints& hints = kModes[m_nMode];
    m_strLeft = HintText(hints.left);
    m_strCentre = HintText(hints.centre);
    m_strRight = HintText(hints.right);
    m_nLeftIcon = hints.leftIcon;
    m_nCentreIcon = hints.centreIcon;
    m_nRightIcon = hints.rightIcon;
}

void CTovraMenuScrollingWnd::TakeOverPlace(const CTovraMenuScrollingWnd& from)
{
    std::copy(std::begin(from.m_rcElements), std::end(from.m_rcElements), std::begin(m_rcElements));
    m_szLeft = from.m_szLeft;
    m_szRight = from.m_szRight;
    m_szCentre = from.m_szCentre;
    m_nBandWidth = from.m_nBandWidth;
    m_nBandOffset = from.m_nBandOffset;
}

void CTovraMenuScrollingWnd::LayoutHints()
{
    CClientDC dc(this);
    CFont* oldFont = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    const auto measure = [&dc](const CString& text) {
        SIZE size{};
        dc.GetTextExtentExPoint(text.GetString(), text.GetLength(), 0, nullptr, nullptr, &size);
        return size;
    };
    m_szLeft = measure(m_strLeft);
    m_szRight = measure(m_strRight);
    m_szCentre = measure(m_strCentre);
    if (oldFont) {
        dc.SelectObject(oldFont);
    }
    const auto iconWidth = [this](UINT id) {
        const CResourceImage* icon = m_pShared->Icon(id);
        return icon ? icon->GetWidth() : 0;
    };
    const Pair left{LEFT_TEXT, LEFT_ICON, static_cast<int>(m_szLeft.cx), iconWidth(m_nLeftIcon)};
    const Pair centre{CENTRE_TEXT, CENTRE_ICON, static_cast<int>(m_szCentre.cx), iconWidth(m_nCentreIcon)};
    const Pair right{RIGHT_TEXT, RIGHT_ICON, static_cast<int>(m_szRight.cx), iconWidth(m_nRightIcon)};

    CRect client;
    GetClientRect(&client);
    // A gap is counted only after a left or centre pair that has text or an icon.
    const int total = left.Width() + centre.Width() + right.Width() + (left.Empty() ? 0 : kPairGap) +
                      (centre.Empty() ? 0 : kPairGap);
    // Say the pairs are 60, 41 and 57 wide, which with both gaps makes 166. On a bar 200 wide they
    // spread across it, and the band is exactly the bar's width. On a bar 160 wide they follow one
    // another, and the band becomes 170 wide, wider than the bar.
    if (total <= client.Width()) {
        // Left pair at the left edge, right pair at the right edge, a centre
        // pair midway between them.
        const int leftEnd = client.left + left.Width();
        const int rightStart = client.right - right.Width();
        PlacePair(left, client.left);
        PlacePair(centre, leftEnd + (rightStart - leftEnd - centre.Width()) / 2);
        PlacePair(right, rightStart);
        m_nBandWidth = client.Width();
    } else {
        // One after the other, the band ending 4 pixels after the right icon.
        PlacePair(left, client.left);
        // Each pair starts after the previous icon's right edge, which for a pair without an icon
        // is its text's right edge.
        PlacePair(centre, m_rcElements[LEFT_ICON].right + kPairGap);
        PlacePair(right, m_rcElements[CENTRE_ICON].right + kPairGap);
        m_nBandWidth = m_rcElements[RIGHT_ICON].right + kPairGap;
    }
    // Every new layout restarts the crawl from the start of the band.
    m_nBandOffset = 0;
}

void CTovraMenuScrollingWnd::PlacePair(const Pair& pair, int left)
{
    CRect client;
    GetClientRect(&client);
    const int textRight = left + pair.textWidth;
    const int iconLeft = pair.HasIcon() ? textRight + kIconGap : textRight;
    m_rcElements[pair.text] = RECT{left, client.top, textRight, client.bottom};
    m_rcElements[pair.icon] = RECT{iconLeft, client.top, iconLeft + pair.iconWidth, client.bottom};
}

void CTovraMenuScrollingWnd::RenderBand()
{
    CRect client;
    GetClientRect(&client);
    m_Band.DeleteObject();
    // The band is at least 1 x 1 pixel, and if the bitmap cannot be made, nothing is drawn into
    // it.
    if (!m_Band.CreateCompatibleBitmap(nullptr, std::max(m_nBandWidth, 1), std::max(client.Height(), 1))) {
        return;
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&m_Band);
    dc.FillRect(CRect(0, 0, m_nBandWidth, client.Height()), &m_WhiteBrush);
    dc.SelectObject(&m_BlackBrush);
    dc.SelectObject(&m_Pen);
    if (m_pFont) {
        dc.SelectObject(m_pFont);
    }
    dc.SetTextColor(RGB(0, 0, 0));
    const std::pair<Element, const CString*> texts[] = {
        {LEFT_TEXT, &m_strLeft}, {RIGHT_TEXT, &m_strRight}, {CENTRE_TEXT, &m_strCentre}};
    for (const auto& [element, text] : texts) {
        if (!text->IsEmpty()) {
            CRect rect = m_rcElements[element];
            dc.DrawText(*text, &rect, kHintFormat);
        }
    }
    const std::pair<Element, UINT> icons[] = {
        {LEFT_ICON, m_nLeftIcon}, {CENTRE_ICON, m_nCentreIcon}, {RIGHT_ICON, m_nRightIcon}};
    for (const auto& [element, id] : icons) {
        const CResourceImage* icon = m_pShared->Icon(id);
        if (icon && !icon->IsNull()) {
            icon->StretchBlt(dc, m_rcElements[element], SRCCOPY);
        }
    }
    // The rule along the top, between the bar and the window's rows.
    dc.MoveTo(0, client.top);
    dc.LineTo(m_nBandWidth, client.top);
}

void CTovraMenuScrollingWnd::StartMarquee()
{
    if (m_nTimer == 0) {
        m_nTimer = SetTimer(MARQUEE_TIMER_ID, MARQUEE_PERIOD_MS, nullptr);
        m_dwLastStep = Milliseconds();
    }
}

void CTovraMenuScrollingWnd::StopMarquee()
{
    if (m_nTimer != 0) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
}

DWORD CTovraMenuScrollingWnd::Milliseconds() const
{
    LARGE_INTEGER count;
    if (m_nTicksPerMs == 0 || !QueryPerformanceCounter(&count)) {
        return GetTickCount();
    }
    // The count is truncated to 32 bits and wraps like GetTickCount, and the unsigned subtraction
    // in CatchUpSteps still gives the right elapsed time across the wrap.
    return static_cast<DWORD>(count.QuadPart / m_nTicksPerMs);
}

bool CTovraMenuScrollingWnd::CatchUpSteps()
{
    bool stepped = false;
    // The last step time advances by whole periods instead of being set to now, so late timer
    // messages are made up step by step. For example, being 2.5 periods late gives two steps and
    // keeps the remaining half period. Nothing steps once the marquee has stopped.
    while (m_nTimer != 0 && Milliseconds() - m_dwLastStep >= MARQUEE_PERIOD_MS) {
        StepBand();
        m_dwLastStep += MARQUEE_PERIOD_MS;
        stepped = true;
    }
    return stepped;
}

void CTovraMenuScrollingWnd::StepBand()
{
    // A step is skipped if the lock is not free within 10 ms, the bar is hidden or the band is
    // empty, and it is not retried, because CatchUpSteps counts it anyway.
    const wince::MutexHold lcd(m_pShared->lcdLock, kStepLockWaitMs);
    if (!lcd || !IsWindowVisible() || m_nBandWidth <= 0) {
        return;
    }
    // The offset wraps at the band's width; for example, a width of 170 and an offset of 169 give
    // 0.
    m_nBandOffset = (m_nBandOffset + 1) % m_nBandWidth;
    CDC* dc = GetDC();
    DrawBand(dc);
    ReleaseDC(dc);
}

void CTovraMenuScrollingWnd::DrawBand(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CDC band;
    band.CreateCompatibleDC(dc);
    band.SelectObject(&m_Band);
    dc->BitBlt(0, 0, client.Width(), client.Height(), &band, m_nBandOffset, 0, SRCCOPY);
    // For example, with a band 170 wide, offset 100 and a bar 160 wide, the band's 100..170 fills
    // 0..70 and the band's start fills 70..160. A band exactly as wide as the bar at offset 0
    // needs only the first copy.
    const int restAt = m_nBandWidth - m_nBandOffset;
    if (restAt < client.Width()) {
        // The band runs as a ring: its start follows its end.
        dc->BitBlt(restAt, 0, client.Width() - restAt, client.Height(), &band, 0, 0, SRCCOPY);
    }
}

void CTovraMenuScrollingWnd::OnTimer(UINT_PTR id)
{
    // Only the bar's own running timer is handled, and the number of steps comes from elapsed time
    // rather than from the number of messages.
    if (id == m_nTimer && m_nTimer != 0) {
        CatchUpSteps();
    }
}

void CTovraMenuScrollingWnd::OnPaint()
{
    // A repaint draws the band at its current offset under the shared lock.
    PaintOnMessage(*this, m_pShared->lcdLock, [this](CDC* dc) { DrawBand(dc); });
}
