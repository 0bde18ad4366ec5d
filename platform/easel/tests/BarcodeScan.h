// Reading printed bar codes back, for the tests of every folder: one format
// and one region of a raster at a time.
#pragma once

#define ZX_USE_UTF8
#include "easel/Raster.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace easel_test {

// The dots x0 <= x < x1, y0 <= y < y1 as grey bytes, with a white margin.
inline std::vector<std::uint8_t> Grey(const easel::Raster& raster, int x0, int y0, int x1, int y1, int margin,
                                      int& width, int& height)
{
    width = x1 - x0 + 2 * margin;
    height = y1 - y0 + 2 * margin;
    std::vector<std::uint8_t> grey(static_cast<size_t>(width) * height, 255);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (raster.Get(x, y)) {
                grey[static_cast<size_t>(y - y0 + margin) * width + (x - x0 + margin)] = 0;
            }
        }
    }
    return grey;
}

// The smallest box around the black dots of a region: x0, y0, x1, y1
// (x1 == 0 when there are none).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 == 0 && y1 == 0; }
};

inline Box BlackBox(const easel::Raster& raster, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    x1 = x1 < 0 ? raster.Width() : x1;
    y1 = y1 < 0 ? raster.Height() : y1;
    Box box{x1, y1, 0, 0};
    bool any = false;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (raster.Get(x, y)) {
                any = true;
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
        }
    }
    return any ? box : Box{};
}

// Reads one bar code of the format in a part of the raster, cut to its
// black dots with a white margin; empty when none. One format and one
// region at a time: the reader's search for several codes at once is not used.
inline std::string Scan(const easel::Raster& raster, ZXing::BarcodeFormat format, int x0, int y0, int x1, int y1)
{
    const Box ink = BlackBox(raster, x0, y0, x1, y1);
    if (ink.Empty()) {
        return {};
    }
    int width = 0, height = 0;
    const auto grey = Grey(raster, ink.x0, ink.y0, ink.x1, ink.y1, 20, width, height);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    // A UPC or EAN symbol's two- or five-digit add-on follows its digits
    // after a blank.
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
    const auto result = ZXing::ReadBarcode({grey.data(), width, height, ZXing::ImageFormat::Lum}, hints);
    return result.isValid() ? result.text() : std::string();
}

inline std::string Scan(const easel::Raster& raster, ZXing::BarcodeFormat format)
{
    return Scan(raster, format, 0, 0, raster.Width(), raster.Height());
}

} // namespace easel_test
