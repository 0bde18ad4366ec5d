// The display driver's escapes keep contrast, backlight and time-out in the
// device state.
#include "DeviceTest.h"

#include "devices/PrinterDriverCodes.h"

namespace {

class DisplayTest : public DeviceTest {
protected:
    // Looks the display driver up in the device table by its library name on every call.
    std::shared_ptr<wince::DeviceDriver> Display() { return wince::FindDevice(L"nt75451_lib.dll"); }

    // The escape's result and the contrast it answered.
    std::pair<int, DWORD> Contrast(DWORD mode, DWORD value)
    {
        ContrastEscape in {mode, value};
        // out starts as 9s, so a field the escape did not write reads 9, as after the refused
        // escape in AnEscapeCanBeMadeToFail.
        ContrastEscape out {9, 9};
        const int result = Display()->Escape(DISPLAY_ESCAPE_CONTRAST, &in, sizeof in, &out, sizeof out);
        return {result, out.value};
    }
};

TEST_F(DisplayTest, ContrastStaysWithinItsRange)
{
    struct Step {
        DWORD mode;
        DWORD value;
        DWORD answer;
    };
    // Traced: the read answers the starting 48; set 40; step up 3 gives 43; step down 2 gives 41;
    // set 20 answers 33, the lowest taken; step down from 33 stays 33; set 0xFFFFFFFF answers 63,
    // the highest; step up from 63 stays 63.
    const std::vector<Step> steps = {
        {CONTRAST_MODE_READ, 0, 48},      {CONTRAST_MODE_SET, 40, 40},    {CONTRAST_MODE_STEP_UP, 3, 43},
        {CONTRAST_MODE_STEP_DOWN, 2, 41}, {CONTRAST_MODE_SET, 20, 33},    {CONTRAST_MODE_STEP_DOWN, 3, 33},
        {CONTRAST_MODE_SET, 0xFFFFFFFF, 63}, {CONTRAST_MODE_STEP_UP, 1, 63}, {CONTRAST_MODE_SET, 63, 63},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.mode) + " " + std::to_string(step.value));
        EXPECT_EQ(Contrast(step.mode, step.value), std::make_pair(1, step.answer));
    }
    // Mode 4 is answered with -1 and leaves the contrast at 63, as the next line checks.
    EXPECT_EQ(Contrast(4, 0).first, -1);
    EXPECT_EQ(devices::Display().State().contrast, 63);

    // A new driver object starts from the saved state, not from 48.
    devices::DisplayDriver restarted;
    EXPECT_EQ(restarted.State().contrast, 63) << "kept in the device state";
}

TEST_F(DisplayTest, BacklightAndTimeout)
{
    BacklightEscape off {0, 0, BACKLIGHT_OFF};
    BYTE unused[12];
    EXPECT_EQ(Display()->Escape(DISPLAY_ESCAPE_BACKLIGHT, &off, sizeof off, unused, sizeof unused), 1);
    EXPECT_FALSE(devices::Display().State().backlight);
    // Only the backlight field changes here; the value 3 is refused with -1.
    BacklightEscape bad {0, 0, 3};
    EXPECT_EQ(Display()->Escape(DISPLAY_ESCAPE_BACKLIGHT, &bad, sizeof bad, unused, sizeof unused), -1);
    // An input size of 8 in place of sizeof off is refused as well.
    EXPECT_EQ(Display()->Escape(DISPLAY_ESCAPE_BACKLIGHT, &off, 8, unused, sizeof unused), -1);

    const DWORD timeout = 30000;
    DWORD answer = 7;
    EXPECT_EQ(Display()->Escape(DISPLAY_ESCAPE_BACKLIGHT_TIMEOUT, &timeout, 4, &answer, 4), 1);
    EXPECT_EQ(devices::Display().State().backlightTimeout, 30000u);
    // 0 marks an unsupported escape, apart from -1 for a refused input.
    EXPECT_EQ(Display()->Escape(12345, nullptr, 0, nullptr, 0), 0) << "an unknown escape is not supported";

    // The backlight switched off above is written to display.ini.
    const std::string text = ReadFolderFile("display.ini");
    EXPECT_NE(text.find("backlight = off"), std::string::npos) << text;
}

TEST_F(DisplayTest, AnEscapeCanBeMadeToFail)
{
    devices::Display().FailEscape(DISPLAY_ESCAPE_CONTRAST);
    // The refused set leaves out untouched at 9, and the read after ClearFailures still gives 48,
    // so a failed escape does not change the contrast.
    EXPECT_EQ(Contrast(CONTRAST_MODE_SET, 40), std::make_pair(-1, DWORD {9}));
    devices::Display().ClearFailures();
    EXPECT_EQ(Contrast(CONTRAST_MODE_READ, 0), std::make_pair(1, DWORD {48}));
}

TEST_F(DisplayTest, EscapesAreRecordedWithTheirInputWhileRecording)
{
    // Recording is on only around the first escape; the read after RecordEscapes(false) is not
    // kept.
    devices::Display().RecordEscapes(true);
    devices::Display().FailEscape(DISPLAY_ESCAPE_CONTRAST);
    Contrast(CONTRAST_MODE_SET, 40);
    devices::Display().ClearFailures();
    devices::Display().RecordEscapes(false);
    Contrast(CONTRAST_MODE_READ, 0);

    const auto recorded = devices::Display().RecordedEscapes();
    ASSERT_EQ(recorded.size(), 1u) << "only while recording; a refused escape counts";
    EXPECT_EQ(recorded[0].code, DISPLAY_ESCAPE_CONTRAST);
    const ContrastEscape sent{CONTRAST_MODE_SET, 40};
    // The input is kept as the exact bytes of the structure sent.
    EXPECT_EQ(recorded[0].input, std::vector<BYTE>(reinterpret_cast<const BYTE*>(&sent),
                                                   reinterpret_cast<const BYTE*>(&sent) + sizeof sent));
}

} // namespace
