// The version of a font file, which its faces and drawings are known by.
#pragma once

#include <sys/types.h>

#include <compare>
#include <cstdint>

namespace mfc {

// What tells one version of a file from another: another file at the name,
// or the file written since. The change time, which no call of a user's can
// put back, tells a file written over with its modification time put back
// (cp -p, touch -r); the fingerprint of its first bytes (a font's table
// directory, with the checksum of every table) tells it where the file
// system keeps no change time of its own (a card of the FAT kind).
struct FontFileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;
    std::uint64_t fingerprint = 0;
    auto operator<=>(const FontFileVersion&) const = default;
};

} // namespace mfc
