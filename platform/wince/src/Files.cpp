// Folders and whole files by path: attributes, create, remove, copy, move,
// and the free space of a drive.
#include "wince/Files.h"

#include "FileErrors.h"
#include "FileIo.h"
#include "PathText.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

using namespace wince;
namespace fs = std::filesystem;

namespace {

bool StatOf(const fs::path& path, struct stat& st)
{
    return ::stat(path.c_str(), &st) == 0;
}

bool LstatOf(const fs::path& path, struct stat& st)
{
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsRoot(const fs::path& path)
{
    return path == DeviceFolder();
}

// Maps a CE path that must name something and reads its status (of a link,
// not its target); false with the last-error code set.
bool MapExisting(LPCWSTR cePath, fs::path& mapped, struct stat& st)
{
    const auto path = MapCallPath(cePath);
    if (!path) {
        return false;
    }
    mapped = *path;
    if (!LstatOf(mapped, st)) {
        return Fail(ErrorFromErrno(errno, mapped));
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The last name of a CE path as it was written, for a rename that changes
// only the letter case.
std::wstring LastName(std::wstring_view cePath)
{
    while (!cePath.empty() && (cePath.back() == L'\\' || cePath.back() == L'/')) {
        cePath.remove_suffix(1);
    }
    const size_t slash = cePath.find_last_of(L"\\/");
    return std::wstring(slash == std::wstring_view::npos ? cePath : cePath.substr(slash + 1));
}

// Told the bytes copied so far, once before the first chunk and after each;
// false stops the copy.
using ChunkDone = std::function<bool(ULONGLONG copied)>;

// Copies the bytes and permissions of an open file into another.
bool CopyContents(int from, int to, const ChunkDone& chunkDone)
{
    static constexpr size_t kChunk = 65536;
    std::vector<char> buffer(kChunk);
    ULONGLONG copied = 0;
    const auto carryOn = [&] {
        if (!chunkDone || chunkDone(copied)) {
            return true;
        }
        errno = ECANCELED;
        return false;
    };
    if (!carryOn()) {
        return false;
    }
    for (;;) {
        const ssize_t n = ReadUpTo(from, buffer.data(), kChunk);
        if (n < 0 || !WriteAll(to, buffer.data(), static_cast<size_t>(n))) {
            return false;
        }
        copied += static_cast<ULONGLONG>(n);
        if (n > 0 && !carryOn()) {
            return false;
        }
        if (static_cast<size_t>(n) < kChunk) {
            break;
        }
    }
    struct stat st {};
    return ::fstat(from, &st) == 0 && ::fchmod(to, st.st_mode & 07777) == 0;
}

// Copies source onto target: in place when the target must be new, else
// through a replacement file so the old target stays whole until the end.
BOOL CopyRegularFile(const fs::path& source, const fs::path& target, bool mustBeNew,
                     const ChunkDone& chunkDone = {})
{
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        return Fail(ErrorFromErrno(errno, source));
    }
    BOOL ok = FALSE;
    if (mustBeNew) {
        const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (to < 0) {
            ok = Fail(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno, target));
        } else {
            const bool copied = CopyContents(from, to, chunkDone);
            const int error = errno;
            ::close(to);
            if (!copied) {
                ::unlink(target.c_str());
            }
            ok = copied ? TRUE : Fail(ErrorFromErrno(error));
        }
    } else {
        ReplacementFile replacement(target);
        if (replacement.fd() < 0) {
            ok = Fail(ErrorFromErrno(errno, target));
        } else {
            const bool copied = CopyContents(from, replacement.fd(), chunkDone) && replacement.Commit();
            ok = copied ? TRUE : Fail(ErrorFromErrno(errno));
        }
    }
    ::close(from);
    return ok;
}

// The checks of a copy before its bytes move: the source a file, the target
// not a folder (nor there at all when it must be new).
BOOL CheckedCopy(LPCWSTR from, LPCWSTR to, bool failIfExists, const ChunkDone& chunkDone)
{
    const auto source = MapCallPath(from);
    const auto target = source ? MapCallPath(to) : std::nullopt;
    if (!source || !target) {
        return FALSE;
    }
    struct stat st {};
    if (!StatOf(*source, st)) {
        return Fail(ErrorFromErrno(errno, *source));
    }
    if (S_ISDIR(st.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    struct stat existing {};
    if (LstatOf(*target, existing)) {
        if (failIfExists) {
            return Fail(ERROR_FILE_EXISTS);
        }
        if (S_ISDIR(existing.st_mode)) {
            return Fail(ERROR_ACCESS_DENIED);
        }
    }
    return CopyRegularFile(*source, *target, failIfExists, chunkDone);
}

LARGE_INTEGER Large(ULONGLONG value)
{
    LARGE_INTEGER large;
    large.QuadPart = static_cast<LONGLONG>(value);
    return large;
}

} // namespace

DWORD GetFileAttributes(LPCWSTR path)
{
    const auto mapped = MapCallPath(path);
    if (!mapped) {
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat st {};
    if (!StatOf(*mapped, st)) {
        SetLastError(ErrorFromErrno(errno, *mapped));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if ((st.st_mode & S_IWUSR) == 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    return attributes;
}

BOOL CreateDirectory(LPCWSTR path, void*)
{
    const auto mapped = MapCallPath(path);
    if (!mapped) {
        return FALSE;
    }
    struct stat st {};
    if (LstatOf(*mapped, st)) {
        return Fail(ERROR_ALREADY_EXISTS);
    }
    if (::mkdir(mapped->c_str(), 0777) != 0) {
        return Fail(ErrorFromErrno(errno, *mapped));
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCWSTR path)
{
    fs::path mapped;
    struct stat st {};
    if (!MapExisting(path, mapped, st)) {
        return FALSE;
    }
    if (!S_ISDIR(st.st_mode)) {
        return Fail(ERROR_DIRECTORY);
    }
    if (IsRoot(mapped)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (::rmdir(mapped.c_str()) != 0) {
        return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno, mapped));
    }
    return TRUE;
}

BOOL DeleteFile(LPCWSTR path)
{
    fs::path mapped;
    struct stat st {};
    if (!MapExisting(path, mapped, st)) {
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (::unlink(mapped.c_str()) != 0) {
        return Fail(ErrorFromErrno(errno, mapped));
    }
    return TRUE;
}

BOOL CopyFile(LPCWSTR from, LPCWSTR to, BOOL failIfExists)
{
    return CheckedCopy(from, to, failIfExists, {});
}

BOOL CopyFileEx(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress, LPVOID data, BOOL* cancel, DWORD flags)
{
    ULONGLONG total = 0;
    if (const auto source = MapCallPath(from)) {
        struct stat st {};
        total = StatOf(*source, st) ? static_cast<ULONGLONG>(st.st_size) : 0;
    }
    bool quiet = progress == nullptr;
    bool started = false;
    bool aborted = false;
    const ChunkDone chunkDone = [&](ULONGLONG copied) {
        if (!quiet) {
            const DWORD reason = started ? CALLBACK_CHUNK_FINISHED : CALLBACK_STREAM_SWITCH;
            const DWORD answer = progress(Large(total), Large(copied), Large(total), Large(copied), 1, reason,
                                          nullptr, nullptr, data);
            quiet = answer == PROGRESS_QUIET;
            aborted = answer == PROGRESS_CANCEL || answer == PROGRESS_STOP;
        }
        started = true;
        aborted = aborted || (cancel && *cancel);
        return !aborted;
    };
    const BOOL copied = CheckedCopy(from, to, (flags & COPY_FILE_FAIL_IF_EXISTS) != 0, chunkDone);
    return aborted ? Fail(ERROR_REQUEST_ABORTED) : copied;
}

BOOL MoveFile(LPCWSTR from, LPCWSTR to)
{
    fs::path source;
    struct stat st {};
    if (!MapExisting(from, source, st)) {
        return FALSE;
    }
    auto target = MapCallPath(to);
    if (!target) {
        return FALSE;
    }
    if (IsRoot(source) || IsRoot(*target)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    struct stat existing {};
    if (LstatOf(*target, existing)) {
        if (!SameFile(st, existing)) {
            return Fail(ERROR_ALREADY_EXISTS);
        }
        // The same file under another letter case: a rename to the new case.
        target = target->parent_path() / ToLinuxName(LastName(to));
    }
    if (::rename(source.c_str(), target->c_str()) == 0) {
        return TRUE;
    }
    if (errno != EXDEV || !S_ISREG(st.st_mode)) {
        return Fail(ErrorFromErrno(errno, *target));
    }
    // Another drive: copy, then remove the original.
    if (!CopyRegularFile(source, *target, true)) {
        return FALSE;
    }
    if (::unlink(source.c_str()) != 0) {
        return Fail(ErrorFromErrno(errno, source));
    }
    return TRUE;
}

BOOL GetDiskFreeSpaceEx(LPCWSTR folder, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                        ULARGE_INTEGER* totalFreeBytes)
{
    const auto mapped = MapCallPath(folder ? folder : L"\\");
    if (!mapped) {
        return FALSE;
    }
    struct statvfs fs {};
    if (::statvfs(mapped->c_str(), &fs) != 0) {
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    }
    const ULONGLONG unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    if (freeToCaller) {
        freeToCaller->QuadPart = static_cast<ULONGLONG>(fs.f_bavail) * unit;
    }
    if (totalBytes) {
        totalBytes->QuadPart = static_cast<ULONGLONG>(fs.f_blocks) * unit;
    }
    if (totalFreeBytes) {
        totalFreeBytes->QuadPart = static_cast<ULONGLONG>(fs.f_bfree) * unit;
    }
    return TRUE;
}
