#include "wince/RegularFiles.h"

#include "FileIo.h"
#include "wince/LinkFreeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wince {

int OpenRegularFile(const std::filesystem::path& path, int flags, Links links)
{
    // Not waiting on the open: a pipe without a writer would hold it.
    const int openFlags = flags | O_NONBLOCK | O_CLOEXEC;
    const int fd = links == Links::Refuse ? OpenWithoutLinks(path, openFlags, 0666)
                                          : ::open(path.c_str(), openFlags, 0666);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        ::close(fd);
        errno = error;
        return -1;
    }
    if ((flags & O_NONBLOCK) == 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return fd;
}

FileRead ReadRegularFile(const std::filesystem::path& path, std::string& bytes)
{
    bytes.clear();
    const int fd = OpenRegularFile(path, O_RDONLY, Links::Follow);
    if (fd < 0) {
        return errno == ENOENT ? FileRead::Missing
               : errno == ENXIO || errno == EISDIR ? FileRead::NotRegular
                                                   : FileRead::Failed;
    }
    const bool read = ReadAll(fd, bytes);
    ::close(fd);
    return read ? FileRead::Read : FileRead::Failed;
}

std::string MoveToFreeName(const std::filesystem::path& from, const std::string& baseName, int& error)
{
    const std::filesystem::path folder = from.parent_path();
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = n == 1 ? baseName : baseName + "-" + std::to_string(n);
        const std::filesystem::path to = folder / name;
        int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system without the no-replace rename: look first.
            if (::access(to.c_str(), F_OK) == 0) {
                errno = EEXIST;
            } else {
                result = ::rename(from.c_str(), to.c_str());
            }
        }
        if (result == 0) {
            return name;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    error = errno;
    return {};
}

std::string SetAsideNotRegular(const std::filesystem::path& path)
{
    int error = 0;
    const std::string name = path.filename().string();
    const std::string aside = MoveToFreeName(path, name + ".not-a-file", error);
    return name + " is no regular file; " +
           (aside.empty() ? "it cannot be set aside (" + std::string(std::strerror(error)) + ")"
                          : "set aside as " + aside);
}

} // namespace wince
