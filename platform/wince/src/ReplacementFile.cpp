#include "wince/ReplacementFile.h"

#include "FileIo.h"
#include "FolderEntries.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace wince {

namespace {

// A replacement's working file is ".NAME" + kTempTag + "PID-N".
constexpr std::string_view kTempTag = ".tmp-";
// The devices' writers before wrote beside a file at "NAME.tmpPID".
constexpr std::string_view kEarlierTempTag = ".tmp";

// Names passed by, taken by something else, before a replacement gives up.
constexpr int kMostNamesTaken = 100;

// Whether the name in the folder is still the open file fd.
bool NameIsFile(int folder, const char* name, int fd)
{
    struct stat byName {};
    struct stat open {};
    return ::fstatat(folder, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

// Takes the writer's lock of a working file just made: the lock is how a
// sweep tells a file being written from one that a kill left, not the
// process ID in its name, which a later run may well have again. False when
// a sweep took the file in the meantime (and removes it): the writer begins
// again under another name. A file system without such locks leaves the
// file unlocked, and a sweep leaves it alone.
bool HoldWhileWritten(int folder, const char* name, int fd)
{
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno == EWOULDBLOCK) {
        return false;
    }
    return NameIsFile(folder, name, fd);
}

// Whether the entry is at a name like those the devices' writers before
// made: NAME, ".tmp" and the writer's process id; a user's file may well be
// named so ("budget.tmp2024").
bool IsEarlierWorkingName(std::string_view name)
{
    const size_t mark = name.rfind(kEarlierTempTag);
    if (mark == std::string_view::npos || mark == 0) {
        return false;
    }
    const std::string_view digits = name.substr(mark + kEarlierTempTag.size());
    return AllDigits(digits) && digits.size() <= 9 && digits.find_first_not_of('0') != std::string_view::npos;
}

// Removes the entry when it is a working file of a NAME that isOurs takes
// and no writer holds it any more, whatever process ID it names.
void RemoveIfLeft(int folder, const char* name, const std::function<bool(std::string_view)>& isOurs)
{
    const std::optional<WorkingName> temp = ParseWorkingName(name, kTempTag);
    if (!temp || (isOurs && !isOurs(temp->name))) {
        return;
    }
    // Never waiting, whatever stands there: a pipe opens at once so.
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        NameIsFile(folder, name, fd)) {
        RemoveAt(folder, name, 0);
    }
    ::close(fd);
}

} // namespace

ReplacementFile::ReplacementFile(const std::filesystem::path& target, mode_t mode)
{
    m_folder = OpenFolderOf(target, m_name);
    if (m_folder < 0) {
        return;
    }
    for (int attempt = 0; attempt < kMostNamesTaken; ++attempt) {
        m_temp = MakeWorkingName(m_name.string(), kTempTag);
        const int fd = CreateAt(m_folder, m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
        if (fd >= 0 && HoldWhileWritten(m_folder, m_temp.c_str(), fd)) {
            m_fd = fd;
            break;
        }
        if (fd >= 0) {
            ::close(fd); // a sweep took it between its making and its lock
            errno = EBUSY;
        }
    }
}

ReplacementFile::~ReplacementFile()
{
    const int error = errno;
    if (m_fd >= 0) {
        // Removed while still held, so that no sweep takes it for a leftover.
        RemoveAt(m_folder, m_temp.c_str(), 0);
        ::close(m_fd);
    }
    if (m_folder >= 0) {
        ::close(m_folder);
    }
    errno = error;
}

bool ReplacementFile::Write(std::string_view bytes)
{
    return m_fd >= 0 && WriteAll(m_fd, bytes.data(), bytes.size());
}

void ReplacementFile::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = -1;
}

void ReplacementFile::RemoveWorkingFile()
{
    const int error = errno;
    RemoveAt(m_folder, m_temp.c_str(), 0);
    errno = error;
}

bool ReplacementFile::Commit(Sync sync)
{
    if (m_fd < 0) {
        return false;
    }
    // The file is held until it has its name, so that no sweep takes it
    // meanwhile; the name is replaced whatever stood there: a link is not
    // followed.
    const bool placed = (sync == Sync::None || SyncToDisk(m_fd) == 0) &&
                        RenameAt(m_folder, m_temp.c_str(), m_folder, m_name.c_str()) == 0;
    if (!placed) {
        RemoveWorkingFile();
    }
    const int error = errno;
    Close();
    errno = error;
    return placed;
}

NewFile ReplacementFile::Place()
{
    if (m_fd < 0) {
        return NewFile::Failed;
    }
    int placed = RenameAt(m_folder, m_temp.c_str(), m_folder, m_name.c_str(), RENAME_NOREPLACE);
    if (placed != 0 && errno == EINVAL) {
        // A file system without the no-replace rename: a link fails as well
        // when the name is taken.
        placed = LinkAt(m_folder, m_temp.c_str(), m_folder, m_name.c_str());
    }
    const int error = placed == 0 ? 0 : errno;
    RemoveWorkingFile(); // after a link, or a move that failed; still held
    Close();
    return placed == 0 ? NewFile::Written : error == EEXIST ? NewFile::Stood : NewFile::Failed;
}

void RemoveLeftReplacements(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& isOurs)
{
    ForEachNameIn(folder, [&](int fd, const char* name) { RemoveIfLeft(fd, name, isOurs); });
}

void RemoveLeftReplacementsIn(int folder, const std::function<bool(std::string_view)>& isOurs)
{
    ForEachEntry(folder, [&](const char* name) { RemoveIfLeft(folder, name, isOurs); });
}

std::vector<std::string> EarlierWorkingNamesIn(int folder)
{
    std::vector<std::string> names;
    ForEachEntry(folder, [&](const char* name) {
        struct stat st {};
        if (IsEarlierWorkingName(name) && ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            names.emplace_back(name);
        }
    });
    return names;
}

} // namespace wince
