/*
 * Copies files range by range, reading and writing only the runs lseek reports as data, so holes
 * stay holes. It also finds the pages where two files differ, and fills ranges with a former
 * file's bytes or a fixed pattern. All copies share one 65536-byte buffer per thread.
 */
#include "FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

namespace testkit {

namespace {

constexpr size_t kPiece = 1 << 16;

// A piece's room, made once: a card is laid thousands of times a test.
char* PieceBuffer()
{
    thread_local std::vector<char> buffer(kPiece);
    return buffer.data();
}

// The next run of data at or after at, up to its hole; none when only a
// hole is left. A file system that cannot tell holes has data to the end.
bool NextData(int fd, off_t at, off_t& data, off_t& hole)
{
    data = ::lseek(fd, at, SEEK_DATA);
    if (data < 0) {
        // ENXIO means only a hole lies from at to the end. Any other failure, such as a file
        // system without SEEK_DATA, treats at as the start of data.
        if (errno == ENXIO) return false;
        data = at;
    }
    hole = ::lseek(fd, data, SEEK_HOLE);
    // When no hole is found, one piece's length is taken as data so the callers' loops still move
    // on: a run found at 100 makes the next look start at 65636.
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
        // A write of 0 would loop forever, so it counts as a failure.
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
    char* const buffer = PieceBuffer();
    off_t data = 0;
    off_t hole = 0;
    for (off_t at = begin; at < end && NextData(from, at, data, hole); at = hole) {
        for (off_t position = data; position < std::min(hole, end);) {
            const auto want = static_cast<size_t>(std::min<off_t>(kPiece, std::min(hole, end) - position));
            const ssize_t n = ReadAt(from, buffer, want, position);
            if (n < 0 || !WriteAt(to, buffer, static_cast<size_t>(n), position)) return false;
            // A short read marks the file's end: nothing lies past it to copy.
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
    // The truncate gives a file that ends in a hole its full size. fchmod sets the mode again
    // because the mode given to open is cut by the umask.
    const bool copied = CopyRange(from, fd, 0, st.st_size) && ::ftruncate(fd, st.st_size) == 0 &&
                        ::fchmod(fd, st.st_mode & 07777) == 0 && ::futimens(fd, times) == 0;
    // errno is kept across close so the caller sees why the copy failed.
    const int error = errno;
    ::close(fd);
    errno = error;
    return copied;
}

std::vector<off_t> PagesThatDiffer(int a, int b)
{
    // Only a page where one of them holds data may differ.
    std::set<off_t> pages;
    for (const int fd : {a, b}) {
        struct stat st {};
        off_t data = 0;
        off_t hole = 0;
        if (::fstat(fd, &st) != 0) continue;
        for (off_t at = 0; at < st.st_size && NextData(fd, at, data, hole); at = hole) {
            for (off_t page = data / kCardPage * kCardPage; page < std::min(hole, st.st_size); page += kCardPage) {
                pages.insert(page);
            }
        }
    }
    std::vector<off_t> differ;
    std::vector<char> x(kCardPage);
    std::vector<char> y(kCardPage);
    for (const off_t page : pages) {
        // Both buffers start at zero for each page, so bytes past a file's end count as zeros: a
        // file grown with zeros matches its shorter self here.
        std::fill(x.begin(), x.end(), 0);
        std::fill(y.begin(), y.end(), 0);
        ReadAt(a, x.data(), x.size(), page);
        ReadAt(b, y.data(), y.size(), page);
        if (x != y) differ.push_back(page);
    }
    return differ;
}

bool CopyStale(int shape, int former, int to, off_t begin, off_t end)
{
    // Where former gives no bytes, the pattern is laid by file offset, so a given offset always
    // gets the same byte however the range is split.
    constexpr unsigned char kPattern[] = {0xA5, 0x5A};
    char* const buffer = PieceBuffer();
    off_t data = 0;
    off_t hole = 0;
    // Bytes are written only where shape holds data; its holes stay holes in to.
    for (off_t at = begin; at < end && NextData(shape, at, data, hole); at = hole) {
        for (off_t position = std::max(data, begin); position < std::min(hole, end);) {
            const auto want = static_cast<size_t>(std::min<off_t>(kPiece, std::min(hole, end) - position));
            const ssize_t n = former >= 0 ? ReadAt(former, buffer, want, position) : 0;
            if (n < 0) return false;
            for (size_t i = static_cast<size_t>(n); i < want; ++i) {
                buffer[i] = static_cast<char>(kPattern[(static_cast<size_t>(position) + i) % sizeof kPattern]);
            }
            if (!WriteAt(to, buffer, want, position)) return false;
            position += static_cast<off_t>(want);
        }
    }
    return true;
}

} // namespace testkit
