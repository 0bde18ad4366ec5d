#include "FontFileBytes.h"

#include "FontChanges.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mfc::detail {

namespace {

// How much of a file's start its version takes in: the table directory of a
// font, which holds the checksum of every table, so that a font written over
// by another of the same size, its times put back (which a card of the FAT
// kind keeps as the user set them) is still another version.
constexpr size_t kFingerprintBytes = 4096;

std::uint64_t Fingerprint(const unsigned char* bytes, size_t count)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (size_t i = 0; i < count; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

long long Nanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

FontFileVersion VersionOf(const struct stat& st, std::uint64_t fingerprint)
{
    return {st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim), fingerprint};
}

FontReadHook& ReadHook()
{
    static FontReadHook hook;
    return hook;
}

ssize_t ReadAt(int fd, unsigned char* buffer, size_t count, off_t offset)
{
    if (const FontReadHook& hook = ReadHook()) {
        if (const int error = hook(fd, offset)) {
            errno = error;
            return -1;
        }
    }
    return ::pread(fd, buffer, count, offset);
}

// Up to count bytes at offset, fewer only where the file ends first (or an
// error comes after some were read, which error then holds); -1 when the
// first read fails.
ssize_t ReadUpToAt(int fd, unsigned char* buffer, size_t count, off_t offset, std::atomic<int>& error)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ReadAt(fd, buffer + done, count - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
        }
        if (got < 0 && done == 0) {
            return -1;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

std::string CannotBe(const char* what, int error)
{
    return std::string("it cannot be ") + what + ": " + std::strerror(error);
}

} // namespace

FontFileBytes::FontFileBytes(int fd, size_t size) : m_fd(fd), m_size(size) {}

FontFileBytes::~FontFileBytes()
{
    ::close(m_fd);
}

FontFileBytes::Opening FontFileBytes::Open(const std::filesystem::path& path)
{
    Opening opening;
    const int fd = wince::OpenRegularFile(path, O_RDONLY | O_CLOEXEC, wince::LinksForReading(path));
    if (fd < 0) {
        // What is missing, or no regular file, the lookups pass by already.
        const int error = errno;
        struct stat st {};
        if (!wince::IsNoRegularFile(error) && error != ENOENT && error != ENOTDIR && wince::LookUp(path, st) &&
            S_ISREG(st.st_mode)) {
            opening.version = VersionOf(st, 0);
            opening.why = CannotBe("opened", error);
        }
        return opening;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        opening.why = CannotBe("read", errno);
        ::close(fd);
        return opening;
    }
    auto file = std::make_shared<FontFileBytes>(fd, static_cast<size_t>(std::max<off_t>(st.st_size, 0)));
    const Block& first = file->BlockAt(0);
    opening.version = VersionOf(st, Fingerprint(first.bytes.data(), std::min(first.held, kFingerprintBytes)));
    if (st.st_size <= 0) {
        opening.why = "it is empty";
    } else if (static_cast<std::uintmax_t>(st.st_size) > kMostFontFileBytes) {
        opening.why = "it holds more than " + std::to_string(kMostFontFileBytes >> 20) + " MB";
    } else if (first.at < 0) {
        opening.why = std::strerror(file->ReadError());
        opening.readFailed = true;
    } else {
        opening.file = std::move(file);
    }
    return opening;
}

void FontFileBytes::Watch() const
{
    WatchFontFile(m_fd);
}

const FontFileBytes::Block& FontFileBytes::BlockAt(off_t blockAt)
{
    Block* block = &m_blocks.front();
    for (Block& held : m_blocks) {
        if (held.at == blockAt) {
            held.usedAt = ++m_uses;
            return held;
        }
        if (held.usedAt < block->usedAt) {
            block = &held;
        }
    }
    block->bytes.resize(kBlock);
    const ssize_t got = ReadUpToAt(m_fd, block->bytes.data(), kBlock, blockAt, m_readError);
    block->at = got < 0 ? -1 : blockAt;
    block->held = got < 0 ? 0 : static_cast<size_t>(got);
    block->usedAt = ++m_uses;
    return *block;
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
    const off_t at = static_cast<off_t>(offset);
    std::lock_guard lock(m_mutex);
    const off_t blockAt = at - at % static_cast<off_t>(kBlock);
    const size_t from = static_cast<size_t>(at - blockAt);
    if (count <= kBlock / 2 && from + count <= kBlock) {
        // Small reads come from the block that holds them, read once.
        const Block& block = BlockAt(blockAt);
        const size_t held = block.held > from ? std::min<size_t>(count, block.held - from) : 0;
        std::memcpy(buffer, block.bytes.data() + from, held);
        return held;
    }
    return static_cast<unsigned long>(std::max<ssize_t>(ReadUpToAt(m_fd, buffer, count, at, m_readError), 0));
}

void SetFontReadHook(FontReadHook hook)
{
    ReadHook() = std::move(hook);
}

} // namespace mfc::detail
