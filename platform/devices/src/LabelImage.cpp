#include "LabelImage.h"

#include "mfc/SurfacePng.h"

#include <unistd.h>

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

DWORD NextFreeLabelNumber(const std::filesystem::path& folder)
{
    DWORD highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        unsigned number = 0;
        char end = 0;
        const std::string name = entry.path().filename().string();
        if (std::sscanf(name.c_str(), "label-%u.pn%c", &number, &end) == 2 && end == 'g' &&
            name.size() == LabelImageName(number).string().size() && number > highest) {
            highest = number;
        }
    }
    return highest + 1;
}

bool WriteLabelImage(const std::filesystem::path& file, const RasterLabel& label)
{
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    std::vector<BYTE> row((label.Width() + 7) / 8);
    const mfc::PngText sequence{"Sequence", std::to_string(label.Sequence())};
    const bool written = mfc::WriteOneBitPng(
        temporary, static_cast<int>(label.Width()), static_cast<int>(label.Height()), static_cast<int>(label.Dpi()),
        [&](int y) {
            label.ImageRow(static_cast<DWORD>(y), row.data());
            return row.data();
        },
        label.IsAnnounced() ? &sequence : nullptr);

    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, file, error);
    }
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace devices
