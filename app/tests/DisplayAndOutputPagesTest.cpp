// The print energy, contrast, cut, date and time, connection and restore
// defaults pages, driven with the panel keys on a main window that notes
// what the pages post to it.
#include "MenuTestFixture.h"
#include "PageTestSupport.h"

#include "CMenuNodeDate.h"
#include "CMenuNodeOffset.h"
#include "CMenuNodePrintSpeed.h"
#include "CTovraMenuScrollingWnd.h"
#include "KZMainWnd.h"
#include "TovraSupport.h"

#include "devices/DisplayDriver.h"
#include "devices/PrinterDriverCodes.h"
#include "keystore/CRegistryManager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace menu_test {
namespace {

// Registry key under which Stored reads saved settings. Each Stored call makes it the main key
// before reading a value.
constexpr const wchar_t* kPreferences = L"Software\\TovraII\\Preferences";

// The main window that notes the menuing codes, the printer messages and the
// Menu keys it is sent, before handling them as it does.
class NotingMainWnd : public CTovraMainWnd {
public:
    // Notes the message under its kind, then hands every message on to CTovraMainWnd::WindowProc.
    // The window therefore still acts as the main window does, and the tests read the three
    // records afterwards.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TovraMainWndMenuingMsgId) {
            menuing.push_back(wParam);
        } else if (message == PRINTER_APP_MESSAGE) {
            printerMessages.push_back(wParam);
        } else if (message == WM_SYSKEYDOWN && wParam == VK_MENU) {
            ++menuKeys;
        }
        return CTovraMainWnd::WindowProc(message, wParam, lParam);
    }
    // Clears all three records. Choose and the tests call it just before the key under test, so
    // messages from the earlier moves through the menu stay out of the expectations.
    void Forget()
    {
        menuing.clear();
        printerMessages.clear();
        menuKeys = 0;
    }

    std::vector<WPARAM> menuing;
    std::vector<WPARAM> printerMessages;
    int menuKeys = 0;
};

// The engine clock's time (month 1 to 12).
std::tm EngineTime(int year, int month, int day, int hour, int minute)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0. So EngineTime(2026, 1, 31, 9, 0) gives
    // tm_year 126 and tm_mon 0; seconds and the other fields stay zero from the
    // value-initialisation above.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

// Opens a NotingMainWnd in place of the plain main window and shows the menu before each test.
class DisplayAndOutputPages : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // m_noting keeps the address of the window that Open returns, so Main() can reach its
        // records. SetUp opens it before any test body runs.
        m_noting = &Open<NotingMainWnd>();
        ShowMenu();
    }
    void TearDown() override
    {
        // Clears any failure a test set on the printer device, such as the failed control code in
        // the cut test, so the next test starts without it.
        devices::Printer().ClearFailures();
        MenuTest::TearDown();
    }

    NotingMainWnd& Main() { return *m_noting; }
    TovraPrinterProperties& Settings() { return m_main->PrinterProperties(); }
    // A fresh CRegistryManager reads one integer from kPreferences under the given section, with
    // -1 as the third argument of GetRegistryInt.
    static int Stored(const wchar_t* section, const wchar_t* value)
    {
        CRegistryManager registry;
        registry.SetMainKey(kPreferences);
        return registry.GetRegistryInt(section, value, -1);
    }
    // When Find gives null the result is "(no row)", so a wrong path fails the comparison with a
    // readable value instead of dereferencing null.
    std::wstring ValueOf(std::initializer_list<const wchar_t*> path)
    {
        CMenuNode* row = Find(path);
        return row ? row->GetValueText().GetString() : L"(no row)";
    }
    // Selects the row at path, the menu's notes forgotten, and presses Return.
    void Choose(std::initializer_list<const wchar_t*> path)
    {
        Menu().ResetToRoot();
        std::vector<const wchar_t*> steps(path);
        // Every step but the last is entered from the root, and the last is only selected. For
        // {Output Settings, Tear/Cut, Never = no tear/cut} two levels are entered. The path must
        // not be empty, since back() is read.
        for (size_t i = 0; i + 1 < steps.size(); ++i) Enter({steps[i]});
        Select(steps.back());
        // Forget comes after the moves and before Return, so only what Return causes is noted.
        Main().Forget();
        Key(VK_RETURN);
    }
    // Null until SetUp sets it.
    NotingMainWnd* m_noting = nullptr;

    // Joins the scrolling bar's three hint texts with '|', giving e.g. "Select = OK|Exit =|Scroll
    // =" for the default hints.
    std::wstring HintTexts()
    {
        using Bar = CTovraMenuScrollingWnd;
        const Bar* bar = Main().ScrollingWnd();
        return std::wstring(bar->TextOf(Bar::HINT1)) + L"|" + bar->TextOf(Bar::HINT2).GetString() + L"|" +
               bar->TextOf(Bar::HINT3).GetString();
    }
};

// For each dialog and each way it ends, the saved levels are reset, the row is opened, one Up step
// is taken, the dialog is ended, and what was saved, posted and shown is checked.
TEST_F(DisplayAndOutputPages, LevelDialogsSaveOnReturnOnlyAndTellTheMainWindowInOrder)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        bool energy;
        UINT endKey; // 0: the dialog's time-out
        bool saved;
        bool menuKey;
    };
    const Case cases[] = {
        {"energy, Return", true, VK_RETURN, true, false},   {"energy, Left", true, VK_LEFT, false, false},
        {"energy, time-out", true, 0, false, false},        {"energy, Menu", true, VK_MENU, false, true},
        {"contrast, Return", false, VK_RETURN, true, false}, {"contrast, Left", false, VK_LEFT, false, false},
        {"contrast, time-out", false, 0, false, false},     {"contrast, Menu", false, VK_MENU, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from energy index 5 and contrast index 10. So one Up step saved by
        // Return gives 6 or 11, and any other ending leaves 5 or 10.
        Settings().SaveEnergyDensity(1.0, 5);
        Settings().SaveContrast(48, 10);
        devices::Printer().UpdateState([](devices::EngineState& s) { s.energyDensity = 1.0; });
        // A Menu-key case can take the menu down, as checked below for energy, so the menu is
        // shown again before the next case.
        if (!Main().IsWindowVisible() || Main().Mode() != CTovraMainWnd::MODE_MENU) ShowMenu();
        Menu().ResetToRoot();
        Enter({c.energy ? L"Output Settings" : L"Printer Settings"});
        Select(c.energy ? L"Print Energy" : L"Contrast");
        CMenuNode* row = Menu().CurrentNode();
        // Gives the row the value text of the current setting before the dialog opens over it.
        row->setCurrentMenuItemText(c.energy ? Settings().GetEnergyText() : Settings().GetContrastText());
        Main().Forget();

        // These steps are queued before the Return below that opens the dialog. StepsDone then
        // asserts that all of them ran.
        Then([this] { EXPECT_EQ(HintTexts(), L"Select = OK|Exit =|Adjust ="); });
        ThenWait(300ms); // the bar shows them at its next steps
        Then([this] {
            // The dialog leaves the bar's rows to the bar, which shows the
            // dialog's hints as far as its marquee has them on screen.
            const auto texts = Texts();
            // A hint counts only when a drawn text equals it and its top lies at 48 or below, that
            // is in the bar's rows.
            const auto inBar = [&](const wchar_t* hint) {
                return std::any_of(texts.begin(), texts.end(),
                                   [&](const mfc::JournalText& t) { return t.text == hint && t.place.top >= 48; });
            };
            EXPECT_TRUE(inBar(L"Select = OK") && inBar(L"Adjust =")) << Screen();
            EXPECT_FALSE(inBar(L"Scroll =")) << Screen();
        });
        ThenPress(VK_UP);
        if (c.endKey) {
            ThenPress(c.endKey);
        } else {
            // No key is pressed, so the 30 s wait lets the dialog end on its own.
            ThenWait(30s); // then nothing until the dialog gives up
        }
        Key(VK_RETURN);
        ASSERT_TRUE(StepsDone());

        // Every case posts 5 then 6; only the Menu-key case adds 0x18 after them.
        std::vector<WPARAM> expected = {5, 6};
        if (c.endKey == VK_MENU) expected.push_back(0x18);
        EXPECT_EQ(Main().menuing, expected);
        // Only the energy dialog passes the Menu key on to the main window, so the count is 1
        // there and 0 for contrast.
        EXPECT_EQ(Main().menuKeys, c.energy && c.menuKey ? 1 : 0) << "only energy hands on the Menu key";
        const double engine = devices::Printer().State().energyDensity;
        const int lcd = devices::Display().State().contrast;
        if (c.energy) {
            EXPECT_EQ(Settings().m_nEnergyDensityIndex, c.saved ? 6 : 5);
            EXPECT_EQ(ValueOf({L"Output Settings", L"Print Energy"}), c.saved ? L"6" : L"5");
            EXPECT_EQ(Stored(L"Output", L"EnergyDensityIndex") == 6, c.saved);
            // Up stepped the engine's density above 1.0, and an ending without Return does not put
            // it back.
            EXPECT_GT(engine, 1.0) << "the engine keeps the dialog's last step";
        } else {
            EXPECT_EQ(Settings().m_nContrastIndex, c.saved ? 11 : 10);
            EXPECT_EQ(ValueOf({L"Printer Settings", L"Contrast"}), c.saved ? L"11" : L"10");
            EXPECT_GT(lcd, 48) << "the display keeps the dialog's last step";
        }
        if (c.menuKey && c.energy) {
            EXPECT_EQ(Main().Mode(), CTovraMainWnd::MODE_STATUS_SCREEN) << "the Menu key took the menu down";
        }
        EXPECT_EQ(HintTexts(), L"Select = OK|Exit =|Scroll =") << "the default hints are back";
    }
}

TEST_F(DisplayAndOutputPages, CutMediaAsksTheEngineWhetherTheMediaCuts)
{
    struct Case {
        const char* name;
        DWORD mediaFlags;
        bool fails;
        bool cuts;       // the page has the main window cut
        bool engineCuts; // the engine then feeds and cuts
    };
    const Case cases[] = {
        {"cuttable", 0, false, true, true},
        {"uncuttable", REMOVABLE_MEDIA_CANNOT_CUT, false, false, false},
        {"untearable only", REMOVABLE_MEDIA_CANNOT_TEAR, false, true, true},
        // The page cannot tell; the engine itself refuses the cut.
        {"the request fails", REMOVABLE_MEDIA_CANNOT_CUT, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devices::Printer().ClearFailures();
        // Sets the first removable-options word the engine reports, before the page asks for it.
        devices::Printer().UpdateState([&](devices::EngineState& s) { s.removableOptions[0] = c.mediaFlags; });
        // In the failing case the page cannot read the flags and cuts anyway, and the engine's own
        // flags refuse the cut.
        if (c.fails) devices::Printer().FailControlCode(IOCTL_PRN_GET_REMOVABLE_OPTIONS);
        // Only a refusal shows the notice, so its checks and the Return that closes it are queued
        // before Choose.
        if (!c.cuts) {
            Then([this] {
                EXPECT_TRUE(Shows(L"Printer Info-1028")) << Screen();
                EXPECT_TRUE(LcdMatches("uncuttable-media-notice.png"));
            });
            ThenPress(VK_RETURN);
        }
        const DWORD cutsBefore = devices::Printer().State().cuts;
        Choose({L"Cut Media"});
        ASSERT_TRUE(StepsDone());
        // Lets the engine carry out the cut before its count is read.
        RunUntilIdle();
        EXPECT_EQ(devices::Printer().State().cuts, cutsBefore + (c.engineCuts ? 1 : 0));
        // A cut posts the single code 0x17; a refusal posts nothing on this channel.
        EXPECT_EQ(Main().menuing, c.cuts ? std::vector<WPARAM>{0x17} : std::vector<WPARAM>{});
        // A cut also brings the engine's own messages of its feed; only the notice counts here.
        EXPECT_EQ(std::count(Main().printerMessages.begin(), Main().printerMessages.end(), 1028), c.cuts ? 0 : 1);
    }
}

TEST_F(DisplayAndOutputPages, CutSettingStoresANewChoiceAndRestartsThePrintServerOnce)
{
    // Saving choice 1 first makes "Job = end of job" the current choice, so choosing it is no
    // change.
    Settings().SaveCutSetting(1);
    Choose({L"Output Settings", L"Tear/Cut", L"Job = end of job"});
    EXPECT_TRUE(Main().menuing.empty()) << "the current choice posts nothing";
    EXPECT_EQ(Stored(L"General", L"CutSetting"), 1);

    Choose({L"Output Settings", L"Tear/Cut", L"Never = no tear/cut"});
    // A new choice posts 0x16 once, stores 2, and moves the row's value and default index to it.
    EXPECT_EQ(Main().menuing, std::vector<WPARAM>{0x16});
    EXPECT_EQ(Settings().m_nCutSetting, 2);
    EXPECT_EQ(Stored(L"General", L"CutSetting"), 2);
    EXPECT_EQ(ValueOf({L"Output Settings", L"Tear/Cut"}), L"Never");
    EXPECT_EQ(Find({L"Output Settings", L"Tear/Cut"})->getDefIndex(), 2);
}

TEST_F(DisplayAndOutputPages, HoursInTwelveHourForm)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"00", L"00 AM"}, {L"11", L"11 AM"}, {L"12", L"12 PM"}, {L"13", L"01 PM"}, {L"23", L"11 PM"}};
    // Midnight keeps "00" with AM, noon stays "12 PM", and 13 becomes "01 PM".
    for (const auto& [hour, text] : cases) EXPECT_EQ(CMenuNodeDate::format12Hr(hour), text) << hour;
}

TEST_F(DisplayAndOutputPages, DateChoicesReachTheEngineClockAndTheRowsAbove)
{
    // The clock starts at 31 January 2026, 09:00.
    ASSERT_TRUE(TovraSupport::SetRTCData(EngineTime(2026, 1, 31, 9, 0)));
    struct Case {
        const char* name;
        std::vector<const wchar_t*> path;
        int (*part)(const std::tm&);
        int expected;
    };
    // The cases run in order. The day case sets 31 after November was chosen, so the clock keeps
    // day 30 and tm_mday reads 30.
    const Case cases[] = {
        {"month 11", {L"Date", L"Month", L"November"}, [](const std::tm& t) { return t.tm_mon; }, 10},
        {"day 31 in November", {L"Date", L"Day", L"31"}, [](const std::tm& t) { return t.tm_mday; }, 30},
        {"year index 5", {L"Date", L"Year", L"2015"}, [](const std::tm& t) { return t.tm_year + 1900; }, 2015},
        {"hour 13", {L"Time", L"Hour", L"13"}, [](const std::tm& t) { return t.tm_hour; }, 13},
        {"minute 59", {L"Time", L"Minute", L"59"}, [](const std::tm& t) { return t.tm_min; }, 59},
    };
    Settings().SetClock(TovraPrinterProperties::TIME_FORMAT, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menu().ResetToRoot();
        Enter({L"Printer Settings", L"Date & Time"});
        // Opens every list on the path but the last row, as Choose does, but without clearing the
        // notes.
        for (size_t i = 0; i + 1 < c.path.size(); ++i) Enter({c.path[i]});
        Select(c.path.back());
        Key(VK_RETURN);
        std::tm clock{};
        ASSERT_TRUE(TovraSupport::GetRTCData(clock));
        EXPECT_EQ(c.part(clock), c.expected);
        // After Return the list closes back onto its own row, e.g. Month or Day.
        EXPECT_EQ(Current(), std::wstring(c.path[1])) << "back on the row above the list";
    }
    // The Day row follows the clock, showing 30 after November.
    EXPECT_EQ(ValueOf({L"Printer Settings", L"Date & Time", L"Date", L"Day"}), L"30");
}

TEST_F(DisplayAndOutputPages, AMonthWithoutTheDayShowsItsLastDay)
{
    Menu().ResetToRoot();
    Enter({L"Printer Settings", L"Date & Time", L"Date", L"Day"});
    Select(L"31");
    Key(VK_RETURN);
    // Choosing April, a 30-day month, with day 31 set brings both the Day row and the clock to 30.
    Enter({L"Month"});
    Select(L"April");
    Key(VK_RETURN);
    EXPECT_EQ(ValueOf({L"Printer Settings", L"Date & Time", L"Date", L"Day"}), L"30");
    std::tm clock{};
    ASSERT_TRUE(TovraSupport::GetRTCData(clock));
    EXPECT_EQ(clock.tm_mday, 30);
}

TEST_F(DisplayAndOutputPages, TwentyFourHourChangesTheHourRowAtOnce)
{
    // Format 0 with hour 14 is shown in 12-hour form, as the next test shows with "02:05 PM".
    Settings().SetClock(TovraPrinterProperties::TIME_FORMAT, 0);
    Settings().SetClock(TovraPrinterProperties::TIME_HOUR, 14);
    Menu().ResetToRoot();
    Enter({L"Printer Settings", L"Date & Time", L"Format"});
    Select(L"24 Hour");
    Key(VK_RETURN);
    EXPECT_EQ(ValueOf({L"Printer Settings", L"Date & Time", L"Format"}), L"24 Hr");
    // Choosing 24 Hour rewrites the Hour row as "14" without the Time list being reopened.
    EXPECT_EQ(ValueOf({L"Printer Settings", L"Date & Time", L"Time", L"Hour"}), L"14");
    EXPECT_FALSE(Settings().m_b12HourClock);
}

TEST_F(DisplayAndOutputPages, TheDateAndTimeRowsShowTheClock)
{
    // The local clock and the engine clock are set to the same moment, 7 March 2026 14:05, so the
    // rows match whichever clock they read.
    ASSERT_TRUE(Clock().SetLocalTime(SYSTEMTIME{2026, 3, 0, 7, 14, 5, 0, 0}));
    ASSERT_TRUE(TovraSupport::SetRTCData(EngineTime(2026, 3, 7, 14, 5)));
    Settings().SetClock(TovraPrinterProperties::TIME_FORMAT, 0);
    Menu().ResetToRoot();
    Enter({L"Printer Settings", L"Date & Time"});
    EXPECT_TRUE(Shows(L"02:05 PM")) << Screen();
    EXPECT_TRUE(LcdMatches("date-time-list.png"));
}

TEST_F(DisplayAndOutputPages, UsbOnlyIsWrittenEachTimeAndRestoreDefaultsPutsAllBack)
{
    // The first pass may change the choice; the second chooses the current one, and the stamp must
    // still change.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::string stamp = page_test::RegistryStamp(Folder());
        Choose({L"Printer Settings", L"Connection", L"USB Only"});
        EXPECT_NE(page_test::RegistryStamp(Folder()), stamp) << "written also when it is the current choice";
        EXPECT_EQ(Stored(L"General", L"ConnectionType"), 1);
        EXPECT_EQ(ValueOf({L"Printer Settings", L"Connection"}), L"USB");
        EXPECT_TRUE(Main().menuing.empty()) << "the page restarts nothing";
    }
    ASSERT_NE(Settings().m_pCommunicationsNode, nullptr);
    // updatetext on the connection node puts the connection back to all connections. It is stored
    // as 0, and the row and its default index follow.
    EXPECT_TRUE(Settings().m_pCommunicationsNode->updatetext());
    EXPECT_EQ(Settings().m_ConnectionType, TovraPrinterProperties::PrinterConnectionSettings::ALL_CONNECTIONS);
    EXPECT_EQ(Stored(L"General", L"ConnectionType"), 0);
    EXPECT_EQ(ValueOf({L"Printer Settings", L"Connection"}), L"All");
    EXPECT_EQ(Find({L"Printer Settings", L"Connection"})->getDefIndex(), 0);
}

// Moves each setting away from its default before choosing Restore Defaults.
TEST_F(DisplayAndOutputPages, RestoreDefaultsFromTheMenuLeavesThePrintSettings)
{
    Settings().SaveContrast(60, 17);
    Settings().SaveEnergyDensity(1.15, 10);
    Settings().SaveCutSetting(2);
    Settings().SaveConnectionType(TovraPrinterProperties::PrinterConnectionSettings::USB_ONLY);
    Settings().SaveMirror(1);
    Settings().SaveUserPassword(L"UUDD");
    Settings().SaveSleepInterval(300);
    // ToggleUnits flips the units, so it runs only when millimetres are not already set.
    if (!Settings().IsMillimetreMode()) Settings().ToggleUnits();
    // The tree is rebuilt and the queue drained so the rows show the saved values before the
    // restore.
    Menu().RebuildMenuTree(nullptr);
    RunUntilIdle();
    Choose({L"Printer Settings", L"Restore Defaults"});

    // Contrast, connection, standby and units go back to their defaults, and the speed and offset
    // rows follow the units.
    EXPECT_EQ(ValueOf({L"Printer Settings", L"Contrast"}), L"10");
    EXPECT_EQ(devices::Display().State().contrast, 48);
    EXPECT_EQ(ValueOf({L"Printer Settings", L"Connection"}), L"All");
    EXPECT_EQ(ValueOf({L"Printer Settings", L"Standby Interval"}), L"1");
    EXPECT_EQ(ValueOf({L"Printer Settings", L"Units"}), L"Inches");
    EXPECT_EQ(Menu().m_pPrintSpeedNode->GetValueText(), L"3") << "the speed row in inches per second";
    EXPECT_EQ(Menu().m_pHorzOffsetNode->GetValueText(), Settings().FormatOffset(false));
    EXPECT_EQ(Main().Mode(), CTovraMainWnd::MODE_MENU) << "the menu stays up";
    EXPECT_EQ(Current(), L"Restore Defaults");
    // The print settings keep their values: energy index 10, cut 2, mirror 1 and the password.
    EXPECT_EQ(Settings().m_nEnergyDensityIndex, 10);
    EXPECT_EQ(ValueOf({L"Output Settings", L"Print Energy"}), L"10");
    EXPECT_EQ(Settings().m_nCutSetting, 2);
    EXPECT_EQ(Settings().m_nMirror, 1);
    EXPECT_TRUE(Settings().IsUserPassword(L"UUDD"));
}

} // namespace
} // namespace menu_test
