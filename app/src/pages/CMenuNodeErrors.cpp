#include "CMenuNodeErrors.h"

#include "CTovraErrMessageDlg.h"
#include "CTovraPopupMsgDlg.h"
#include "ErrorLogScan.h"
#include "MenuPageSupport.h"
#include "TovraSupport.h"

#include "wince/Files.h"
#include "wince/Utf8.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CMenuNodeErrors, CMenuNode)

namespace {

constexpr const wchar_t* kErrorLog = L"\\SD\\Store\\Error_Log.txt";
constexpr UINT IDS_FAILED_TO_LOAD_LOG = 2102;
constexpr UINT IDS_ERROR_LOGS = 2103;
// The log is read a piece at a time: a log of any size costs this much.
constexpr DWORD kPieceBytes = 1 << 20;
// A log past this size shows how far its scan has come, a piece at a time.
constexpr ULONGLONG kShowProgressFrom = 64ull << 20;

ULONGLONG SizeOf(HANDLE file)
{
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    return low == INVALID_FILE_SIZE ? 0 : (static_cast<ULONGLONG>(high) << 32) | low;
}

// The dialog's text from the log, read only as far as it shows anything;
// none when the log is not there or cannot be read (a folder of that name
// is no log either).
std::optional<std::wstring> ScanErrorLog(CWnd* page)
{
    const HANDLE file = CreateFile(kErrorLog, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    const ULONGLONG size = SizeOf(file);
    CTovraPopupMsgDlgOwner progress;
    if (size > kShowProgressFrom) {
        progress = std::make_unique<CTovraPopupMsgDlg>(page, L"Reading error log", true);
    }
    menu_pages::ErrorLogScan scan;
    std::vector<char> piece(kPieceBytes);
    ULONGLONG scanned = 0;
    DWORD read = 0;
    bool failed = false;
    for (;;) {
        failed = !ReadFile(file, piece.data(), kPieceBytes, &read, nullptr);
        if (failed || read == 0 || !scan.Feed(std::string_view(piece.data(), read))) {
            break;
        }
        scanned += read;
        if (progress) {
            CString text;
            text.Format(L"Reading error log %llu%%", std::min<ULONGLONG>(scanned * 100 / size, 100));
            progress->updateDialogMessageText(text);
        }
    }
    CloseHandle(file);
    return failed ? std::nullopt : std::optional(scan.Finish());
}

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
    const std::optional<std::wstring> text = ScanErrorLog(this);
    if (!text) {
        CTovraPopupMsgDlg popup(this, TovraSupport::getLoadStringResource(IDS_FAILED_TO_LOAD_LOG));
        popup.DoModal();
        return;
    }
    const menu_pages::ModalDialogHints hints;
    CTovraErrMessageDlg dialog(this, CTovraErrMessageDlg::MSG_DLG_ICON_C,
                               TovraSupport::getLoadStringResource(IDS_ERROR_LOGS), CString(*text));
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
