// TovraSupport's display operations against the simulated display driver:
// backlight, its time-out and the contrast requests.
#include "TovraSupport.h"

#include "devices/Devices.h"
#include "testkit/UiTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using SentEscape = devices::DisplayDriver::SentEscape;

class DisplayOperations : public testkit::UiTest {
protected:
    // Recording is switched off and injected failures are cleared before the base TearDown, so a
    // FailEscape left by one test cannot fail the escapes of the next.
    void TearDown() override
    {
        Display().RecordEscapes(false);
        Display().ClearFailures();
        UiTest::TearDown();
    }

    static devices::DisplayDriver& Display() { return devices::Display(); }

    // Runs the action with escape recording on and returns what the driver recorded; recording is
    // turned off before the read, so nothing sent afterwards is captured.
    static std::vector<SentEscape> Sent(const std::function<void()>& action)
    {
        Display().RecordEscapes(true);
        action();
        Display().RecordEscapes(false);
        return Display().RecordedEscapes();
    }

    template <class T>
    static T InputOf(const SentEscape& escape)
    {
        T value{};
        // A size mismatch is a non-fatal failure; the copy takes the smaller of the two sizes, so
        // a short input leaves the rest of value zero and a long one is cut off.
        EXPECT_EQ(escape.input.size(), sizeof value);
        std::memcpy(&value, escape.input.data(), std::min(sizeof value, escape.input.size()));
        return value;
    }
};

TEST_F(DisplayOperations, EachContrastStepSendsItsModeAndValue)
{
    struct Case {
        int step;
        DWORD mode;
        DWORD value;
        int answer; // the contrast after it, from 48
    };
    // Every case starts from contrast 48 with argument 40: set sends 40 and ends at 40, read sends
    // 0 and keeps 48, step 3 sends a set of 0 and answers 33, and steps 4 to 9 step down or up by
    // 1, 2 or 3, as 48 stepped down by 3 gives 45.
    const Case cases[] = {
        {0, CONTRAST_MODE_SET, 40, 40},      {1, CONTRAST_MODE_READ, 0, 48},     {3, CONTRAST_MODE_SET, 0, 33},
        {4, CONTRAST_MODE_STEP_DOWN, 1, 47}, {5, CONTRAST_MODE_STEP_UP, 1, 49},  {6, CONTRAST_MODE_STEP_DOWN, 2, 46},
        {7, CONTRAST_MODE_STEP_UP, 2, 50},   {8, CONTRAST_MODE_STEP_DOWN, 3, 45}, {9, CONTRAST_MODE_STEP_UP, 3, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Reset before each case because the step cases move the contrast from where it stands.
        ASSERT_TRUE(TovraSupport::setCurrentContrast(48));
        int answer = 0;
        const auto sent = Sent([&] { answer = TovraSupport::setContrastAdj(TovraSupport::Step_Levels(c.step), 40); });
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].code, DISPLAY_ESCAPE_CONTRAST);
        const auto request = InputOf<ContrastEscape>(sent[0]);
        EXPECT_EQ(request.mode, c.mode);
        EXPECT_EQ(request.value, c.value);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Display().State().contrast, c.answer);
    }
    // Step 2 is used by nothing, and there are no steps past 9.
    for (const int step : {2, 10, -1}) {
        SCOPED_TRACE(step);
        int answer = 0;
        // Unknown steps send no escape at all and answer -1.
        EXPECT_TRUE(Sent([&] { answer = TovraSupport::setContrastAdj(TovraSupport::Step_Levels(step), 40); }).empty());
        EXPECT_EQ(answer, -1);
    }
}

TEST_F(DisplayOperations, AContrastTheDisplayRefusesIsMinusOne)
{
    ASSERT_TRUE(TovraSupport::setCurrentContrast(40));
    EXPECT_EQ(TovraSupport::getCurrentContrast(), 40);
    Display().FailEscape(DISPLAY_ESCAPE_CONTRAST);
    EXPECT_EQ(TovraSupport::setContrastAdj(TovraSupport::CONTRAST_SET, 50), -1);
    EXPECT_FALSE(TovraSupport::setCurrentContrast(50));
    EXPECT_EQ(TovraSupport::getCurrentContrast(), -1);
    // Clearing the failure shows that the refused set of 50 left the display at 40.
    Display().ClearFailures();
    EXPECT_EQ(TovraSupport::getCurrentContrast(), 40);
}

TEST_F(DisplayOperations, BacklightAndItsTimeOut)
{
    const auto off = Sent([] { TovraSupport::TurnOffBackLight(); });
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].code, DISPLAY_ESCAPE_BACKLIGHT);
    EXPECT_EQ(InputOf<BacklightEscape>(off[0]).command, BACKLIGHT_OFF);
    EXPECT_FALSE(Display().State().backlight);
    TovraSupport::TurnOnBackLight();
    EXPECT_TRUE(Display().State().backlight);

    struct Case {
        int seconds;
        DWORD milliseconds;
    };
    // Seconds become milliseconds: 30 gives 30000, zero and negative seconds give 0, and 5000000
    // seconds, 5e9 ms, is past the DWORD range and is held at 0xFFFFFFFF; each one is still
    // reported as taken.
    for (const Case& c : {Case{30, 30000}, Case{0, 0}, Case{-5, 0}, Case{5000000, 0xFFFFFFFF}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_TRUE(TovraSupport::SetBacklightTimeout(c.seconds));
        EXPECT_EQ(Display().State().backlightTimeout, c.milliseconds);
    }
    Display().FailEscape(DISPLAY_ESCAPE_BACKLIGHT_TIMEOUT);
    EXPECT_FALSE(TovraSupport::SetBacklightTimeout(60));
}

} // namespace
