// A log that keeps to a size: once a line would take it past its limit, the
// log becomes its one older copy (NAME.1, in place of the copy before) and a
// new log starts. Written as every log is (wince/LinkFreeFiles.h): through
// no link, never waiting on what is no regular file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace wince {

// A megabyte: what the program's own logs keep to, beside their older copy.
constexpr std::uintmax_t kLogLimit = std::uintmax_t{1} << 20;

// The older copy of a log: its name with ".1" after it.
std::filesystem::path OlderCopyOf(const std::filesystem::path& log);

// Appends bytes to the log at path, making it when it is missing, after its
// last whole line (wince/WholeLines.h): what a power cut left of a line half
// written, or of bytes lost as zeros, goes first, also before the log turns
// into its older copy, which is synced as it does. Lines are not synced
// otherwise: a cut may lose the last ones, never the log. False, without a
// word (a log of the error output must not write to it), for a log that
// cannot be written, one reached through a link (errno ELOOP) or one that is
// no regular file.
bool AppendToBoundedLog(const std::filesystem::path& path, std::string_view bytes,
                        std::uintmax_t limit = kLogLimit);

} // namespace wince
