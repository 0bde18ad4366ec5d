// TovraUSBTestDlg: the USB port test: it asks for a USB device to be
// connected and then names each port the system announces as attached or
// removed ("LPT1: attached"). Return ends it with 1, Left and the Menu key
// with 2.
#pragma once

#include "gadgetry/CEDialog.h"
#include "mfc/CFont.h"
#include "mfc/CStatic.h"
#include "mfc/CString.h"

class TovraUSBTestDlg : public CEPopup {
    DECLARE_DYNAMIC(TovraUSBTestDlg)

public:
    explicit TovraUSBTestDlg(CWnd* parent);

    void SetTitle(CString title) { m_strTitle = title; }
    // The status line's text.
    void SetPassword(CString text);
    // Kept for the callers; nothing sets it.
    CString GetStatus() const { return m_strStatus; }

    // A tick every 250 ms that does nothing.
    void StartTimer();
    void StopTimer();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnKeyDown(UINT key, UINT repeats, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeats, UINT flags);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnDeviceChange(UINT event, DWORD_PTR data);
    DECLARE_MESSAGE_MAP()

private:
    UINT_PTR m_nTimerID = 0;
    int m_nTickCount = 0;
    CString m_strStatus;
    CString m_strTitle;
    CStatic m_Status;
    CFont m_font; // the status line's, while the dialog is open
};
