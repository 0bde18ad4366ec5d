// The lists of values: the PEB values page, the sensor conditions and the
// printer information, on the simulated print engine.
#include "CMsgBox.h"
#include "CPebValuesPage.h"
#include "CPrinterInfo.h"
#include "CSensorConditions.h"
#include "DiagnosticsFixture.h"
#include "ProgramFont.h"

#include "devices/Devices.h"
#include "devices/PrinterDriverCodes.h"
#include "mfc/CDC.h"
#include "mfc/WindowDC.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace diagnostics_test {
namespace {

using namespace std::chrono_literals;

class ValueLists : public DiagnosticsTest {
protected:
    void TearDown() override
    {
        devices::InstallDevices();
        devices::Printer().ClearFailures();
        DiagnosticsTest::TearDown();
    }
    // The width of the widest text in the lists' font, on window.
    static int Widest(CWnd& window, std::initializer_list<const wchar_t*> texts)
    {
        CFont listFont;
        diagnostics::CreateProgramFont(listFont, diagnostics::LIST_FONT_HEIGHT);
        CClientDC dc(&window);
        dc.SelectObject(&listFont);
        int widest = 0;
        for (const wchar_t* text : texts) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
        return widest;
    }
    // The numbers (or "--") shown right of the labels, top to bottom.
    std::vector<std::wstring> Values(const RECT& column) const
    {
        std::vector<std::wstring> values;
        for (const mfc::JournalText& shown : Texts())
            if (shown.place.right > column.left && shown.text.find_first_not_of(L"0123456789-") == std::wstring::npos)
                values.push_back(shown.text);
        return values;
    }
    static void SetSensors(DWORD word)
    {
        devices::Printer().UpdateState([word](devices::EngineState& state) { state.sensorBits = word; });
    }
};

// Whatever is read, the value column is as wide as the widest limit, left
// of the scroll bar that six rows need; Return changes nothing, in the page
// or in the engine; a driver that cannot be opened or read shows "--".
TEST_F(ValueLists, ThePebPageShowsTheEnginesDistancesReadOnly)
{
    const struct {
        const char* what;
        std::function<void()> before;
        std::vector<std::wstring> shown;
    } cases[] = {
        {"read", [] {}, {L"123456", L"800", L"1500"}},
        {"the largest distance",
         [] { devices::Printer().UpdateState([](devices::EngineState& state) { state.paperPath[1] = 0xFFFFFFFF; }); },
         {L"123456", L"4294967295", L"1500"}},
        {"no driver", [] { wince::RegisterDevice(L"PRN1:", nullptr); }, {L"--", L"--", L"--"}},
        {"a failing read", [] { devices::Printer().FailControlCode(IOCTL_PRN_GET_PEB_BLOCK); }, {L"--", L"--", L"--"}},
    };
    devices::Printer().UpdateState([](devices::EngineState& state) { state.paperPath[0] = 123456; });
    for (const auto& c : cases) {
        c.before();
        const auto block = devices::Printer().State().paperPath;
        CPebValuesPage page(nullptr, L"Edit PEB Values", true);
        ThenPress(VK_RETURN);
        Then([&] {
            const RECT& column = page.GetValueColumn();
            EXPECT_EQ(column.right, 123) << c.what << ": left of the scroll bar";
            EXPECT_EQ(column.right - column.left, Widest(page, {L"0", L"7000", L"2000", L"3000", L"100", L"500"}))
                << c.what;
            EXPECT_EQ(Values(column), c.shown) << c.what << '\n' << Screen();
            EXPECT_TRUE(Shows(L"CutLine->Leading")) << Screen();
            for (const mfc::JournalText& shown : Texts()) EXPECT_FALSE(shown.inverted) << "read-only: no selection";
        });
        ThenPress(VK_LEFT);
        EXPECT_EQ(page.DoModal(), 1) << c.what;
        EXPECT_EQ(devices::Printer().State().paperPath, block) << c.what << ": nothing written to the engine";
        devices::InstallDevices();
        devices::Printer().ClearFailures();
    }
}

// A label too wide for the room left of the values ("Diecut->TapeOut") is
// drawn whole in a narrower cut of the list's font; the value column stays.
TEST_F(ValueLists, ThePebLabelsShowWholeLeftOfTheValueColumn)
{
    CPebValuesPage page(nullptr, L"Edit PEB Values", true);
    for (int row = 0; row < 3; ++row) ThenPress(VK_DOWN);
    Then([&] { EXPECT_TRUE(LcdMatches("peb_values_tape_out.png")) << Screen(); });
    ThenPress(VK_LEFT);
    EXPECT_EQ(page.DoModal(), 1);
}

TEST_F(ValueLists, TheSensorWordReadsAsNineTexts)
{
    using Nine = std::array<std::wstring, CSensorConditions::ROW_COUNT>;
    const struct {
        DWORD word;
        Nine texts;
    } cases[] = {
        {0x00, {L"UnB", L"Clos", L"Hom", L"UnB", L"UnB", L"UnB", L"Eng", L"UnB", L"UnB"}},
        {0x10, {L"UnB", L"Open", L"Hom", L"UnB", L"UnB", L"UnB", L"Eng", L"UnB", L"BL"}},
        {0x01, {L"UnB", L"Clos", L"Hom", L"UnB", L"UnB", L"BL", L"Eng", L"UnB", L"UnB"}},
        {0x02, {L"UnB", L"Clos", L"Hom", L"UnB", L"BL", L"UnB", L"Eng", L"UnB", L"UnB"}},
        {0x04, {L"UnB", L"Clos", L"Hom", L"BL", L"UnB", L"UnB", L"Eng", L"UnB", L"UnB"}},
        {0x08, {L"BL", L"Clos", L"Hom", L"UnB", L"UnB", L"UnB", L"Eng", L"UnB", L"UnB"}},
        {0x20, {L"UnB", L"Clos", L"NotH", L"UnB", L"UnB", L"UnB", L"Eng", L"UnB", L"UnB"}},
        {0x40, {L"UnB", L"Clos", L"Hom", L"UnB", L"UnB", L"UnB", L"Dis", L"UnB", L"UnB"}},
        {0x80, {L"UnB", L"Clos", L"Hom", L"UnB", L"UnB", L"UnB", L"Eng", L"BL", L"UnB"}},
        {0xFF, {L"BL", L"Open", L"NotH", L"BL", L"BL", L"BL", L"Dis", L"BL", L"BL"}},
    };
    for (const auto& c : cases) {
        const auto readings = CSensorConditions::Readings(c.word);
        for (size_t row = 0; row < readings.size(); ++row)
            EXPECT_EQ(readings[row], c.texts[row]) << "word 0x" << std::hex << c.word << ", row " << std::dec << row;
    }
}

// A change in the engine shows within 500 ms; a failing request, or no
// driver at all, shows every row's text for a clear bit, not an old state.
TEST_F(ValueLists, SensorConditionsFollowTheEngine)
{
    const auto ShowsAllClear = [](const CSensorConditions& page) {
        const auto clear = CSensorConditions::Readings(0);
        for (int row = 0; row < CSensorConditions::ROW_COUNT; ++row)
            if (std::wstring(page.GetReading(row)) != clear[static_cast<size_t>(row)]) return false;
        return true;
    };
    SetSensors(0);
    CSensorConditions page(nullptr, L"SensorConditions");
    Then([&] {
        EXPECT_TRUE(page.Polling());
        EXPECT_EQ(std::wstring(page.GetReading(1)), L"") << "nothing read yet";
    });
    ThenWait(500ms);
    Then([&] {
        EXPECT_EQ(std::wstring(page.GetReading(1)), L"Clos");
        SetSensors(0x10);
    });
    ThenWait(500ms);
    Then([&] {
        EXPECT_EQ(std::wstring(page.GetReading(1)), L"Open") << Screen();
        EXPECT_TRUE(LcdMatches("sensor_conditions_door_open.png"));
        devices::Printer().FailControlCode(IOCTL_PRN_GET_SENSOR_BITS); // the door stays open
    });
    ThenWait(500ms);
    Then([&] { EXPECT_TRUE(ShowsAllClear(page)) << "a failed request reads no bit set"; });
    ThenPress(VK_LEFT);
    EXPECT_EQ(page.DoModal(), 0);

    wince::RegisterDevice(L"PRN1:", nullptr);
    CSensorConditions noDriver(nullptr, L"SensorConditions");
    Then([&] { EXPECT_TRUE(noDriver.Polling()); });
    ThenWait(500ms);
    Then([&] { EXPECT_TRUE(ShowsAllClear(noDriver)); });
    ThenPress(VK_LEFT);
    EXPECT_EQ(noDriver.DoModal(), 0);
}

// Sensors › Sensor Conditions: the explanation, Return, the page. Left
// frees the page's bar without starting the bar below again: the Sensors
// list's bar stays still.
TEST_F(ValueLists, ClosingSensorConditionsLeavesTheBarBelowStill)
{
    ProbeList sensors(nullptr, diagnostics::SensorsList());
    CTovraMenuScrollingWnd* sensorsBar = nullptr;
    int offset = 0;
    ThenPress(VK_DOWN);
    ThenPress(VK_RETURN);
    Then([&] {
        sensorsBar = sensors.GetKeyHintBar();
        EXPECT_TRUE(dynamic_cast<CMsgBox*>(CWnd::GetActiveWindow())) << "the explanation first";
        EXPECT_TRUE(sensorsBar->MarqueeRuns()) << "a message box takes no marquee";
    });
    ThenPress(VK_RETURN);
    Then([&] {
        EXPECT_TRUE(dynamic_cast<CSensorConditions*>(CWnd::GetActiveWindow()));
        EXPECT_FALSE(sensorsBar->MarqueeRuns()) << "the page's bar took the marquee";
    });
    ThenPress(VK_LEFT);
    Then([&] {
        EXPECT_EQ(CWnd::GetActiveWindow(), &sensors);
        offset = sensorsBar->GetBandOffset();
    });
    ThenWait(1500ms);
    Then([&] {
        EXPECT_FALSE(sensorsBar->MarqueeRuns());
        EXPECT_EQ(sensorsBar->GetBandOffset(), offset);
    });
    ThenPress(VK_LEFT);
    EXPECT_EQ(sensors.DoModal(), 1);
}

TEST_F(ValueLists, PrinterInfoShowsFourEmptyValues)
{
    CPrinterInfo info(nullptr, L"Printer Info");
    ThenPress(VK_RETURN);
    Then([&] {
        EXPECT_EQ(CWnd::GetActiveWindow(), &info) << "Return opens nothing";
        for (int row = 0; row < CPrinterInfo::ROW_COUNT; ++row) EXPECT_TRUE(info.GetValue(row).IsEmpty());
        EXPECT_EQ(TextLines(), (std::vector<std::string>{"Version", "Printed", "Cuts", "Select = OK", "Exit =",
                                                          "Scroll ="}))
            << Screen();
    });
    ThenPress(VK_LEFT);
    EXPECT_EQ(info.DoModal(), 1);
}

} // namespace
} // namespace diagnostics_test
