#include "CLogging.h"

#include "wince/BoundedLog.h"
#include "wince/CodePage.h"
#include "wince/DeviceFolder.h"
#include "wince/Excerpt.h"
#include "wince/Files.h"
#include "wince/LinkFreeFiles.h"
#include "wince/Time.h"

namespace {

constexpr const wchar_t* kStoreFolder = L"\\SD\\Store";
constexpr const wchar_t* kLoggingFolder = L"\\SD\\Store\\Logging";

// Made in a folder that is there: without a card ("\SD") nothing is made.
// Never through a link, which could put the log outside the device folder.
bool MakeFolderIfMissing(const wchar_t* folder)
{
    const auto mapped = wince::MapCePath(folder);
    return mapped && wince::MakeFolderWithoutLinks(*mapped);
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
    m_strPath = CString(kLoggingFolder) + L"\\" + fileName;
    m_bFileMade = MakeFolderIfMissing(kStoreFolder) && MakeFolderIfMissing(kLoggingFolder) &&
                  wince::AppendToFile(m_strPath.str(), {});
}

CLogging::~CLogging()
{
    EndJob();
}

void CLogging::Log(CString message)
{
    if (!m_bFileMade) {
        return;
    }
    const std::wstring kind = message.str().substr(0, KIND_LENGTH);
    auto known = m_kinds.find(kind);
    if (known == m_kinds.end()) {
        if (m_kinds.size() >= MAX_KINDS) {
            ++m_nOtherKindsLeftOut;
            return;
        }
        known = m_kinds.emplace(kind, Kind{message.Left(QUOTED_LENGTH)}).first;
    }
    if (known->second.written >= MAX_LINES_OF_A_KIND) {
        ++known->second.leftOut;
        return;
    }
    ++known->second.written;
    Write(message);
}

void CLogging::EndJob()
{
    for (const auto& [key, kind] : m_kinds) {
        if (kind.leftOut > 0) {
            CString line;
            line.Format(L"%lld more lines like \"%s\" were left out", kind.leftOut, kind.first.GetString());
            Write(line);
        }
    }
    if (m_nOtherKindsLeftOut > 0) {
        CString line;
        line.Format(L"%lld more lines of other kinds were left out", m_nOtherKindsLeftOut);
        Write(line);
    }
    m_kinds.clear();
    m_nOtherKindsLeftOut = 0;
}

void CLogging::Write(const CString& message)
{
    if (!m_bFileMade) {
        return;
    }
    // The file is open only while one line is written, so every finished
    // line is on the card. The text is stored in the job code page; a line
    // that would quote megabytes keeps its first characters and its length.
    // Job after job of faults, from a host or the drive, would fill the
    // card: the log keeps to a megabyte and one older copy.
    const CString line = TimeStamp() + wince::Excerpt(message.str(), MAX_LINE_LENGTH) + L"\r\n";
    if (const auto mapped = wince::MapCePath(m_strPath.str())) {
        wince::AppendToBoundedLog(*mapped, wince::Narrow(line.str()));
    }
}
