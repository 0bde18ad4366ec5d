// Printed labels as one-bit PNG images in "Output/" of the device folder,
// numbered in print order.
#pragma once

#include "RasterLabel.h"

#include <filesystem>
#include <optional>
#include <string>

namespace devices {

// "label-000042.png"
std::filesystem::path LabelImageName(DWORD number);

// The number of a label image's name; none for any other name.
std::optional<DWORD> LabelNumberOf(const std::string& name);

// The number after the highest of the label images in the folder (1 when
// there are none).
DWORD NextFreeLabelNumber(const std::filesystem::path& folder);

// Writes the label as a grey one-bit PNG (black dots 0) with its resolution
// and sequence number, beside the file under a working name first
// (wince/ReplacementFile.h); false when the file cannot be written, leaving
// nothing behind.
bool WriteLabelImage(const std::filesystem::path& file, const RasterLabel& label);

} // namespace devices
