// Plain file I/O on descriptors, and a temporary file that replaces its target
// in one rename, so a reader never sees a half-written file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wince {

// False with errno set; both go on after interrupted calls and short counts.
bool WriteAll(int fd, const void* data, size_t size);
// Reads to the end. Past limit bytes it stops, false with overLimit set: a
// file that grows while it is read is not taken whole.
bool ReadAll(int fd, std::string& bytes, std::uintmax_t limit, bool& overLimit);
// Reads up to size bytes, fewer only at the end of the file; -1 on error.
ssize_t ReadUpTo(int fd, void* data, size_t size);

// A hidden working name beside a file in its folder, ".NAME" + tag + "PID-N":
// the process that made it and a count, so that no two are alike and one
// whose process is gone can be told.
std::string MakeWorkingName(std::string_view name, std::string_view tag);
// The NAME and the process of a working name of that tag; none when the
// entry is no such name.
struct WorkingName {
    std::string name;
    pid_t owner = 0;
    unsigned long count = 0; // in the order the process made them
};
std::optional<WorkingName> ParseWorkingName(std::string_view entry, std::string_view tag);
// Whether the process no longer runs.
bool ProcessIsGone(pid_t pid);

class ReplacementFile {
public:
    // Creates a temporary file beside target, through no link below the
    // device folder (wince/LinkFreeFiles.h); fd() is -1 and errno set when
    // that fails.
    explicit ReplacementFile(const std::filesystem::path& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int fd() const { return m_fd; }
    // Flushes the data to disk and renames the file over the target.
    bool Commit();

private:
    int m_folder = -1;
    std::filesystem::path m_name;
    std::filesystem::path m_temp;
    int m_fd = -1;
};

// Removes from folder the temporary files that replacements left unfinished,
// their process gone before the rename (killed, or the power failed, in the
// middle of a copy): ".NAME.tmp-PID-N" of a process that no longer runs. A
// running process's are its own; a link or a folder of such a name stays.
void RemoveLeftReplacements(const std::filesystem::path& folder);
// The same in a folder opened through no link.
void RemoveLeftReplacementsIn(int folder);

} // namespace wince
