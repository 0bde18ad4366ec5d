#include "FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace testkit {

namespace {

constexpr size_t kPiece = 1 << 16;

// A buffer for pieces of up to bytes: most files a cut lays are small, and a
// full piece zeroed and faulted in for each (fresh memory under
// AddressSanitizer) took more time than their bytes.
std::vector<char> PieceBuffer(off_t bytes)
{
    return std::vector<char>(static_cast<size_t>(std::clamp<off_t>(bytes, 0, kPiece)));
}

// The next run of data at or after at, up to its hole; none when only a
// hole is left. A file system that cannot tell holes has data to the end.
bool NextData(int fd, off_t at, off_t& data, off_t& hole)
{
    data = ::lseek(fd, at, SEEK_DATA);
    if (data < 0) {
        if (errno == ENXIO) return false;
        data = at;
    }
    hole = ::lseek(fd, data, SEEK_HOLE);
    if (hole < data) hole = data + kPiece;
    return true;
}

// Reads up to size bytes at offset; fewer only at the end.
ssize_t ReadAt(int fd, char* bytes, size_t size, off_t offset)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool WriteAt(int fd, const char* bytes, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

} // namespace

bool CopyRange(int from, int to, off_t begin, off_t end)
{
    std::vector<char> buffer = PieceBuffer(end - begin);
    off_t data = 0;
    off_t hole = 0;
    for (off_t at = begin; at < end && NextData(from, at, data, hole); at = hole) {
        for (off_t position = data; position < std::min(hole, end);) {
            const auto want = static_cast<size_t>(std::min<off_t>(kPiece, std::min(hole, end) - position));
            const ssize_t n = ReadAt(from, buffer.data(), want, position);
            if (n < 0 || !WriteAt(to, buffer.data(), static_cast<size_t>(n), position)) return false;
            if (static_cast<size_t>(n) < want) return true; // the end of the file
            position += n;
        }
    }
    return true;
}

bool CopyFile(int from, const std::filesystem::path& to)
{
    struct stat st {};
    if (::fstat(from, &st) != 0) return false;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
    if (fd < 0) return false;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    const bool copied = CopyRange(from, fd, 0, st.st_size) && ::ftruncate(fd, st.st_size) == 0 &&
                        ::fchmod(fd, st.st_mode & 07777) == 0 && ::futimens(fd, times) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return copied;
}

bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const int first = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int second = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat one {};
    struct stat two {};
    bool same = first >= 0 && second >= 0 && ::fstat(first, &one) == 0 && ::fstat(second, &two) == 0 &&
                one.st_size == two.st_size;
    std::vector<char> x = PieceBuffer(one.st_size);
    std::vector<char> y = PieceBuffer(one.st_size);
    // Where both have a hole both read as zeros: only the runs where either
    // has data are read, so that a sparse file of gigabytes is not read as
    // zeros from end to end.
    const off_t size = one.st_size;
    for (off_t at = 0; same && at < size;) {
        off_t dataA = 0, holeA = 0, dataB = 0, holeB = 0;
        if (!NextData(first, at, dataA, holeA)) dataA = size;
        if (!NextData(second, at, dataB, holeB)) dataB = size;
        const off_t from = std::min(dataA, dataB);
        if (from >= size) break;
        const off_t to = std::min(size, dataA <= dataB ? holeA : holeB);
        for (at = from; same && at < to; at += static_cast<off_t>(kPiece)) {
            const auto want = static_cast<size_t>(std::min<off_t>(kPiece, to - at));
            same = ReadAt(first, x.data(), want, at) == static_cast<ssize_t>(want) &&
                   ReadAt(second, y.data(), want, at) == static_cast<ssize_t>(want) &&
                   std::memcmp(x.data(), y.data(), want) == 0;
        }
        at = std::max(at, to);
    }
    if (first >= 0) ::close(first);
    if (second >= 0) ::close(second);
    return same;
}

} // namespace testkit
