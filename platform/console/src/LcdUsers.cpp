#include "LcdUsers.h"

#include "mfc/SharedScreen.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace console::detail {

namespace {

int Lock(int fd, int operation)
{
    int locked = 0;
    while ((locked = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return locked;
}

} // namespace

// The shared LCD's own file: nothing else locks it (its painting takes the
// named mutex "LockTovraLCD").
LcdUsers::LcdUsers() : m_lock(wince::OpenOwnFile(mfc::SharedScreen::DefaultFile(), O_RDWR | O_CREAT))
{
    if (m_lock >= 0 && Lock(m_lock, LOCK_SH) != 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

LcdUsers::~LcdUsers()
{
    if (m_lock >= 0) ::close(m_lock);
}

bool LcdUsers::OthersUseIt() const
{
    if (m_lock < 0) return false;
    // This program's own shared lock becomes a sole one only where no other
    // program holds one; it is shared again at once.
    const bool others = Lock(m_lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    Lock(m_lock, LOCK_SH);
    return others;
}

} // namespace console::detail
