// The bytes of one version of a font file as its faces read them. A file the
// device folder holds, which a user may write over at any moment, is copied
// into memory whole: its faces read what it held when it was copied. One the
// device folder only links to (the system's fonts, which the system replaces
// by renaming them, never by writing over them) is read where it lies,
// through a descriptor held open, which costs no copy; should it be cut
// short all the same, a read past its end comes back short, never as a
// fault.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace mfc::detail {

// No font file is read past this size: the largest fonts in use (the big
// Unicode faces) hold some 25 MB.
inline constexpr std::uintmax_t kMostFontFileBytes = std::uintmax_t{64} << 20;

class FontFileBytes {
public:
    enum class Source { Copy, Descriptor };

    // The open file's size bytes, from source (the descriptor is not taken:
    // one of its own is kept). Null, with why set, when the file holds more
    // than kMostFontFileBytes, is empty, cannot be read, or ended before size
    // bytes as it was copied.
    static std::shared_ptr<FontFileBytes> Of(int fd, off_t size, Source source, std::string& why);

    FontFileBytes(void* copy, int fd, size_t size) : m_copy(copy), m_fd(fd), m_size(size) {}
    ~FontFileBytes();
    FontFileBytes(const FontFileBytes&) = delete;
    FontFileBytes& operator=(const FontFileBytes&) = delete;

    size_t Size() const { return m_size; }
    // The copy in memory; null for a file read through its descriptor.
    const unsigned char* Memory() const { return static_cast<const unsigned char*>(m_copy); }
    // Up to count bytes from offset into buffer, fewer when the file now
    // ends before; with count 0, 0 when offset lies within the file, as
    // FreeType's streams answer.
    unsigned long Read(unsigned long offset, unsigned char* buffer, unsigned long count);

private:
    void* m_copy = nullptr;
    int m_fd = -1;
    size_t m_size = 0;
    // The last block read, for the many small reads of a face's tables and a
    // glyph's metrics: a start reads the system fonts' tables through it, and
    // 16 KB blocks take about 5 ms less of its processor time than 4 KB did.
    static constexpr size_t kBlock = 16384;
    std::mutex m_mutex;
    unsigned char m_block[kBlock];
    off_t m_blockAt = -1;
    size_t m_blockBytes = 0;
};

} // namespace mfc::detail
