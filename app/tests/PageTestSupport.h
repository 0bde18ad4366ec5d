// Checks shared by the menu pages' tests: whether a save replaced the
// registry file, how many labels the engine printed, and whether a label
// printed mirrored.
#pragma once

#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "easel/Raster.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace page_test {

// Changes whenever a save replaces the registry file of the device folder.
inline std::string RegistryStamp(const std::filesystem::path& deviceFolder)
{
    struct stat info {};
    if (::stat((deviceFolder / "registry.txt").c_str(), &info) != 0) return "none";
    return std::to_string(info.st_ino) + "/" + std::to_string(info.st_mtim.tv_nsec);
}

// The labels in the print engine's Output/ folder (of this process's engine,
// or of a program's device folder).
inline int LabelsPrinted(const std::filesystem::path& output = devices::Printer().OutputFolder())
{
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(output, error)) {
        count += entry.path().extension() == ".png";
    }
    return count;
}

// The dots of mirrored that differ from plain read right to left; -1 when
// the two differ in size.
inline int DotsNotMirrored(const easel::Raster& plain, const easel::Raster& mirrored)
{
    if (plain.Width() != mirrored.Width() || plain.Height() != mirrored.Height()) return -1;
    easel::Raster expected = plain;
    expected.MirrorRows();
    int differing = 0;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) differing += mirrored.Get(x, y) != expected.Get(x, y);
    }
    return differing;
}

} // namespace page_test
