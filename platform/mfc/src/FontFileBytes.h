// One version of a font file, open: its faces and the reading of its names
// read it through a descriptor held open, a block at a time, so a face costs
// the blocks it reads, never its whole file, however large. A file cut short
// under it reads short past its new end (the face reports an error, never a
// fault); one written over or replaced is another version, which the next
// face of the name reads.
#pragma once

#include "mfc/FontFileVersion.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mfc::detail {

// No font file is read past this size: the largest fonts in use (the big
// Unicode faces) hold some 25 MB.
inline constexpr std::uintmax_t kMostFontFileBytes = std::uintmax_t{64} << 20;

class FontFileBytes {
public:
    // What opening a file gave: the open file, or why a file that stands at
    // the name cannot be read (empty when nothing usable stands there: a
    // file missing, a folder, a pipe, a link refused).
    struct Opening {
        std::shared_ptr<FontFileBytes> file;
        std::optional<FontFileVersion> version; // of the file that stands there
        std::string why;
    };
    // The file at path as it is now, opened through the checked helper (the
    // link rules of the device folder). A file over kMostFontFileBytes, or
    // empty, is not opened: why says so.
    static Opening Open(const std::filesystem::path& path);

    FontFileBytes(int fd, size_t size);
    ~FontFileBytes();
    FontFileBytes(const FontFileBytes&) = delete;
    FontFileBytes& operator=(const FontFileBytes&) = delete;

    size_t Size() const { return m_size; }
    // Up to count bytes from offset into buffer, fewer when the file now
    // ends before; with count 0, 0 when offset lies within the file, as
    // FreeType's streams answer.
    unsigned long Read(unsigned long offset, unsigned char* buffer, unsigned long count);

    // Watches the file for changes (FontChanges.h).
    void Watch() const;

private:
    // Reads the block at blockAt, unless held; runs locked.
    void ReadBlock(off_t blockAt);

    int m_fd = -1;
    size_t m_size = 0;
    // The last block read, for the many small reads of a face's tables and a
    // glyph's outline: 16 KB blocks take about 5 ms less of a start's
    // processor time than 4 KB did.
    static constexpr size_t kBlock = 16384;
    std::mutex m_mutex;
    std::vector<unsigned char> m_block = std::vector<unsigned char>(kBlock);
    off_t m_blockAt = -1;
    size_t m_blockBytes = 0;
};

} // namespace mfc::detail
