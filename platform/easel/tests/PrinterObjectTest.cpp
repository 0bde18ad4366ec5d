// The drawing library's printer object answers from the simulated print
// engine's memory cells through the printer driver: profile, gauges, colours,
// supply changes, and the fit of a label to the media loaded.
#include "TestSupport.h"
#include "devices/Devices.h"
#include "easel/YInterface.h"
#include "testkit/DeviceFolderTest.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from a fresh device folder with the simulated devices installed and a printer
// object bound under an empty name; SetUp stops the test if that binding fails.
class PrinterObject : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        // The devices go in before CreateNewPrinterObj, which needs a driver to find; without one
        // it fails, as the second object in the first test shows.
        devices::InstallDevices();
        ASSERT_TRUE(yi.CreateNewPrinterObj(L""));
    }
    // Edits the simulated engine's state through the printer device; the tests then read the
    // result back through yi's printer calls.
    void Change(const std::function<void(devices::EngineState&)>& change) { devices::Printer().UpdateState(change); }

    YInterface yi;
    // The collector sets the log sink when it is built and clears it when it is destroyed, so it
    // holds only this test's log lines.
    easel_test::LogCollector log;
};

TEST_F(PrinterObject, TakesTheEnginesResolutionHeadAndMedia)
{
    EXPECT_EQ(yi.GetPrinterDPI(), 300);
    EXPECT_EQ(yi.GetPrinterProfile().printWidthDots, 1248);
    EXPECT_FLOAT_EQ(yi.GetPrinterProfile().mediaWidthInches, 4.0f);
    EXPECT_FLOAT_EQ(yi.GetPrinterProfile().mediaLengthInches, 6.0f);
    int length = 0;
    int width = 0;
    yi.GetPrinterPrintableArea(length, width);
    // The 1248-dot head at 300 dpi spans 4.16 inches, but the media is 4.0 inches, so at 1000
    // units per inch the printable width stops at 4000.
    EXPECT_EQ(width, 4000) << "the second value is the width, as far as the media reaches";
    EXPECT_EQ(yi.GetPrinterSupplyStarting(), 500);
    EXPECT_EQ(yi.GetPrinterRibbonRemaining(), 1000);
    EXPECT_EQ(yi.GetPrinterLabelColor(), RGB(255, 255, 255));
    EXPECT_EQ(yi.GetPrinterDefaultTextDirection(), 90);

    // A port name with no driver behind it: creation fails and the object keeps the default
    // printer, reports no change and has no supply left.
    YInterface other;
    EXPECT_FALSE(other.CreateNewPrinterObj(L"PRN9:"));
    EXPECT_EQ(other.GetPrinterDPI(), 203) << "without a driver the default printer stays";
    EXPECT_EQ(other.UpdatePrinterStatus(1), 0);
    EXPECT_EQ(other.GetPrinterSupplyRemaining(), 0);
}

TEST_F(PrinterObject, ReportsAChangedSupplyUntilTheLabelTakesItAndFollowsTheGauges)
{
    EXPECT_EQ(yi.UpdatePrinterStatus(1), 0);
    // Changing only this value is not a new supply: the status stays 0, and the value is what
    // GetPrinterSupplyRemaining returns.
    Change([](devices::EngineState& s) { s.supplyValues[1] = 120; }); // labels printed: no new supply
    EXPECT_EQ(yi.UpdatePrinterStatus(0), 0);
    EXPECT_EQ(yi.GetPrinterSupplyRemaining(), 120);

    // Part name, sizes, colour bytes and rotation change together, so the engine now holds
    // different stock; the colour bytes come back as the label colour RGB(255, 255, 0).
    Change([](devices::EngineState& s) {
        s.supply.partName = "LABEL 2.00 x 1.00";
        s.supplyValues[5] = 600;
        s.supplyValues[6] = 300;
        s.supplyBytes = {255, 255, 0};
        s.supplyRotation = 1;
    });
    // A change is judged against what the current label took, not against a reader's earlier call,
    // so readers 0 and 1 both report it.
    EXPECT_EQ(yi.UpdatePrinterStatus(0), 1);
    EXPECT_EQ(yi.UpdatePrinterStatus(1), 1) << "a second reader still sees the change";
    EXPECT_FLOAT_EQ(yi.GetPrinterProfile().mediaWidthInches, 2.0f);
    EXPECT_EQ(yi.GetPrinterLabelColor(), RGB(255, 255, 0));
    EXPECT_EQ(yi.GetPrinterDefaultTextDirection(), 0) << "media loaded turned";
    // Once the label takes the loaded colour, the stock matches it again and the status falls back
    // to 0.
    yi.SetCurrentLabelColor(yi.GetPrinterLabelColor());
    EXPECT_EQ(yi.UpdatePrinterStatus(1), 0) << "the label took the new stock";

    Change([](devices::EngineState& s) { s.ribbon.serial = 77; });
    EXPECT_EQ(yi.UpdatePrinterStatus(1), 1) << "a new ribbon, later";
    // Putting back the serial the label took reports no change, even though reader 1 saw serial 77
    // in between.
    Change([](devices::EngineState& s) { s.ribbon.serial = 1000001; });
    EXPECT_EQ(yi.UpdatePrinterStatus(0), 0) << "the ribbon the label took is back";
}

// Each bit marks a mismatch: 2 for length, 1 for width, 4 for colour. For example, 812 x 1218 is 4
// x 6 at 203 dpi but not at 300, so both size bits are set, giving 3.
TEST_F(PrinterObject, ComparesALabelWithTheMediaLoaded)
{
    const COLORREF white = RGB(255, 255, 255);
    const struct {
        int width;
        int length;
        COLORREF color;
        int bits;
    } cases[] = {
        {1200, 1800, white, 0},     {1800, 1200, white, 0}, // dots, either way round
        {4000, 6000, white, 0},                             // drawing units
        {1200, 1218, white, 2},     {812, 1800, white, 1},     {812, 1218, white, 3},
        {1200, 1200, white, 2},     {1200, 1800, RGB(0, 0, 0), 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(yi.ComparePrinterDataToLabel(c.width, c.length, c.color, 1, 0, nullptr), c.bits)
            << c.width << " x " << c.length;
    }

    // A new label takes the loaded 4 x 6 white stock, so it counts as standard size until
    // SetLabelData makes it 2 x 1.
    yi.CreateLabel(L"", 0, 0, 0, 0, 1);
    EXPECT_TRUE(yi.IsLabelStandardSize(0));
    EXPECT_EQ(yi.GetLabelObjectCount(), 0);
    float width = 0, gap = 0, length = 0;
    DWORD flags = 0;
    int color = 0, v2 = 0, v3 = 0;
    yi.GetLabelData(width, gap, length, flags, color, v2, v3, 0, nullptr);
    EXPECT_EQ(static_cast<COLORREF>(color), white) << "a new label is made for the stock loaded";

    CSize size;
    yi.GetLabelSize(0, size, 0, 0, nullptr, 0);
    EXPECT_EQ(size, CSize(4000, 6000));
    yi.SetLabelOrientation(0, 0, nullptr);
    yi.GetLabelSize(0, size, 0, 0, nullptr, 0);
    EXPECT_EQ(size, CSize(6000, 4000)) << "a landscape page is turned";
    yi.SetLabelData(2.0f, 0, 1.0f, 0, 0, 0, 0, 0);
    EXPECT_FALSE(yi.IsLabelStandardSize(0));
}

// A 2 x 3 label is saved, then the current label is made 4 x 6, so label 1 can be told apart from
// the current label by its size.
TEST_F(PrinterObject, HoldsATemporaryLabelFromItsFileBesideTheCurrentOne)
{
    yi.SetLabelData(2.0f, 0, 3.0f, 0, 0, 0, 0, 0);
    ASSERT_TRUE(yi.SaveToFile(L"\\saved.lbl", L"", 0));
    yi.SetLabelData(4.0f, 0, 6.0f, 0, 0, 0, 0, 0);

    ASSERT_TRUE(yi.SetTempLabel(L"\\saved.lbl"));
    float width = 0, gap = 0, length = 0;
    DWORD flags = 0;
    int color = 0, v2 = 0, v3 = 0;
    yi.GetLabelData(width, gap, length, flags, color, v2, v3, 1, nullptr);
    EXPECT_FLOAT_EQ(width, 2.0f);
    EXPECT_FLOAT_EQ(length, 3.0f);
    EXPECT_FALSE(yi.IsLabelStandardSize(1));
    // Once the temporary label is deleted, index 1 reads the current label again.
    yi.DeleteTempLabel();
    yi.GetLabelData(width, gap, length, flags, color, v2, v3, 1, nullptr);
    EXPECT_FLOAT_EQ(width, 4.0f) << "label 1 is the current one again";

    EXPECT_FALSE(yi.SetTempLabel(L"\\missing.lbl"));
    // A missing file and a path that climbs out of the folder are both refused, and a log line
    // records it.
    EXPECT_FALSE(yi.SetTempLabel(L"\\..\\outside.lbl"));
    EXPECT_TRUE(log.Has(L"Temporary label not read"));
}

// Runs without the fixture, so no device folder or driver is set up; this checks the object's own
// defaults and what each setter gives back.
TEST(DrawingHost, KeepsItsLanguageUnitsAndView)
{
    YInterface yi;
    EXPECT_EQ(yi.GetLanguage(), L"English");
    yi.SetLanguage(L"German");
    EXPECT_EQ(yi.GetLanguage(), L"German");
    EXPECT_EQ(yi.GetTextUnitOfMeasure(), L"pt");
    EXPECT_EQ(yi.GetLinearUnitOfMeasure(), L"in");
    yi.SetMetricScale(TRUE);
    EXPECT_TRUE(yi.IsMetricScale());
    EXPECT_EQ(yi.GetLinearUnitOfMeasure(), L"mm");
    yi.SetRegistryKeyName(L"Software\\RHK\\SysSetup\\");
    EXPECT_EQ(yi.GetRegistryKeyName(), L"Software\\RHK\\SysSetup\\");
    yi.SetToolSelect(1);
    EXPECT_EQ(yi.GetToolSelect(), 1);
    EXPECT_TRUE(yi.SetupView(0, 0, 132, 64, nullptr, 1));
    EXPECT_EQ(yi.GetViewRect(), CRect(0, 0, 132, 64));
    COLORREF printer = 1, ribbon = 1;
    yi.GetRibbonAndPrinterColors(printer, ribbon);
    EXPECT_EQ(ribbon, RGB(0, 0, 0));
    EXPECT_EQ(yi.GetPrinterCurrentRibbonColorCount(), 1);
}

} // namespace
