// Printed labels as one-bit PNG images in "Output/" of the device folder,
// numbered in print order.
#pragma once

#include "RasterLabel.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace devices {

// Makes the folder labels go to when it is missing, its name synced in the
// device folder, so that the labels synced in it last; true when it is there.
bool MakeLabelFolder(const std::filesystem::path& folder);

// "label-000042.png"
std::filesystem::path LabelImageName(DWORD number);

// The number of a label image's name; none for any other name.
std::optional<DWORD> LabelNumberOf(const std::string& name);

// The number after the highest of the label images in the folder (1 when
// there are none).
DWORD NextFreeLabelNumber(const std::filesystem::path& folder);

// Writes the label as a grey one-bit PNG (black dots 0) with its resolution
// and sequence number, beside the file under a working name first
// (wince/ReplacementFile.h): the image's size, or none when the file cannot
// be written, leaving nothing behind. It is not waited for on the card:
// LabelSyncer does that.
std::optional<std::uintmax_t> WriteLabelImage(const std::filesystem::path& file, const RasterLabel& label);

// The label images numbered past committed, which a run left before its
// commit (killed, or the power failed), settled at a start: those not whole
// (empty, cut short, zeros or a former file's bytes in them: every chunk's
// CRC is checked) are removed, each named in devices.log of the device
// folder; the whole ones are put on the card with the folder's names of
// them, and the removals too. The highest number of the images left, which
// counts as committed when they are on the card.
struct SettledLabels {
    DWORD highest = 0;
    bool onCard = true;
};
SettledLabels SettleLabelsPast(const std::filesystem::path& deviceFolder, const std::filesystem::path& folder,
                               DWORD committed);

} // namespace devices
