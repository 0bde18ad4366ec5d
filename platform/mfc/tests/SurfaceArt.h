// Pictures of small surfaces as rows of text, '#' for black and '.' for white,
// so that a failing test shows what was drawn.
#pragma once

#include "mfc/Surface.h"

#include <string>
#include <vector>

namespace mfc_test {

inline mfc::Surface FromArt(const std::vector<std::string>& rows)
{
    mfc::Surface surface(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) surface.SetPixel(x, y, rows[y][x] == '#');
    return surface;
}

inline std::string ToArt(const mfc::Surface& surface)
{
    std::string art;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) art += surface.GetPixel(x, y) ? '#' : '.';
        art += '\n';
    }
    return art;
}

inline std::string ToArt(const std::vector<std::string>& rows)
{
    return ToArt(FromArt(rows));
}

} // namespace mfc_test
