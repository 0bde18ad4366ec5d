#include "wince/RegularFiles.h"

#include "FileIo.h"
#include "FolderEntries.h"
#include "Places.h"
#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"
#include "wince/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

namespace wince {

namespace {

// Moves what stands at path aside as its name and the suffix; what became of
// it, for a log line: "NAME <why>; set aside as ...". moved says whether it
// went.
std::string SetAside(const std::filesystem::path& path, const std::string& why, const char* suffix, bool& moved)
{
    int error = 0;
    const std::string name = path.filename().string();
    const std::string aside = MoveToFreeName(path, name + suffix, error);
    moved = !aside.empty();
    return name + " " + why + "; " +
           (moved ? "set aside as " + aside : "it cannot be set aside (" + std::string(std::strerror(error)) + ")");
}

std::string SetAside(const std::filesystem::path& path, const std::string& why, const char* suffix)
{
    bool moved = false;
    return SetAside(path, why, suffix, moved);
}

// A line of devices.log, and of the error output, about the thing at path:
// told once a process for each reason, however often its callers try again
// and whichever of them meets it first.
void LogOncePerReason(const std::filesystem::path& path, const std::string& reason, const std::string& line)
{
    static std::mutex mutex;
    static std::set<std::pair<std::filesystem::path, std::string>> told;
    std::lock_guard lock(mutex);
    if (told.emplace(path, reason).second) {
        LogDeviceProblem(DeviceFolder(), line, DeviceLine::AlsoOnErrorOutput);
    }
}

// A thing at path that cannot be done, told once a process.
void LogRefusalOnce(const std::filesystem::path& path, const std::string& line)
{
    LogOncePerReason(path, line, line);
}

// Why a read failed, as both readers of given files say it.
std::string CannotBeRead(int error)
{
    return "cannot be read (" + std::string(std::strerror(error)) + ")";
}

// Whether an errno of open(2) says that this user may not open the file.
bool IsNotPermitted(int error)
{
    return error == EACCES || error == EPERM;
}

// What stands at name in the open folder; a link is followed only where
// links allow it (a drive's own folder, a system font), else described as
// the link itself.
bool StatIn(int folder, const char* name, Links links, struct stat& st)
{
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && FollowAsLinksSay(folder, name, links, st);
}

int OpenAsLinksSay(const std::filesystem::path& path, int flags, Links links)
{
    return links == Links::Follow     ? ::open(path.c_str(), flags, 0666)
           : links == Links::FileOnly ? OpenWithoutFolderLinks(path, flags, 0666)
                                      : OpenWithoutLinks(path, flags, 0666);
}

std::uintmax_t SizeOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

// The whole file, or false when it holds more than limit: the size is
// looked at before anything is read, and the reads stop past the limit too,
// for a file that grows meanwhile.
bool ReadWithin(int fd, std::string& bytes, std::uintmax_t limit, bool& tooLarge)
{
    tooLarge = SizeOf(fd) > limit;
    if (tooLarge) {
        return false;
    }
    return ReadAll(fd, bytes, limit, tooLarge);
}

// The file opened with openFlags, kept when it is a regular file, and then
// waiting on its reads and writes again unless flags asked otherwise.
int KeepIfRegular(int fd, int flags, int openFlags)
{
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
    // The status flags are those it was opened with (F_SETFL leaves the rest
    // alone): no need to ask for them.
    if ((flags & O_NONBLOCK) == 0) {
        ::fcntl(fd, F_SETFL, openFlags & ~O_NONBLOCK);
    }
    return fd;
}

} // namespace

int OpenRegularFile(const std::filesystem::path& path, int flags, Links links)
{
    // Not waiting on the open: a pipe without a writer would hold it.
    const int openFlags = flags | O_NONBLOCK | O_CLOEXEC;
    return KeepIfRegular(OpenAsLinksSay(path, openFlags, links), flags, openFlags);
}

int OpenRegularFileIn(int folderFd, const char* name, int flags)
{
    const int openFlags = flags | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    return KeepIfRegular(::openat(folderFd, name, openFlags, 0666), flags, openFlags);
}

bool IsNoRegularFile(int error)
{
    return error == ENXIO || error == EISDIR || error == ELOOP;
}

FileRead ReadRegularFile(const std::filesystem::path& path, std::string& bytes, std::uintmax_t limit)
{
    bytes.clear();
    const int fd = OpenRegularFile(path, O_RDONLY, LinksForReading(path));
    if (fd < 0) {
        return errno == ENOENT ? FileRead::Missing : IsNoRegularFile(errno) ? FileRead::NotRegular : FileRead::Failed;
    }
    bool tooLarge = false;
    const bool read = ReadWithin(fd, bytes, limit, tooLarge);
    const int error = errno;
    ::close(fd);
    if (!read) {
        bytes.clear();
        errno = error;
    }
    return read ? FileRead::Read : tooLarge ? FileRead::TooLarge : FileRead::Failed;
}

DeviceFileText ReadDeviceFile(const std::filesystem::path& path, std::string_view prefix,
                              std::string_view setAsideThen)
{
    DeviceFileText file;
    const std::string name = path.filename().string();
    switch (ReadRegularFile(path, file.text, kDeviceFileLimit)) {
    case FileRead::Read:
        file.outcome = DeviceFileText::Outcome::Read;
        return file;
    case FileRead::Missing:
        return file;
    case FileRead::Failed:
        // It may hold every setting: it stays, and no default goes over it.
        file.outcome = DeviceFileText::Outcome::Unreadable;
        file.problem = name + " " + CannotBeRead(errno) + "; it is left as it is, the defaults serve this run";
        LogOncePerReason(path, CannotBeRead(errno), std::string(prefix) + file.problem);
        return file;
    case FileRead::NotRegular:
        // A pipe or a device in the file's place would hold the reader for
        // good, and a link could lead anywhere.
        file.problem = SetAsideNotRegular(path);
        break;
    case FileRead::TooLarge:
        file.problem = SetAside(path, "holds more than " + std::to_string(kDeviceFileLimit >> 20) + " MB", ".too-large");
        break;
    }
    file.outcome = DeviceFileText::Outcome::SetAside;
    file.problem += ", " + std::string(setAsideThen);
    LogDeviceProblem(DeviceFolder(), std::string(prefix) + file.problem);
    return file;
}

FileRead ReadGivenFile(std::wstring_view cePath, std::string& bytes, std::uintmax_t limit)
{
    bytes.clear();
    const auto path = MapCePath(cePath);
    if (!path) {
        return FileRead::Missing; // outside the device folder: nothing there for the panel
    }
    const FileRead read = ReadRegularFile(*path, bytes, limit);
    const std::string why = read == FileRead::Failed       ? CannotBeRead(errno)
                            : read == FileRead::NotRegular ? "is no regular file, or a link, which is not followed"
                            : read == FileRead::TooLarge   ? "holds more than " + std::to_string(limit) + " bytes"
                                                           : std::string();
    if (why.empty()) {
        return read;
    }
    LogOncePerReason(*path, why, ToUtf8(cePath) + " " + why + "; it is left as it is and not read");
    return read;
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
        int result = RenameAt(folder, fromName.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system without the no-replace rename: look first.
            struct stat st {};
            if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                errno = EEXIST;
            } else {
                result = RenameAt(folder, fromName.c_str(), folder, name.c_str());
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
    return SetAside(path, "is no regular file", ".not-a-file");
}

int OpenOwnFile(const std::filesystem::path& path, int flags)
{
    const int fd = OpenRegularFile(path, flags, Links::Refuse);
    if (fd >= 0) {
        return fd;
    }
    const int error = errno;
    // A file this user may not open (another user's) goes too: a working
    // file holds nothing of anyone's. Not so when only the folder refuses.
    struct stat st {};
    const bool standsThere = IsNotPermitted(error) && LookUpName(path, st);
    if (!IsNoRegularFile(error) && !standsThere) {
        LogRefusalOnce(path, path.filename().string() + " cannot be made or opened (" + std::strerror(error) +
                                 "), so it cannot be used");
        errno = error;
        return -1;
    }
    bool moved = false;
    const std::string problem =
        IsNoRegularFile(error) || !S_ISREG(st.st_mode)
            ? SetAside(path, "is no regular file", ".not-a-file", moved)
            : SetAside(path, "cannot be opened (" + std::string(std::strerror(error)) + ")", ".not-usable", moved);
    if (!moved) {
        LogRefusalOnce(path, problem + ", so it cannot be used");
        errno = error;
        return -1;
    }
    LogDeviceProblem(DeviceFolder(), problem + ", made anew");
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
    if (!LookUp(folder, st) || S_ISDIR(st.st_mode)) {
        return false;
    }
    bool moved = false;
    const std::string problem = SetAside(folder, "is no folder", ".not-a-folder", moved);
    if (!moved) {
        LogRefusalOnce(folder, problem + ", so it cannot be used");
        return false;
    }
    LogDeviceProblem(DeviceFolder(), problem + ", made anew");
    return MakeFolderWithoutLinks(folder);
}

bool LookUp(const std::filesystem::path& path, struct stat& st)
{
    const std::shared_ptr<const Place> place = PlaceOf(path);
    const Links links = place->links;
    if (links == Links::Follow) {
        return ::stat(place->absolute.c_str(), &st) == 0;
    }
    return InFolderOf(*place, [&](int folder, const char* name) { return StatIn(folder, name, links, st); });
}

bool LookUpIn(int folderFd, const char* name, const std::filesystem::path& path, struct stat& st)
{
    return ::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           (!S_ISLNK(st.st_mode) || FollowAsLinksSay(folderFd, name, LinksForReading(path), st));
}

bool LookUpName(const std::filesystem::path& path, struct stat& st)
{
    const std::shared_ptr<const Place> place = PlaceOf(path);
    if (place->links == Links::Follow) {
        return ::lstat(place->absolute.c_str(), &st) == 0;
    }
    return InFolderOf(*place, [&](int folder, const char* name) {
        return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    });
}

bool NameExists(const std::filesystem::path& path)
{
    struct stat st {};
    return LookUpName(path, st);
}

bool IsRegularFile(const std::filesystem::path& path)
{
    struct stat st {};
    return LookUp(path, st) && S_ISREG(st.st_mode);
}

int OpenFolder(const std::filesystem::path& folder)
{
    return OpenAsLinksSay(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, LinksForReading(folder));
}

bool ForEachNameIn(const std::filesystem::path& folder, const std::function<void(int folderFd, const char* name)>& each)
{
    const int fd = OpenFolder(folder);
    if (fd < 0) {
        return false;
    }
    ForEachEntry(fd, [&](const char* name) { each(fd, name); });
    ::close(fd);
    return true;
}

} // namespace wince
