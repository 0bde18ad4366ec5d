#include "FontFileCopy.h"

#include <sys/mman.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mfc::detail {

namespace {

// Closes a descriptor, keeping errno.
void CloseKeepingError(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
}

// The copy in a memory file, mapped: the kernel copies the bytes, and only
// the pages a face reads come into the program, as with a mapping of the
// file itself. Null with errno set (where no memory file can be made or take
// the bytes this way, the copy is read into memory instead).
void* CopyIntoMemoryFile(int fd, size_t size, bool& endedEarly)
{
    const int memory = ::memfd_create("font", MFD_CLOEXEC);
    if (memory < 0) {
        return nullptr;
    }
    off_t at = 0;
    while (static_cast<size_t>(at) < size) {
        const ssize_t sent = ::sendfile(memory, fd, &at, size - static_cast<size_t>(at));
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            endedEarly = sent == 0;
            CloseKeepingError(memory);
            return nullptr;
        }
    }
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, memory, 0);
    CloseKeepingError(memory);
    return bytes == MAP_FAILED ? nullptr : bytes;
}

// The copy read into anonymous memory, where no memory file serves.
void* ReadIntoMemory(int fd, size_t size, bool& endedEarly)
{
    void* bytes = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (bytes == MAP_FAILED) {
        return nullptr;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, static_cast<char*>(bytes) + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            endedEarly = n == 0;
            const int error = errno;
            ::munmap(bytes, size);
            errno = error;
            return nullptr;
        }
        done += static_cast<size_t>(n);
    }
    ::mprotect(bytes, size, PROT_READ);
    return bytes;
}

} // namespace

std::shared_ptr<const FontFileCopy> FontFileCopy::Of(int fd, off_t size, std::string& why)
{
    if (size <= 0) {
        why = "it is empty";
        return nullptr;
    }
    if (static_cast<std::uintmax_t>(size) > kMostFontFileBytes) {
        why = "it holds more than " + std::to_string(kMostFontFileBytes >> 20) + " MB";
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(size);
    bool cutShort = false;
    void* copy = CopyIntoMemoryFile(fd, bytes, cutShort);
    if (!copy && !cutShort) {
        copy = ReadIntoMemory(fd, bytes, cutShort);
    }
    if (!copy) {
        why = cutShort ? "it was cut short as it was read" : std::string("it cannot be read: ") + std::strerror(errno);
        return nullptr;
    }
    return std::make_shared<const FontFileCopy>(copy, bytes);
}

FontFileCopy::~FontFileCopy()
{
    ::munmap(m_bytes, m_size);
}

} // namespace mfc::detail
