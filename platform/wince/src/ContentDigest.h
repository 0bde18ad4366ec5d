// What a file holds, told again on any card: its size and a digest of its
// bytes. A card mounted again, or the files copied elsewhere, keeps the bytes
// but not the inode or device numbers, nor always the holes of a sparse file:
// a file system without holes writes the zeros out. The digest is therefore
// taken over blocks of a fixed place in the file, and a block of zeros counts
// the same whether it was read or passed over as a hole.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace wince {

struct FileContent {
    std::int64_t size = 0;
    std::string digest; // 32 hexadecimal digits
    bool operator==(const FileContent&) const = default;
};

class ContentDigest {
public:
    ContentDigest();
    ~ContentDigest();
    ContentDigest(const ContentDigest&) = delete;
    ContentDigest& operator=(const ContentDigest&) = delete;

    // The bytes at offset (at or past what was added so far: what lies
    // between is a hole, zeros).
    void AddAt(std::uint64_t offset, const void* bytes, size_t count);
    // The content of a file of size bytes (zeros after what was added).
    FileContent Finish(std::uint64_t size);

private:
    void AddZeros(std::uint64_t count);
    void Add(const unsigned char* bytes, size_t count);
    void EndBlock();

    struct State;
    std::unique_ptr<State> m_state;
};

// The content of the open regular file, read from its start, its holes
// passed over; none, with errno set, when it cannot be read.
std::optional<FileContent> ContentOf(int fd);
// The same for the name in the open folder, read only as a regular file
// reached through no link.
std::optional<FileContent> ContentOfFileIn(int folder, const char* name);

} // namespace wince
