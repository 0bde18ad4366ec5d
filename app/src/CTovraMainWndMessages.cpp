// CTovraMainWnd: the printer messages' dialogs, the key hints, the cut and
// tear notices and the read-back of the print settings.
#include "CTovraMainWnd.h"

#include "CTovraMenuScrollingWnd.h"
#include "TovraSupport.h"

bool g_bPrinterMessagesEnabled = true;

// Stand-ins until the printer messages' handling joins here.
int CTovraMainWnd::ShowMessageDialog(int, CTovraErrMessageDlg::TovraMsgCodeDlg_t, CString, CString)
{
    return 1;
}
void CTovraMainWnd::SetHintTexts(CString, CString, bool) {}
void CTovraMainWnd::CheckCutTearMedia() {}
void CTovraMainWnd::ReadBackPrintSettings() {}

int CTovraMainWnd::RunMismatchDialog(CTovraErrMessageDlg::TovraMsgCodeDlg_t type, CString title, CString message)
{
    SetHintTexts(TovraSupport::getLoadStringResource(1023), TovraSupport::getLoadStringResource(1021), false);
    CTovraErrMessageDlg dialog(this, type, title, message);
    m_pMsgDlg = &dialog;
    const auto answer = static_cast<int>(dialog.DoModal());
    m_pMsgDlg = nullptr;
    return answer;
}
