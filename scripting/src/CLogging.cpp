#include "CLogging.h"

#include "wince/CodePage.h"
#include "wince/Files.h"
#include "wince/Time.h"

namespace {

constexpr const wchar_t* kStoreFolder = L"\\SD\\Store";
constexpr const wchar_t* kLoggingFolder = L"\\SD\\Store\\Logging";

// A folder that cannot be made is not reported: making the file fails then.
void MakeFolderIfMissing(const wchar_t* folder)
{
    if (GetFileAttributes(folder) == INVALID_FILE_ATTRIBUTES) {
        CreateDirectory(folder, nullptr);
    }
}

// Opens the file without truncating it, creating it when it is missing.
bool MakeFile(const CString& path)
{
    HANDLE file = CreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

CString TimeStamp()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString stamp;
    stamp.Format(L"[%02i/%02i/%4i, %02i:%02i:%02i] ", now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute,
                 now.wSecond);
    return stamp;
}

} // namespace

CLogging::CLogging(CString fileName)
{
    MakeFolderIfMissing(kStoreFolder);
    MakeFolderIfMissing(kLoggingFolder);
    m_strPath = CString(kLoggingFolder) + L"\\" + fileName;
    m_bFileMade = MakeFile(m_strPath);
}

void CLogging::Log(CString message)
{
    if (!m_bFileMade) {
        return;
    }
    // The file is open only while one line is written, so every finished
    // line is on the card. The text is stored in the job code page.
    const CString line = TimeStamp() + message + L"\r\n";
    wince::AppendToFile(m_strPath.str(), wince::Narrow(line.str()));
}
