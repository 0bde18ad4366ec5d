/*
 * A modal dialog that shows a level as a picture, the number in brackets and a vertical gauge, and
 * lets the arrow keys change it. OnInitDialog starts a 20-second timeout timer, and OnTimer ends
 * the dialog with IDCANCEL once enough ticks have passed. Up and Down pass the level one step on
 * to ChangeProgressDlg and repaint, Return ends with IDOK and Left with IDCANCEL. Every end goes
 * through EndLevelDialog, which stops the timer first so that no tick arrives for a closed dialog.
 * OnPaint draws the whole client area from m_strTitle, m_pPicture, m_nLevel and m_nMaxLevel.
 */
#include "CTovraProgressDlg.h"

#include "TovraControlsResources.h"
#include "TovraSupport.h"
#include "mfc/NarrowFont.h"
#include "mfc/WindowDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTovraProgressDlg, CEDialog)

BEGIN_MESSAGE_MAP(CTovraProgressDlg, CEDialog)
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kTimeOutTimer = 1;
// The length of one tick in milliseconds, so each tick is 20 seconds.
constexpr UINT kTickMs = 20000;
// The dialog ends on the tick after this many: 80 seconds after it opened.
constexpr int kTicksBeforeTimeOut = 3;
// The gap in pixels around the title, the picture and the level text.
constexpr int kMargin = 3;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

} // namespace

// m_nMaxLevel is kept as given, even zero or negative; CheckProgressValue and BarHeight both guard
// against such a maximum.
CTovraProgressDlg::CTovraProgressDlg(CWnd* parent, int bitmapId, int maximum)
    : CEDialog(IDD_LEVEL_DIALOG, parent), m_pPicture(std::make_unique<CResourceImage>(bitmapId, false, 16)),
      m_nMaxLevel(maximum)
{
    TovraSupport::createTovraFont(&m_font, nullptr);
}

CTovraProgressDlg::~CTovraProgressDlg()
{
    StopTimer();
}

INT_PTR CTovraProgressDlg::DoModal()
{
    return CEDialog::DoModal();
}

void CTovraProgressDlg::DoDataExchange(CDataExchange* dx)
{
    CEDialog::DoDataExchange(dx);
}

BOOL CTovraProgressDlg::OnInitDialog()
{
    CEDialog::OnInitDialog();
    StartTimer();
    // SWP_NOSIZE and SWP_NOZORDER keep the size and the stacking order, so only the position
    // changes, to (-1, -1).
    SetWindowPos(nullptr, -1, -1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Invalidate(TRUE);
    return TRUE;
}

int CTovraProgressDlg::CheckProgressValue(int level) const
{
    // The lower bound also caps the maximum at no less than 1. For example, with a maximum of 8, 0
    // becomes 1 and 9 becomes 8; with a maximum of 0, every level becomes 1.
    return std::clamp(level, 1, std::max(1, m_nMaxLevel));
}

int CTovraProgressDlg::BarHeight() const
{
    if (m_nMaxLevel <= 0) {
        return 0;
    }
    // Multiplying before dividing keeps the precision, so level 3 of 8 gives 3/8 of BAR_HEIGHT,
    // truncated. The clamp covers a level below 0 or above the maximum.
    return std::clamp(m_nLevel * BAR_HEIGHT / m_nMaxLevel, 0, BAR_HEIGHT);
}

void CTovraProgressDlg::StartTimer()
{
    m_nTickCount = 0;
    // SetTimer answers 0 when it fails, and StopTimer then has nothing to kill.
    m_nTimerID = SetTimer(kTimeOutTimer, kTickMs, nullptr);
}

void CTovraProgressDlg::StopTimer()
{
    // The destructor can run after the window is gone, and KillTimer needs a live window.
    if (m_nTimerID != 0 && ::IsWindow(m_hWnd)) {
        KillTimer(m_nTimerID);
    }
    m_nTimerID = 0;
}

void CTovraProgressDlg::KeyUpPressed()
{
    Invalidate(FALSE);
}

void CTovraProgressDlg::KeyDownPressed()
{
    Invalidate(FALSE);
}

void CTovraProgressDlg::KeyReturnPressed()
{
    EndLevelDialog(IDOK);
}

void CTovraProgressDlg::KeyLeftPressed()
{
    EndLevelDialog(IDCANCEL);
}

void CTovraProgressDlg::CancelDialog()
{
    EndLevelDialog(IDCANCEL);
}

void CTovraProgressDlg::EndLevelDialog(int result)
{
    StopTimer();
    EndDialog(result);
}

void CTovraProgressDlg::OnKeyDown(UINT key, UINT repeats, UINT flags)
{
    switch (key) {
    case VK_UP:
        // The unclamped level goes to ChangeProgressDlg; the repaint that follows shows whatever
        // level that leaves.
        ChangeProgressDlg(m_nLevel + 1);
        KeyUpPressed();
        break;
    case VK_DOWN:
        ChangeProgressDlg(m_nLevel - 1);
        KeyDownPressed();
        break;
    case VK_RETURN: KeyReturnPressed(); break;
    case VK_LEFT: KeyLeftPressed(); break;
    default: break;
    }
    // The base class sees every key, the handled ones included.
    CEDialog::OnKeyDown(key, repeats, flags);
}

void CTovraProgressDlg::OnSysKeyDown(UINT key, UINT repeats, UINT flags)
{
    if (key == VK_MENU) {
        EndLevelDialog(ID_MENU_KEY);
        return;
    }
    CEDialog::OnSysKeyDown(key, repeats, flags);
}

void CTovraProgressDlg::OnTimer(UINT_PTR id)
{
    // Timers other than the timeout go to the base class untouched.
    if (id != kTimeOutTimer) {
        CEDialog::OnTimer(id);
        return;
    }
    // The post-increment compares the count before adding the tick, so the dialog ends on the
    // fourth tick.
    if (m_nTickCount++ >= kTicksBeforeTimeOut) {
        EndLevelDialog(IDCANCEL);
    }
}

void CTovraProgressDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kWhite);
    // The font selected before is put back at the end of the paint.
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetTextColor(kBlack);
    dc.SetBkMode(TRANSPARENT);

    int pictureTop = client.top + kMargin;
    if (!m_strTitle.IsEmpty()) {
        // A title that would run under the gauge is drawn in a narrower cut
        // of the font, no narrower than still reads.
        const int room = BAR_LEFT - kMargin - (client.left + kMargin);
        CSize title = dc.GetTextExtent(m_strTitle);
        // narrow is declared outside the if so that it outlives the DrawText that uses it.
        CFont narrow;
        if (title.cx > room) {
            title = mfc::SelectReadableFont(dc, m_font, m_strTitle, room, narrow);
        }
        CRect titleRect(client.left + kMargin, client.top + kMargin, client.left + kMargin + title.cx,
                        client.top + kMargin + title.cy);
        dc.DrawText(m_strTitle, &titleRect, DT_SINGLELINE | DT_NOPREFIX);
        // m_font is selected back before narrow is destroyed at the end of the block.
        dc.SelectObject(&m_font);
        pictureTop = titleRect.bottom + kMargin;
    }
    int levelLeft = client.left + kMargin;
    if (m_pPicture && !m_pPicture->IsNull()) {
        m_pPicture->BitBlt(&dc, client.left + kMargin, pictureTop);
        // The level text moves right of the picture when there is one.
        levelLeft += m_pPicture->GetWidth() + kMargin;
    }
    CString level;
    level.Format(L"(%d)", m_nLevel);
    dc.TextOut(levelLeft, pictureTop, level);

    CBrush black(kBlack);
    CRect frame(BAR_LEFT, BAR_TOP, BAR_RIGHT, BAR_BOTTOM);
    dc.FrameRect(&frame, &black);
    // The filled part grows upward from the bottom of the frame.
    const CRect bar(BAR_LEFT, BAR_BOTTOM - BarHeight(), BAR_RIGHT, BAR_BOTTOM);
    dc.FillSolidRect(&bar, kBlack);
    dc.SelectObject(oldFont);
}
