// The labels a print engine wrote into its Output/ folder, read back: the
// Code 128 bar code each carries, in the order they were printed.
#pragma once

#include "BarcodeScan.h"

#include "easel/ImageFile.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace app_test {

inline std::vector<std::string> ScanPrintedLabels(const std::filesystem::path& output)
{
    std::vector<std::filesystem::path> labels;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(output, error)) {
        if (entry.path().extension() == ".png") labels.push_back(entry.path());
    }
    std::sort(labels.begin(), labels.end());
    std::vector<std::string> values;
    for (const std::filesystem::path& label : labels) {
        std::wstring loadError;
        const auto image = easel::LoadImageFile(label, loadError);
        values.push_back(image ? easel_test::Scan(*image, ZXing::BarcodeFormat::Code128) : "unreadable");
    }
    return values;
}

} // namespace app_test
