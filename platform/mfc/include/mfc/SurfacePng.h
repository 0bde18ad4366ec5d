// Saving a one-bit surface as a PNG file and reading one back.
#pragma once

#include "mfc/Surface.h"

#include <filesystem>
#include <optional>

namespace mfc {

// A one-bit grey PNG; false when the file cannot be written.
bool SavePng(const Surface& surface, const std::filesystem::path& path);

// Any PNG, dark pixels (below half grey, or transparent over white counted as
// white) as black; nothing when the file is missing or not a PNG.
std::optional<Surface> LoadPng(const std::filesystem::path& path);

} // namespace mfc
