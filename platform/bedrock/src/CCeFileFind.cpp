/*
 * A search that reads one match ahead: FindFile puts the first match in m_next, and each
 * FindNextFile moves it into m_current before fetching the next. A FALSE from FindNextFile
 * therefore means the current match is the last one, and it can still be read.
 */
#include "bedrock/CCeFileFind.h"

#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"

namespace {

bool IsFolder(const WIN32_FIND_DATA& data)
{
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

CCeFileFind::~CCeFileFind()
{
    Close();
}

BOOL CCeFileFind::FindFile(LPCTSTR pattern)
{
    // Closing first lets one object run several searches without leaving a handle open.
    Close();
    const CString wanted = pattern ? pattern : L"*.*";
    const int slash = wanted.ReverseFind(L'\\');
    // For "\SD\Store\Fonts\*.ttf" the folder is "\SD\Store\Fonts\"; a pattern without a backslash
    // makes GetFilePath give bare names.
    m_folder = slash >= 0 ? wanted.Left(slash + 1) : CString();
    m_find = ::FindFirstFile(wanted, &m_next);
    m_hasNext = m_find != INVALID_HANDLE_VALUE;
    return m_hasNext ? TRUE : FALSE;
}

BOOL CCeFileFind::FindNextFile()
{
    if (!m_hasNext) {
        return FALSE;
    }
    m_current = m_next;
    m_hasNext = ::FindNextFile(m_find, &m_next) != FALSE;
    return m_hasNext ? TRUE : FALSE;
}

CString CCeFileFind::GetFileName() const
{
    return CString(m_current.cFileName);
}

CString CCeFileFind::GetFilePath() const
{
    return m_folder + m_current.cFileName;
}

BOOL CCeFileFind::IsDirectory() const
{
    return IsFolder(m_current) ? TRUE : FALSE;
}

void CCeFileFind::Close()
{
    if (m_find != INVALID_HANDLE_VALUE) {
        ::FindClose(m_find);
        m_find = INVALID_HANDLE_VALUE;
    }
    // Cleared even when there was no handle, so FindNextFile answers FALSE after Close.
    m_hasNext = false;
}

BOOL CCeFileFind::DeleteDirectory(const CString& path)
{
    const auto folder = wince::MapCePath(path.GetString());
    // Never the device folder itself, and never through a link: only what
    // lies in the folder goes.
    if (!folder || *folder == wince::DeviceFolder()) {
        return FALSE;
    }
    return wince::RemoveFolderWithoutLinks(*folder) ? TRUE : FALSE;
}
