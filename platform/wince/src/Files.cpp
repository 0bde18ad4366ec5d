// Folders and whole files by path: attributes, create, remove, copy, move,
// and the free space of a drive.
#include "wince/Files.h"

#include "FileAttributes.h"
#include "FileErrors.h"
#include "FileIo.h"
#include "PathText.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

using namespace wince;
namespace fs = std::filesystem;

namespace {

bool IsRoot(const fs::path& path)
{
    return path == DeviceFolder();
}

// A name in its folder, the folder opened through no link below the device
// folder, so that nothing is made, moved or removed outside it.
class Entry {
public:
    explicit Entry(fs::path path) : m_path(std::move(path)), m_folder(OpenFolderOf(m_path, m_name)) {}
    ~Entry()
    {
        if (m_folder >= 0) {
            ::close(m_folder);
        }
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    const fs::path& path() const { return m_path; }
    int folder() const { return m_folder; }
    const char* name() const { return m_name.c_str(); }
    // False with the last-error code set when the folder did not open.
    bool Opened() const { return m_folder >= 0 || Fail(ErrorFromErrno(errno, m_path)); }
    // The status of the name itself (of a link, not its target).
    bool Stat(struct stat& st) const
    {
        return ::fstatat(m_folder, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    // As Stat, false with the last-error code set when nothing is there.
    bool StatExisting(struct stat& st) const { return Opened() && (Stat(st) || Fail(ErrorFromErrno(errno, m_path))); }

private:
    fs::path m_path;
    fs::path m_name;
    int m_folder;
};

// A file's bytes to copy: a regular file only, reached through no link, so
// that no copy carries a file from outside the device folder.
int OpenSource(const fs::path& source)
{
    return OpenRegularFile(source, O_RDONLY, Links::Refuse);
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
using ChunkDone = PieceDone;

// Copies the bytes and permissions of an open file into another, false with
// errno set when that falls short.
bool CopyContents(int from, int to, const ChunkDone& chunkDone)
{
    return CopyPieces(from, to, chunkDone) == CopyEnd::Copied;
}

// Copies the open file from onto target: in place when the target must be
// new, else through a replacement file so the old target stays whole until
// the end.
BOOL CopyRegularFile(int from, const Entry& target, bool mustBeNew, const ChunkDone& chunkDone = {})
{
    BOOL ok = FALSE;
    if (mustBeNew) {
        const int to = CreateAt(target.folder(), target.name(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0666);
        if (to < 0) {
            ok = Fail(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno, target.path()));
        } else {
            const bool copied = CopyContents(from, to, chunkDone);
            const int error = errno;
            ::close(to);
            if (!copied) {
                RemoveAt(target.folder(), target.name(), 0);
            }
            ok = copied ? TRUE : Fail(ErrorFromErrno(error));
        }
    } else {
        ReplacementFile replacement(target.path());
        if (replacement.fd() < 0) {
            ok = Fail(ErrorFromErrno(errno, target.path()));
        } else {
            const bool copied = CopyContents(from, replacement.fd(), chunkDone) && replacement.Commit();
            ok = copied ? TRUE : Fail(ErrorFromErrno(errno));
        }
    }
    ::close(from);
    return ok;
}

// The checks of a copy before its bytes move: the source a regular file, the
// target not a folder (nor there at all when it must be new).
BOOL CheckedCopy(LPCWSTR from, LPCWSTR to, bool failIfExists, const ChunkDone& chunkDone)
{
    const auto source = MapCallPath(from);
    const auto target = source ? MapCallPath(to) : std::nullopt;
    if (!source || !target) {
        return FALSE;
    }
    const int fd = OpenSource(*source);
    if (fd < 0) {
        return Fail(ErrorFromErrno(errno, *source));
    }
    const Entry entry(*target);
    struct stat existing {};
    BOOL ok = FALSE;
    if (!entry.Opened()) {
        ok = FALSE;
    } else if (entry.Stat(existing) && failIfExists) {
        ok = Fail(ERROR_FILE_EXISTS);
    } else if (entry.Stat(existing) && S_ISDIR(existing.st_mode)) {
        ok = Fail(ERROR_ACCESS_DENIED);
    } else {
        ok = CopyRegularFile(fd, entry, failIfExists, chunkDone);
    }
    ::close(fd);
    return ok;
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
    // A link below the device folder is not looked through: it is a link.
    struct stat st {};
    if (!LookUp(*mapped, st)) {
        SetLastError(ErrorFromErrno(errno, *mapped));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st, false);
}

BOOL CreateDirectory(LPCWSTR path, void*)
{
    const auto mapped = MapCallPath(path);
    if (!mapped) {
        return FALSE;
    }
    const Entry entry(*mapped);
    struct stat st {};
    if (!entry.Opened()) {
        return FALSE;
    }
    if (entry.Stat(st)) {
        return Fail(ERROR_ALREADY_EXISTS);
    }
    if (MakeFolderAt(entry.folder(), entry.name(), 0777) != 0) {
        return Fail(ErrorFromErrno(errno, *mapped));
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCWSTR path)
{
    const auto mapped = MapCallPath(path);
    if (!mapped) {
        return FALSE;
    }
    const Entry entry(*mapped);
    struct stat st {};
    if (!entry.StatExisting(st)) {
        return FALSE;
    }
    if (!S_ISDIR(st.st_mode)) {
        return Fail(ERROR_DIRECTORY);
    }
    if (IsRoot(*mapped)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (RemoveAt(entry.folder(), entry.name(), AT_REMOVEDIR) != 0) {
        return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno, *mapped));
    }
    return TRUE;
}

BOOL DeleteFile(LPCWSTR path)
{
    const auto mapped = MapCallPath(path);
    if (!mapped) {
        return FALSE;
    }
    const Entry entry(*mapped);
    struct stat st {};
    if (!entry.StatExisting(st)) {
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (RemoveAt(entry.folder(), entry.name(), 0) != 0) {
        return Fail(ErrorFromErrno(errno, *mapped));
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
        total = LookUp(*source, st) && S_ISREG(st.st_mode) ? static_cast<ULONGLONG>(st.st_size) : 0;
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
    const auto sourcePath = MapCallPath(from);
    const auto targetPath = sourcePath ? MapCallPath(to) : std::nullopt;
    if (!sourcePath || !targetPath) {
        return FALSE;
    }
    const Entry source(*sourcePath);
    struct stat st {};
    if (!source.StatExisting(st)) {
        return FALSE;
    }
    if (IsRoot(*sourcePath) || IsRoot(*targetPath)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    const Entry target(*targetPath);
    if (!target.Opened()) {
        return FALSE;
    }
    fs::path targetName = target.name();
    struct stat existing {};
    if (target.Stat(existing)) {
        if (!SameFile(st, existing)) {
            return Fail(ERROR_ALREADY_EXISTS);
        }
        // The same file under another letter case: a rename to the new case.
        targetName = ToLinuxName(LastName(to));
    }
    if (RenameAt(source.folder(), source.name(), target.folder(), targetName.c_str()) == 0) {
        return TRUE;
    }
    if (errno != EXDEV || !S_ISREG(st.st_mode)) {
        return Fail(ErrorFromErrno(errno, *targetPath));
    }
    // Another drive: copy, then remove the original.
    const int fd = OpenRegularFile(*sourcePath, O_RDONLY, Links::Refuse);
    if (fd < 0) {
        return Fail(ErrorFromErrno(errno, *sourcePath));
    }
    const BOOL copied = CopyRegularFile(fd, target, true);
    ::close(fd);
    if (!copied) {
        return FALSE;
    }
    if (RemoveAt(source.folder(), source.name(), 0) != 0) {
        return Fail(ErrorFromErrno(errno, *sourcePath));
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
    // The folder itself, reached through no link below the device folder.
    const int folderFd = OpenFolder(*mapped);
    struct statvfs fs {};
    const bool found = folderFd >= 0 && ::fstatvfs(folderFd, &fs) == 0;
    const int error = errno;
    if (folderFd >= 0) {
        ::close(folderFd);
    }
    if (!found) {
        return Fail(error == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(error));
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
