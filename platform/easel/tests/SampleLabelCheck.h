// What a printed sample label must show: its bar codes scan to their data
// (the Code 128 to its serial), its texts lie where they were placed, and the
// box, line and graphic are there.
#pragma once

#include "SampleLabel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace easel_test {

inline void ExpectSampleLabel(const easel::Raster& label, const std::string& serial)
{
    using ZXing::BarcodeFormat;
    using S = SampleLabel;
    EXPECT_EQ(label.Width(), 812);
    EXPECT_EQ(label.Height(), 1218);
    EXPECT_EQ(Scan(label, BarcodeFormat::Code128, 30, S::kCode128Top, 780, S::kCode128Bottom), serial);
    EXPECT_EQ(Scan(label, BarcodeFormat::QRCode, 30, S::kMatrixTop, 406, S::kMatrixBottom),
              "https://tovra.example/label?id=42");
    EXPECT_EQ(Scan(label, BarcodeFormat::DataMatrix, 406, S::kMatrixTop, 780, S::kMatrixBottom), "DM 4X6 SAMPLE");
    const Box title = BlackBox(label, 30, 30, 782, 190);
    EXPECT_GE(title.x0, S::kTitleX);
    EXPECT_LE(title.x0, S::kTitleX + 8);
    EXPECT_GE(title.y0, S::kTitleY);
    EXPECT_LE(title.y1, S::kTitleBottom);
    const Box serialText = BlackBox(label, 30, 790, 480, 900);
    EXPECT_GE(serialText.x0, S::kSerialX);
    EXPECT_GE(serialText.y0, S::kSerialY);
    EXPECT_LE(serialText.x1, S::kSerialRight);
    EXPECT_LE(serialText.y1, S::kSerialBottom);
    EXPECT_TRUE(label.Get(20, 20)) << "the box's corner";
    EXPECT_TRUE(label.Get(400, 761)) << "the line";
    EXPECT_TRUE(label.Get(S::kGraphicX + 2, S::kGraphicY + 2)) << "the graphic";
}

} // namespace easel_test
