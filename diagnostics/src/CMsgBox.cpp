/*
 * A full-screen message box that shows centred, word-wrapped text above its own key-hint bar. When
 * the text is taller than the area, Up and Down scroll it pixel by pixel. Layout measures the text
 * and chooses between centring and scrolling, and Paint draws under the LCD lock. Return closes
 * the box with 1 and Menu or Left with 2, and ShowMessage returns that result.
 */
#include "CMsgBox.h"

#include "CTovraMenuScrollingWnd.h"
#include "DiagnosticsKeys.h"
#include "DiagnosticsResources.h"
#include "LcdPainting.h"
#include "ProgramFont.h"

#include "mfc/CDC.h"
#include "mfc/Screen.h"
#include "mfc/WindowDC.h"
#include "wince/Files.h"
#include "wince/Processes.h"
#include "wince/Time.h"

#include <algorithm>

using namespace diagnostics;

IMPLEMENT_DYNAMIC(CMsgBox, CDialog)

BEGIN_MESSAGE_MAP(CMsgBox, CDialog)
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kScrollStepMs = 25;
constexpr UINT kTextFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

} // namespace

CMsgBox::CMsgBox(CWnd* parent, const wchar_t* text, const wchar_t* windowText)
    : CDialog(IDD_MESSAGE_BOX, parent), m_strText(text), m_pWindowText(windowText)
{
    // Opens the named LCD lock that the lists and the key-hint bars also use.
    m_hLcdMutex = CreateMutex(nullptr, FALSE, mfc::kLcdLockName);
    m_BlackBrush.CreateStockObject(BLACK_BRUSH);
    m_WhiteBrush.CreateSolidBrush(RGB(255, 255, 255));
    m_BlackPen.CreateStockObject(BLACK_PEN);
}

CMsgBox::~CMsgBox()
{
    m_pBar.reset();
    if (m_hLcdMutex) {
        CloseHandle(m_hLcdMutex);
    }
}

BOOL CMsgBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pWindowText) {
        SetWindowText(m_pWindowText);
    }
    diagnostics::CreateProgramFont(m_Font, diagnostics::MESSAGE_FONT_HEIGHT);
    // The bar as the lists have it: in the 16-pixel text font the hints of
    // the USB test would run off the screen.
    diagnostics::CreateProgramFont(m_BarFont, diagnostics::LIST_FONT_HEIGHT);

    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    MoveWindow(0, 0, width, height);
    // A bar of its own: the bar of the window below keeps running.
    m_pBar = std::make_unique<CTovraMenuScrollingWnd>(0, height - BAR_HEIGHT, width, height, this, &m_BarFont, nullptr,
                                                      0);
    m_pBar->BringWindowToTop();
    m_pBar->ShowWindow(SW_SHOW);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_Font.GetSafeHandle()));
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height() - BAR_HEIGHT);
    return TRUE;
}

void CMsgBox::OnSize(UINT, int cx, int cy)
{
    Layout(cx, cy - BAR_HEIGHT);
}

void CMsgBox::SetText(const CString& text)
{
    m_strText = text;
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height() - BAR_HEIGHT);
    // The window is invalidated without erasing, because Paint clears the area itself.
    Invalidate(FALSE);
}

void CMsgBox::Layout(int width, int height)
{
    CClientDC dc(this);
    // An OnSize that arrives before OnInitDialog creates the font measures with the DC's default
    // font. OnInitDialog then lays out again with the right font.
    if (m_Font.GetSafeHandle()) {
        dc.SelectObject(&m_Font);
    }
    const auto measure = [&](int textWidth) {
        CRect rect(0, 0, textWidth, height);
        dc.DrawText(m_strText, &rect, kTextFormat | DT_CALCRECT);
        return RECT{0, 0, textWidth, rect.Height()};
    };
    m_rcText = measure(width);
    m_nVisibleHeight = height;
    m_nContentHeight = m_rcText.bottom;
    if (height < m_nContentHeight) {
        // With a scroll bar the text has 9 pixels less width and may wrap into more lines, so it
        // is measured again, and the old offset is clamped to the new range.
        m_rcText = measure(width - ListScrollBar::WIDTH);
        m_nContentHeight = m_rcText.bottom;
        m_nScrollState = SCROLL_IDLE;
        m_nOffset = std::clamp(m_nOffset, 0, m_nContentHeight - height);
        m_ScrollBar.Layout(width, height);
    } else {
        // A negative offset centres the text.
        m_nScrollState = NO_SCROLL_BAR;
        // For example, text 40 pixels high in an area 100 pixels high gives an offset of -30, so
        // the text is drawn 30 pixels down.
        m_nOffset = (m_nContentHeight - height) / 2;
    }
}

void CMsgBox::Paint(CDC* dc)
{
    const int saved = dc->SaveDC();
    // The area above the bar is cleared first: a text that scrolls or changes
    // leaves nothing behind.
    CRect area;
    GetClientRect(&area);
    area.bottom = m_nVisibleHeight;
    dc->FillRect(&area, &m_WhiteBrush);
    dc->SelectObject(&m_Font);
    dc->SelectObject(&m_BlackPen);
    dc->SelectObject(&m_BlackBrush);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CRect text(m_rcText);
    // A positive offset moves the text up, and a negative one moves it down.
    text.OffsetRect(0, -m_nOffset);
    dc->DrawText(m_strText, &text, kTextFormat);
    if (HasScrollBar()) {
        m_ScrollBar.Draw(dc, m_nOffset, m_nVisibleHeight, m_nContentHeight, m_nScrollState == SCROLL_UP,
                         m_nScrollState == SCROLL_DOWN);
    }
    dc->RestoreDC(saved);
}

void CMsgBox::OnPaint()
{
    PaintOnMessage(*this, m_hLcdMutex, [this](CDC* dc) { Paint(dc); });
}

void CMsgBox::PaintNow()
{
    PaintAtOnce(*this, m_hLcdMutex, [this](CDC* dc) { Paint(dc); });
}

BOOL CMsgBox::PreTranslateMessage(MSG* msg)
{
    return TakeWindowKey(*msg, m_nLastKey, [this] { OnMsgKey(); }) ? TRUE : CDialog::PreTranslateMessage(msg);
}

void CMsgBox::OnMsgKey()
{
    switch (m_nLastKey) {
    case VK_RETURN:
        Close(1);
        break;
    case VK_MENU:
    case VK_LEFT:
        Close(2);
        break;
    case VK_UP:
        ScrollWhileHeld(-1, VK_UP);
        break;
    case VK_DOWN:
        ScrollWhileHeld(1, VK_DOWN);
        break;
    default:
        break;
    }
}

void CMsgBox::ScrollWhileHeld(int direction, UINT key)
{
    // Text that fits has nothing to scroll.
    if (!HasScrollBar()) {
        return;
    }
    m_nScrollState = direction < 0 ? SCROLL_UP : SCROLL_DOWN;
    // The text moves one pixel every 25 ms while the key is down, between 0 and content minus
    // visible height. For example, 150 pixels of text in a 100-pixel area scroll from 0 to 50.
    const int last = m_nContentHeight - m_nVisibleHeight;
    while (direction < 0 ? m_nOffset > 0 : m_nOffset < last) {
        m_nOffset += direction;
        PaintNow();
        Sleep(kScrollStepMs);
        if (!(GetAsyncKeyState(static_cast<int>(key)) & 0x8000)) {
            break;
        }
    }
    // The state returns to idle, and a last paint stops the arrow showing pressed.
    m_nScrollState = SCROLL_IDLE;
    PaintNow();
}

void CMsgBox::Close(int result)
{
    m_pBar.reset();
    EndDialog(result);
}

namespace diagnostics {

// Runs a message box modally and returns 1 for Return, 2 for Menu or Left, or whatever DoModal
// returns when the dialog ends in some other way.
int ShowMessage(CWnd* parent, const wchar_t* text, const wchar_t* windowText)
{
    CMsgBox box(parent, text, windowText);
    return static_cast<int>(box.DoModal());
}

} // namespace diagnostics
