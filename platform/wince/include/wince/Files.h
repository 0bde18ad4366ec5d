// Files and folders of the device folder, through Windows CE paths. Every call
// sets the last-error code the way the system does (2 file not found, 3 path
// not found, 183 already exists, ...); a path that would leave the device
// folder is "path not found".
#pragma once

#include "wince/WinTypes.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// A symbolic link. One below the device folder is not looked through: it is
// FILE_ATTRIBUTE_ARCHIVE and this, nothing of what it leads to, for
// GetFileAttributes, FindFirstFile and FindNextFile alike. One that may be
// followed (a drive's own folder, a system font) is described by what it
// leads to, marked with this by FindFirstFile and FindNextFile.
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    DWORD dwOID = 0;
    WCHAR cFileName[MAX_PATH] = {};
};
using WIN32_FIND_DATAW = WIN32_FIND_DATA;

DWORD GetFileAttributes(LPCWSTR path);
// ERROR_ALREADY_EXISTS when the folder (or a file of that name) is there.
BOOL CreateDirectory(LPCWSTR path, void* securityAttributes);
// ERROR_DIR_NOT_EMPTY when the folder holds anything.
BOOL RemoveDirectory(LPCWSTR path);
BOOL DeleteFile(LPCWSTR path);
// ERROR_FILE_EXISTS when failIfExists and the target is there; an overwritten
// target is replaced whole, never left half-copied.
BOOL CopyFile(LPCWSTR from, LPCWSTR to, BOOL failIfExists);

// What a copy's progress routine is told, and what it answers.
constexpr DWORD CALLBACK_CHUNK_FINISHED = 0;
constexpr DWORD CALLBACK_STREAM_SWITCH = 1;
constexpr DWORD PROGRESS_CONTINUE = 0;
constexpr DWORD PROGRESS_CANCEL = 1;
constexpr DWORD PROGRESS_STOP = 2;
constexpr DWORD PROGRESS_QUIET = 3;
constexpr DWORD COPY_FILE_FAIL_IF_EXISTS = 0x1;
constexpr DWORD ERROR_REQUEST_ABORTED = 1235;

using LPPROGRESS_ROUTINE = DWORD (*)(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred,
                                     LARGE_INTEGER streamSize, LARGE_INTEGER streamBytesTransferred,
                                     DWORD streamNumber, DWORD callbackReason, HANDLE sourceFile,
                                     HANDLE destinationFile, LPVOID data);

// CopyFile in chunks of 64 KB: progress (when given) is called with data once
// as the copy starts (CALLBACK_STREAM_SWITCH) and after every chunk
// (CALLBACK_CHUNK_FINISHED); the file handles it gets are null. PROGRESS_CANCEL
// or PROGRESS_STOP, or *cancel set during the copy, ends it with
// ERROR_REQUEST_ABORTED and leaves an old target as it was; PROGRESS_QUIET
// stops the calls. COPY_FILE_FAIL_IF_EXISTS as failIfExists of CopyFile.
BOOL CopyFileEx(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress, LPVOID data, BOOL* cancel, DWORD flags);
// ERROR_ALREADY_EXISTS when the target is there (other than the same file in
// another letter case).
BOOL MoveFile(LPCWSTR from, LPCWSTR to);

// "*" and "?" in the last path element, over files and folders alike; names
// compared without regard to case, "*.*" takes every name, "." and ".." are
// not reported, and the names come in order. ERROR_FILE_NOT_FOUND when
// nothing matches, ERROR_PATH_NOT_FOUND when the folder is missing.
HANDLE FindFirstFile(LPCWSTR pattern, WIN32_FIND_DATA* found);
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* found);
BOOL FindClose(HANDLE find);

BOOL GetDiskFreeSpaceEx(LPCWSTR folder, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                        ULARGE_INTEGER* totalFreeBytes);

// CreateFile opens files of the device folder and devices such as "PRN1:"
// (ERROR_FILE_NOT_FOUND when no driver has that name). The share mode is not
// enforced. After CREATE_ALWAYS and OPEN_ALWAYS the last-error code is
// ERROR_ALREADY_EXISTS when the file was there, else 0; CREATE_NEW on an
// existing file fails with ERROR_FILE_EXISTS. A folder does not open as a
// file: OPEN_EXISTING and OPEN_ALWAYS on one fail with ERROR_ALREADY_EXISTS
// (how the panel tells that a USB drive's folder is there), the other
// dispositions with ERROR_ACCESS_DENIED.
constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD shareMode, void* securityAttributes, DWORD creation,
                  DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
// Passes through to the device's driver; ERROR_NOT_SUPPORTED on a file.
BOOL DeviceIoControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned,
                     void* overlapped);
// Closes a handle of any kind; ERROR_INVALID_HANDLE for one that is not open.
BOOL CloseHandle(HANDLE handle);

namespace wince {

// Whole-file helpers for the panel's own files; false with the last-error
// code set when the file cannot be read or written. WriteWholeFile replaces
// the file in one rename: a crash leaves the old or the new file, whole.
// AppendToFile makes the file when it is missing, and writes through no
// link (wince/LinkFreeFiles.h). A file larger than limit is not read at all:
// false with ERROR_FILE_TOO_LARGE.
bool ReadWholeFile(std::wstring_view cePath, std::string& bytes,
                   std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max());
bool WriteWholeFile(std::wstring_view cePath, std::string_view bytes);
bool AppendToFile(std::wstring_view cePath, std::string_view bytes);

} // namespace wince
