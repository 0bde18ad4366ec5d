#include "wince/LinkFreeFiles.h"

#include "FileIo.h"
#include "wince/DeviceFolder.h"
#include "wince/NoCase.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace wince {

namespace {

namespace fs = std::filesystem;

// Closes a descriptor, keeping errno.
void CloseKeepingError(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
}

// Opens name in the folder dir without following a link; errno is ELOOP
// when a link stands there.
int OpenIn(int dir, const fs::path& name, int flags, mode_t mode)
{
    const int fd = ::openat(dir, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        const int error = errno;
        struct stat st{};
        errno = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) ? ELOOP : error;
    }
    return fd;
}

fs::path DeviceRoot()
{
    std::error_code ignored;
    return fs::absolute(DeviceFolder(), ignored).lexically_normal();
}

// The path relative to the device folder; empty or starting with ".." when
// it lies outside.
fs::path InDeviceFolder(const fs::path& absolute)
{
    return absolute.lexically_relative(DeviceRoot());
}

// The path made absolute, without "." and ".." and a trailing separator.
fs::path Absolute(const fs::path& path)
{
    std::error_code ignored;
    fs::path absolute = fs::absolute(path, ignored).lexically_normal();
    return absolute.filename().empty() ? absolute.parent_path() : absolute;
}

bool IsOutside(const fs::path& relative)
{
    return relative.empty() || *relative.begin() == ".." || *relative.begin() == ".";
}

// "Hard Disk", "Hard Disk2" to "Hard Disk9" and "Storage Card", in any case.
bool IsDriveFolderName(const fs::path& name)
{
    std::string folded = name.string();
    for (char& c : folded) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    const std::string_view disk = "hard disk";
    return folded == disk || folded == "storage card" ||
           (folded.size() == disk.size() + 1 && folded.starts_with(disk) && folded.back() >= '2' &&
            folded.back() <= '9');
}

// Removes name in the folder dir and, when it is a folder, all it holds; a
// link goes as a link. False with errno set when anything stays.
bool RemoveIn(int dir, const char* name)
{
    struct stat st{};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ::unlinkat(dir, name, 0) == 0;
    }
    const int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* folder = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!folder) {
        if (fd >= 0) {
            CloseKeepingError(fd);
        }
        return false;
    }
    bool removed = true;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view child = entry->d_name;
        if (child != "." && child != "..") {
            removed = RemoveIn(::dirfd(folder), entry->d_name) && removed;
        }
    }
    ::closedir(folder);
    return removed && ::unlinkat(dir, name, AT_REMOVEDIR) == 0;
}

} // namespace

Links LinksForReading(const fs::path& path)
{
    const fs::path relative = InDeviceFolder(Absolute(path));
    if (IsOutside(relative)) {
        return Links::Follow;
    }
    const fs::path& first = *relative.begin();
    const bool driveItself = IsDriveFolderName(first) && std::next(relative.begin()) == relative.end();
    return driveItself || EqualNoCase(FromUtf8(first.string()), L"Windows") ? Links::Follow : Links::Refuse;
}

int OpenFolderOf(const fs::path& path, fs::path& name)
{
    const fs::path absolute = Absolute(path);
    const fs::path relative = InDeviceFolder(absolute);
    name = absolute.filename();
    if (IsOutside(relative)) {
        return ::open(absolute.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    const std::vector<fs::path> parts(relative.begin(), relative.end());
    int dir = ::open(DeviceRoot().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (size_t i = 0; dir >= 0 && i + 1 < parts.size(); ++i) {
        // A drive's own folder is followed: a stick is mounted there.
        const int next = i == 0 && IsDriveFolderName(parts[i])
                             ? ::openat(dir, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : OpenIn(dir, parts[i], O_RDONLY | O_DIRECTORY, 0);
        CloseKeepingError(dir);
        dir = next;
    }
    return dir;
}

int OpenWithoutLinks(const fs::path& path, int flags, mode_t mode)
{
    fs::path name;
    const int dir = OpenFolderOf(path, name);
    if (dir < 0) {
        return -1;
    }
    const int fd = OpenIn(dir, name, flags, mode);
    CloseKeepingError(dir);
    return fd;
}

bool MakeFolderWithoutLinks(const fs::path& folder)
{
    fs::path name;
    const int dir = OpenFolderOf(folder, name);
    if (dir < 0) {
        return false;
    }
    struct stat st{};
    const bool made = ::mkdirat(dir, name.c_str(), 0755) == 0 ||
                      (errno == EEXIST && ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(st.st_mode));
    CloseKeepingError(dir);
    return made;
}

bool MakeFoldersWithoutLinks(const fs::path& folder)
{
    const fs::path absolute = Absolute(folder);
    const fs::path relative = InDeviceFolder(absolute);
    if (IsOutside(relative)) {
        return MakeFolderWithoutLinks(absolute);
    }
    fs::path made = DeviceRoot();
    for (const fs::path& part : relative) {
        made /= part;
        if (!MakeFolderWithoutLinks(made)) {
            return false;
        }
    }
    return true;
}

bool RemoveFolderWithoutLinks(const fs::path& folder)
{
    fs::path name;
    const int dir = OpenFolderOf(folder, name);
    if (dir < 0) {
        return false;
    }
    struct stat st{};
    const bool removed = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
                         RemoveIn(dir, name.c_str());
    ::close(dir);
    return removed;
}

bool WriteNewFileWithoutLinks(const fs::path& path, std::string_view bytes)
{
    fs::path name;
    const int dir = OpenFolderOf(path, name);
    if (dir < 0) {
        return false;
    }
    ::unlinkat(dir, name.c_str(), 0);
    const int fd = OpenIn(dir, name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    bool written = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size());
    if (fd >= 0 && ::close(fd) != 0) {
        written = false;
    }
    if (!written) {
        const int error = errno;
        if (fd >= 0) {
            ::unlinkat(dir, name.c_str(), 0);
        }
        errno = error;
    }
    CloseKeepingError(dir);
    return written;
}

bool AppendWithoutLinks(const fs::path& path, std::string_view bytes)
{
    // Not waiting, so that a pipe in the log's place cannot hold the program.
    const int fd = OpenWithoutLinks(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ELOOP) {
            std::fprintf(stderr, "%s: a link stands in the way, which is not followed; not written\n", path.c_str());
        }
        return false;
    }
    struct stat st{};
    const bool written = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && WriteAll(fd, bytes.data(), bytes.size());
    ::close(fd);
    return written;
}

} // namespace wince
