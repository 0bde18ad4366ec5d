#include "FontFileBytes.h"

#include <sys/mman.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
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

std::shared_ptr<FontFileBytes> FontFileBytes::Of(int fd, off_t size, Source source, std::string& why)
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
    if (source == Source::Descriptor) {
        const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (own < 0) {
            why = std::string("it cannot be read: ") + std::strerror(errno);
            return nullptr;
        }
        return std::make_shared<FontFileBytes>(nullptr, own, bytes);
    }
    bool cutShort = false;
    void* copy = CopyIntoMemoryFile(fd, bytes, cutShort);
    if (!copy && !cutShort) {
        copy = ReadIntoMemory(fd, bytes, cutShort);
    }
    if (!copy) {
        why = cutShort ? "it was cut short as it was read" : std::string("it cannot be read: ") + std::strerror(errno);
        return nullptr;
    }
    return std::make_shared<FontFileBytes>(copy, -1, bytes);
}

FontFileBytes::~FontFileBytes()
{
    if (m_copy) {
        ::munmap(m_copy, m_size);
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

unsigned long FontFileBytes::Read(unsigned long offset, unsigned char* buffer, unsigned long count)
{
    if (count == 0) {
        return offset <= m_size ? 0 : 1;
    }
    if (offset >= m_size) {
        return 0;
    }
    count = std::min<unsigned long>(count, m_size - offset);
    if (m_copy) {
        std::memcpy(buffer, Memory() + offset, count);
        return count;
    }
    const off_t at = static_cast<off_t>(offset);
    std::lock_guard lock(m_mutex);
    if (count <= kBlock / 2) {
        // Small reads come from the block that holds them, read once.
        const off_t blockAt = at - at % static_cast<off_t>(kBlock);
        if (blockAt != m_blockAt) {
            const ssize_t got = ::pread(m_fd, m_block, kBlock, blockAt);
            m_blockAt = got < 0 ? -1 : blockAt;
            m_blockBytes = got < 0 ? 0 : static_cast<size_t>(got);
        }
        const size_t from = static_cast<size_t>(at - blockAt);
        if (m_blockAt >= 0 && from + count <= kBlock) {
            const size_t held = m_blockBytes > from ? std::min<size_t>(count, m_blockBytes - from) : 0;
            std::memcpy(buffer, m_block + from, held);
            return held;
        }
    }
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(m_fd, buffer + done, count - done, at + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

} // namespace mfc::detail
