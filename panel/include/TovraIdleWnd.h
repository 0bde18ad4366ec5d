// TovraIdleWnd: the status screen, a child window over the whole LCD that
// the main window shows whenever the menu is closed. Ready, it shows the
// printer's state with the media and ribbon gauges; while a job is received,
// parsed and printed, a title bar, a message and a key hint, and a turning
// ring of dots while a file from the USB drive prints. The main window moves
// it through its states and asks it whether the user cancelled the job.
#pragma once

#include "WaitingRing.h"
#include "mfc/CFont.h"
#include "mfc/CString.h"
#include "mfc/CWnd.h"

#include <memory>

class CResourceImage;

class TovraIdleWnd : public CWnd {
public:
    static constexpr int READY_STATE = 0;
    static constexpr int RECEIVING_DATA_STATE = 1;
    static constexpr int PARSING_STATE = 2;
    static constexpr int PRINTING_STATE = 3;
    static constexpr int PROMPT_TEXT_STATE = 4;
    static constexpr int PRINTING_UPDATE_STATE = 5;
    static constexpr int PRINTING_USB_STATE = 6;
    static constexpr int PRINTING_USB_UPDATE_STATE = 7;
    static constexpr int PRINTING_CANCELLED_STATE = 8;
    static constexpr int PRINTING_INTERUPTED_STATE = 10;
    static constexpr int INITIALIZING_STATE = 11;
    static constexpr int READY_STATE_USBONLY = 12;

    static constexpr int LCD_SCREEN_WIDTH = 132;
    static constexpr int LCD_SCREEN_HEIGHT = 64;
    static constexpr int MSG_LINE_HEIGHT = 16;
    static constexpr int MAX_WAITING_POINTS = tovra::WaitingRing::POINTS;
    static constexpr UINT IDC_IDLE_WND = 888;
    // The gauges' bars are this wide when the supply is full.
    static constexpr int GAUGE_WIDTH = 90;

    // Opens the window at rect over parent, initialising when the printer
    // has the host-link service and ready otherwise.
    TovraIdleWnd(RECT rect, CWnd* parent);
    ~TovraIdleWnd() override;
    TovraIdleWnd(const TovraIdleWnd&) = delete;
    TovraIdleWnd& operator=(const TovraIdleWnd&) = delete;

    // Enters a state; requests that the current state refuses are ignored.
    void SetState(int state);
    int GetState() const { return m_nState; }
    bool IsIdleState() const { return IsIdleState(m_nState); }
    static bool IsIdleState(int state);
    bool isAnimationActive() const;

    // The user cancelled the job from the keypad: noted only while labels
    // are being composed (state 5).
    void CancelPrintJob();
    bool CheckPrintJobCanceledFlag() const { return m_bPrintJobCancelled; }
    void setPrintJobCancelledFlag(bool cancelled) { m_bPrintJobCancelled = cancelled; }

    // The supplies' figures and names, shown at once.
    void UpdateGauges(int mediaTotal, int mediaRemaining, int ribbonTotal, int ribbonRemaining, CString mediaName,
                      CString ribbonName);
    // "Label <current> of <total>"; stored is kept and not shown.
    void UpDateComposingDialog(int stored, int current, int total);
    // New title and message, shown at the next paint.
    void UpDatePrintProgressDialog(CString title, CString message);
    CString getTitleText() const { return m_strTitle; }
    CString getMessageText() const { return m_strMessage; }
    CString getHintText() const { return m_strHint; }

    // Remaining × scale / total, the total at least 1 and the remaining
    // between 0 and the total (the figures are corrected in place).
    int GetTapePercentageRemaining(int scale);
    int GetRibbonPercentageRemaining(int scale);
    // The width of a gauge's bar.
    static int GaugeWidth(int total, int remaining);

    // The font again from the panel's font, and the state's texts again from
    // the current language.
    void UpdateFont();
    // The pictures again from the current language's resources.
    void ReloadIcons();

    // The ring's timer runs.
    bool isTimerRunning() const { return m_nTimerID != 0; }
    const tovra::WaitingRing& Ring() const { return m_Ring; }

protected:
    void setTitleText(CString text) { m_strTitle = text; }
    void setMessageText(CString text) { m_strMessage = text; }
    void setMenuText(CString text) { m_strHint = text; }
    void StartTimer();
    void StopTimer();

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void LoadIcons();
    void CreateScreenFont();
    void AdvanceRing();
    void PaintAll(CDC& dc);
    void PaintReady(CDC& dc);
    void PaintGauge(CDC& dc, const CResourceImage* icon, int top, const CString& name, int total, int remaining);
    void PaintBusy(CDC& dc, int iconRight);

    std::unique_ptr<CResourceImage> m_pMediaIcon;
    std::unique_ptr<CResourceImage> m_pRibbonIcon;
    std::unique_ptr<CResourceImage> m_pReadyIcon;
    std::unique_ptr<CResourceImage> m_pPrinterIcon; // loaded, not drawn
    const CResourceImage* m_pTitleIcon = nullptr;   // the ready icon in the ready states
    CString m_strMediaName;
    CString m_strRibbonName;
    int m_nRibbonTotal = 0;
    int m_nRibbonRemaining = 0;
    int m_nMediaTotal = 0;
    int m_nMediaRemaining = 0;
    int m_nState = INITIALIZING_STATE;
    CFont m_Font;
    UINT_PTR m_nTimerID = 0;
    CString m_strTitle;
    CString m_strMessage;
    CString m_strHint;
    int m_nComposingStored = 0;
    int m_nComposingCurrent = 0;
    int m_nComposingTotal = 0;
    bool m_bPrintJobCancelled = false;
    tovra::WaitingRing m_Ring{false};
};
