#include "OpenWriters.h"

#include <fcntl.h>

#include <cerrno>
#include <csignal>

namespace jobgate {

ReadLease::ReadLease(int fd) : m_fd(fd)
{
    // A broken lease is told by a signal, SIGIO unless another is set, which
    // the program takes for a quit: SIGURG is one it ignores.
    if (fcntl(fd, F_SETSIG, SIGURG) != 0 || fcntl(fd, F_SETLEASE, F_RDLCK) != 0) {
        m_why = errno;
        // The kernel refuses a lease beside a writer with EAGAIN.
        m_writers = m_why == EAGAIN ? Writers::Some : Writers::CannotTell;
        return;
    }
    m_writers = Writers::None;
}

ReadLease::~ReadLease()
{
    if (m_writers == Writers::None) fcntl(m_fd, F_SETLEASE, F_UNLCK);
}

bool ReadLease::Broken() const
{
    return m_writers == Writers::None && fcntl(m_fd, F_GETLEASE) != F_RDLCK;
}

} // namespace jobgate
