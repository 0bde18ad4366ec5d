// One version of a font file, open: its faces and the reading of its names
// read it through a descriptor held open, a block at a time, so a face costs
// the blocks it reads, never its whole file, however large. A file cut short
// under it reads short past its new end (the face reports an error, never a
// fault); one written over or replaced is another version, which the next
// face of the name reads.
#pragma once

#include "mfc/FontFileVersion.h"

#include <sys/types.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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
        bool readFailed = false; // why names an error of reading, which may pass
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

    // The error of the last read that failed (EIO, ...), 0 while none did:
    // a file the system failed to read is not a damaged font.
    int ReadError() const { return m_readError.load(); }

    // Watches the file for changes (FontChanges.h).
    void Watch() const;

private:
    // The blocks last read, for the many small reads of a face's tables and a
    // glyph's outline: 16 KB blocks take about 5 ms less of a start's
    // processor time than 4 KB did. A face's tables lie in several places
    // of its file (FreeType's opening of a face reads from some ten), so a
    // few blocks are held, the one used least lately making room.
    static constexpr size_t kBlock = 16384;
    static constexpr size_t kBlocksHeld = 4;
    struct Block {
        std::vector<unsigned char> bytes; // made at its first use
        off_t at = -1;                    // -1: none held
        size_t held = 0;
        std::uint64_t usedAt = 0;
    };
    // The block at blockAt, read unless held (none held when the read
    // failed); runs locked.
    const Block& BlockAt(off_t blockAt);

    int m_fd = -1;
    size_t m_size = 0;
    std::mutex m_mutex;
    std::array<Block, kBlocksHeld> m_blocks;
    std::uint64_t m_uses = 0;
    std::atomic<int> m_readError{0};
};

// For the tests: every read of a font file is first shown to the hook, with
// the descriptor and offset; it answers 0 to let the read go on, or the
// errno the read fails with. An empty hook takes it away.
using FontReadHook = std::function<int(int fd, off_t offset)>;
void SetFontReadHook(FontReadHook hook);

} // namespace mfc::detail
