/*
 * Records what stood at a device path before a change, so that the change can be undone. Keep
 * makes a record beside the name: a hard link tagged kept for a file or link, or an empty file
 * tagged free when nothing stood there. A folder gets no record. PutBack restores the name and
 * removes the record, and Drop removes only the record. PutBackLeft puts back records left by this
 * process or by gone processes, newest first.
 */
#include "wince/KeptFiles.h"

#include "FileErrors.h"
#include "FileIo.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace wince {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKeptTag = ".kept-";
constexpr std::string_view kFreeTag = ".free-";

// The folder of a name, opened through no link below the device folder, and
// the name in it.
class Folder {
public:
    explicit Folder(const fs::path& path) : m_fd(OpenFolderOf(path, m_name)) {}
    ~Folder()
    {
        if (m_fd >= 0) {
            // errno is kept, so the destructor's close never changes what a caller reads after a
            // failed open or stat.
            const int error = errno;
            ::close(m_fd);
            errno = error;
        }
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int fd() const { return m_fd; }
    const char* name() const { return m_name.c_str(); }
    // The status of what stands at entry itself; false when nothing does.
    bool Stat(const char* entry, struct stat& st) const
    {
        return ::fstatat(m_fd, entry, &st, AT_SYMLINK_NOFOLLOW) == 0;
    }

private:
    // Declared before m_fd, so it is built before the constructor's OpenFolderOf writes the name
    // into it.
    fs::path m_name;
    int m_fd;
};

// Sets the last-error code from an errno value and returns false, so a caller can return it or end
// an || chain with it.
bool Failed(int error)
{
    SetLastError(ErrorFromErrno(error));
    return false;
}

} // namespace

std::optional<KeptName> KeptName::Keep(std::wstring_view cePath)
{
    const auto mapped = MapCePath(cePath);
    if (!mapped) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    const Folder folder(*mapped);
    if (folder.fd() < 0) {
        // A folder that is missing, or a link, takes no change either.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) {
            // No record is made, so PutBack and Drop succeed at once.
            return KeptName(*mapped, {}, Was::Untouched);
        }
        Failed(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (!folder.Stat(folder.name(), st)) {
        if (errno != ENOENT) {
            Failed(errno);
            return std::nullopt;
        }
        // An empty record marks the name as free; PutBack later removes whatever the change put
        // there.
        std::string record = MakeWorkingName(folder.name(), kFreeTag);
        if (!WriteNewFileWithoutLinks(mapped->parent_path() / record, {})) {
            Failed(errno);
            return std::nullopt;
        }
        return KeptName(*mapped, std::move(record), Was::Free);
    }
    if (S_ISDIR(st.st_mode)) {
        return KeptName(*mapped, {}, Was::Untouched);
    }
    // A second hard link keeps the old file reachable under the record even after the change
    // deletes or replaces the name.
    std::string record = MakeWorkingName(folder.name(), kKeptTag);
    // The name itself, a link as the link: no flag to follow one.
    if (::linkat(folder.fd(), folder.name(), folder.fd(), record.c_str(), 0) != 0) {
        Failed(errno);
        return std::nullopt;
    }
    return KeptName(*mapped, std::move(record), Was::File);
}

bool KeptName::PutBack() const
{
    if (m_was == Was::Untouched) {
        return true;
    }
    const Folder folder(m_path);
    if (folder.fd() < 0) {
        return Failed(errno);
    }
    struct stat now {};
    const bool standing = folder.Stat(folder.name(), now);
    if (m_was == Was::File) {
        struct stat kept {};
        if (!folder.Stat(m_record.c_str(), kept)) {
            return Failed(errno);
        }
        // Two names of one file: rename would leave both.
        if (standing && now.st_dev == kept.st_dev && now.st_ino == kept.st_ino) {
            return Drop();
        }
        // Renaming the record over the name replaces what the change left there in one step; over
        // a folder it fails.
        return ::renameat(folder.fd(), m_record.c_str(), folder.fd(), folder.name()) == 0 || Failed(errno);
    }
    // The name was free: what the change made there goes, the record with it.
    bool removed = !standing || ::unlinkat(folder.fd(), folder.name(), S_ISDIR(now.st_mode) ? AT_REMOVEDIR : 0) == 0;
    // The removal's errno is saved before the record is unlinked, and the record goes even when
    // the removal failed.
    const int error = errno;
    ::unlinkat(folder.fd(), m_record.c_str(), 0);
    return removed || Failed(error);
}

bool KeptName::Drop() const
{
    if (m_was == Was::Untouched) {
        return true;
    }
    const Folder folder(m_path);
    return (folder.fd() >= 0 && ::unlinkat(folder.fd(), m_record.c_str(), 0) == 0) || Failed(errno);
}

std::vector<std::string> KeptName::PutBackLeft(std::wstring_view ceFolder)
{
    std::vector<std::string> putBack;
    const auto folder = MapCePath(ceFolder);
    if (!folder) {
        return putBack;
    }
    struct Left {
        std::string record;
        WorkingName working;
        bool kept;
    };
    std::vector<Left> left;
    ForEachNameIn(*folder, [&](int, const char* entry) {
        for (const std::string_view tag : {kKeptTag, kFreeTag}) {
            const std::optional<WorkingName> working = ParseWorkingName(entry, tag);
            // Only records of this process or of a gone one are taken; those of a living other
            // process stay.
            if (working && (working->owner == ::getpid() || ProcessIsGone(working->owner))) {
                left.push_back({entry, *working, tag == kKeptTag});
            }
        }
    });
    // The last change first, as the process would have put them back.
    std::sort(left.begin(), left.end(), [](const Left& a, const Left& b) {
        // Higher owner first, then higher count: owner 200 count 1 comes before owner 100 count 5,
        // and within owner 100, count 5 comes before count 2.
        return a.working.owner != b.working.owner ? a.working.owner > b.working.owner
                                                  : a.working.count > b.working.count;
    });
    for (const Left& record : left) {
        const KeptName name(*folder / record.working.name, record.record, record.kept ? Was::File : Was::Free);
        // A record that fails to go back stays on disk and is left out of the returned names.
        if (name.PutBack()) {
            putBack.push_back(record.working.name);
        }
    }
    return putBack;
}

} // namespace wince
