// CBarcodeData: its ratio and symbology rules, and its way between the
// selected bar code, the bar-code preferences and the printed label.
#include "MainWndFixture.h"

#include "BarcodeScan.h"
#include "CBarcodeData.h"
#include "ESControl.h"

#include "easel/LabelRenderer.h"
#include "easel/YInterface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BarcodeData, RatiosAreThreeSteps)
{
    struct Case {
        float ratio;
        int index;
    };
    for (const Case& c : {Case{2.0f, 0}, Case{2.0009f, 0}, Case{2.4999f, 1}, Case{2.5f, 1}, Case{2.4f, 2},
                          Case{3.0f, 2}}) {
        CBarcodeData data;
        data.Ratio(c.ratio);
        EXPECT_EQ(data.IntRatio(), c.index) << c.ratio;
    }
    struct Back {
        int index;
        float ratio;
    };
    // Index 5 lies past the three steps, yet it reads back as 3.0 like the last step.
    for (const Back& b : {Back{0, 2.0f}, Back{1, 2.5f}, Back{5, 3.0f}}) {
        CBarcodeData data;
        data.IntRatio(b.index);
        EXPECT_EQ(data.Ratio(), b.ratio) << b.index;
    }
}

// Every flag is set to 1 first, so GuaranteeValidSettings shows which ones each symbology id
// keeps. Ids 16 and 54 keep none and are the only 2D ids in the list.
TEST(BarcodeData, EachSymbologyKeepsOnlyTheFlagsItCanHave)
{
    struct Case {
        int symbology;
        int fromObject, check, hrCheck, hrStartStop;
    };
    const Case cases[] = {
        {16, 0, 0, 0, 0}, {54, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {3, 1, 0, 0, 0},
        {8, 1, 0, 0, 0},  {7, 1, 1, 1, 0},  {5, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        CBarcodeData data;
        data.SymbologyID(c.symbology);
        data.m_bFromObject = 1;
        data.CheckCharON(1);
        data.HRCheckCharON(1);
        data.HRStartStopCharON(1);
        data.GuaranteeValidSettings();
        EXPECT_EQ(data.m_bFromObject, c.fromObject) << c.symbology;
        EXPECT_EQ(data.CheckCharON(), c.check) << c.symbology;
        EXPECT_EQ(data.HRCheckCharON(), c.hrCheck) << c.symbology;
        EXPECT_EQ(data.HRStartStopCharON(), c.hrStartStop) << c.symbology;
        EXPECT_EQ(data.Is2DSymbology(), c.symbology == 16 || c.symbology == 54);
    }
}

// Hangs its own ESControl on the main window so that CBarcodeData reaches the drawing core through
// it. Its preferences differ from what MakeBarcode sets, so a test can tell which source was read.
class BarcodeDataOnLabel : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        // Set before the preferences so that Core() and the code under test see the same control.
        // TearDown clears it before m_control is destroyed.
        Main().m_pControl = &m_control;
        // Preferences: 40 thousandths, ratio 2.5, Code 39, text above.
        Core().SetBarcodePreferences(3, 1, 5, 1, 0, 1, 0, 1, 0.75f);
    }
    void TearDown() override
    {
        Main().m_pControl = nullptr;
        MainWndFixture::TearDown();
    }
    YInterface& Core() { return *m_control.GetYInterface(); }
    // Creates a bar code and makes it the only selection. It gives it Code 128 Auto with x
    // dimension 20 and the given data, and it is left selected on return.
    YDrawObj* MakeBarcode(const wchar_t* data)
    {
        auto* barcode = static_cast<YDrawObj*>(Core().CreateNewObject(OBJ_BARCODE, CRect(100, 100, 1500, 700),
                                                                      Core().GetNextFreeObjectId(), 0));
        Core().DeselectAll();
        Core().SetSelectByObject(barcode, 0);
        int error = 0;
        EXPECT_TRUE(Core().SetSelectedBarcodeProperties(L"Code 128 Auto", 0.5f, 20, 3.0f, HUMANREADABLE_NONE, 0, 0,
                                                        0, 0, data, &error, 0));
        return barcode;
    }

    ESControl m_control;
};

// None of the three selections is exactly one selected bar code: no selection, two bar codes, or a
// text object. ReadSelectedObject therefore fails, and every value comes from the preferences
// seeded in SetUp, with m_bFromObject 0.
TEST_F(BarcodeDataOnLabel, WithoutOneSelectedBarcodeThePreferencesAreRead)
{
    YDrawObj* first = MakeBarcode(L"ONE");
    YDrawObj* second = MakeBarcode(L"TWO");
    auto* text = static_cast<YDrawObj*>(Core().CreateNewObject(OBJ_TEXT, CRect(0, 0, 500, 100), 9, 0));
    struct Case {
        const char* selection;
        std::vector<YDrawObj*> selected;
    };
    const Case cases[] = {{"none", {}}, {"two bar codes", {first, second}}, {"a text", {text}}};
    for (const Case& c : cases) {
        Core().DeselectAll();
        for (YDrawObj* object : c.selected) {
            Core().SetSelectByObject(object, 1);
        }
        CBarcodeData data;
        EXPECT_FALSE(data.ReadSelectedObject()) << c.selection;
        EXPECT_EQ(data.XDimension(), 40) << c.selection;
        EXPECT_EQ(data.Ratio(), 2.5f) << c.selection;
        EXPECT_EQ(data.Symbology(), L"Code 39") << c.selection;
        EXPECT_EQ(data.HumanReadableType(), 1) << c.selection;
        EXPECT_EQ(data.BarHeight(), 0.75f) << c.selection;
        EXPECT_EQ(data.m_bFromObject, 0) << c.selection;
    }
}

// Reads the selected bar code, changes its text and writes it back. It then renders the label and
// scans the raster to confirm that the printed symbol carries the new data.
TEST_F(BarcodeDataOnLabel, ANewTextReachesThePrintedCodeAndThePreferences)
{
    MakeBarcode(L"OLD1");
    CBarcodeData data;
    ASSERT_TRUE(data.ReadSelectedObject());
    EXPECT_EQ(data.Text(), L"OLD1");
    EXPECT_EQ(data.Symbology(), L"Code 128 Auto");
    EXPECT_EQ(data.XDimension(), 20);
    EXPECT_EQ(data.m_bFromObject, 1);

    data.Text(L"NEW42");
    data.CheckCharON(1); // Code 128 has no check character to show
    ASSERT_TRUE(data.UpdateSelectedObject(0));
    easel::Raster raster;
    easel::FieldContext context;
    Core().Renderer().Render(Core().CurrentLabel(), Core().GetPrinterProfile(), {}, context, raster);
    EXPECT_EQ(easel_test::Scan(raster, ZXing::BarcodeFormat::Code128), "NEW42");

    int xIndex = 0, ratioIndex = 0, symbology = 0, humanReadable = 0, fromObject = 0, hrCheck = 0, hrStartStop = 0,
        check = 0;
    float height = 0;
    Core().GetBarcodePreferences(xIndex, ratioIndex, symbology, humanReadable, fromObject, hrCheck, hrStartStop,
                                 check, height);
    // After the update the preferences follow the written object: x index 1, ratio index 2,
    // symbology 8 and from-object 1. The check flag turned on above is dropped to 0.
    EXPECT_EQ(xIndex, 1);
    EXPECT_EQ(ratioIndex, 2);
    EXPECT_EQ(symbology, 8);
    EXPECT_EQ(fromObject, 1);
    EXPECT_EQ(check, 0);

    // Data the symbology cannot take: refused, the printed code kept.
    data.Text(L"");
    data.SymbologyID(1);
    data.Symbology(L"UPCA");
    data.Text(L"ABC");
    // UPCA with letters is data this symbology cannot take, so the update is refused. With nothing
    // selected it is refused as well.
    EXPECT_FALSE(data.UpdateSelectedObject(0));
    Core().DeselectAll();
    EXPECT_FALSE(data.UpdateSelectedObject(0));
}

} // namespace
