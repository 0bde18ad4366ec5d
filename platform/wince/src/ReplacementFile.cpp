#include "wince/ReplacementFile.h"

#include "FileIo.h"
#include "FolderEntries.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace wince {

namespace {

// A replacement's working file is ".NAME" + kTempTag + "PID-N".
constexpr std::string_view kTempTag = ".tmp-";

// Names passed by, taken by something else, before a replacement gives up.
constexpr int kMostNamesTaken = 100;

bool ShouldRemove(int folder, const char* name, const std::function<bool(std::string_view)>& isOurs)
{
    const std::optional<WorkingName> temp = ParseWorkingName(name, kTempTag);
    struct stat st {};
    return temp && (!isOurs || isOurs(temp->name)) && ProcessIsGone(temp->owner) &&
           ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

} // namespace

ReplacementFile::ReplacementFile(const std::filesystem::path& target, mode_t mode)
{
    m_folder = OpenFolderOf(target, m_name);
    if (m_folder < 0) {
        return;
    }
    for (int attempt = 0; attempt < kMostNamesTaken && m_fd < 0; ++attempt) {
        m_temp = MakeWorkingName(m_name.string(), kTempTag);
        m_fd = ::openat(m_folder, m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd < 0 && errno != EEXIST) {
            break;
        }
    }
}

ReplacementFile::~ReplacementFile()
{
    const int error = errno;
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlinkat(m_folder, m_temp.c_str(), 0);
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

bool ReplacementFile::Close()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd >= 0 && ::close(fd) == 0;
}

void ReplacementFile::RemoveWorkingFile()
{
    const int error = errno;
    ::unlinkat(m_folder, m_temp.c_str(), 0);
    errno = error;
}

bool ReplacementFile::Commit(Sync sync)
{
    if (m_fd < 0 || (sync == Sync::Data && ::fsync(m_fd) != 0)) {
        return false;
    }
    // The name is replaced, whatever stood there: a link is not followed.
    if (Close() && ::renameat(m_folder, m_temp.c_str(), m_folder, m_name.c_str()) == 0) {
        return true;
    }
    RemoveWorkingFile();
    return false;
}

NewFile ReplacementFile::Place()
{
    if (m_fd < 0) {
        return NewFile::Failed;
    }
    if (!Close()) {
        RemoveWorkingFile();
        return NewFile::Failed;
    }
    int placed = ::renameat2(m_folder, m_temp.c_str(), m_folder, m_name.c_str(), RENAME_NOREPLACE);
    if (placed != 0 && errno == EINVAL) {
        // A file system without the no-replace rename: a link fails as well
        // when the name is taken.
        placed = ::linkat(m_folder, m_temp.c_str(), m_folder, m_name.c_str(), 0);
    }
    const int error = placed == 0 ? 0 : errno;
    ::unlinkat(m_folder, m_temp.c_str(), 0); // after a link, or a move that failed
    return placed == 0 ? NewFile::Written : error == EEXIST ? NewFile::Stood : NewFile::Failed;
}

void RemoveLeftReplacements(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& isOurs)
{
    ForEachNameIn(folder, [&](int fd, const char* name) {
        if (ShouldRemove(fd, name, isOurs)) {
            ::unlinkat(fd, name, 0);
        }
    });
}

void RemoveLeftReplacementsIn(int folder)
{
    ForEachEntry(folder, [folder](const char* name) {
        if (ShouldRemove(folder, name, {})) {
            ::unlinkat(folder, name, 0);
        }
    });
}

} // namespace wince
