// Files that outside hands can put in the device folder (the drives, the
// stores, the devices' own files) are read only when they are regular files:
// a pipe, a device or a socket in a file's place would hold the reader for
// good, so none is ever waited for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace wince {

enum class Links {
    Follow, // the file may be reached through a link
    Refuse  // no link below the device folder (a drive's own folder aside)
};

// open(2) of an existing file, or one made by O_CREAT, that must be a regular
// file; never waits on a pipe or a device. -1 with errno set: ENXIO for what
// is no regular file, EISDIR for a folder, ELOOP for a link that is refused.
int OpenRegularFile(const std::filesystem::path& path, int flags, Links links);

enum class FileRead { Read, Missing, NotRegular, Failed };

// The whole file into bytes (Links::Follow).
FileRead ReadRegularFile(const std::filesystem::path& path, std::string& bytes);

// Renames a file (or whatever stands at the name) to baseName in its folder,
// or baseName-2, baseName-3, ... when that is taken; the name it got, or
// empty with error set.
std::string MoveToFreeName(const std::filesystem::path& from, const std::string& baseName, int& error);

// What is no regular file moved out of the way as name.not-a-file, so that
// the defaults apply; what became of it, for a log line: "engine.ini is no
// regular file; set aside as engine.ini.not-a-file".
std::string SetAsideNotRegular(const std::filesystem::path& path);

} // namespace wince
