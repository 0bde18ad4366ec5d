// Where a path lies: below the device folder, by its names there, or outside
// it; and the folder that holds it, reached through no link below the device
// folder (a drive's own folder aside), from the device folder held open.
#pragma once

#include "wince/RegularFiles.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wince {

struct Place {
    std::string absolute;           // without "." and ".." and a trailing separator
    bool outside = true;            // the device folder itself counts as outside
    std::vector<std::string> names; // below the device folder
    Links links = Links::Follow;    // how it is read (wince::LinksForReading)
    std::shared_ptr<const std::filesystem::path> root; // the device folder it lies in

    // The last name of the path ("" for "/"), and the folder that holds it.
    std::string_view Name() const { return std::string_view(absolute).substr(absolute.rfind('/') + 1); }
    std::string Folder() const { return absolute.rfind('/') == 0 ? "/" : absolute.substr(0, absolute.rfind('/')); }
};

// The place of a path in the device folder in use. The same absolute paths
// come again and again (the registry file at every read, the devices' files
// at every request): each is worked out once for the device folder in use,
// and anew when another is set.
std::shared_ptr<const Place> PlaceOf(const std::filesystem::path& path);

// Calls use with the folder that holds the place, reached as OpenFolderOf
// reaches it, and the place's name in it; false with errno set when the
// folder cannot be opened, else what use gives.
bool InFolderOf(const Place& place, const std::function<bool(int folderFd, const char* name)>& use);

// The folder that holds the place, reached as InFolderOf reaches it, opened
// for the caller to close; -1 with errno set.
int OpenHoldingFolder(const Place& place);

// st is what stands at name in the open folder, not followed: when it is a
// link that links allow following, what the link leads to; false when that
// cannot be looked at.
bool FollowAsLinksSay(int folder, const char* name, Links links, struct stat& st);

// Opens name in the folder dir without following a link; errno is ELOOP
// when a link stands there.
int OpenIn(int dir, const char* name, int flags, mode_t mode);

} // namespace wince
