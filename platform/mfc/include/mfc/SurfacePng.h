// Saving a one-bit surface as a PNG file and reading one back.
#pragma once

#include "mfc/Surface.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace mfc {

// Row y of a one-bit image: packed bits, the first pixel in the high bit and
// a set bit black; valid until the next row is asked for.
using OneBitRows = std::function<const std::uint8_t*(int y)>;

// A text entry of a PNG file: a Latin-1 keyword of 1 to 79 characters.
struct PngText {
    std::string keyword;
    std::string text;
};

// A one-bit grey PNG of width x height, the rows asked for once each in
// order; dpi > 0 and the text entry, when given, are recorded in the file.
// False when the file cannot be written.
bool WriteOneBitPng(const std::filesystem::path& path, int width, int height, int dpi, const OneBitRows& row,
                    const PngText* text = nullptr);
// The same into a file open for writing.
bool WriteOneBitPng(int fd, int width, int height, int dpi, const OneBitRows& row, const PngText* text = nullptr);

// A one-bit grey PNG; false when the file cannot be written.
bool SavePng(const Surface& surface, const std::filesystem::path& path);

// Any PNG, dark pixels (below half grey, or transparent over white counted as
// white) as black; nothing when the file is missing or not a PNG.
std::optional<Surface> LoadPng(const std::filesystem::path& path);

} // namespace mfc
