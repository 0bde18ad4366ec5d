#include "SampleLabel.h"
#include "TestSupport.h"
#include "easel/LabelRenderer.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using easel_test::SampleLabel;
using ZXing::BarcodeFormat;

class SampleLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        easel_test::UseMachineFonts();
        folder = fs::path(testing::TempDir()) / ("easel-sample-" + std::to_string(::getpid()));
        wince::SetDeviceFolder(folder);
        SampleLabel::Build(yi);
    }
    void TearDown() override
    {
        easel::SetFontFileFinder(nullptr);
        fs::remove_all(folder);
    }

    fs::path folder;
    YInterface yi;
    easel_test::LogCollector log;
};

TEST_F(SampleLabelTest, EachLabelOfTheJobScansWithItsSerial)
{
    const easel::PrintDataEntry& entry = yi.GetPrintData().at(0);
    ASSERT_EQ(entry.LabelCount(), 2);
    for (int label = 0; label < entry.LabelCount(); ++label) {
        easel::Raster raster;
        easel::FieldContext context;
        context.serialIndex = entry.SerialIndex(label);
        ASSERT_EQ(yi.Renderer().Render(yi.CurrentLabel(), yi.GetPrinterProfile(), {}, context, raster), 0);
        EXPECT_EQ(raster.Width(), 812);
        EXPECT_EQ(raster.Height(), 1218);
        const std::string serial = label == 0 ? "TOVRA-0001" : "TOVRA-0002";
        EXPECT_EQ(easel_test::Scan(raster, BarcodeFormat::Code128, 30, SampleLabel::kCode128Top, 780,
                                   SampleLabel::kCode128Bottom),
                  serial);
        EXPECT_EQ(easel_test::Scan(raster, BarcodeFormat::QRCode, 30, SampleLabel::kMatrixTop, 406,
                                   SampleLabel::kMatrixBottom),
                  "https://tovra.example/label?id=42");
        EXPECT_EQ(easel_test::Scan(raster, BarcodeFormat::DataMatrix, 406, SampleLabel::kMatrixTop, 780,
                                   SampleLabel::kMatrixBottom),
                  "DM 4X6 SAMPLE");
        const auto title = easel_test::BlackBox(raster, 30, 30, 782, 190);
        EXPECT_GE(title.x0, SampleLabel::kTitleX);
        EXPECT_LE(title.x0, SampleLabel::kTitleX + 8);
        EXPECT_GE(title.y0, SampleLabel::kTitleY);
        EXPECT_LE(title.y1, SampleLabel::kTitleBottom);
        const auto serialText = easel_test::BlackBox(raster, 30, 790, 480, 900);
        EXPECT_GE(serialText.x0, SampleLabel::kSerialX);
        EXPECT_GE(serialText.y0, SampleLabel::kSerialY);
        EXPECT_LE(serialText.x1, SampleLabel::kSerialRight);
        EXPECT_LE(serialText.y1, SampleLabel::kSerialBottom);
        EXPECT_TRUE(raster.Get(20, 20)) << "the box's corner";
        EXPECT_TRUE(raster.Get(400, 761)) << "the line";
        EXPECT_TRUE(raster.Get(SampleLabel::kGraphicX + 2, SampleLabel::kGraphicY + 2)) << "the graphic";
    }
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
