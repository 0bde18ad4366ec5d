/*
 * Renders each label of the sample label's print job and checks the raster with ExpectSampleLabel,
 * so the Code 128 must read TOVRA-0001 on the first label and TOVRA-0002 on the second. SetUp
 * points the fonts at the machine's Liberation files and the device folder at a temporary folder
 * for this process before Build writes its graphic there.
 */
#include "SampleLabelCheck.h"
#include "easel/LabelRenderer.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using easel_test::SampleLabel;

class SampleLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        easel_test::UseMachineFonts();
        // The process id in the folder name keeps test processes running at once from sharing or
        // removing each other's folder.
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
        // With quantity 1 and two serials in the entry, label 0 takes serial 0 and label 1 takes
        // serial 1.
        context.serialIndex = entry.SerialIndex(label);
        ASSERT_EQ(yi.Renderer().Render(yi.CurrentLabel(), yi.GetPrinterProfile(), {}, context, raster), 0);
        easel_test::ExpectSampleLabel(raster, label == 0 ? "TOVRA-0001" : "TOVRA-0002");
    }
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
