/*
 * Moves values between a dialog's members and its controls: UpdateData builds a CDataExchange for
 * one direction and passes it to DoDataExchange, whose DDX_ calls find each control by id through
 * PrepareCtrl and either read it (m_bSaveAndValidate set) or write it.
 */
#include "mfc/CDataExchange.h"

#include "mfc/CWnd.h"

#include <cwchar>

HWND CDataExchange::PrepareCtrl(int id)
{
    return m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd) {
        return;
    }
    if (HWND item = dx->PrepareCtrl(id)) {
        control.SubclassWindow(item);
    }
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND item = dx->PrepareCtrl(id);
    if (!item) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        CWnd::FromHandle(item)->GetWindowText(value);
    } else {
        ::SetWindowText(item, value);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    CString text;
    if (!dx->m_bSaveAndValidate) {
        text.Format(L"%d", value);
    }
    DDX_Text(dx, id, text);
    if (dx->m_bSaveAndValidate) {
        // Text that is not a number reads as 0; wcstol stops at the first non-digit, so "12ab"
        // gives 12.
        value = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
    }
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}
