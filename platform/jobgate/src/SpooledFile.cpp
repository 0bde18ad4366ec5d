#include "SpooledFile.h"

#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace jobgate {

namespace {

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::size_t HashOf(std::string_view bytes)
{
    return std::hash<std::string_view>{}(bytes);
}

// Whether the open file holds the bytes whose hash is given, read whole.
bool HoldsBytes(int fd, off_t size, std::size_t hash)
{
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t read = 0;
    for (ssize_t n = 1; read < bytes.size() && n != 0;) {
        n = ::read(fd, bytes.data() + read, bytes.size() - read);
        if (n < 0 && errno != EINTR) return false;
        if (n > 0) read += static_cast<std::size_t>(n);
    }
    return read == bytes.size() && HashOf(bytes) == hash;
}

} // namespace

SpooledFile SpooledFile::Of(const std::filesystem::path& path, const struct stat& read,
                            std::optional<std::string_view> bytes)
{
    SpooledFile file{path, read.st_dev, read.st_ino, read.st_size, read.st_mtim, read.st_ctim, std::nullopt};
    if (bytes) file.bytesHash = HashOf(*bytes);
    return file;
}

bool SpooledFile::Is(const struct stat& now) const
{
    // A host that writes its next job into the same file changes its times.
    return S_ISREG(now.st_mode) && now.st_dev == device && now.st_ino == inode && now.st_size == size &&
           SameTime(now.st_mtim, modified) && SameTime(now.st_ctim, changed);
}

bool SpooledFile::StillInPlace() const
{
    struct stat now {};
    return wince::LookUpName(path, now) && Is(now);
}

SpoolRemoval RemoveSpooled(const SpooledFile& file)
{
    std::filesystem::path name;
    const int folder = wince::OpenFolderOf(file.path, name);
    if (folder < 0) {
        return errno == ENOENT ? SpoolRemoval::NotThere : SpoolRemoval::Failed;
    }
    // The name in the folder the removal acts on; never a link, nor what is
    // no regular file.
    const int fd = wince::OpenRegularFileIn(folder, name.c_str(), O_RDONLY);
    SpoolRemoval removal = SpoolRemoval::NotThere;
    struct stat now {};
    if (fd < 0) {
        removal = errno == ENOENT || wince::IsNoRegularFile(errno) ? SpoolRemoval::NotThere : SpoolRemoval::Failed;
    } else if (fstat(fd, &now) == 0 && file.Is(now) &&
               (!file.bytesHash || HoldsBytes(fd, now.st_size, *file.bytesHash))) {
        removal = wince::RemoveAt(folder, name.c_str(), 0) == 0 || errno == ENOENT ? SpoolRemoval::Removed
                                                                                  : SpoolRemoval::Failed;
    }
    if (fd >= 0) close(fd);
    close(folder);
    return removal;
}

} // namespace jobgate
