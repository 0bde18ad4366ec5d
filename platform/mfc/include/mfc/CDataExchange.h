// Dialog data exchange: DoDataExchange binds members to a dialog's controls
// (DDX_Control) and moves values between members and controls (DDX_Text).
#pragma once

#include "mfc/CString.h"
#include "mfc/WinUser.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // TRUE: from the controls into the members; FALSE: the other way.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control of the dialog with that id, or null.
    HWND PrepareCtrl(int id);
};

// The member takes over the dialog's control with that id, once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
