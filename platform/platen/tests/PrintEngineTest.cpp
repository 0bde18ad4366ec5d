#include "SampleLabel.h"
#include "TestSupport.h"
#include "devices/Devices.h"
#include "devices/PrinterConditions.h"
#include "easel/ImageFile.h"
#include "platen/YPrintInterface.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using easel_test::SampleLabel;
using ZXing::BarcodeFormat;

class PrintEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(testing::TempDir()) / ("platen-engine-" + std::to_string(::getpid()));
        wince::SetDeviceFolder(folder);
        ASSERT_TRUE(wince::EnsureDeviceFolder());
        devices::InstallDevices();
        devices::Printer().ClearConditions();
        SampleLabel::Build(yi);
    }
    void TearDown() override
    {
        devices::Printer().ClearConditions();
        fs::remove_all(folder);
    }

    std::shared_ptr<const easel::Raster> Printed(int number)
    {
        char name[32];
        std::snprintf(name, sizeof name, "label-%06d.png", number);
        std::wstring error;
        auto image = easel::LoadImageFile(devices::Printer().OutputFolder() / name, error);
        EXPECT_TRUE(image) << name << ": " << wince::Narrow(error);
        return image;
    }

    fs::path folder;
    YPrintInterface print;
    YInterface yi{nullptr, &print};
    easel_test::LogCollector log;
};

TEST_F(PrintEngineTest, TheSampleLabelPrintsTwiceWithItsSerialAndScans)
{
    ASSERT_TRUE(yi.StartPrint(3, 0, 1, 1)) << (log.lines.empty() ? "" : wince::Narrow(log.lines[0]));
    for (int number : {1, 2}) {
        auto image = Printed(number);
        ASSERT_TRUE(image);
        const easel::Raster& label = *image;
        EXPECT_EQ(label.Width(), 812);
        EXPECT_EQ(label.Height(), 1218);
        EXPECT_EQ(easel_test::Scan(label, BarcodeFormat::Code128, 30, SampleLabel::kCode128Top, 780,
                                   SampleLabel::kCode128Bottom),
                  number == 1 ? "TOVRA-0001" : "TOVRA-0002");
        EXPECT_EQ(easel_test::Scan(label, BarcodeFormat::QRCode, 30, SampleLabel::kMatrixTop, 406,
                                   SampleLabel::kMatrixBottom),
                  "https://tovra.example/label?id=42");
        EXPECT_EQ(easel_test::Scan(label, BarcodeFormat::DataMatrix, 406, SampleLabel::kMatrixTop, 780,
                                   SampleLabel::kMatrixBottom),
                  "DM 4X6 SAMPLE");
        const auto title = easel_test::BlackBox(label, 30, 30, 782, 190);
        EXPECT_GE(title.x0, SampleLabel::kTitleX);
        EXPECT_LE(title.x0, SampleLabel::kTitleX + 8);
        EXPECT_GE(title.y0, SampleLabel::kTitleY);
        EXPECT_LE(title.y1, SampleLabel::kTitleBottom);
        const auto serial = easel_test::BlackBox(label, 30, 790, 480, 900);
        EXPECT_GE(serial.x0, SampleLabel::kSerialX);
        EXPECT_GE(serial.y0, SampleLabel::kSerialY);
        EXPECT_TRUE(label.Get(SampleLabel::kGraphicX + 2, SampleLabel::kGraphicY + 2)) << "the graphic";
        EXPECT_TRUE(label.Get(20, 20)) << "the box";
    }
    EXPECT_FALSE(fs::exists(devices::Printer().OutputFolder() / "label-000003.png"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrintEngineTest, AConditionOfTheEngineEndsTheJob)
{
    ASSERT_TRUE(devices::Printer().RaiseCondition(devices::SensorMediaOut));
    EXPECT_FALSE(yi.StartPrint(3, 0, 1, 1));
    EXPECT_EQ(print.GetLabelsPrinted(), 0);
    EXPECT_EQ(print.GetLastEngineError(), devices::ERROR_NOT_READY_TO_PRINT);
    EXPECT_TRUE(log.Has(L"refused the label"));
    EXPECT_FALSE(fs::exists(devices::Printer().OutputFolder() / "label-000001.png"));
}

} // namespace
