// Plain file I/O on descriptors, and the working names of the files written
// beside their targets (wince/ReplacementFile.h).
#pragma once

#include "wince/ReplacementFile.h"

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

// Removes the working files replacements left (wince/ReplacementFile.h) in a
// folder opened through no link, as RemoveLeftReplacements does.
void RemoveLeftReplacementsIn(int folder);

} // namespace wince
