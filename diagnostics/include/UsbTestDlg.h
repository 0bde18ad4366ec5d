// UsbTestDlg: the USB printing test. It explains how to connect the USB
// cable; after a first Return it watches the printer port "LPT1:" arrive and
// leave (the port's line shows under the explanation), and once the port is
// there and "\Storage Card\UsbTestPrint.prn" exists, Return copies that file
// to the port. The copy reports nothing on the screen.
#pragma once

#include "CMsgBox.h"

class UsbTestDlg : public CMsgBox {
    DECLARE_DYNAMIC(UsbTestDlg)

public:
    enum State { SHOWING_INSTRUCTIONS = 0, ARMED = 1 };
    static constexpr DWORD COPY_BLOCK_SIZE = 4095;

    explicit UsbTestDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnMsgKey() override;

    int GetState() const { return m_nState; }
    bool PortAttached() const { return m_bPortAttached; }
    bool FilePresent() const { return m_bFilePresent; }

protected:
    afx_msg BOOL OnDeviceChange(UINT event, DWORD_PTR data);

    DECLARE_MESSAGE_MAP()

private:
    // Looks for the test file and shows whether Return prints.
    void CheckReady();
    void CopyToPort();
    // The explanation with the port's line under it.
    void ShowPortLine(const CString& line);

    CString m_strTestFile;
    bool m_bPortAttached = false;
    bool m_bFilePresent = false;
    int m_nState = SHOWING_INSTRUCTIONS;
};
