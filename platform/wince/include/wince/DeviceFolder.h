// The device folder: the printer's own file system on this machine. Windows
// CE paths ("\SD\Store\Fonts\x.ttf", "\Hard Disk2\a.zpl") map onto it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace wince {

// The folder in use, as an absolute path: the one set last, else
// $TOVRA_DEVICE, else "./device".
std::filesystem::path DeviceFolder();
void SetDeviceFolder(const std::filesystem::path& folder);

// The same, shared rather than copied, for those that ask at every call (a
// path is costly to copy). A new object stands for each folder set, so that
// whoever keeps one can tell whether it is still the folder in use by the
// pointer alone.
std::shared_ptr<const std::filesystem::path> CurrentDeviceFolder();

// Takes "--device DIR" or "--device=DIR" out of a command line and sets the
// device folder from it; "--device" with no name or an empty one is left in.
void ConfigureDeviceFolder(int& argc, char** argv);

// Creates the device folder and its standard folders when they are missing,
// removes from the folders the programs write working files into (the device
// folder and its standard folders) the working files that copies cut short
// by a kill or a power cut left and no writer holds (a file named like an
// earlier build's working file is only named in devices.log), and links the
// system fonts into "\Windows" and "\Windows\Fonts" (a font
// missing on this machine is skipped with a line on stderr). Cheap once done;
// false, with a line on stderr, when a folder cannot be created.
bool EnsureDeviceFolder();

// The Linux path of a Windows CE path. "\" and "/" both separate names, "."
// and ".." are resolved by name, a relative path starts at the root, and each
// existing name is matched without regard to letter case (a name that does
// not exist yet keeps its case). std::nullopt for a path that would leave the
// device folder, a Linux absolute path ("/etc/passwd") and a drive-letter path.
std::optional<std::filesystem::path> MapCePath(std::wstring_view cePath);

// Appends a dated line to "devices.log" of the folder, through no link; the
// log keeps to a megabyte and one older copy (wince/BoundedLog.h). A line
// the folder cannot take goes to stderr, and so does one the user must act
// on (a file the program cannot read).
enum class DeviceLine { LogOnly, AlsoOnErrorOutput };
void LogDeviceProblem(const std::filesystem::path& folder, std::string_view line,
                      DeviceLine where = DeviceLine::LogOnly);

} // namespace wince
