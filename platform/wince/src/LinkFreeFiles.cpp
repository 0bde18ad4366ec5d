#include "wince/LinkFreeFiles.h"

#include "FileIo.h"
#include "FolderEntries.h"
#include "Places.h"
#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

// Removes name in the folder dir and, when it is a folder, all it holds; a
// link goes as a link. False with errno set when anything stays.
bool RemoveIn(int dir, const char* name)
{
    struct stat st{};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        return RemoveAt(dir, name, 0) == 0;
    }
    const int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool removed = true;
    ForEachEntry(fd, [&](const char* child) { removed = RemoveIn(fd, child) && removed; });
    ::close(fd);
    return removed && RemoveAt(dir, name, AT_REMOVEDIR) == 0;
}

} // namespace

Links LinksForReading(const fs::path& path)
{
    return PlaceOf(path)->links;
}

int OpenFolderOf(const fs::path& path, fs::path& name)
{
    const std::shared_ptr<const Place> place = PlaceOf(path);
    name = place->Name();
    return OpenHoldingFolder(*place);
}

bool InFolderOf(const fs::path& path, const std::function<bool(int folderFd, const char* name)>& use)
{
    return InFolderOf(*PlaceOf(path), use);
}

// The opens and the look-ups below reach the folder that holds the path as
// InFolderOf does, which needs no descriptor of its own for a name in the
// device folder itself (the held one serves), where OpenFolderOf gives one.

int OpenWithoutFolderLinks(const fs::path& path, int flags, mode_t mode)
{
    int fd = -1;
    InFolderOf(path, [&](int dir, const char* name) {
        fd = ::openat(dir, name, flags | O_CLOEXEC, mode);
        return fd >= 0;
    });
    return fd;
}

int OpenWithoutLinks(const fs::path& path, int flags, mode_t mode)
{
    int fd = -1;
    InFolderOf(path, [&](int dir, const char* name) {
        fd = OpenIn(dir, name, flags, mode);
        return fd >= 0;
    });
    return fd;
}

int OpenFolderBelow(int dir, const fs::path& relative)
{
    int folder = dir;
    for (const fs::path& name : relative) {
        const int next = OpenIn(folder, name.c_str(), O_RDONLY | O_DIRECTORY, 0);
        if (folder != dir) {
            CloseKeepingError(folder);
        }
        if (next < 0) {
            return -1;
        }
        folder = next;
    }
    if (folder == dir) {
        errno = EINVAL; // no folder named
        return -1;
    }
    return folder;
}

bool MakeFolderWithoutLinks(const fs::path& folder)
{
    return InFolderOf(folder, [](int dir, const char* name) {
        // Most often it is there already: one look rather than a refused mkdir.
        struct stat st{};
        const auto isFolder = [&] {
            return ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        };
        return isFolder() || MakeFolderAt(dir, name, 0755) == 0 || (errno == EEXIST && isFolder());
    });
}

bool MakeFoldersWithoutLinks(const fs::path& folder)
{
    const std::shared_ptr<const Place> place = PlaceOf(folder);
    if (place->outside) {
        return MakeFolderWithoutLinks(place->absolute);
    }
    fs::path made = *place->root;
    for (const std::string& name : place->names) {
        made /= name;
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
    RemoveAt(dir, name.c_str(), 0);
    const int fd = OpenIn(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    bool written = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size());
    if (fd >= 0 && ::close(fd) != 0) {
        written = false;
    }
    if (!written) {
        const int error = errno;
        if (fd >= 0) {
            RemoveAt(dir, name.c_str(), 0);
        }
        errno = error;
    }
    CloseKeepingError(dir);
    return written;
}

NewFile PlaceNewFile(const fs::path& path, std::string_view bytes)
{
    ReplacementFile file(path, 0644);
    return file.Write(bytes) ? file.Place() : NewFile::Failed;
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
