// CTovraPopupMsgDlg: a small notice on the LCD that closes itself on the
// ninth tick of its 250 ms timer, about 2.25 s after it appeared or its text
// last changed: up to three word-wrapped lines, no title, no keys. Modal, it
// holds its caller and ends with IDCANCEL; modeless, its window opens at
// once, can take new texts (copy progress) and closes by itself, while the
// object stays its creator's to delete.
#pragma once

#include "MessageLines.h"
#include "gadgetry/CEDialog.h"
#include "mfc/CFont.h"
#include "mfc/CString.h"

#include <memory>
#include <vector>

class CTovraPopupMsgDlg : public CEPopup {
    DECLARE_DYNAMIC(CTovraPopupMsgDlg)

public:
    static constexpr int LCD_SCREEN_WIDTH = 110;
    static constexpr int LCD_SCREEN_HEIGHT = 64;
    static constexpr int MSG_LINE_HEIGHT = 16;
    static constexpr int MAX_MSG_LINES_PER_PAGE = 3;
    // Lines are drawn from x 3, each up to 110 pixels wide, the third 99.
    static constexpr int MSG_TEXT_LEFT = 3;
    static constexpr tovra::LineWidths MSG_LINE_WIDTHS{LCD_SCREEN_WIDTH, 99};

    // Modal: shown by DoModal.
    CTovraPopupMsgDlg(CWnd* parent, CString message);
    // Modeless when modeless is true: the window opens at once.
    CTovraPopupMsgDlg(CWnd* parent, CString message, bool modeless);
    ~CTovraPopupMsgDlg() override;

    // Creates the font; the constructors call it.
    void Init();

    // Shows the new text and gives the pop-up another 2.25 s. A modeless
    // pop-up whose window has closed opens again with it.
    void updateDialogMessageText(CString message);
    // The text only: no repaint, no new wrap.
    void setDialogMessageText(CString message) { m_strMessage = message; }
    CString getDialogMessageText() const { return m_strMessage; }
    // Two texts kept for the caller and never drawn.
    void setMessageSubText1(CString text) { m_strSubText1 = text; }
    void setMessageSubText2(CString text) { m_strSubText2 = text; }
    CString getMessageSubText1() const { return m_strSubText1; }
    CString getMessageSubText2() const { return m_strSubText2; }

    // Ends a modal pop-up with IDCANCEL.
    void CancelDialog();
    // Close the window.
    virtual void OnOk();
    void OnCancel() override;

    void DeleteLinesForMessageString() { m_Lines.clear(); }
    void StartTimer();
    void StopTimer();

    bool isModeless() const { return m_bModeless; }
    // Whether the pop-up's window is up.
    bool isOpen() const;
    const std::vector<CString>& getMessageLines() const { return m_Lines; }

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void Open();
    void BuildLinesForMessageString(CDC& dc);

    CString m_strMessage;
    CString m_strSubText1;
    CString m_strSubText2;
    CFont m_Font;
    UINT_PTR m_nTimerID = 0;
    int m_nTickCount = 0;
    std::vector<CString> m_Lines;
    bool m_bModeless = false;
    HWND m_hParentWnd = nullptr; // where a closed modeless pop-up opens again
};

// The one owner of a modeless pop-up: the road that shows its progress holds
// it until the window has closed (deleting it closes an open window).
using CTovraPopupMsgDlgOwner = std::unique_ptr<CTovraPopupMsgDlg>;
