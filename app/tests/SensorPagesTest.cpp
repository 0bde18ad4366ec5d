// The sensor pages and the sensor calibration: the sensor word as the eight
// rows' texts, the analog readings and the PEB distances; the poll that keeps
// "Sensor Conditions" up to date while it shows and ends when it is left; the
// calibration led through the real dialogs by the keypad.
#include "MenuTestFixture.h"

#include "CMenuNodeSensorCalibration.h"
#include "CMenuNodeSensors.h"
#include "CMenuNodeSensorsReturn.h"
#include "CTovraMenuScrollingWnd.h"

#include "devices/PrintEngine.h"
#include "devices/PrinterDriverCodes.h"
#include "wince/Time.h"

#include <chrono>
#include <cstring>
#include <string>

namespace menu_test {
namespace {

using namespace std::chrono_literals;

class SensorPages : public MenuTest {
protected:
    void TearDown() override
    {
        CMenuNodeSensors::EnableSensorMonitor(false);
        g_bStandbyEnabled = true;
        g_bPrinterMessagesEnabled = true;
        MenuTest::TearDown();
    }

    CMenuNodeSensors& Page(const wchar_t* caption)
    {
        return *static_cast<CMenuNodeSensors*>(Find({L"Tools", L"Diagnostics", L"Sensors", caption}));
    }
    static void SetEngine(void (*change)(devices::EngineState&)) { devices::Printer().UpdateState(change); }
    // Caption and value of each row of the page's list.
    std::vector<std::wstring> Values(CMenuNode& page)
    {
        std::vector<std::wstring> values;
        for (CMenuNode* row : Rows(&page)) values.emplace_back(row->GetValueText().GetString());
        return values;
    }
    std::vector<std::wstring> Captions(CMenuNode& page) { return MenuTest::Captions(&page); }
    // The sensor-word requests the engine got since recording started.
    static int SensorReads()
    {
        int reads = 0;
        for (const auto& request : devices::Printer().RecordedRequests())
            reads += request.code == IOCTL_PRN_GET_SENSOR_BITS;
        return reads;
    }
};

// Each case sets the cutter option and the sensor word, reruns execute on the same page and
// compares all eight value texts. Traced against word 0: "door closed" (0x10) flips only row 2
// from Open to Clos, and "ribbon moving" (0x08) flips only row 1 from UnB to BL. Row 8 depends on
// the cutter: with one it reads NotH or Hom; without one, 0x20 gives UnB, 0x10 gives BL, and its
// caption becomes "Tear bar".
TEST_F(SensorPages, TheSensorWordGivesEachRowItsText)
{
    struct Case {
        const char* name;
        DWORD word;
        bool cutter;
        std::vector<std::wstring> values;
    };
    const Case cases[] = {
        {"nothing set", 0, true, {L"UnB", L"Open", L"BL", L"BL", L"BL", L"Dis", L"BL", L"NotH"}},
        {"everything set", 0xFF, true, {L"BL", L"Clos", L"UnB", L"UnB", L"UnB", L"Eng", L"UnB", L"Hom"}},
        {"door closed", 0x10, true, {L"UnB", L"Clos", L"BL", L"BL", L"BL", L"Dis", L"BL", L"NotH"}},
        {"ribbon moving", 0x08, true, {L"BL", L"Open", L"BL", L"BL", L"BL", L"Dis", L"BL", L"NotH"}},
        {"tear bar", 0x20, false, {L"UnB", L"Open", L"BL", L"BL", L"BL", L"Dis", L"BL", L"UnB"}},
        {"no tear bar", 0x10, false, {L"UnB", L"Clos", L"BL", L"BL", L"BL", L"Dis", L"BL", L"BL"}},
    };
    Open();
    CMenuNodeSensors& page = Page(L"Sensor Conditions");
    for (const Case& c : cases) {
        // All cases share one page object, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        SetCutter(c.cutter);
        // The page persists across cases, so each execute has to rebuild every text from the
        // current word rather than keep texts from the previous case.
        devices::Printer().UpdateState([&](devices::EngineState& s) { s.sensorBits = c.word; });
        page.execute();
        EXPECT_EQ(Values(page), c.values);
        const std::vector<std::wstring> captions = Captions(page);
        // ASSERT rather than EXPECT, so that captions[7] below is never read from a shorter list.
        ASSERT_EQ(captions.size(), 8u);
        EXPECT_EQ(captions[1], L"Door");
        EXPECT_EQ(captions[7], c.cutter ? L"Cutter" : L"Tear bar");
    }
}

// Only the head-voltage reading changes between cases. The die-cut and thermistor rows stay at the
// engine's own readings, 512 and 600. Volts show as whole numbers: 1023 gives 68 and 361 gives 24.
// The all-ones reading 0xFFFFFFFF still produces a number, 286541073, so the conversion accepts
// any DWORD.
TEST_F(SensorPages, AnalogReadingsInWholeVoltsForAnyWordAndPebDistances)
{
    struct Case {
        DWORD reading;
        const wchar_t* volts;
    };
    const Case cases[] = {{1023, L"68"}, {0, L"0"}, {361, L"24"}, {0xFFFFFFFF, L"286541073"}};
    Open();
    CMenuNodeSensors& analog = Page(L"Analog Readings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        devices::Printer().UpdateState([&](devices::EngineState& s) { s.printheadVoltageReading = c.reading; });
        analog.execute();
        EXPECT_EQ(Captions(analog), (std::vector<std::wstring>{L"Diecut A/D", L"Head Voltage", L"Thermistor"}));
        EXPECT_EQ(Values(analog), (std::vector<std::wstring>{L"512", c.volts, L"600"}));
    }

    // The six paper-path distances go, in order, to the six PEB captions, and each one is shown as
    // its plain number.
    CMenuNodeSensors& peb = Page(L"PEB Settings");
    devices::Printer().UpdateState([](devices::EngineState& s) { s.paperPath = {11, 12, 13, 14, 15, 16}; });
    peb.execute();
    EXPECT_EQ(Captions(peb), (std::vector<std::wstring>{L"CutLine - Lead.", L"Leading - Print", L"Print - Diecut",
                                                        L"Diecut - Tapeout", L"Rocker Steps", L"Print - Center"}));
    EXPECT_EQ(Values(peb), (std::vector<std::wstring>{L"11", L"12", L"13", L"14", L"15", L"16"}));
}

// When the memcell read fails, the die-cut change to 1 must not reach the page: the values stay
// exactly as captured before the failure.
TEST_F(SensorPages, AFailingDriverKeepsTheLastTexts)
{
    Open();
    CMenuNodeSensors& analog = Page(L"Analog Readings");
    analog.execute();
    const auto before = Values(analog);
    devices::Printer().FailControlCode(IOCTL_PRN_GET_MEMCELL_DATA);
    devices::Printer().UpdateState([](devices::EngineState& s) { s.dieCutReading = 1; });
    analog.execute();
    EXPECT_EQ(Values(analog), before);

    // The PEB rows keep their captions, also when no read has succeeded yet.
    CMenuNodeSensors& peb = Page(L"PEB Settings");
    devices::Printer().UpdateState([](devices::EngineState& s) { s.paperPath = {11, 12, 13, 14, 15, 16}; });
    peb.execute();
    // The static caption array is emptied, so the second execute has to put the captions back
    // itself instead of finding them left over from the first run. With the PEB read failing, the
    // values stay at the 11 to 16 read earlier, not the new 1 to 6.
    for (CString& label : CMenuNodeSensors::strPEBSensorLabel) label.Empty();
    devices::Printer().FailControlCode(IOCTL_PRN_GET_PEB_BLOCK);
    devices::Printer().UpdateState([](devices::EngineState& s) { s.paperPath = {1, 2, 3, 4, 5, 6}; });
    peb.execute();
    EXPECT_EQ(Captions(peb), (std::vector<std::wstring>{L"CutLine - Lead.", L"Leading - Print", L"Print - Diecut",
                                                        L"Diecut - Tapeout", L"Rocker Steps", L"Print - Center"}));
    EXPECT_EQ(Values(peb), (std::vector<std::wstring>{L"11", L"12", L"13", L"14", L"15", L"16"}));

    // This part goes through the live poll. The sensor-bits read fails, so row 2 keeps "Clos" from
    // the last good read, although word 0 on its own reads "Open" in the first test.
    ShowMenu();
    Enter({L"Tools", L"Diagnostics", L"Sensors", L"Sensor Conditions"});
    devices::Printer().FailControlCode(IOCTL_PRN_GET_SENSOR_BITS);
    devices::Printer().UpdateState([](devices::EngineState& s) { s.sensorBits = 0; });
    Advance(3s);
    EXPECT_EQ(Values(Page(L"Sensor Conditions"))[1], L"Clos");
}

// Entering the page focuses its first row, Ribbon motion, and switches the static monitor flag on.
// It also zeroes the standby timer, so the readings are not blanked by standby.
TEST_F(SensorPages, SensorConditionsFollowTheEngineEverySecondUntilLeft)
{
    Open();
    ShowMenu();
    Enter({L"Tools", L"Diagnostics", L"Sensors", L"Sensor Conditions"});
    ASSERT_EQ(Current(), L"Ribbon motion");
    EXPECT_EQ(m_main->m_nStandbyTimer, 0u) << "the readings stay on screen";
    EXPECT_TRUE(CMenuNodeSensors::m_bSensorMonitor);

    devices::Printer().UpdateState([](devices::EngineState& s) { s.sensorBits = 0x20; }); // the door opened
    // One second after the word changes, the LCD already shows the door-open picture. This bounds
    // the poll period to one second.
    Advance(1s);
    EXPECT_TRUE(LcdMatches("sensor-conditions-door-open.png"));

    // Left: the monitor goes off, the poll reads once more at most and ends.
    Key(VK_LEFT);
    // Leaving with the left key must clear the static monitor flag at once.
    EXPECT_FALSE(CMenuNodeSensors::m_bSensorMonitor);
    // Recording starts only after the key, so the count covers just the five seconds after
    // leaving. No sensor read in that span shows the poll has ended.
    devices::Printer().RecordRequests(true);
    Advance(5s);
    EXPECT_EQ(SensorReads(), 0);
    devices::Printer().RecordRequests(false);
}

// These two pages read once, on entry, and do not poll. After the engine values change and three
// seconds pass, the texts must equal those shown on entry.
TEST_F(SensorPages, AnalogReadingsAndPebSettingsShowWhatWasReadOnReturn)
{
    Open();
    ShowMenu();
    for (const wchar_t* caption : {L"Analog Readings", L"PEB Settings"}) {
        // The caption is converted with ToUtf8 before it becomes the trace label.
        SCOPED_TRACE(wince::ToUtf8(caption));
        Enter({L"Tools", L"Diagnostics", L"Sensors", caption});
        const auto shown = Values(Page(caption));
        devices::Printer().UpdateState([](devices::EngineState& s) {
            s.dieCutReading += 1;
            s.paperPath[0] += 1;
        });
        Advance(3s);
        EXPECT_EQ(Values(Page(caption)), shown);
        Key(VK_LEFT);
        // Returning to the root lets the next caption be entered by its full path again.
        Menu().ResetToRoot();
    }
}

// Keys sent straight to the focused value row still move the menu. Down moves focus from Ribbon
// motion to Door, and left, sent to the page, returns focus to the Sensor Conditions row of the
// parent list.
TEST_F(SensorPages, AValueRowHandsItsKeysToTheMainWindow)
{
    Open();
    ShowMenu();
    Enter({L"Tools", L"Diagnostics", L"Sensors", L"Sensor Conditions"});
    Menu().CurrentNode()->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Current(), L"Door");
    Page(L"Sensor Conditions").SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(Current(), L"Sensor Conditions");
}

// The standby timer must be running before the row is entered, so that its drop to 0 later is
// caused by the return key.
TEST_F(SensorPages, AReturnRowHoldsTheScreenWithItsHintsAndLeftGivesStandbyBack)
{
    Open();
    ShowMenu();
    ASSERT_NE(m_main->m_nStandbyTimer, 0u);
    // No list of the tree holds one: it goes into the language list.
    CMenuNode* language = Find({L"Printer Settings", L"Language"});
    // The row is created with new and handed to the Language list through AddMenuNode. It has the
    // same 132 by 16 rectangle as a menu row and the texts "Head Voltage" and "24".
    auto* row = new CMenuNodeSensorsReturn(0, &Menu(), CRect(0, 0, 132, 16), 0, L"Head Voltage", L"24", LOGFONTW{});
    row->setMenuNodeParent(language);
    row->setIndex(0);
    language->AddMenuNode(row);
    // Default index 0 makes entering Language land on the added row instead of a language entry.
    language->setDefIndex(0);
    Enter({L"Printer Settings", L"Language"});
    ASSERT_EQ(Current(), L"Head Voltage");

    // Return keeps focus on the row but stops the standby timer.
    Key(VK_RETURN);
    ASSERT_EQ(Current(), L"Head Voltage");
    EXPECT_EQ(m_main->m_nStandbyTimer, 0u);
    // Clearing the journal first means Drew only sees what the scrolling window drew in the 200 ms
    // after the key.
    Journal().Clear();
    Advance(200ms);
    EXPECT_TRUE(Drew(L"Scroll =")) << Screen();
    EXPECT_TRUE(m_main->ScrollingWnd()->IconsShown());

    // Left gives the standby timer back, so the screen can go to standby again.
    Key(VK_LEFT);
    EXPECT_NE(m_main->m_nStandbyTimer, 0u);
}

// ---- calibration ----

class SensorCalibration : public SensorPages {
protected:
    // The texts on the LCD as one line.
    std::wstring ScreenText()
    {
        // Each text is followed by a space, so a fragment such as "2. Close" is searched across
        // the whole screen at once.
        std::wstring text;
        for (const mfc::JournalText& shown : Texts()) text += shown.text + L" ";
        return text;
    }
    // A dialog that shows text, answered with key.
    void Answer(const wchar_t* text, UINT key)
    {
        // Then and ThenPress queue a screen check and a key before execute runs the modal dialogs;
        // StepsDone later confirms every queued step was used. The lambda keeps only the text
        // pointer, which here always points to a string literal.
        Then([this, text] { EXPECT_NE(ScreenText().find(text), std::wstring::npos) << Screen(); });
        ThenPress(key);
    }
    // The calibration modes the engine was asked for.
    static std::vector<DWORD> Runs()
    {
        // Only calibrate requests are kept. From each one, the first four bytes of its input are
        // copied out as the DWORD mode, and memcpy avoids an unaligned read from the byte buffer.
        std::vector<DWORD> modes;
        for (const auto& request : devices::Printer().RecordedRequests()) {
            if (request.code != IOCTL_PRN_CALIBRATE_SENSORS) continue;
            DWORD mode = 0;
            std::memcpy(&mode, request.input.data(), sizeof mode);
            modes.push_back(mode);
        }
        return modes;
    }
};

// Each case is a script: a text fragment the dialog must show, then the key that answers it.
// VK_MENU cancels and leads to "Save canceled.", and VK_RETURN goes on. With firstResult 0x87 the
// first run reports "Calibrated."; with 0 it reports "Failed to", yet the procedure still moves on
// to step 4 and a second run.
TEST_F(SensorCalibration, TheKeysLeadThroughTheDialogsAndTheRuns)
{
    struct Step {
        const wchar_t* text;
        UINT key;
    };
    struct Case {
        const char* name;
        DWORD firstResult;
        std::vector<Step> steps;
        std::vector<DWORD> runs;
    };
    const Step step1{L"1. Remove media supply.", VK_RETURN};
    const Step step3{L"3. Press OK to start.", VK_RETURN};
    const Step step4{L"4. Load media through", VK_RETURN};
    const Step step6{L"6. Press OK to continue.", VK_RETURN};
    const Step cancelled{L"Save canceled.", VK_RETURN};
    const Case cases[] = {
        {"Menu at step 2", 0x87, {step1, {L"2. Close ribbon cover.", VK_MENU}, cancelled}, {}},
        {"Menu at step 5 after a good run",
         0x87,
         {step1, {L"2. Close", VK_RETURN}, step3, {L"Calibrated.", VK_RETURN}, step4, {L"5. Close ribbon cover.", VK_MENU},
          cancelled},
         {CALIBRATION_STEP_FIRST}},
        {"a failed first run goes on",
         0,
         {step1, {L"2. Close", VK_RETURN}, step3, {L"Failed to", VK_RETURN}, step4, {L"5. Close", VK_RETURN}, step6,
          {L"Calibrated.", VK_RETURN}, {L"7. Press OK to exit.", VK_RETURN}},
         {CALIBRATION_STEP_FIRST, CALIBRATION_STEP_SECOND}},
    };
    Open();
    ShowMenu();
    auto* page = static_cast<CMenuNodeSensorCalibration*>(
        Find({L"Tools", L"Diagnostics", L"Adv. Diagnostics", L"Calibrate Sensors"}));
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first run's result is set before recording starts and before the dialog script is
        // queued.
        devices::Printer().UpdateState([&](devices::EngineState& s) { s.calibrationFirst = c.firstResult; });
        devices::Printer().RecordRequests(true);
        for (const Step& step : c.steps) Answer(step.text, step.key);
        const auto started = Clock().Monotonic();
        EXPECT_TRUE(page->execute());
        EXPECT_TRUE(StepsDone());
        EXPECT_EQ(Runs(), c.runs);
        // Each run must advance the simulated clock by at least 1000 ms, so two runs need at least
        // 2000 ms between the start and the end of execute.
        EXPECT_GE(Clock().Monotonic() - started, std::chrono::milliseconds(1000) * c.runs.size())
            << "each run takes its second";
        EXPECT_TRUE(m_main->ScrollingWnd()->IconsShown()) << "the default hints are back";
        devices::Printer().RecordRequests(false);
    }
}

} // namespace
} // namespace menu_test
