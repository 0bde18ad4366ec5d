// Image files of the graphics store read into one-bit rasters: PNG, and BMP
// of 1, 4, 8, 24 and 32 bits. Dark dots become black, transparent ones white.
#pragma once

#include "easel/Raster.h"

#include <filesystem>
#include <memory>
#include <string>

namespace easel {

// Null, with a reason in error, when the file cannot be read or is of
// another kind.
std::shared_ptr<const Raster> LoadImageFile(const std::filesystem::path& file, std::wstring& error);

// Writes a raster as a one-bit grey PNG; false when the file cannot be
// written.
bool WritePng(const Raster& raster, const std::filesystem::path& file, int dpi = 0);

} // namespace easel
