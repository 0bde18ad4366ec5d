#include "LabelImage.h"

#include "DeviceFiles.h"

#include "mfc/SurfacePng.h"
#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"
#include "wince/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace devices {

bool MakeLabelFolder(const std::filesystem::path& folder)
{
    const auto make = [](int dir, const char* name) {
        struct stat st {};
        if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            return S_ISDIR(st.st_mode);
        }
        return wince::MakeFolderAt(dir, name, 0755) == 0 && wince::SyncToDisk(dir) == 0;
    };
    // The device folder itself may have gone (a test's): made again first.
    return wince::InFolderOf(folder, make) ||
           (errno == ENOENT && wince::MakeFoldersWithoutLinks(folder.parent_path()) && wince::InFolderOf(folder, make));
}

std::filesystem::path LabelImageName(DWORD number)
{
    char name[32];
    std::snprintf(name, sizeof name, "label-%06u.png", static_cast<unsigned>(number));
    return name;
}

std::optional<DWORD> LabelNumberOf(const std::string& name)
{
    unsigned number = 0;
    char end = 0;
    if (std::sscanf(name.c_str(), "label-%u.pn%c", &number, &end) == 2 && end == 'g' &&
        name.size() == LabelImageName(number).string().size()) {
        return number;
    }
    return std::nullopt;
}

DWORD NextFreeLabelNumber(const std::filesystem::path& folder)
{
    DWORD highest = 0;
    wince::ForEachNameIn(folder, [&](int, const char* name) {
        highest = std::max(highest, LabelNumberOf(name).value_or(0));
    });
    return highest + 1;
}

bool WriteLabelImage(const std::filesystem::path& file, const RasterLabel& label)
{
    wince::ReplacementFile image(file, 0644);
    std::vector<BYTE> row((label.Width() + 7) / 8);
    const mfc::PngText sequence{"Sequence", std::to_string(label.Sequence())};
    return image.fd() >= 0 &&
           mfc::WriteOneBitPng(
               image.fd(), static_cast<int>(label.Width()), static_cast<int>(label.Height()),
               static_cast<int>(label.Dpi()), [&](int y) { return label.ImageRow(static_cast<DWORD>(y), row.data()); },
               label.IsAnnounced() ? &sequence : nullptr) &&
           image.Commit(wince::ReplacementFile::Sync::None);
}

namespace {

// A PNG file's first bytes, and its last: the end chunk.
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kPngEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

// Whether the open image holds a PNG from its signature to its end chunk.
bool IsWholeImage(int fd)
{
    struct stat st {};
    unsigned char start[sizeof kPngSignature];
    unsigned char end[sizeof kPngEnd];
    return ::fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(sizeof start + sizeof end) &&
           ::pread(fd, start, sizeof start, 0) == static_cast<ssize_t>(sizeof start) &&
           ::pread(fd, end, sizeof end, st.st_size - static_cast<off_t>(sizeof end)) ==
               static_cast<ssize_t>(sizeof end) &&
           std::memcmp(start, kPngSignature, sizeof start) == 0 && std::memcmp(end, kPngEnd, sizeof end) == 0;
}

} // namespace

DWORD RemoveLabelsCutShort(const std::filesystem::path& deviceFolder, const std::filesystem::path& folder,
                           DWORD committed)
{
    DWORD highest = 0;
    std::vector<std::string> cutShort;
    wince::ForEachNameIn(folder, [&](int dir, const char* name) {
        const std::optional<DWORD> number = LabelNumberOf(name);
        if (!number) return;
        if (*number > committed) {
            const int fd = wince::OpenRegularFileIn(dir, name, O_RDONLY);
            const bool whole = fd < 0 || IsWholeImage(fd); // what is no regular file is not the engine's
            if (fd >= 0) ::close(fd);
            if (!whole && wince::RemoveAt(dir, name, 0) == 0) {
                cutShort.push_back(name);
                return;
            }
        }
        highest = std::max(highest, *number);
    });
    for (const std::string& name : cutShort) {
        LogDeviceProblem(deviceFolder, "print engine: Output/" + name +
                                           " was cut short as it was written (a power cut?); it was removed");
    }
    return highest;
}

} // namespace devices
