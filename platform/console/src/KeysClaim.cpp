/*
 * Holds a shared flock on ".terminal-keys" in the device folder while the object lives, retrying
 * calls cut short by signals. HeldElsewhere probes on a fresh descriptor with a non-blocking
 * exclusive lock.
 */
#include "KeysClaim.h"

#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace console::detail {

namespace {

int OpenLock()
{
    return wince::OpenOwnFile(wince::DeviceFolder() / ".terminal-keys", O_RDWR | O_CREAT);
}

int Lock(int fd, int operation)
{
    int locked = 0;
    while ((locked = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return locked;
}

} // namespace

KeysClaim::KeysClaim() : m_lock(OpenLock())
{
    // Claims are shared: only the look of HeldElsewhere, which lasts a
    // moment, is waited for.
    if (m_lock >= 0 && Lock(m_lock, LOCK_SH) != 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

KeysClaim::~KeysClaim()
{
    if (m_lock >= 0) ::close(m_lock);
}

bool KeysClaim::HeldElsewhere()
{
    const int lock = OpenLock();
    if (lock < 0) return false;
    // Held only when the lock is refused as EWOULDBLOCK; other failures count as not held. Closing
    // the probe descriptor drops a lock it did get.
    const bool held = Lock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(lock);
    return held;
}

} // namespace console::detail
