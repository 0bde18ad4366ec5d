#include "LabelImage.h"

#include "DeviceFiles.h"

#include "mfc/SurfacePng.h"
#include "wince/RegularFiles.h"
#include "wince/ReplacementFile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace devices {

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

} // namespace devices
