/*
 * Works out the size and a 128-bit XXH3 digest of a file in a way that is the same whether zeros
 * were read or skipped as holes. Add feeds bytes into the state of the block under way. EndBlock
 * closes that block at each 65536-byte boundary and folds its digest into the whole. AddZeros
 * jumps across runs of zeros with a digest worked out in advance. Finish pads out to the file
 * size, then mixes in the byte count.
 */
#include "ContentDigest.h"

#include "FileIo.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

namespace wince {

namespace {

// The digest is taken block by block; a whole block of zeros is never read.
constexpr size_t kBlock = 65536;

const std::array<unsigned char, kBlock>& ZeroBlock()
{
    // This is built once and shared by every digest, as the zeros to add for holes.
    static const std::array<unsigned char, kBlock> zeros{};
    return zeros;
}

const XXH128_hash_t& ZeroBlockDigest()
{
    // This is hashed once, and then stands in for every whole block of zeros, which is never read.
    static const XXH128_hash_t digest = XXH3_128bits(ZeroBlock().data(), kBlock);
    return digest;
}

} // namespace

struct ContentDigest::State {
    XXH3_state_t* block = XXH3_createState(); // the block under way
    XXH3_state_t* whole = XXH3_createState(); // the digests of the blocks so far
    std::uint64_t added = 0;                  // bytes so far, zeros included

    State()
    {
        XXH3_128bits_reset(block);
        XXH3_128bits_reset(whole);
    }
    ~State()
    {
        XXH3_freeState(block);
        XXH3_freeState(whole);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

ContentDigest::ContentDigest() : m_state(std::make_unique<State>()) {}

ContentDigest::~ContentDigest() = default;

void ContentDigest::EndBlock()
{
    const XXH128_hash_t digest = XXH3_128bits_digest(m_state->block);
    XXH3_128bits_update(m_state->whole, &digest, sizeof digest);
    XXH3_128bits_reset(m_state->block);
}

void ContentDigest::Add(const unsigned char* bytes, size_t count)
{
    while (count > 0) {
        // With 70000 bytes added so far, 4464 of them lie in the current block, which leaves room
        // for 61072.
        const size_t room = kBlock - m_state->added % kBlock;
        const size_t taken = std::min(room, count);
        XXH3_128bits_update(m_state->block, bytes, taken);
        m_state->added += taken;
        bytes += taken;
        count -= taken;
        // Closing a block exactly when it is full keeps each block at a fixed place in the file.
        if (taken == room) {
            EndBlock();
        }
    }
}

void ContentDigest::AddZeros(std::uint64_t count)
{
    const auto upToBlock = [&] {
        // The trailing % makes this zero when already at a boundary, so the loop then stops.
        return std::min<std::uint64_t>(count, (kBlock - m_state->added % kBlock) % kBlock);
    };
    for (std::uint64_t part = upToBlock(); part > 0; part = upToBlock()) {
        Add(ZeroBlock().data(), static_cast<size_t>(part));
        count -= part;
    }
    // Once at a boundary, each whole block of zeros adds the same digest that Add would have
    // produced. For example, with 65000 added and 200000 zeros: 536 fill the block, 3 whole blocks
    // are skipped, and 2856 go through Add.
    for (; count >= kBlock; count -= kBlock) {
        XXH3_128bits_update(m_state->whole, &ZeroBlockDigest(), sizeof(XXH128_hash_t));
        m_state->added += kBlock;
    }
    Add(ZeroBlock().data(), static_cast<size_t>(count));
}

void ContentDigest::AddAt(std::uint64_t offset, const void* bytes, size_t count)
{
    // Any gap between what was added and offset counts as a hole of zeros.
    if (offset > m_state->added) {
        AddZeros(offset - m_state->added);
    }
    Add(static_cast<const unsigned char*>(bytes), count);
}

FileContent ContentDigest::Finish(std::uint64_t size)
{
    // Any size past the last byte read is a trailing hole and is padded with zeros.
    if (size > m_state->added) {
        AddZeros(size - m_state->added);
    }
    // A full last block was already closed by Add; only a partial one is still open here.
    if (m_state->added % kBlock != 0) {
        EndBlock();
    }
    XXH3_128bits_update(m_state->whole, &m_state->added, sizeof m_state->added);
    const XXH128_hash_t digest = XXH3_128bits_digest(m_state->whole);
    // This holds 32 hex digits and the terminator.
    char hex[33];
    std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(digest.high64),
                  static_cast<unsigned long long>(digest.low64));
    return {static_cast<std::int64_t>(m_state->added), hex};
}

std::optional<FileContent> ContentOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return std::nullopt;
    }
    ContentDigest digest;
    // Each piece comes with its offset, and AddAt turns any gap before it into zeros.
    const ReadEnd end = ReadInPieces(fd, [&](std::uint64_t offset, const char* bytes, size_t count) {
        digest.AddAt(offset, bytes, count);
        return true;
    });
    // A read that did not end normally gives no content.
    if (end != ReadEnd::Ended) {
        return std::nullopt;
    }
    return digest.Finish(static_cast<std::uint64_t>(st.st_size));
}

std::optional<FileContent> ContentOfFileIn(int folder, const char* name)
{
    const int fd = OpenRegularFileIn(folder, name, O_RDONLY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<FileContent> content = ContentOf(fd);
    // The errno from the read is kept, so close cannot overwrite it before the caller looks.
    const int error = errno;
    ::close(fd);
    errno = error;
    return content;
}

} // namespace wince
