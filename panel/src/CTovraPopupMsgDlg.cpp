#include "CTovraPopupMsgDlg.h"

#include "TovraControlsResources.h"
#include "TovraSupport.h"
#include "mfc/WindowDC.h"

IMPLEMENT_DYNAMIC(CTovraPopupMsgDlg, CEPopup)

BEGIN_MESSAGE_MAP(CTovraPopupMsgDlg, CEPopup)
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kTickMs = 250;
// The pop-up closes on the ninth tick.
constexpr int kLastTick = 8;
constexpr int kLineTops[CTovraPopupMsgDlg::MAX_MSG_LINES_PER_PAGE] = {2, 17, 32};
constexpr UINT kLineFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER | DT_NOPREFIX;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

} // namespace

CTovraPopupMsgDlg::CTovraPopupMsgDlg(CWnd* parent, CString message) : CTovraPopupMsgDlg(parent, message, false) {}

CTovraPopupMsgDlg::CTovraPopupMsgDlg(CWnd* parent, CString message, bool modeless)
    : CEPopup(IDD_POPUP_MESSAGE, parent), m_strMessage(message), m_bModeless(modeless),
      m_hParentWnd(parent ? parent->GetSafeHwnd() : nullptr)
{
    Init();
    if (m_bModeless) {
        Open();
    }
}

CTovraPopupMsgDlg::~CTovraPopupMsgDlg()
{
    StopTimer();
}

void CTovraPopupMsgDlg::Init()
{
    if (!m_Font.GetSafeHandle()) {
        TovraSupport::createTovraFont(&m_Font, nullptr);
    }
}

// Opens the modeless window; when the window it was opened over has gone, on
// its own.
void CTovraPopupMsgDlg::Open()
{
    CWnd* parent = ::IsWindow(m_hParentWnd) ? CWnd::FromHandle(m_hParentWnd) : nullptr;
    m_pParentWnd = parent;
    m_Lines.clear();
    Create(IDD_POPUP_MESSAGE, parent);
}

bool CTovraPopupMsgDlg::isOpen() const
{
    return ::IsWindow(m_hWnd) != FALSE;
}

BOOL CTovraPopupMsgDlg::OnInitDialog()
{
    CEPopup::OnInitDialog();
    StartTimer();
    SetWindowPos(nullptr, 4, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    UpdateWindow();
    Invalidate(FALSE);
    return TRUE;
}

void CTovraPopupMsgDlg::updateDialogMessageText(CString message)
{
    const bool sameText = message == m_strMessage;
    m_strMessage = message;
    if (!isOpen()) {
        // Its window closed between two updates: the text shows again.
        if (m_bModeless) {
            Open();
        }
        return;
    }
    // The same text again only needs the time; a copy's progress calls come
    // once a chunk.
    if (!sameText || m_Lines.empty()) {
        Invalidate(TRUE);
        DeleteLinesForMessageString();
        UpdateWindow();
        Invalidate(FALSE);
    }
    StopTimer();
    StartTimer();
}

void CTovraPopupMsgDlg::CancelDialog()
{
    StopTimer();
    if (isOpen()) {
        EndDialog(IDCANCEL);
    }
}

void CTovraPopupMsgDlg::OnOk()
{
    OnCancel();
}

// A modeless pop-up destroys its window; a modal one ends its loop, which
// then destroys the window.
void CTovraPopupMsgDlg::OnCancel()
{
    StopTimer();
    if (!isOpen()) {
        return;
    }
    if (m_bModeless) {
        DestroyWindow();
    } else {
        EndDialog(IDCANCEL);
    }
}

void CTovraPopupMsgDlg::StartTimer()
{
    m_nTickCount = 0;
    m_nTimerID = SetTimer(kCloseTimer, kTickMs);
}

void CTovraPopupMsgDlg::StopTimer()
{
    if (m_nTimerID != 0 && isOpen()) {
        KillTimer(m_nTimerID);
    }
    m_nTimerID = 0;
    m_nTickCount = 0;
}

void CTovraPopupMsgDlg::OnTimer(UINT_PTR id)
{
    if (id != kCloseTimer) {
        return;
    }
    if (++m_nTickCount > kLastTick) {
        OnCancel();
    }
}

void CTovraPopupMsgDlg::OnPaint()
{
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    dc.SelectObject(&m_Font);
    if (!m_strMessage.IsEmpty() && m_Lines.empty()) {
        BuildLinesForMessageString(dc);
    }
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kWhite);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kWhite);
    dc.SetTextColor(kBlack);
    const int shown = std::min(static_cast<int>(m_Lines.size()), MAX_MSG_LINES_PER_PAGE);
    for (int row = 0; row < shown; ++row) {
        // As wide as a line may be, so that no wrapped line breaks again.
        CRect box(MSG_TEXT_LEFT, kLineTops[row], MSG_TEXT_LEFT + MSG_LINE_WIDTHS.line, kLineTops[row] + MSG_LINE_HEIGHT);
        dc.DrawText(m_Lines[row], &box, kLineFormat);
    }
    dc.RestoreDC(saved);
}

void CTovraPopupMsgDlg::BuildLinesForMessageString(CDC& dc)
{
    m_Lines = tovra::WrapMessageLines(m_strMessage, tovra::MeasureIn(dc), MSG_LINE_WIDTHS);
}
