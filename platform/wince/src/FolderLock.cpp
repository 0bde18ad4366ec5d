/*
 * Takes an exclusive flock on a folder without waiting and holds it until the process ends,
 * telling a lock held elsewhere apart from other failures.
 */
#include "wince/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace wince {

FolderLock LockFolderForThisProcess(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return FolderLock::Failed;
    }
    int locked = 0;
    do {
        // Retried only when a signal cut the call short.
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        return FolderLock::Taken; // never closed: the lock goes with the process
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? FolderLock::HeldElsewhere : FolderLock::Failed;
}

} // namespace wince
