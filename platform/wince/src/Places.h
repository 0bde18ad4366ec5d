// Where a path lies: below the device folder, by its names there, or outside
// it; and the folder that holds it, reached through no link below the device
// folder (a drive's own folder aside), from the device folder held open.
#pragma once

#include "wince/RegularFiles.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wince {

struct Place {
    std::filesystem::path absolute; // without "." and ".." and a trailing separator
    bool outside = true;            // the device folder itself counts as outside
    std::vector<std::string> names; // below the device folder
};

Place PlaceOf(const std::filesystem::path& path);

// How a place is read (wince::LinksForReading).
Links LinksOf(const Place& place);

// Calls use with the folder that holds the place, reached as OpenFolderOf
// reaches it, and the place's name in it; false with errno set when the
// folder cannot be opened, else what use gives.
bool InFolderOf(const Place& place, const std::function<bool(int folderFd, const char* name)>& use);

// The folder that holds the place, reached as InFolderOf reaches it, opened
// for the caller to close; -1 with errno set.
int OpenHoldingFolder(const Place& place);

// Opens name in the folder dir without following a link; errno is ELOOP
// when a link stands there.
int OpenIn(int dir, const char* name, int flags, mode_t mode);

} // namespace wince
