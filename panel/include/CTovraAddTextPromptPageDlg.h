// CTovraAddTextPromptPageDlg: the pop-up that asks for a field's text while
// a label prints: the field's title over an edit box that holds the current
// text, all selected so that typing replaces it. Return ends it with 1 and
// takes the edited text, the Menu key with 2 and the text as given; Left
// moves the caret in the edit box and ends the prompt (2) only where the
// dialog itself has the focus. No time-out ends it.
#pragma once

#include "gadgetry/CEDialog.h"
#include "mfc/CEdit.h"
#include "mfc/CFont.h"
#include "mfc/CStatic.h"
#include "mfc/CString.h"

class CTovraAddTextPromptPageDlg : public CEPopup {
    DECLARE_DYNAMIC(CTovraAddTextPromptPageDlg)

public:
    CTovraAddTextPromptPageDlg(CWnd* parent, CString title, CString text);

    CString getMessageText() const { return m_strText; }
    // The text into the edit box.
    virtual void SetMessageText(CString text);
    // The title and the text into their controls.
    void UpdateMessageText();
    // The edit box's text becomes the text.
    void OnBnClickedOk();

    void CancelDialog();
    void KeyLeftPressed();
    void KeyReturnPressed();
    void KeyUpPressed() {}
    void KeyDownPressed() {}

    // Ticks counted 0 to 3 and again; nothing starts the timer and no tick
    // ends the dialog.
    void StartTimer();
    void StopTimer();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg virtual void OnTimer(UINT_PTR id);
    afx_msg void OnKeyDown(UINT key, UINT repeats, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
    CString m_strTitle;
    CString m_strText;
    CStatic m_Title;
    CEdit m_Edit;
    UINT_PTR m_nTimerID = 0;
    int m_nTickCount = 0;
};
