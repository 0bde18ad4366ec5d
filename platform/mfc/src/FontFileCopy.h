// One version of a font file held as a private copy in memory: whatever
// happens to the file afterwards (cut short, written over, removed), the
// faces read from the copy read what the file held when it was copied.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace mfc::detail {

// No font file is held past this size: the largest fonts in use (the big
// Unicode faces) hold some 25 MB.
inline constexpr std::uintmax_t kMostFontFileBytes = std::uintmax_t{64} << 20;

class FontFileCopy {
public:
    // The open file's size bytes, copied whole. Null, with why set, when the
    // file holds more than kMostFontFileBytes, is empty, cannot be read, or
    // ended before size bytes (it was cut short meanwhile).
    static std::shared_ptr<const FontFileCopy> Of(int fd, off_t size, std::string& why);

    FontFileCopy(void* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    ~FontFileCopy();
    FontFileCopy(const FontFileCopy&) = delete;
    FontFileCopy& operator=(const FontFileCopy&) = delete;

    const unsigned char* Bytes() const { return static_cast<const unsigned char*>(m_bytes); }
    size_t Size() const { return m_size; }

private:
    void* m_bytes;
    size_t m_size;
};

} // namespace mfc::detail
