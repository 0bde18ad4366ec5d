// A job read from the spool file stays in that file until the job road is
// done with it (printed, cancelled, or refused by the job intake), so that a
// quit or a kill before then leaves it for the next start. The file is known
// as it was read: removed then only while the name still holds that very
// file with that job, never the host's next job put in its place meanwhile
// (a file's times may not change between two writes close together: its
// bytes are compared too).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

namespace jobgate {

struct SpooledFile {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    // Of the job read from it; none for a file that holds no job taken.
    std::optional<std::size_t> bytesHash;

    static SpooledFile Of(const std::filesystem::path& path, const struct stat& read,
                          std::optional<std::string_view> bytes);
    // The same file as read, and unchanged since, as far as its times tell.
    bool Is(const struct stat& now) const;
    // Whether the name still holds it, unchanged.
    bool StillInPlace() const;
};

enum class SpoolRemoval { Removed, NotThere, Failed };

// Removes the file when the name still holds it unchanged, its bytes those
// of the job read from it; NotThere when the name holds nothing or another job (or the same
// file written anew).
SpoolRemoval RemoveSpooled(const SpooledFile& file);

} // namespace jobgate
