#include "wince/BoundedLog.h"

#include "FileIo.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"
#include "wince/WholeLines.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace wince {

namespace {

namespace fs = std::filesystem;

// Not waiting, so that a pipe in the log's place cannot hold the program.
int OpenLog(const fs::path& path)
{
    const int fd = OpenWithoutLinks(path, O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK);
    struct stat st{};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::uintmax_t SizeOf(int fd)
{
    struct stat st{};
    return ::fstat(fd, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

// The log, renamed in its folder without following a link, replaces its
// older copy (a link standing there is replaced, not followed). A folder
// standing there is set aside first: else the log would grow without end.
void MakeOlderCopy(const fs::path& path)
{
    fs::path name;
    const int folder = OpenFolderOf(path, name);
    if (folder < 0) return;
    const fs::path older = OlderCopyOf(name);
    if (RenameAt(folder, name.c_str(), folder, older.c_str()) != 0 && (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST)) {
        SetAsideNotRegular(OlderCopyOf(path));
        RenameAt(folder, name.c_str(), folder, older.c_str());
    }
    ::close(folder);
}

// The log's length up to the end of its last whole line (wince/WholeLines.h),
// looked for from its end a block at a time; the whole log when that cannot
// be read. A line may hold any byte a message carried, a NUL too: only what
// follows the last line end goes.
off_t WholeLinesEndOf(int fd, off_t size)
{
    char last = 0;
    if (size == 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n') {
        return size; // whole, as a log almost always is
    }
    char block[4096];
    for (off_t end = size; end > 0;) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof block));
        const auto count = static_cast<size_t>(end - start);
        if (::pread(fd, block, count, start) != static_cast<ssize_t>(count)) {
            return size;
        }
        if (const size_t whole = WholeLinesEnd({block, count}); whole > 0) {
            return start + static_cast<off_t>(whole);
        }
        end = start;
    }
    return 0;
}

// Writers of one log take turns, so that none cuts back what another
// appended meanwhile.
class LogTurn {
public:
    explicit LogTurn(int fd) : m_fd(fd)
    {
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~LogTurn() { ::flock(m_fd, LOCK_UN); }
    LogTurn(const LogTurn&) = delete;
    LogTurn& operator=(const LogTurn&) = delete;

private:
    int m_fd;
};

enum class Appended { Yes, No, Full };

// In the writers' turn, the log is cut back to its last whole line (what a
// power cut left of a line half written, or of bytes lost as zeros, goes)
// and the bytes go after it; or, when they would take it past limit, the
// log is synced, whole, for its turn into the older copy, so that no cut
// leaves that copy with a half line or zeros.
Appended AppendAfterWholeLines(int fd, std::string_view bytes, std::uintmax_t limit)
{
    const LogTurn turn(fd);
    const auto size = static_cast<off_t>(SizeOf(fd));
    const off_t whole = WholeLinesEndOf(fd, size);
    if (whole < size && TruncateTo(fd, whole) != 0) {
        return Appended::No;
    }
    if (whole > 0 && static_cast<std::uintmax_t>(whole) + bytes.size() > limit) {
        SyncToDisk(fd);
        return Appended::Full;
    }
    return WriteAll(fd, bytes.data(), bytes.size()) ? Appended::Yes : Appended::No;
}

} // namespace

fs::path OlderCopyOf(const fs::path& log)
{
    fs::path older = log;
    older += ".1";
    return older;
}

bool AppendToBoundedLog(const fs::path& path, std::string_view bytes, std::uintmax_t limit)
{
    int fd = OpenLog(path);
    if (fd < 0) return false;
    Appended appended = AppendAfterWholeLines(fd, bytes, limit);
    if (appended == Appended::Full) {
        ::close(fd);
        MakeOlderCopy(path);
        fd = OpenLog(path);
        if (fd < 0) return false;
        appended = AppendAfterWholeLines(fd, bytes, std::numeric_limits<std::uintmax_t>::max());
    }
    ::close(fd);
    return appended == Appended::Yes;
}

} // namespace wince
