// TovraSupport: file lists, copies and deletions on the SD card and the USB
// drives.
#include "TovraSupport.h"

#include "PanelLog.h"
#include "wince/Errors.h"
#include "wince/Files.h"

namespace {

constexpr DWORD kNotListedAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | 0x08 /* volume label */;

// The path without trailing backslashes; the root stays "\".
CString WithoutTrailingBackslash(CString path)
{
    while (path.GetLength() > 1 && path[path.GetLength() - 1] == L'\\') {
        path.Truncate(path.GetLength() - 1);
    }
    return path;
}

bool IsFolderMissing(DWORD error)
{
    return error == ERROR_PATH_NOT_FOUND || error == ERROR_NOT_SUPPORTED;
}

// A name that a caller may join to a folder: a USB drive written by another
// system can hold a name such as "..\..\x", which would lead elsewhere.
bool IsOwnName(const CString& name, const CString& pattern)
{
    if (name != L"." && name != L".." && name.FindOneOf(L"\\/") < 0) {
        return true;
    }
    PanelLog(L"the name \"" + name + L"\" found by " + pattern + L" is not listed: it leads out of its folder");
    return false;
}

// Appends the names of the entries matching pattern that keep is true for.
template <class Keep>
int ListEntries(const CString& pattern, CArray<CString>* list, Keep keep)
{
    if (!list) {
        return -1;
    }
    WIN32_FIND_DATA found;
    const HANDLE find = FindFirstFile(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) {
        return IsFolderMissing(GetLastError()) ? -1 : static_cast<int>(list->GetSize());
    }
    do {
        if (keep(found) && IsOwnName(found.cFileName, pattern)) {
            list->Add(found.cFileName);
        }
    } while (FindNextFile(find, &found));
    FindClose(find);
    return static_cast<int>(list->GetSize());
}

// The count of DeleteFiles and CopyFiles: one up for each file done; a
// failure before any success makes it -1, from where later successes count.
void Count(int& result, bool done)
{
    if (done) {
        ++result;
    } else if (result < 1) {
        result = -1;
    }
}

// A copy over an existing target, in chunks that show in the progress
// pop-up when there is one; one refused because the target is there (error
// 183) never counts as a failure.
void CopyOne(const CString& from, const CString& to, int& result, CTovraPopupMsgDlg* progress)
{
    const BOOL copied = progress ? CopyFileEx(from, to, TovraSupport::CopyProgressRoutine, progress, nullptr, 0)
                                 : CopyFile(from, to, FALSE);
    if (copied) {
        Count(result, true);
    } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
        Count(result, false);
    }
}

enum class EntriesAre { Paths, Names };

// Copies every entry into destFolder under its name: from srcFolder when one
// is given, else from the entry's own path. A path is named by its last name
// and skipped when it has none; names are taken as they stand, none skipped.
int CopyInto(const CArray<CString>& entries, const CString& destFolder, const CString* srcFolder,
             CTovraPopupMsgDlg* progress, EntriesAre kind = EntriesAre::Paths)
{
    const CString to = WithoutTrailingBackslash(destFolder);
    const CString from = srcFolder ? WithoutTrailingBackslash(*srcFolder) : CString();
    int result = 0;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const CString name = kind == EntriesAre::Names ? entries[i] : TovraSupport::getOnlyFileName(entries[i]);
        if (kind == EntriesAre::Paths && name.IsEmpty()) {
            continue;
        }
        CopyOne(srcFolder ? from + L"\\" + name : entries[i], to + L"\\" + name, result, progress);
    }
    return result;
}

} // namespace

int TovraSupport::createFileList(CString pattern, CArray<CString>* list)
{
    return ListEntries(pattern, list, [](const WIN32_FIND_DATA&) { return true; });
}

int TovraSupport::createRegularFileList(CString pattern, CArray<CString>* list)
{
    return ListEntries(pattern, list, [](const WIN32_FIND_DATA& found) {
        return (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    });
}

int TovraSupport::getDirectoryList(CString folder, CArray<CString>* list)
{
    return ListEntries(WithoutTrailingBackslash(folder) + L"\\*.*", list, [](const WIN32_FIND_DATA& found) {
        return (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | kNotListedAttributes)) ==
               FILE_ATTRIBUTE_DIRECTORY;
    });
}

CString TovraSupport::getOnlyFileName(const CString& path)
{
    if (path.Find(L'\\') < 0) {
        return path;
    }
    CString trimmed = path;
    if (trimmed[trimmed.GetLength() - 1] == L'\\') {
        trimmed.Truncate(trimmed.GetLength() - 1);
    }
    return trimmed.Mid(trimmed.ReverseFind(L'\\') + 1);
}

int TovraSupport::doesFileExist(CString path)
{
    WIN32_FIND_DATA found;
    const HANDLE find = FindFirstFile(WithoutTrailingBackslash(path), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return IsFolderMissing(GetLastError()) ? -1 : 0;
    }
    FindClose(find);
    return 1;
}

bool TovraSupport::DirExists(const CString& path)
{
    const DWORD attributes = GetFileAttributes(WithoutTrailingBackslash(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool TovraSupport::createUSBDirectory(const CString& path)
{
    return CreateDirectory(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool TovraSupport::USBDriveExists(int n)
{
    if (n < 0) {
        return false;
    }
    CString drive(L"\\Hard Disk");
    if (n > 1) {
        drive.AppendFormat(L"%d", n);
    }
    return USBDriveExists(drive);
}

bool TovraSupport::USBDriveExists(CString& path)
{
    // A drive's folder opens, or answers that it is there (183).
    const HANDLE drive = CreateFile(WithoutTrailingBackslash(path), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (drive != INVALID_HANDLE_VALUE) {
        CloseHandle(drive);
        return true;
    }
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

int TovraSupport::DeleteFiles(const CArray<CString>& paths)
{
    int result = 0;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        if (!paths[i].IsEmpty()) {
            Count(result, DeleteFile(paths[i]) != FALSE);
        }
    }
    return result;
}

int TovraSupport::CopyFiles(const CArray<CString>& paths, CString& destFolder)
{
    return CopyInto(paths, destFolder, nullptr, nullptr);
}

int TovraSupport::CopyFiles(const CArray<CString>& names, CString& destFolder, CString& srcFolder)
{
    return CopyInto(names, destFolder, &srcFolder, nullptr, EntriesAre::Names);
}

int TovraSupport::CopyFiles(const CArray<CString>& paths, CString& destFolder, CTovraPopupMsgDlg* progress)
{
    return CopyInto(paths, destFolder, nullptr, progress);
}

int TovraSupport::CopyFiles(const CArray<CString>& paths, CString& destFolder, CString& srcFolder,
                            CTovraPopupMsgDlg* progress)
{
    return CopyInto(paths, destFolder, &srcFolder, progress);
}

CString TovraSupport::GetAvailDiskSpace(CString folder, EDiskSpace kind)
{
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER totalFree{};
    if (!DirExists(folder) || !GetDiskFreeSpaceEx(folder, &available, &total, &totalFree)) {
        return getLoadStringResource(9270);
    }
    ULONGLONG bytes = 0;
    switch (kind) {
    case DISK_SPACE_AVAILABLE: bytes = available.QuadPart; break;
    case DISK_SPACE_TOTAL: bytes = total.QuadPart; break;
    case DISK_SPACE_TOTAL_FREE: bytes = totalFree.QuadPart; break;
    }
    // In full: a volume of 2 TB and more does not fit 32 bits of kilobytes.
    CString text;
    text.Format(L"%llu KB", bytes / 1024);
    return text;
}
