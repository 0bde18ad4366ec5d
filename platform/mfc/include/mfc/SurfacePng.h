// Saving a one-bit surface as a PNG file and reading one back.
#pragma once

#include "mfc/Surface.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace mfc {

// A one-bit grey PNG of width x height from rows of packed bits, the first
// pixel in the high bit and a set bit black; dpi > 0 is recorded in the file.
// False when the file cannot be written.
bool WriteOneBitPng(const std::filesystem::path& path, int width, int height, int dpi,
                    const std::function<const std::uint8_t*(int y)>& row);

// A one-bit grey PNG; false when the file cannot be written.
bool SavePng(const Surface& surface, const std::filesystem::path& path);

// Any PNG, dark pixels (below half grey, or transparent over white counted as
// white) as black; nothing when the file is missing or not a PNG.
std::optional<Surface> LoadPng(const std::filesystem::path& path);

} // namespace mfc
