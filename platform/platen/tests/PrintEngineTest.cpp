/*
 * Prints the sample label through YPrintInterface on the device printer that
 * devices::InstallDevices sets up, then reads back the PNG images that printer writes for each
 * label in its output folder. The printer's conditions are cleared in both SetUp and TearDown, so
 * a condition one test raises cannot reach the next test.
 */
#include "SampleLabelCheck.h"
#include "devices/Devices.h"
#include "devices/PrinterConditions.h"
#include "easel/ImageFile.h"
#include "platen/YPrintInterface.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using easel_test::SampleLabel;

class PrintEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps runs that share the temporary directory apart.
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
        // The printer names its images by label number, zero-padded to six digits: label 2 is read
        // from "label-000002.png".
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
        easel_test::ExpectSampleLabel(*image, number == 1 ? "TOVRA-0001" : "TOVRA-0002");
    }
    // No third image means the job printed exactly the two labels of the sample's print data.
    EXPECT_FALSE(fs::exists(devices::Printer().OutputFolder() / "label-000003.png"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrintEngineTest, AConditionOfTheEngineEndsTheJob)
{
    // No message filter is set, so a refused label start ends the job as a failure and is not sent
    // again; the "refused the label" text comes from the label start step.
    ASSERT_TRUE(devices::Printer().RaiseCondition(devices::SensorMediaOut));
    EXPECT_FALSE(yi.StartPrint(3, 0, 1, 1));
    EXPECT_EQ(print.GetLabelsPrinted(), 0);
    EXPECT_EQ(print.GetLastEngineError(), devices::ERROR_NOT_READY_TO_PRINT);
    EXPECT_TRUE(log.Has(L"refused the label"));
    EXPECT_FALSE(fs::exists(devices::Printer().OutputFolder() / "label-000001.png"));
}

} // namespace
