// CTovraErrMessageDlg: the modal message dialog of the panel: a title, an
// icon by dialog type and a word-wrapped message shown a page at a time,
// paged with Up and Down: three lines, or two where the window ends above
// the key-hint bar or a key line stands under them. It ends with IDOK on
// Return and IDCANCEL on Left, F11, the Menu key or CancelDialog. Waiting
// dialogs animate their icon while the printer condition lasts.
#pragma once

#include "MessageLines.h"
#include "WaitingRing.h"
#include "gadgetry/CEDialog.h"
#include "mfc/CFont.h"
#include "mfc/CString.h"

#include <memory>
#include <vector>

class CResourceImage;

class CTovraErrMessageDlg : public CEPopup {
    DECLARE_DYNAMIC(CTovraErrMessageDlg)

public:
    enum TovraMsgCodeDlg_t : UINT {
        MSG_DLG_NONE = 0,        // "i" icon
        MSG_DLG_WAIT_A = 1,      // waiting: the point animation
        MSG_DLG_WAIT_B = 2,
        MSG_DLG_WAIT_C = 3,
        MSG_DLG_ICON_A = 4,      // "OK" icon
        MSG_DLG_ICON_B = 5,
        MSG_DLG_ICON_C = 6,
        MSG_DLG_ICON_D = 7,
        MSG_DLG_ICON_E = 8,
        MSG_DLG_RESUME_QUIT = 9, // "OK" icon and the key line "= Quit OK = Resume"
        MSG_DLG_MISMATCH = 10,   // "OK" icon on the lower template
    };

    static constexpr int LCD_SCREEN_WIDTH = 132;
    static constexpr int LCD_SCREEN_HEIGHT = 64;
    static constexpr int MSG_LINE_HEIGHT = 16;
    static constexpr int MAX_MSG_LINES_PER_PAGE = 3;
    static constexpr int MAX_WAITING_POINTS = tovra::WaitingRing::POINTS;
    // Lines are drawn from x 3, and every line ends inside the screen; the
    // last of a page ends left of the page arrows, a pixel apart.
    static constexpr int MSG_TEXT_LEFT = 3;
    static constexpr int MSG_ARROWS_LEFT = 122;
    static constexpr tovra::LineWidths MSG_LINE_WIDTHS{LCD_SCREEN_WIDTH - MSG_TEXT_LEFT,
                                                       MSG_ARROWS_LEFT - 1 - MSG_TEXT_LEFT};

    CTovraErrMessageDlg(CWnd* parent, TovraMsgCodeDlg_t type, CString title, CString message);
    ~CTovraErrMessageDlg() override;

    // The font, the icons, the key line and the animation's geometry; the
    // constructor calls it.
    void Init();
    static bool isWaitingDlg(TovraMsgCodeDlg_t type);
    bool isWaitingDlg() const { return isWaitingDlg(m_nDlgType); }

    // Ends the dialog with IDCANCEL: the printer condition cleared.
    void CancelDialog();
    // New texts; lines already wrapped stay as they are.
    void setDialogTitleText(CString title) { m_strTitle = title; }
    void setDialogMessageText(CString message) { m_strMessage = message; }
    void setDialogMessageCode(int code) { m_nMessageCode = code; }

    void KeyUpPressed();
    void KeyDownPressed();
    void KeyLeftPressed();
    void KeyReturnPressed();
    void StartTimer();
    void StopTimer();

    int getCurrentPage() const { return m_nCurrentPage; }
    int getPageCount() const { return m_nPageCount; }
    int getLinesPerPage() const { return m_nLinesPerPage; }
    const std::vector<CString>& getMessageLines() const { return m_Lines; }
    const CString& getKeyLineText() const { return m_strKeyLine; }
    int getAnimationStep() const { return m_Ring.Point(); }
    int getAnimationPhase() const { return m_Ring.Phase(); }

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    afx_msg void OnBnClickedOk();
    DECLARE_MESSAGE_MAP()

private:
    void TurnPage(int step);
    void EndWith(int result);
    void BuildLinesForMessageString(CDC& dc);
    // The lines of a page that the window shows whole above its key line.
    int LinesShown(const CDC& dc) const;
    // Where the message's part of the window ends: at the key line or the
    // window's bottom.
    int MessageBottom() const;
    // The bottom of the last line of a page as the window shows it.
    int LastLineBottom() const;
    void PaintAll(CDC& dc);
    void PaintIcon(CDC& dc);
    void PaintLines(CDC& dc);
    void PaintArrows(CDC& dc);
    void PaintKeyLine(CDC& dc);
    // Whether the icon keeps its place beside the title.
    bool PaintTitle(CDC& dc);
    struct TitleFit {
        CSize extent;
        bool iconShown;
    };
    // Selects the title's cut into dc (narrow holds a narrower one) and says
    // where it stands: beside the icon, or in its place.
    TitleFit FitTitle(CDC& dc, CFont& narrow);
    int IconWidth() const;

    int m_nCurrentPage = 0;
    int m_nPageCount = 0;
    int m_nLinesPerPage = MAX_MSG_LINES_PER_PAGE;
    int m_nMessageCode = -1;
    CString m_strTitle;
    CString m_strMessage;
    CString m_strKeyLine;
    TovraMsgCodeDlg_t m_nDlgType;
    CFont m_Font;
    UINT_PTR m_nTimerID = 0;
    std::unique_ptr<CResourceImage> m_pIconImage;
    std::unique_ptr<CResourceImage> m_pKeyImage;
    std::vector<CString> m_Lines;
    tovra::WaitingRing m_Ring{true}; // the waiting icon starts as a black square
    bool m_bIconShown = true;        // no title took its place
    CRect m_MessageRect;
};
