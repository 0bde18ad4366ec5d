#include "CTovraErrMessageDlg.h"

#include "MessageLines.h"
#include "TovraControlsResources.h"
#include "TovraSupport.h"
#include "bedrock/CResourceImage.h"
#include "mfc/NarrowFont.h"
#include "mfc/WindowDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTovraErrMessageDlg, CEPopup)

BEGIN_MESSAGE_MAP(CTovraErrMessageDlg, CEPopup)
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDOK, OnBnClickedOk)
END_MESSAGE_MAP()

namespace {

constexpr UINT kQuitText = 1514;
constexpr UINT kResumeText = 1513;

constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT kAnimationTickMs = 250;

constexpr int kTextLeft = CTovraErrMessageDlg::MSG_TEXT_LEFT;
constexpr int kLineTops[CTovraErrMessageDlg::MAX_MSG_LINES_PER_PAGE] = {18, 33, 48};
constexpr int kKeyLineTop = 48;
constexpr UINT kLineFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER | DT_NOPREFIX;

// The arrows right of the third line of the tall dialog; elsewhere they
// stand as far above the last line's bottom.
constexpr int kArrowsLeft = CTovraErrMessageDlg::MSG_ARROWS_LEFT;
constexpr POINT kUpArrow[] = {{kArrowsLeft, 56}, {131, 56}, {127, 52}, {126, 52}, {kArrowsLeft, 56}};
constexpr POINT kDownArrow[] = {{kArrowsLeft, 59}, {131, 59}, {127, 63}, {126, 63}, {kArrowsLeft, 59}};
constexpr int kArrowsBottom = CTovraErrMessageDlg::LCD_SCREEN_HEIGHT;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// The narrowest white gap left between the title and the icon: the frame's
// two black columns and four white ones.
constexpr int kNarrowestTitleGap = 6;

UINT IconOf(CTovraErrMessageDlg::TovraMsgCodeDlg_t type)
{
    if (CTovraErrMessageDlg::isWaitingDlg(type)) {
        return IDB_WAITING;
    }
    if (type >= CTovraErrMessageDlg::MSG_DLG_ICON_A && type <= CTovraErrMessageDlg::MSG_DLG_MISMATCH) {
        return IDB_OK;
    }
    return IDB_INFO;
}

// Stock pen and brush for the shapes drawn, put back at the end.
class PenAndBrush {
public:
    PenAndBrush(CDC& dc, int pen, int brush)
        : m_dc(dc), m_pen(dc.SelectStockObject(pen)), m_brush(dc.SelectStockObject(brush))
    {
    }
    ~PenAndBrush()
    {
        m_dc.SelectObject(m_brush);
        m_dc.SelectObject(m_pen);
    }
    PenAndBrush(const PenAndBrush&) = delete;
    PenAndBrush& operator=(const PenAndBrush&) = delete;

private:
    CDC& m_dc;
    CGdiObject* m_pen;
    CGdiObject* m_brush;
};

} // namespace

CTovraErrMessageDlg::CTovraErrMessageDlg(CWnd* parent, TovraMsgCodeDlg_t type, CString title, CString message)
    : CEPopup(type == MSG_DLG_MISMATCH ? IDD_MISMATCH_MESSAGE : IDD_MESSAGE_DIALOG, parent), m_strTitle(title),
      m_strMessage(message), m_nDlgType(type)
{
    Init();
}

CTovraErrMessageDlg::~CTovraErrMessageDlg()
{
    StopTimer();
}

void CTovraErrMessageDlg::Init()
{
    TovraSupport::createTovraFont(&m_Font, nullptr);
    m_pIconImage = std::make_unique<CResourceImage>(IconOf(m_nDlgType));
    if (m_nDlgType == MSG_DLG_RESUME_QUIT) {
        m_pKeyImage = std::make_unique<CResourceImage>(IDB_KEY_LEFT);
        m_strKeyLine = TovraSupport::getLoadStringResource(kQuitText) + L" " +
                       TovraSupport::getLoadStringResource(kResumeText);
    }
    m_MessageRect.SetRect(0, 16, LCD_SCREEN_WIDTH, LCD_SCREEN_HEIGHT);
}

bool CTovraErrMessageDlg::isWaitingDlg(TovraMsgCodeDlg_t type)
{
    return type == MSG_DLG_WAIT_A || type == MSG_DLG_WAIT_B || type == MSG_DLG_WAIT_C;
}

BOOL CTovraErrMessageDlg::OnInitDialog()
{
    CEPopup::OnInitDialog();
    StartTimer();
    SetWindowPos(nullptr, -1, -1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Invalidate(FALSE);
    return TRUE;
}

void CTovraErrMessageDlg::CancelDialog()
{
    EndWith(IDCANCEL);
}

void CTovraErrMessageDlg::EndWith(int result)
{
    StopTimer();
    if (::IsWindow(m_hWnd)) {
        EndDialog(result);
    }
}

void CTovraErrMessageDlg::StartTimer()
{
    m_Ring.Stop();
    m_nTimerID = SetTimer(kAnimationTimer, kAnimationTickMs);
}

void CTovraErrMessageDlg::StopTimer()
{
    if (m_nTimerID != 0 && ::IsWindow(m_hWnd)) {
        KillTimer(m_nTimerID);
    }
    m_nTimerID = 0;
    m_Ring.Stop();
}

void CTovraErrMessageDlg::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_UP:
        KeyUpPressed();
        break;
    case VK_DOWN:
        KeyDownPressed();
        break;
    case VK_RETURN:
        KeyReturnPressed();
        break;
    case VK_LEFT:
        KeyLeftPressed();
        break;
    case VK_F11:
        EndWith(IDCANCEL);
        break;
    default:
        break;
    }
    CEPopup::OnKeyDown(key, repeat, flags);
}

void CTovraErrMessageDlg::OnSysKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_MENU) {
        EndWith(IDCANCEL);
    }
    CEPopup::OnSysKeyDown(key, repeat, flags);
}

void CTovraErrMessageDlg::KeyUpPressed()
{
    TurnPage(-1);
}

void CTovraErrMessageDlg::KeyDownPressed()
{
    TurnPage(+1);
}

void CTovraErrMessageDlg::KeyLeftPressed()
{
    EndWith(IDCANCEL);
}

void CTovraErrMessageDlg::KeyReturnPressed()
{
    EndWith(IDOK);
}

void CTovraErrMessageDlg::OnBnClickedOk()
{
    KeyReturnPressed();
}

// Past the first or last page the page stays and nothing is repainted;
// a new page repaints the message only, so the animation keeps its points.
void CTovraErrMessageDlg::TurnPage(int step)
{
    const int page = m_nCurrentPage + step;
    if (page < 1) {
        m_nCurrentPage = 1;
    } else if (page > m_nPageCount) {
        m_nCurrentPage = m_nPageCount;
    } else {
        m_nCurrentPage = page;
        m_Ring.Pause();
        InvalidateRect(&m_MessageRect, FALSE);
    }
}

// Waiting dialogs erase the points of their icon one a tick for 16 ticks,
// then put them back one a tick, and so on; not where the title took the
// icon's place.
void CTovraErrMessageDlg::OnTimer(UINT_PTR)
{
    if (!isWaitingDlg() || !m_bIconShown) {
        return;
    }
    m_Ring.Tick();
    const CRect area = tovra::WaitingRing::Area();
    InvalidateRect(&area, FALSE);
}

void CTovraErrMessageDlg::OnPaint()
{
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    dc.SelectObject(&m_Font);
    if (!m_strMessage.IsEmpty() && m_Lines.empty()) {
        BuildLinesForMessageString(dc);
    }
    // A tick repaints the animation's square only: one point changes.
    if (m_Ring.OnlyDotIn(dc.m_ps.rcPaint)) {
        m_Ring.PaintDot(dc);
    } else {
        PaintAll(dc);
    }
    dc.RestoreDC(saved);
}

void CTovraErrMessageDlg::BuildLinesForMessageString(CDC& dc)
{
    m_nLinesPerPage = LinesShown(dc);
    m_Lines = tovra::WrapMessageLines(m_strMessage, tovra::MeasureIn(dc), MSG_LINE_WIDTHS, m_nLinesPerPage);
    m_nCurrentPage = 1;
    m_nPageCount = tovra::PagesOfLines(static_cast<int>(m_Lines.size()), m_nLinesPerPage);
}

// A page holds no line that the window would cut or the key line cover, so
// that every word can be read by paging: the mismatch dialog ends above the
// key-hint bar, and the resume question's key line takes the third row.
int CTovraErrMessageDlg::LinesShown(const CDC& dc) const
{
    TEXTMETRICW metrics{};
    dc.GetTextMetrics(&metrics);
    const int bottom = MessageBottom();
    int lines = 1;
    while (lines < MAX_MSG_LINES_PER_PAGE && kLineTops[lines] + metrics.tmHeight <= bottom) {
        ++lines;
    }
    return lines;
}

int CTovraErrMessageDlg::MessageBottom() const
{
    CRect client;
    GetClientRect(&client);
    return m_nDlgType == MSG_DLG_RESUME_QUIT ? std::min<int>(kKeyLineTop, client.bottom) : client.bottom;
}

int CTovraErrMessageDlg::LastLineBottom() const
{
    return std::min(kLineTops[m_nLinesPerPage - 1] + MSG_LINE_HEIGHT, MessageBottom());
}

void CTovraErrMessageDlg::PaintAll(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kWhite);
    m_bIconShown = PaintTitle(dc);
    if (m_bIconShown) {
        PaintIcon(dc);
        m_Ring.PaintTurned(dc);
    }
    if (!m_Lines.empty()) {
        PaintLines(dc);
        PaintArrows(dc);
    }
    if (m_nDlgType == MSG_DLG_RESUME_QUIT) {
        PaintKeyLine(dc);
    }
}

// The icon in inverse video at the top right: the waiting icon shows as a
// black square, from which the animation erases its points.
void CTovraErrMessageDlg::PaintIcon(CDC& dc)
{
    if (m_pIconImage->IsNull()) {
        return;
    }
    const int left = LCD_SCREEN_WIDTH - m_pIconImage->GetWidth();
    m_pIconImage->BitBlt(dc, left, 0, SRCCOPY);
    m_pIconImage->BitBlt(dc, left, 0, NOTSRCCOPY);
}

void CTovraErrMessageDlg::PaintLines(CDC& dc)
{
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kWhite);
    dc.SetTextColor(kBlack);
    const int first = (m_nCurrentPage - 1) * m_nLinesPerPage;
    for (int row = 0; row < m_nLinesPerPage; ++row) {
        const int index = first + row;
        if (index < 0 || index >= static_cast<int>(m_Lines.size())) {
            continue;
        }
        // As wide as a line may be, so that no wrapped line breaks again.
        CRect box(kTextLeft, kLineTops[row], kTextLeft + MSG_LINE_WIDTHS.line, kLineTops[row] + MSG_LINE_HEIGHT);
        dc.FillSolidRect(&box, kWhite);
        dc.DrawText(m_Lines[index], &box, kLineFormat);
    }
}

// The up arrow on every page but the first, the down arrow on every page but
// the last; none for a single page. They stand right of the page's last
// line, which the wrap keeps short of them.
void CTovraErrMessageDlg::PaintArrows(CDC& dc)
{
    if (m_nPageCount == 1) {
        return;
    }
    const int shift = LastLineBottom() - kArrowsBottom;
    const auto paint = [&](const POINT(&arrow)[std::size(kUpArrow)]) {
        POINT shifted[std::size(kUpArrow)];
        for (size_t i = 0; i < std::size(shifted); ++i) {
            shifted[i] = {arrow[i].x, arrow[i].y + shift};
        }
        dc.Polygon(shifted, static_cast<int>(std::size(shifted)));
    };
    PenAndBrush black(dc, BLACK_PEN, BLACK_BRUSH);
    if (m_nCurrentPage > 1) {
        paint(kUpArrow);
    }
    if (m_nCurrentPage < m_nPageCount) {
        paint(kDownArrow);
    }
}

// The key line under a black line at y 48: the left-key picture and its
// text, centred below the line so that it never cuts the text, and in a
// narrower cut of the font, as far as it reads, where it would run past the
// screen's edge.
void CTovraErrMessageDlg::PaintKeyLine(CDC& dc)
{
    int textLeft = 0;
    if (m_pKeyImage && !m_pKeyImage->IsNull()) {
        m_pKeyImage->BitBlt(dc, kTextLeft, kKeyLineTop, SRCCOPY);
        textLeft = m_pKeyImage->GetWidth();
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    const int room = LCD_SCREEN_WIDTH - textLeft;
    CFont narrow;
    const CSize extent = mfc::SelectReadableFont(dc, m_Font, m_strKeyLine, room, narrow);
    CRect box(textLeft, kKeyLineTop, textLeft + extent.cx, LCD_SCREEN_HEIGHT);
    dc.DrawText(m_strKeyLine, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SelectObject(&m_Font);
    PenAndBrush black(dc, BLACK_PEN, BLACK_BRUSH);
    dc.MoveTo(0, kKeyLineTop);
    dc.LineTo(LCD_SCREEN_WIDTH, kKeyLineTop);
}

// The title in white on black from (3, 2), framed in black up to the icon.
// The title shows whole, its code above all: one that would run into the
// icon is drawn in a narrower cut of the font beside it, and only one that
// no readable cut fits there takes the icon's place, in a narrower cut where
// the whole width needs one. The bar then runs black to the screen's edge.
bool CTovraErrMessageDlg::PaintTitle(CDC& dc)
{
    CFont narrow;
    const TitleFit fit = FitTitle(dc, narrow);
    const int iconLeft = LCD_SCREEN_WIDTH - (fit.iconShown ? IconWidth() : 0);
    const int right = std::min<int>(kTextLeft + fit.extent.cx, iconLeft);
    if (!m_strTitle.IsEmpty()) {
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kBlack);
        dc.SetTextColor(kWhite);
        CRect box(kTextLeft, 2, right, 2 + fit.extent.cy);
        dc.DrawText(m_strTitle, &box, DT_NOPREFIX | DT_SINGLELINE);
    }
    dc.SelectObject(&m_Font);
    PenAndBrush frame(dc, BLACK_PEN, WHITE_BRUSH);
    dc.Rectangle(kTextLeft, 0, right, 2);
    dc.Rectangle(kTextLeft, 15, right, 16);
    dc.Rectangle(right, 0, iconLeft, 16);
    dc.Rectangle(0, 0, kTextLeft, 16);
    // Where no icon stands, a framed white end would look like an empty
    // icon; a white gap this narrow would read as a stroke of the last letter.
    if (!fit.iconShown || iconLeft - right < kNarrowestTitleGap) {
        dc.FillSolidRect(CRect(right, 0, iconLeft, 16), kBlack);
    }
    return fit.iconShown;
}

// The room beside the icon leaves a black column between the title and an
// icon whose edge is white; the waiting icon's square is black, so a title
// may reach it.
CTovraErrMessageDlg::TitleFit CTovraErrMessageDlg::FitTitle(CDC& dc, CFont& narrow)
{
    const int iconWidth = IconWidth();
    const int besideIcon = LCD_SCREEN_WIDTH - iconWidth - kTextLeft - (isWaitingDlg() ? 0 : 1);
    const CSize beside = mfc::SelectReadableFont(dc, m_Font, m_strTitle, besideIcon, narrow);
    if (beside.cx <= besideIcon || iconWidth == 0) {
        return {beside, iconWidth > 0};
    }
    dc.SelectObject(&m_Font);
    return {mfc::SelectReadableFont(dc, m_Font, m_strTitle, LCD_SCREEN_WIDTH - kTextLeft, narrow), false};
}

int CTovraErrMessageDlg::IconWidth() const
{
    return m_pIconImage->IsNull() ? 0 : m_pIconImage->GetWidth();
}
