#include "wince/RegularFiles.h"

#include "FileIo.h"
#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wince {

namespace {

// Moves what stands at path aside as its name and the suffix; what became of
// it, for a log line.
std::string SetAside(const std::filesystem::path& path, const char* isNo, const char* suffix)
{
    int error = 0;
    const std::string name = path.filename().string();
    const std::string aside = MoveToFreeName(path, name + suffix, error);
    return name + " is no " + isNo + "; " +
           (aside.empty() ? "it cannot be set aside (" + std::string(std::strerror(error)) + ")"
                          : "set aside as " + aside);
}

} // namespace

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

bool IsNoRegularFile(int error)
{
    return error == ENXIO || error == EISDIR || error == ELOOP;
}

FileRead ReadRegularFile(const std::filesystem::path& path, std::string& bytes)
{
    bytes.clear();
    const int fd = OpenRegularFile(path, O_RDONLY, LinksForReading(path));
    if (fd < 0) {
        return errno == ENOENT ? FileRead::Missing : IsNoRegularFile(errno) ? FileRead::NotRegular : FileRead::Failed;
    }
    const bool read = ReadAll(fd, bytes);
    ::close(fd);
    return read ? FileRead::Read : FileRead::Failed;
}

std::string MoveToFreeName(const std::filesystem::path& from, const std::string& baseName, int& error)
{
    std::filesystem::path fromName;
    const int folder = OpenFolderOf(from, fromName);
    if (folder < 0) {
        error = errno;
        return {};
    }
    std::string moved;
    for (int n = 1; n <= 1000 && moved.empty(); ++n) {
        const std::string name = n == 1 ? baseName : baseName + "-" + std::to_string(n);
        int result = ::renameat2(folder, fromName.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system without the no-replace rename: look first.
            struct stat st {};
            if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                errno = EEXIST;
            } else {
                result = ::renameat(folder, fromName.c_str(), folder, name.c_str());
            }
        }
        if (result == 0) {
            moved = name;
        } else if (errno != EEXIST) {
            break;
        }
    }
    error = errno;
    ::close(folder);
    return moved;
}

std::string SetAsideNotRegular(const std::filesystem::path& path)
{
    return SetAside(path, "regular file", ".not-a-file");
}

int OpenOwnFile(const std::filesystem::path& path, int flags)
{
    const int fd = OpenRegularFile(path, flags, Links::Refuse);
    if (fd >= 0 || !IsNoRegularFile(errno)) {
        return fd;
    }
    LogDeviceProblem(DeviceFolder(), SetAsideNotRegular(path) + ", made anew");
    return OpenRegularFile(path, flags, Links::Refuse);
}

bool MakeOwnFolder(const std::filesystem::path& folder)
{
    if (MakeFolderWithoutLinks(folder)) {
        return true;
    }
    // Only what stands at the name itself is set aside: a folder missing or
    // refused above it is no reason to move anything.
    struct stat st {};
    std::filesystem::path name;
    const int parent = OpenFolderOf(folder, name);
    const bool standsThere = parent >= 0 && ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (parent >= 0) {
        ::close(parent);
    }
    if (!standsThere || S_ISDIR(st.st_mode)) {
        return false;
    }
    LogDeviceProblem(DeviceFolder(), SetAside(folder, "folder", ".not-a-folder") + ", made anew");
    return MakeFolderWithoutLinks(folder);
}

} // namespace wince
