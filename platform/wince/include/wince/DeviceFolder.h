// The device folder: the printer's own file system on this machine. Windows
// CE paths ("\SD\Store\Fonts\x.ttf", "\Hard Disk2\a.zpl") map onto it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace wince {

// The folder in use: the one set last, else $TOVRA_DEVICE, else "./device".
std::filesystem::path DeviceFolder();
void SetDeviceFolder(const std::filesystem::path& folder);

// Takes "--device DIR" or "--device=DIR" out of a command line and sets the
// device folder from it.
void ConfigureDeviceFolder(int& argc, char** argv);

// Creates the device folder and its standard folders when they are missing.
void EnsureDeviceFolder();

// The Linux path of a Windows CE path, matching names without regard to case;
// std::nullopt for a path that would leave the device folder.
std::optional<std::filesystem::path> MapCePath(std::wstring_view cePath);

} // namespace wince
