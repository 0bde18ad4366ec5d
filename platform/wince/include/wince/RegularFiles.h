// Files that outside hands can put in the device folder (the drives, the
// stores, the devices' own files) are read only when they are regular files:
// a pipe, a device or a socket in a file's place would hold the reader for
// good, so none is ever waited for; and below the device folder none is read
// through a link, which could lead anywhere.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace wince {

enum class Links {
    Follow,   // the file may be reached through a link
    FileOnly, // the file itself may be a link, no folder on its path below the device folder
    Refuse    // no link below the device folder (a drive's own folder aside)
};

// How a file or folder is read: below the device folder through no link,
// but for a drive's own folder, where a stick is mounted, and a system font
// in "\Windows" or "\Windows\Fonts" (by the names the device folder links
// them in under), which itself may be a link. A path outside the device
// folder is the caller's own choice and is followed.
Links LinksForReading(const std::filesystem::path& path);

// What stands at path, looked at as LinksForReading says: no folder on its
// way below the device folder is passed through a link (a drive's own folder
// aside), and a name that is a link it may not follow is described as the
// link itself (S_ISLNK), never by what it leads to. False with errno set
// (ELOOP for a link on the way).
bool LookUp(const std::filesystem::path& path, struct stat& st);

// As LookUp, for a name that ForEachNameIn gave in the folder it opened;
// path is the name's whole path, which says whether a link may be followed.
bool LookUpIn(int folderFd, const char* name, const std::filesystem::path& path, struct stat& st);

// What stands at path itself, as lstat(2) sees it: a link is described as
// the link, whatever it leads to; its folders reached as LookUp reaches them.
bool LookUpName(const std::filesystem::path& path, struct stat& st);

// Whether anything stands at path, as LookUpName sees it.
bool NameExists(const std::filesystem::path& path);

// Whether path is a regular file, looked at as LookUp does.
bool IsRegularFile(const std::filesystem::path& path);

// The folder opened (O_RDONLY | O_DIRECTORY) as LinksForReading says, for
// the f*(2) calls; -1 with errno set (ELOOP for a link refused).
int OpenFolder(const std::filesystem::path& folder);

// open(2) of an existing file, or one made by O_CREAT, that must be a regular
// file; never waits on a pipe or a device. -1 with errno set: ENXIO for what
// is no regular file, EISDIR for a folder, ELOOP for a link that is refused.
int OpenRegularFile(const std::filesystem::path& path, int flags, Links links);

// As OpenRegularFile, for the name in a folder the caller opened (as
// OpenFolderOf opens it), never through a link: the file a later *at(2)
// call on that folder and name acts on.
int OpenRegularFileIn(int folderFd, const char* name, int flags);

// Whether an errno of OpenRegularFile says that something other than a
// regular file stands at the name (a folder, a pipe, a device, a link).
bool IsNoRegularFile(int error);

enum class FileRead { Read, Missing, NotRegular, Failed, TooLarge };

// The whole file into bytes, reached as LinksForReading says; a link that
// is refused is NotRegular. A file larger than limit is TooLarge and not
// read. Failed leaves errno set.
FileRead ReadRegularFile(const std::filesystem::path& path, std::string& bytes,
                         std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max());

// The most a device file (engine.ini, conditions.txt, hostports.ini, ...)
// may hold: they hold a few hundred bytes.
constexpr std::uintmax_t kDeviceFileLimit = std::uintmax_t{1} << 20;

// A file of the device folder that the devices, the print server or the
// panel read, and may write again. One that cannot be used (a pipe, a link,
// past kDeviceFileLimit) is set aside, and the log line ends in setAsideThen
// ("the defaults apply"); one that is there but cannot be read (no
// permission) is left as it is, its reader takes the defaults for this run
// and must write nothing over it. Either way a line in devices.log, prefix
// before it, says so; the unreadable one goes to the error output too.
struct DeviceFileText {
    enum class Outcome { Read, Missing, SetAside, Unreadable } outcome = Outcome::Missing;
    std::string text;    // what was read
    std::string problem; // the line logged, without its prefix
};
DeviceFileText ReadDeviceFile(const std::filesystem::path& path, std::string_view prefix,
                              std::string_view setAsideThen);

// A file that a user or a drive gives the panel (an ini file, a colour
// profile, a manufacturing file), read whole within limit through its
// Windows CE path. One that is there and cannot be read, is no regular file
// or holds more than limit is left as it is and not read, and a line in
// devices.log and on the error output names it and why, once a run for each
// file and reason. Missing is no problem: no line.
FileRead ReadGivenFile(std::wstring_view cePath, std::string& bytes, std::uintmax_t limit);

// Renames a file (or whatever stands at the name: a link itself, never what
// it points to) to baseName in its folder, or baseName-2, baseName-3, ...
// when that is taken; the folder is reached through no link. The name it
// got, or empty with error set.
std::string MoveToFreeName(const std::filesystem::path& from, const std::string& baseName, int& error);

// What is no regular file moved out of the way as name.not-a-file, so that
// the defaults apply; what became of it, for a log line: "engine.ini is no
// regular file; set aside as engine.ini.not-a-file".
std::string SetAsideNotRegular(const std::filesystem::path& path);

// The device folder's own working files and folders (the LCD, the locks, the
// standard folders): made when missing and never reached through a link.
// What stands in the place of a file (a folder, a pipe, a link) is set aside
// as name.not-a-file, a file this user may not open (another user's) as
// name.not-usable, what stands in the place of a folder (a file, a link) as
// name.not-a-folder, each with a line in devices.log, and the file or folder
// is made anew: none holds anything of the user's. What cannot be set aside
// (the folder is not this user's to change) is told in devices.log and on
// the error output once a process, however often it is tried. OpenOwnFile
// takes open(2) flags with O_CREAT, and gives -1 with errno set when the
// file cannot be opened.
int OpenOwnFile(const std::filesystem::path& path, int flags);
bool MakeOwnFolder(const std::filesystem::path& folder);

// Calls each for every name in the folder but "." and "..", with the open
// folder for the *at(2) calls. The folder is opened as LinksForReading says,
// so no link below the device folder is followed to list it; false with
// errno set (ELOOP for a link refused) when it cannot be opened.
bool ForEachNameIn(const std::filesystem::path& folder,
                   const std::function<void(int folderFd, const char* name)>& each);

} // namespace wince
