#include "CMenuNodeErrors.h"

#include "CTovraErrMessageDlg.h"
#include "CTovraPopupMsgDlg.h"
#include "ErrorLogScan.h"
#include "MenuPageSupport.h"
#include "TovraSupport.h"

#include "wince/Files.h"
#include "wince/Utf8.h"

#include <string>

IMPLEMENT_DYNAMIC(CMenuNodeErrors, CMenuNode)

namespace {

constexpr const wchar_t* kErrorLog = L"\\SD\\Store\\Error_Log.txt";
constexpr UINT IDS_FAILED_TO_LOAD_LOG = 2102;
constexpr UINT IDS_ERROR_LOGS = 2103;

} // namespace

CMenuNodeErrors::CMenuNodeErrors(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, CString value,
                                 const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, value, font),
      m_pPrinterProperties(MainPrinterProperties()), m_Font(font)
{
}

CMenuNodeErrors::~CMenuNodeErrors() = default;

bool CMenuNodeErrors::execute()
{
    OpenFile();
    return true;
}

void CMenuNodeErrors::OpenFile()
{
    std::string log;
    // A log that is there but cannot be read (a folder of that name) is no
    // log either.
    if (TovraSupport::doesFileExist(kErrorLog) != 1 || !wince::ReadWholeFile(kErrorLog, log)) {
        CTovraPopupMsgDlg popup(this, TovraSupport::getLoadStringResource(IDS_FAILED_TO_LOAD_LOG));
        popup.DoModal();
        return;
    }
    const std::wstring text = menu_pages::ErrorLogDisplayText(log);
    const menu_pages::ModalDialogHints hints;
    CTovraErrMessageDlg dialog(this, CTovraErrMessageDlg::MSG_DLG_ICON_C,
                               TovraSupport::getLoadStringResource(IDS_ERROR_LOGS), CString(text));
    dialog.DoModal();
}

bool CMenuNodeErrors::validateErrorType(int code)
{
    return menu_pages::IsShownErrorCode(code);
}

double CMenuNodeErrors::StringToDouble(CString text)
{
    return menu_pages::LeadingNumber(wince::ToUtf8(std::wstring_view(text.GetString(), text.GetLength())));
}
