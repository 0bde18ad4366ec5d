#include "wince/BoundedLog.h"

#include "FileIo.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wince {

namespace {

namespace fs = std::filesystem;

// Not waiting, so that a pipe in the log's place cannot hold the program.
int OpenLog(const fs::path& path)
{
    const int fd = OpenWithoutLinks(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK);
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
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    ::close(fd);
    return written;
}

} // namespace wince
