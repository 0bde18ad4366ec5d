#include "wince/BoundedLog.h"

#include "FileIo.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

// The log's length up to the end of its last whole line: a power cut may
// have left a line half written, or the log's size kept without its bytes
// (zeros). The whole log when that cannot be read.
off_t WholeLinesEnd(int fd, off_t size)
{
    char last = 0;
    if (size == 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n') {
        return size;
    }
    char block[4096];
    for (off_t end = size; end > 0;) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof block));
        if (::pread(fd, block, static_cast<size_t>(end - start), start) != end - start) {
            return size;
        }
        for (off_t at = end - start; at > 0; --at) {
            if (block[at - 1] == '\n') {
                return start + at;
            }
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
    const std::uintmax_t size = SizeOf(fd);
    if (size > 0 && size + bytes.size() > limit) {
        ::close(fd);
        MakeOlderCopy(path);
        fd = OpenLog(path);
        if (fd < 0) return false;
    }
    bool written = false;
    {
        const LogTurn turn(fd);
        // The next line goes after the last whole one.
        const auto now = static_cast<off_t>(SizeOf(fd));
        const off_t whole = WholeLinesEnd(fd, now);
        written = (whole == now || TruncateTo(fd, whole) == 0) && WriteAll(fd, bytes.data(), bytes.size());
    }
    ::close(fd);
    return written;
}

} // namespace wince
