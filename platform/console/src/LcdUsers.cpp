#include "LcdUsers.h"

#include "mfc/SharedScreen.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace console::detail {

namespace {

// A lock of the open file (not the process: one descriptor each) over the
// whole file.
struct flock WholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

} // namespace

// The shared LCD's own file: nothing else locks it (its painting takes the
// named mutex "LockTovraLCD").
LcdUsers::LcdUsers() : m_lock(wince::OpenOwnFile(mfc::SharedScreen::DefaultFile(), O_RDWR | O_CREAT))
{
    if (m_lock < 0) return;
    struct flock shared = WholeFile(F_RDLCK);
    int locked = 0;
    while ((locked = ::fcntl(m_lock, F_OFD_SETLKW, &shared)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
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
    // Asked, not taken: a sole lock would be refused only by another's shared
    // one (this program's own never stands in its way). Trying to take it
    // would not do: Linux drops the shared lock held before it tries, so two
    // programs that tried at once could each find the other gone.
    struct flock sole = WholeFile(F_WRLCK);
    return ::fcntl(m_lock, F_OFD_GETLK, &sole) == 0 && sole.l_type != F_UNLCK;
}

} // namespace console::detail
