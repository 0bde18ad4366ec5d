/*
 * A child window that draws the printer's status screen. It shows either a ready layout with media
 * and ribbon gauges, or a busy layout with a framed title, a message and a key hint. SetState
 * applies a row from the state table only when the table allows the change; it then sets the texts
 * and the title icon and starts or stops the turning ring. While a USB print is shown, a 250 ms
 * timer advances the ring and invalidates only the ring's square, so OnPaint repaints just the
 * dot. UpdateGauges, UpDateComposingDialog and UpDatePrintProgressDialog store the counts and
 * texts that the paint reads.
 */
#include "TovraIdleWnd.h"

#include "IdleScreenStates.h"
#include "TovraControlsResources.h"
#include "TovraSupport.h"
#include "bedrock/CEPrinter.h"
#include "bedrock/CResourceImage.h"
#include "mfc/NarrowFont.h"
#include "mfc/WindowDC.h"

#include <algorithm>
#include <cstdint>

BEGIN_MESSAGE_MAP(TovraIdleWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kRingTimer = 1;
constexpr UINT kRingTickMs = 250;
// The format takes the current label and then the total, in that order.
constexpr UINT kComposingText = 1502; // "Label %d of %d"

constexpr UINT kTextFormat = DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX | DT_VCENTER;
constexpr int kTextLeft = 3;
// A 16 by 16 box at the top left of the screen for the title icon.
constexpr RECT kTitleIconBox{2, 0, 18, 16};
constexpr int kReadyTitleLeft = 30;
constexpr int kMediaGaugeTop = 30;
constexpr int kRibbonGaugeTop = 48;
// The hint's bottom sits on this row, so its top is this value less the hint's height.
constexpr int kHintBaseline = 62;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// The total at least 1 and the remaining between 0 and the total, so that a
// gauge is never wider than full nor of negative width.
void CorrectSupply(int& total, int& remaining)
{
    // For example, a total of 0 with 5 remaining becomes a total of 1 with 1 remaining, which is a
    // full gauge.
    total = std::max(total, 1);
    remaining = std::clamp(remaining, 0, total);
}

// Remaining x scale / total, the product in 64 bits: it never overflows and
// is never larger than scale.
int ShareOf(int total, int remaining, int scale)
{
    CorrectSupply(total, remaining);
    // For example, a total of 200 with 50 remaining, on a scale of 100, gives 25.
    return static_cast<int>(static_cast<int64_t>(remaining) * scale / total);
}

void DrawLine(CDC& dc, const CString& text, CRect box)
{
    if (!text.IsEmpty()) {
        dc.DrawText(text, &box, kTextFormat);
    }
}

} // namespace

TovraIdleWnd::TovraIdleWnd(RECT rect, CWnd* parent)
{
    Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, IDC_IDLE_WND);
    LoadIcons();
    CreateScreenFont();
    // Both start states have rows and no rule in IdleStateTakes names them, so either one is
    // taken.
    SetState(CEPrinter::PrinterSupportsRDQ() ? INITIALIZING_STATE : READY_STATE);
}

TovraIdleWnd::~TovraIdleWnd()
{
    StopTimer();
    // The window may already be destroyed, for example by its parent.
    if (::IsWindow(m_hWnd)) {
        DestroyWindow();
    }
}

void TovraIdleWnd::LoadIcons()
{
    m_pMediaIcon = std::make_unique<CResourceImage>(IDB_MEDIA_GAUGE, false, 16);
    m_pRibbonIcon = std::make_unique<CResourceImage>(IDB_RIBBON_GAUGE, false, 16);
    m_pReadyIcon = std::make_unique<CResourceImage>(IDB_READY, false, 16);
    m_pPrinterIcon = std::make_unique<CResourceImage>(IDB_PRINTER, false, 16);
}

void TovraIdleWnd::ReloadIcons()
{
    // LoadIcons replaces the images, which would leave m_pTitleIcon pointing at a freed ready
    // icon, so the pointer is set again afterward.
    const bool readyShown = m_pTitleIcon != nullptr;
    LoadIcons();
    m_pTitleIcon = readyShown ? m_pReadyIcon.get() : nullptr;
}

void TovraIdleWnd::CreateScreenFont()
{
    // The old handle is deleted first so that the same CFont can take a new one.
    m_Font.DeleteObject();
    TovraSupport::createTovraFont(&m_Font, nullptr);
}

void TovraIdleWnd::UpdateFont()
{
    CreateScreenFont();
    // Re-entering the current state reloads its texts and repaints with the new font, wherever
    // IdleStateTakes allows the state to be entered again.
    SetState(m_nState);
}

bool TovraIdleWnd::IsIdleState(int state)
{
    return state == READY_STATE || state == INITIALIZING_STATE || state == READY_STATE_USBONLY;
}

bool TovraIdleWnd::isAnimationActive() const
{
    return m_nState == PRINTING_USB_STATE || m_nState == PRINTING_USB_UPDATE_STATE;
}

void TovraIdleWnd::SetState(int state)
{
    const tovra::IdleStateRow* row = tovra::IdleStateOf(state);
    // An unknown or refused state changes nothing, the texts included.
    if (!row || !tovra::IdleStateTakes(m_nState, state)) {
        return;
    }
    if (state == PRINTING_CANCELLED_STATE) {
        // The print is cancelled before the state and its texts change.
        TovraSupport::CancelPrinting();
    }
    m_nState = state;
    // A KEEP change leaves the text as it stands.
    const auto apply = [](const tovra::IdleText& change, CString& text) {
        if (change.change == tovra::IdleText::LOAD) {
            text = TovraSupport::getLoadStringResource(change.stringId);
        } else if (change.change == tovra::IdleText::CLEAR) {
            text.Empty();
        }
    };
    apply(row->title, m_strTitle);
    apply(row->message, m_strMessage);
    apply(row->hint, m_strHint);
    m_pTitleIcon = row->ready ? m_pReadyIcon.get() : nullptr;
    if (row->ready) {
        // Entering a ready state clears the cancel flag, so a cancel asked for during one print
        // does not carry over to the next.
        m_bPrintJobCancelled = false;
    }
    // The ring turns in states 6 and 7 only; entering any other stops it, so
    // that the next paint draws the whole new screen.
    if (state == PRINTING_USB_UPDATE_STATE) {
        // The update state advances the ring one step and returns before StopTimer, so the running
        // timer keeps going and only the ring's square is repainted.
        AdvanceRing();
        return;
    }
    StopTimer();
    m_Ring.Stop();
    if (state == PRINTING_USB_STATE) {
        // The timer starts only in PRINTING_USB_STATE.
        StartTimer();
    }
    if (::IsWindow(m_hWnd)) {
        Invalidate();
        if (row->paintNow) {
            // UpdateWindow paints at once, before SetState returns.
            UpdateWindow();
        }
    }
}

void TovraIdleWnd::CancelPrintJob()
{
    // A cancel is recorded only while labels are being composed; in any other state it is ignored.
    if (m_nState == PRINTING_UPDATE_STATE) {
        m_bPrintJobCancelled = true;
    }
}

void TovraIdleWnd::UpdateGauges(int mediaTotal, int mediaRemaining, int ribbonTotal, int ribbonRemaining,
                                CString mediaName, CString ribbonName)
{
    m_nMediaTotal = mediaTotal;
    m_nMediaRemaining = mediaRemaining;
    m_nRibbonTotal = ribbonTotal;
    m_nRibbonRemaining = ribbonRemaining;
    m_strMediaName = mediaName;
    m_strRibbonName = ribbonName;
    if (::IsWindow(m_hWnd)) {
        // The first invalidate erases and UpdateWindow paints at once; the last invalidate then
        // queues one more paint without erasing.
        BringWindowToTop();
        Invalidate(TRUE);
        UpdateWindow();
        Invalidate(FALSE);
    }
}

void TovraIdleWnd::UpDateComposingDialog(int stored, int current, int total)
{
    m_nComposingStored = stored;
    m_nComposingCurrent = current;
    m_nComposingTotal = total;
    // Only the message is replaced; the title and the hint stay as they are.
    m_strMessage.Format(TovraSupport::getLoadStringResource(kComposingText).GetString(), current, total);
    if (::IsWindow(m_hWnd)) {
        Invalidate(TRUE);
    }
}

void TovraIdleWnd::UpDatePrintProgressDialog(CString title, CString message)
{
    m_strTitle = title;
    // There is no invalidate here, so the new texts show at the next paint.
    m_strMessage = message;
}

int TovraIdleWnd::GetTapePercentageRemaining(int scale)
{
    // The members are corrected in place, so later paints see the same corrected values.
    CorrectSupply(m_nMediaTotal, m_nMediaRemaining);
    return ShareOf(m_nMediaTotal, m_nMediaRemaining, scale);
}

int TovraIdleWnd::GetRibbonPercentageRemaining(int scale)
{
    CorrectSupply(m_nRibbonTotal, m_nRibbonRemaining);
    return ShareOf(m_nRibbonTotal, m_nRibbonRemaining, scale);
}

int TovraIdleWnd::GaugeWidth(int total, int remaining)
{
    return ShareOf(total, remaining, GAUGE_WIDTH);
}

void TovraIdleWnd::StartTimer()
{
    // The timer id is kRingTimer, and SetTimer answers 0 when it fails.
    m_nTimerID = SetTimer(kRingTimer, kRingTickMs);
}

void TovraIdleWnd::StopTimer()
{
    if (m_nTimerID != 0 && ::IsWindow(m_hWnd)) {
        KillTimer(m_nTimerID);
    }
    m_nTimerID = 0;
}

void TovraIdleWnd::OnTimer(UINT_PTR id)
{
    // A tick that arrives after the USB states have ended does nothing.
    if (id == kRingTimer && isAnimationActive()) {
        AdvanceRing();
    }
}

// One step of the ring; only its square is painted again.
void TovraIdleWnd::AdvanceRing()
{
    m_Ring.Tick();
    if (::IsWindow(m_hWnd)) {
        const CRect area = tovra::WaitingRing::Area();
        // FALSE keeps the background, so only the ring's square is painted over.
        InvalidateRect(&area, FALSE);
    }
}

void TovraIdleWnd::OnPaint()
{
    CPaintDC dc(this);
    // SaveDC and RestoreDC undo the font, colour and mode changes that the paint makes.
    const int saved = dc.SaveDC();
    dc.SelectObject(&m_Font);
    // When the update region holds only the ring's dot, only the dot is painted; any larger region
    // repaints the whole screen.
    if (m_Ring.OnlyDotIn(dc.m_ps.rcPaint)) {
        m_Ring.PaintDot(dc);
    } else {
        PaintAll(dc);
    }
    dc.RestoreDC(saved);
}

void TovraIdleWnd::PaintAll(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kWhite);
    int iconRight = 0;
    if (m_pTitleIcon && !m_pTitleIcon->IsNull()) {
        m_pTitleIcon->StretchBlt(dc, kTitleIconBox);
        // iconRight stays 0 without an icon, so the busy title then starts at kTextLeft.
        iconRight = kTitleIconBox.right;
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    if (IsIdleState()) {
        PaintReady(dc);
    } else {
        PaintBusy(dc, iconRight);
    }
    // The ring is drawn last, on top of either layout.
    m_Ring.PaintTurned(dc);
}

void TovraIdleWnd::PaintReady(CDC& dc)
{
    PaintGauge(dc, m_pMediaIcon.get(), kMediaGaugeTop, m_strMediaName, m_nMediaTotal, m_nMediaRemaining);
    PaintGauge(dc, m_pRibbonIcon.get(), kRibbonGaugeTop, m_strRibbonName, m_nRibbonTotal, m_nRibbonRemaining);
    DrawLine(dc, m_strTitle, CRect(kReadyTitleLeft, 0, LCD_SCREEN_WIDTH, MSG_LINE_HEIGHT));
}

// A supply's icon, its name above a framed bar as long as the share left.
void TovraIdleWnd::PaintGauge(CDC& dc, const CResourceImage* icon, int top, const CString& name, int total,
                              int remaining)
{
    constexpr int kLeft = 30;
    constexpr int kRight = kLeft + GAUGE_WIDTH;
    if (icon && !icon->IsNull()) {
        icon->StretchBlt(dc, CRect(2, top, 26, top + MSG_LINE_HEIGHT));
    }
    // A name may reach past the bar to the screen's edge.
    CFont narrow;
    // narrow must live until m_Font is selected back two lines below.
    const CSize extent = mfc::SelectReadableFont(dc, m_Font, name, LCD_SCREEN_WIDTH - kLeft, narrow);
    DrawLine(dc, name, CRect(kLeft, top, kLeft + extent.cx, top + 10));
    dc.SelectObject(&m_Font);
    CBrush black(kBlack);
    const CRect frame(kLeft, top + 12, kRight, top + MSG_LINE_HEIGHT);
    dc.FrameRect(&frame, &black);
    // Nothing remaining gives a width of 0, so only the empty frame is drawn.
    const int width = GaugeWidth(total, remaining);
    if (width > 0) {
        dc.FillSolidRect(CRect(kLeft, frame.top, kLeft + width, frame.bottom), kBlack);
    }
}

// The title in white on black in a framed bar, the message below it and the
// key hint at the bottom.
void TovraIdleWnd::PaintBusy(CDC& dc, int iconRight)
{
    const int titleLeft = iconRight + kTextLeft;
    CFont narrow;
    // One column of the bar stays right of the title.
    const CSize title = mfc::SelectReadableFont(dc, m_Font, m_strTitle, LCD_SCREEN_WIDTH - 1 - titleLeft, narrow);
    const int titleRight = titleLeft + title.cx;
    // The title row starts at y 2, below the two-pixel band above it.
    const int titleBottom = 2 + title.cy;
    if (!m_strTitle.IsEmpty()) {
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kBlack);
        dc.SetTextColor(kWhite);
        DrawLine(dc, m_strTitle, CRect(titleLeft, 2, titleRight, titleBottom));
    }
    dc.SelectObject(&m_Font);
    CGdiObject* pen = dc.SelectStockObject(BLACK_PEN);
    CGdiObject* brush = dc.SelectStockObject(WHITE_BRUSH);
    // A black pen and a white brush draw the frame around the black title: the band above it, the
    // line below it, the gap on its left and the rest of the row to the screen's right edge.
    dc.Rectangle(titleLeft, 0, titleRight, 2);
    dc.Rectangle(titleLeft, 15, titleRight, 16);
    dc.Rectangle(iconRight, 0, titleLeft, 16);
    dc.Rectangle(titleRight, 0, LCD_SCREEN_WIDTH, 16);
    dc.SelectObject(brush);
    dc.SelectObject(pen);

    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kWhite);
    dc.SetTextColor(kBlack);
    constexpr int kRoom = LCD_SCREEN_WIDTH - kTextLeft;
    const CSize message = mfc::SelectReadableFont(dc, m_Font, m_strMessage, kRoom, narrow);
    DrawLine(dc, m_strMessage,
             CRect(kTextLeft, titleBottom + 2, kTextLeft + message.cx, titleBottom + 2 + message.cy));
    dc.SelectObject(&m_Font);
    const CSize hint = mfc::SelectReadableFont(dc, m_Font, m_strHint, kRoom, narrow);
    // The hint is placed so that its bottom sits on kHintBaseline, whatever the height of its
    // font.
    const int hintTop = kHintBaseline - hint.cy;
    DrawLine(dc, m_strHint, CRect(kTextLeft, hintTop, kTextLeft + hint.cx, hintTop + MSG_LINE_HEIGHT));
    dc.SelectObject(&m_Font);
}
