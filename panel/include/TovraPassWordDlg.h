// TovraPassWordDlg: the pop-up where a password is entered as arrow presses,
// one letter (L, U, R, D) and one asterisk a press, at most eight. Return
// ends it with 1, the Menu key with 2. It only collects the sequence:
// comparing it is the caller's, and it is shown nowhere but as asterisks.
#pragma once

#include "gadgetry/CEDialog.h"
#include "mfc/CFont.h"
#include "mfc/CStatic.h"
#include "mfc/CString.h"

class TovraPassWordDlg : public CEPopup {
    DECLARE_DYNAMIC(TovraPassWordDlg)

public:
    static constexpr int MAX_PASSWORD_LENGTH = 8;

    explicit TovraPassWordDlg(CWnd* parent);

    void SetTitle(CString title) { m_strTitle = title; }
    CString GetPassword() const { return m_strPassword; }
    // The asterisks' text; the sequence stays as it is.
    void SetPassword(CString text);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnKeyDown(UINT key, UINT repeats, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeats, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
    CString m_strPassword;
    CString m_strTitle;
    CStatic m_Stars;
    CStatic m_Title;
};
