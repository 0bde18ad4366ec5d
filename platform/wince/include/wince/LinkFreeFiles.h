// Writing in the device folder without following a symbolic link: a link
// planted below the folder, in place of a file or of a folder on its path,
// can neither send a write outside the folder nor make one file of another.
// The device folder itself may be a link; it is the user's own choice. So may
// a drive's own folder ("\Hard Disk", "\Hard Disk2", ..., "\Storage Card"):
// that is how a stick is mounted there.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace wince {

// open(2) of path with flags, each folder of it below the device folder
// opened without following a link, and the file itself too (O_NOFOLLOW).
// -1 with errno set: ELOOP where a link stands. A path outside the device
// folder only has its file opened without following a link.
int OpenWithoutLinks(const std::filesystem::path& path, int flags, mode_t mode = 0644);

// As OpenWithoutLinks, but the file itself may be a link, which is followed.
int OpenWithoutFolderLinks(const std::filesystem::path& path, int flags, mode_t mode = 0644);

// The folder that holds path, opened as OpenWithoutLinks opens it, and the
// name of path in it, for the *at(2) calls; -1 with errno set.
int OpenFolderOf(const std::filesystem::path& path, std::filesystem::path& name);

// Calls use with the folder that holds path, reached as OpenFolderOf reaches
// it, and the name of path in it: for a look-up, which needs no descriptor
// of its own (the device folder is kept open for them). False with errno set
// when the folder cannot be opened, else what use gives.
bool InFolderOf(const std::filesystem::path& path, const std::function<bool(int folderFd, const char* name)>& use);

// The folder at relative (one name or more) below the open folder dir, each
// folder on the way and the folder itself opened without following a link;
// -1 with errno set.
int OpenFolderBelow(int dir, const std::filesystem::path& relative);

// Makes the folder when it is missing; its parent must be there. True when
// the folder is there, and no link stands in its place or on its path.
bool MakeFolderWithoutLinks(const std::filesystem::path& folder);

// As MakeFolderWithoutLinks, each missing folder from the device folder down
// made too.
bool MakeFoldersWithoutLinks(const std::filesystem::path& folder);

// Removes the folder and all it holds, a link in it as a link; nothing is
// removed when a link stands in the folder's place or on its path. False
// when anything of it stays.
bool RemoveFolderWithoutLinks(const std::filesystem::path& folder);

// Writes bytes to a new file at path; what stood at the name goes first (a
// link itself, not what it points to). False with errno set, and no file
// left, when it cannot be written whole.
bool WriteNewFileWithoutLinks(const std::filesystem::path& path, std::string_view bytes);

// Writes bytes to a new file at path unless something stands at the name by
// the time it is written (a file a user saved that very moment, a link, a
// folder), which stays as it is: written first beside it, under a working
// name that nothing else holds (wince/ReplacementFile.h), and moved into
// place only while the name is free. Nothing is left beside it. Written is
// on the card, the file and its name synced.
enum class NewFile { Written, Stood, Failed };
NewFile PlaceNewFile(const std::filesystem::path& path, std::string_view bytes);

// Appends bytes to a log file, making the file when it is missing. False
// for a file that cannot be written, one reached through a link (with a
// line on stderr) or one that is no regular file, which is never waited for.
bool AppendWithoutLinks(const std::filesystem::path& path, std::string_view bytes);

} // namespace wince
