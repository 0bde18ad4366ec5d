// The installed supply: the memory cells read, copied into the registry and
// shown under the gauges; the maintenance reminders; the label brought in
// line with the printer and the mismatch question.
#include "CallLog.h"
#include "MainWindowFixture.h"
#include "RecordingCore.h"

#include "CSessionManager.h"
#include "KZSettings.h"
#include "TovraIdleWnd.h"

#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "devices/PrinterDriverCodes.h"
#include "keystore/CRegistryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace supply {
namespace {

// Registry key for what the supply sync writes: under the sections "Ribbon" and "Supply", the
// values Rev, YNumber and PartNumber.
constexpr const wchar_t* kPreferences = L"Software\\TovraII\\Preferences";
// Registry key for the reminders' due points: section "Reminders", values Cutter, Printhead and
// Wiper, in that order wherever the tests keep three of them.
constexpr const wchar_t* kMaintenance = L"Software\\TovraII\\Maintenance";
// Stands for "no number" in both directions: StoredInt returns it when nothing can be read, and
// StoreNumberOrNone writes no number for it. The case tables use it through N.
constexpr int kAbsent = -1;

// Reads one text value through a fresh CRegistryManager rooted at key. "(absent)" comes back when
// the value cannot be read, so a missing value never equals an expected text.
CString StoredText(const wchar_t* key, const wchar_t* section, const wchar_t* value)
{
    CRegistryManager registry;
    registry.SetMainKey(key);
    return registry.GetRegistryString(section, value, L"(absent)");
}

// Reads one number the same way, falling back to kAbsent. That lets a table entry of N compare
// equal to a value that is missing or stored as text.
int StoredInt(const wchar_t* key, const wchar_t* section, const wchar_t* value)
{
    CRegistryManager registry;
    registry.SetMainKey(key);
    return registry.GetRegistryInt(section, value, kAbsent);
}

// A value as absent as the callers see it: a text where a number is read.
void StoreNumberOrNone(const wchar_t* key, const wchar_t* section, const wchar_t* value, int number)
{
    CRegistryManager registry;
    registry.SetMainKey(key);
    // kAbsent is written as an empty text rather than as -1, so a number reader gets its fallback
    // and not a stored -1.
    if (number == kAbsent) {
        registry.SetRegistryString(section, value, L"");
    } else {
        registry.SetRegistryInt(section, value, number);
    }
}

// A memory-cell record written byte by byte at the offsets the driver uses.
class CellBytes {
public:
    // std::array::at throws std::out_of_range for an offset past the record instead of writing
    // outside it.
    CellBytes& Byte(size_t offset, BYTE value)
    {
        m_bytes.at(offset) = value;
        return *this;
    }
    // Little-endian: the lowest byte goes first. For example, 0x12345678 at offset 3 becomes 78 56
    // 34 12 in bytes 3 to 6.
    CellBytes& Dword(size_t offset, DWORD value)
    {
        for (size_t i = 0; i < 4; ++i) {
            Byte(offset + i, static_cast<BYTE>(value >> (8 * i)));
        }
        return *this;
    }
    // Copies the characters only, with no terminating zero. The following bytes keep what they
    // held, which is zero unless something else was written there.
    CellBytes& Text(size_t offset, const std::string& text)
    {
        std::copy(text.begin(), text.end(), m_bytes.begin() + static_cast<long>(offset));
        return *this;
    }
    // Copies the byte image into the driver's structure as is, so each field takes exactly the
    // bytes laid out at its offset.
    PXAEeprom_Memcell_Data Record() const
    {
        PXAEeprom_Memcell_Data record;
        std::memcpy(&record, m_bytes.data(), sizeof record);
        return record;
    }
    // The same image as a vector: the form the fake printer takes as its answer to a control code.
    std::vector<BYTE> Bytes() const { return {m_bytes.begin(), m_bytes.end()}; }

private:
    // Value-initialised, so every byte no call has written stays zero.
    std::array<BYTE, sizeof(PXAEeprom_Memcell_Data)> m_bytes{};
};

// The main window with its members in reach, its supply steps written to a
// log, and a drawing core that a test may put in place of its own.
class SupplyWindow : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_bFirstTime;
    using CTovraMainWnd::m_bInSupplyChange;
    using CTovraMainWnd::m_pMsgDlg;

    // Steps in call order. UseRecordingCore hands this same log to the recording control, so core
    // calls and window steps interleave in one list.
    CallLog m_log;
    // Null means the window uses its own control. Set and cleared only by the fixture.
    ESControl* m_pControl = nullptr;

    // Every caller of GetESControl gets the recording control while a test has put one in place.
    ESControl* GetESControl() override { return m_pControl ? m_pControl : CTovraMainWnd::GetESControl(); }
    // Logs first, then runs the real update, so the log shows when the display refresh happened
    // among the other steps.
    void UpdateSupplyDisplay() override
    {
        m_log.push_back("UpdateSupplyDisplay");
        CTovraMainWnd::UpdateSupplyDisplay();
    }
    // Logged the same way, so label-sync tests can tell whether the registry sync was reached.
    void SyncSupplyRegistry() override
    {
        m_log.push_back("SyncSupplyRegistry");
        CTovraMainWnd::SyncSupplyRegistry();
    }
};

// Each test opens its own main window. Reminder intervals, the printer-messages flag and
// fake-printer failures are global, so they are put back after each test.
class Supply : public app_test::MainWindowFixture<SupplyWindow> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        KZSettings* settings = OrbelSettings();
        // The three intervals are saved here because the reminder tests overwrite them through
        // SetIntervals.
        m_intervals = {settings->m_nCutterReminderInterval, settings->m_nPrintheadReminderInterval,
                       settings->m_nWiperReminderInterval};
    }
    void TearDown() override
    {
        devices::Printer().ClearFailures();
        g_bPrinterMessagesEnabled = true;
        SetIntervals(m_intervals);
        // The window lets go of the recording control before the control is destroyed on the next
        // line, so it never keeps a pointer to a dead object. The check covers a test that never
        // opened the window.
        if (m_main) m_main->m_pControl = nullptr;
        m_control.reset();
        MainWindowFixture::TearDown();
    }

    // Order is cutter, printhead, wiper, matching every three-element array in the reminder cases.
    // An interval of 0 turns that reminder off.
    static void SetIntervals(const std::array<int, 3>& intervals)
    {
        KZSettings* settings = OrbelSettings();
        settings->m_nCutterReminderInterval = intervals[0];
        settings->m_nPrintheadReminderInterval = intervals[1];
        settings->m_nWiperReminderInterval = intervals[2];
    }
    // The drawing core of the open window becomes a recording one.
    RecordingCore& UseRecordingCore()
    {
        // Built on the window's own log, so the expected logs can mix window steps and core calls.
        m_control.emplace(m_main->m_log);
        // The address inside the optional stays valid until TearDown resets it, after the window
        // has let go of it.
        m_main->m_pControl = &*m_control;
        return m_control->Core();
    }
    // The printer message codes of the reminders posted so far, taken from
    // the queue.
    std::vector<LPARAM> TakePostedReminders()
    {
        // Removes only this window's menuing messages and leaves the rest of the queue alone. Each
        // must ask to show a message; its lParam is the code kept. Called at the start of a case,
        // it also drains what an earlier case left behind.
        std::vector<LPARAM> codes;
        MSG msg;
        while (PeekMessage(&msg, m_main->GetSafeHwnd(), TovraMainWndMenuingMsgId, TovraMainWndMenuingMsgId,
                           PM_REMOVE)) {
            EXPECT_EQ(msg.wParam, CTovraMainWnd::MENUING_MSG_SHOW_MESSAGE);
            codes.push_back(msg.lParam);
        }
        return codes;
    }
    // The window open and shown, as the program shows it.
    SupplyWindow& OpenShown()
    {
        // ShowWindow, then idle processing, so the gauges are drawn before a test reads the
        // screen.
        SupplyWindow& main = Open();
        main.ShowWindow(SW_SHOW);
        RunUntilIdle();
        return main;
    }
    // The registry's file in the test folder. Comparing it before and after a call tells whether
    // that call saved the registry.
    std::string RegistryFile() { return Files().Contents("registry.txt"); }

    std::optional<RecordingControl> m_control;
    std::array<int, 3> m_intervals{};
};

// The offsets of the cell record.
constexpr size_t kRibbonRevision = 2, kRibbonSerial = 3, kRibbonPart = 27;
// Each supply offset is the ribbon's plus 128: 2 becomes 130, 3 becomes 131 and 27 becomes 185.
constexpr size_t kSupplyRevision = 130, kSupplySerial = 131, kSupplyPart = 185, kRotation = 158;

TEST_F(Supply, CellsAreParsedSyncedAndShownAsTheirRevisionsAllow)
{
    struct Case {
        const char* name;
        BYTE ribbonRevision;
        DWORD ribbonSerial;
        std::string ribbonPart;
        BYTE supplyRevision;
        DWORD supplySerial;
        std::string supplyPart;
        // What the gauges show, and the part numbers stored ("OLD": untouched).
        const wchar_t* ribbonShown;
        const wchar_t* supplyShown;
        const wchar_t* ribbonStored;
        const wchar_t* supplyStored;
    };
    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    // Ribbon revision 131 and supply revision 3 carry part numbers, which are shown and stored;
    // 130 and 2 do not, so the gauges show "Y" plus the serial and "OLD" stays stored. The serials
    // print unsigned: 0xFFFFFFFF is 4294967295 and 0x12345678 is 305419896. Thirty characters with
    // no end are cut to the first 25.
    const Case cases[] = {
        {"plain cells", 130, 7, "RIB-130", 2, 9, "TAPE-2", L"Y 7", L"Y 9", L"OLD", L"OLD"},
        {"cells with part numbers", 131, 7, "RIB-131", 3, 9, "TAPE-3", L"RIB-131", L"TAPE-3", L"RIB-131", L"TAPE-3"},
        {"serial of all ones", 130, 0xFFFFFFFF, "", 2, 0x12345678, "", L"Y 4294967295", L"Y 305419896", L"OLD",
         L"OLD"},
        {"part number without end", 131, 1, thirty, 3, 1, thirty, L"ABCDEFGHIJKLMNOPQRSTUVWXY",
         L"ABCDEFGHIJKLMNOPQRSTUVWXY", L"ABCDEFGHIJKLMNOPQRSTUVWXY", L"ABCDEFGHIJKLMNOPQRSTUVWXY"},
    };
    SupplyWindow& main = OpenShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellBytes cells;
        cells.Byte(kRibbonRevision, c.ribbonRevision).Dword(kRibbonSerial, c.ribbonSerial).Text(kRibbonPart, c.ribbonPart);
        cells.Byte(kSupplyRevision, c.supplyRevision).Dword(kSupplySerial, c.supplySerial).Text(kSupplyPart, c.supplyPart);
        cells.Byte(kRotation, 0x80);
        // "OLD" is put back before each case so a revision without part numbers can show that the
        // sync left the stored part alone.
        for (const wchar_t* section : {L"Ribbon", L"Supply"}) {
            CRegistryManager registry;
            registry.SetMainKey(kPreferences);
            registry.SetRegistryString(section, L"PartNumber", L"OLD");
        }
        // Every later read of the memory cells through this control code gets this image.
        devices::Printer().AnswerControlCode(IOCTL_PRN_GET_MEMCELL_DATA, cells.Bytes());

        main.SyncSupplyRegistry();
        EXPECT_EQ(StoredInt(kPreferences, L"Ribbon", L"Rev"), c.ribbonRevision);
        EXPECT_EQ(StoredInt(kPreferences, L"Supply", L"Rev"), c.supplyRevision);
        // The Y number is not compared to a fixed text but to what the model parsed, so registry
        // and model must agree.
        EXPECT_EQ(StoredText(kPreferences, L"Ribbon", L"YNumber"), main.PrinterProperties().m_SupplyInfo.GetRibbonYNumber());
        EXPECT_EQ(StoredText(kPreferences, L"Ribbon", L"PartNumber"), CString(c.ribbonStored));
        EXPECT_EQ(StoredText(kPreferences, L"Supply", L"PartNumber"), CString(c.supplyStored));

        main.UpdateSupplyDisplay();
        RunUntilIdle();
        EXPECT_TRUE(Shows(c.ribbonShown)) << Screen();
        EXPECT_TRUE(Shows(c.supplyShown)) << Screen();
        // The session manager receives the same texts the gauges show.
        EXPECT_EQ(main.SessionManager()->GetInstalledRibbonPart(), CString(c.ribbonShown));
        EXPECT_EQ(main.SessionManager()->GetInstalledTapePart(), CString(c.supplyShown));
        devices::Printer().ClearFailures();
    }
}

TEST_F(Supply, ParsingTheRecordFillsEveryFieldAndKeepsAPartNumberTheRevisionLacks)
{
    TovraPrinterProperties model;
    CellBytes cells;
    cells.Byte(kRibbonRevision, 131).Dword(kRibbonSerial, 0xFFFFFFFF).Text(kRibbonPart, "RIB-1");
    cells.Byte(kSupplyRevision, 3).Dword(kSupplySerial, 42).Text(kSupplyPart, "TAPE-1").Byte(kRotation, 0x40);
    // Width and height as little-endian 16-bit values: B0 04 is 0x04B0, which is 1200, and 08 07
    // is 0x0708, which is 1800.
    cells.Byte(146, 0xB0).Byte(147, 0x04).Byte(148, 0x08).Byte(149, 0x07);
    model.ParsePrinterInfo(cells.Record());
    const CPrinterSupplyInfo& info = model.m_SupplyInfo;
    // Revision texts are hexadecimal: 131 is 0x83 and 3 is 0x3.
    EXPECT_EQ(info.GetRibbonRevisionText(), CString(L"0x83"));
    EXPECT_EQ(info.GetSupplyRevisionText(), CString(L"0x3"));
    EXPECT_EQ(info.GetRibbonYNumber(), CString(L"Y 4294967295"));
    EXPECT_EQ(info.GetSupplyYNumber(), CString(L"Y 42"));
    EXPECT_EQ(info.GetRibbonPartNumber(), CString(L"RIB-1"));
    EXPECT_EQ(info.GetSupplyPartNumber(), CString(L"TAPE-1"));
    EXPECT_EQ(info.m_nPrintWidth, 1200);
    EXPECT_EQ(info.m_nPrintHeight, 1800);
    EXPECT_EQ(info.m_nInstalledRotation, 0x40);

    // Older cells: the part numbers read before stay.
    cells.Byte(kRibbonRevision, 130).Text(kRibbonPart, "RIB-2").Byte(kSupplyRevision, 2).Text(kSupplyPart, "TAPE-2");
    // Revisions 130 and 2 carry no part numbers, so RIB-2 and TAPE-2 are ignored and the earlier
    // ones stay.
    model.ParsePrinterInfo(cells.Record());
    EXPECT_EQ(info.GetRibbonPartNumber(), CString(L"RIB-1"));
    EXPECT_EQ(info.GetSupplyPartNumber(), CString(L"TAPE-1"));
    // Without a part number from the cells, the ribbon's name falls back to its Y number.
    EXPECT_EQ(info.GetRibbonName(), CString(L"Y 4294967295"));
}

TEST_F(Supply, CellsThatCannotBeReadChangeNothing)
{
    SupplyWindow& main = OpenShown();
    ASSERT_TRUE(Shows(L"RIBBON 4.33 BLACK")) << Screen();
    const CString serial = main.PrinterProperties().m_SupplyInfo.GetRibbonYNumber();
    // A stored revision of 99 no real cell gives, so it is plain whether the failed read wrote
    // anything.
    StoreNumberOrNone(kPreferences, L"Ribbon", L"Rev", 99);

    // With the memory-cell read failing, neither the registry, the model nor the gauges may
    // change.
    devices::Printer().FailControlCode(IOCTL_PRN_GET_MEMCELL_DATA);
    main.SyncSupplyRegistry();
    main.UpdateSupplyDisplay();
    RunUntilIdle();
    EXPECT_EQ(StoredInt(kPreferences, L"Ribbon", L"Rev"), 99);
    EXPECT_EQ(main.PrinterProperties().m_SupplyInfo.GetRibbonYNumber(), serial);
    EXPECT_TRUE(Shows(L"RIBBON 4.33 BLACK")) << Screen();
}

TEST_F(Supply, TheRegistrySyncFillsAnEmptySectionAndNeverSaves)
{
    SupplyWindow& main = OpenShown();
    for (const wchar_t* section : {L"Ribbon", L"Supply"}) {
        // Rev is left without a number, and YNumber and PartNumber are turned into numbers, which
        // the text readers see as no text. All six values then count as empty for the sync.
        StoreNumberOrNone(kPreferences, section, L"Rev", kAbsent);
        CRegistryManager registry;
        registry.SetMainKey(kPreferences);
        registry.SetRegistryInt(section, L"YNumber", 0);    // a number reads as no text
        registry.SetRegistryInt(section, L"PartNumber", 0);
    }
    const std::string saved = RegistryFile();
    main.SyncSupplyRegistry();
    EXPECT_EQ(StoredInt(kPreferences, L"Ribbon", L"Rev"), 131);
    EXPECT_EQ(StoredText(kPreferences, L"Ribbon", L"YNumber"), CString(L"Y 1000001"));
    EXPECT_EQ(StoredText(kPreferences, L"Ribbon", L"PartNumber"), CString(L"RIBBON 4.33 BLACK"));
    EXPECT_EQ(StoredInt(kPreferences, L"Supply", L"Rev"), 3);
    EXPECT_EQ(StoredText(kPreferences, L"Supply", L"YNumber"), CString(L"Y 2000001"));
    EXPECT_EQ(StoredText(kPreferences, L"Supply", L"PartNumber"), CString(L"LABEL 4.00 x 6.00"));
    // The values are written, but registry.txt is unchanged, so the sync itself does not save.
    EXPECT_EQ(RegistryFile(), saved);
}

TEST_F(Supply, TheDisplayWaitsForTheSupplyChangeAndThenFeedsGaugesAndSession)
{
    SupplyWindow& main = OpenShown();
    // Gauges take remaining over total: supply 100 of 400 is 25 percent, and ribbon 600 of 800 is
    // 75 percent, as checked below.
    devices::Printer().UpdateState([](devices::EngineState& state) {
        state.supplyValues[0] = 400;
        state.supplyValues[1] = 100;
        state.supplyValues[2] = 800;
        state.supplyValues[3] = 600;
        state.supplyRotation = 0x80;
        state.ribbon.partName = "NEW RIBBON";
    });
    // While the supply change flag is set, the update leaves the session's ribbon part as it was.
    main.m_bInSupplyChange = true;
    main.UpdateSupplyDisplay();
    EXPECT_EQ(main.SessionManager()->GetInstalledRibbonPart(), CString(L"RIBBON 4.33 BLACK"));
    main.m_bInSupplyChange = false;

    main.UpdateSupplyDisplay();
    RunUntilIdle();
    EXPECT_TRUE(Shows(L"NEW RIBBON")) << Screen();
    EXPECT_TRUE(Shows(L"LABEL 4.00 x 6.00")) << Screen();
    EXPECT_EQ(main.IdleWnd()->GetTapePercentageRemaining(100), 25);
    EXPECT_EQ(main.IdleWnd()->GetRibbonPercentageRemaining(100), 75);
    EXPECT_EQ(main.SessionManager()->GetInstalledRibbonPart(), CString(L"NEW RIBBON"));
    EXPECT_EQ(main.SessionManager()->GetInstalledTapePart(), CString(L"LABEL 4.00 x 6.00"));
}

TEST_F(Supply, RemindersArePostedWhenDueAndMoveTheirDuePointOnOnceShown)
{
    struct Case {
        const char* name;
        bool cutter;
        std::array<int, 3> intervals; // cutter, printhead, wiper
        std::array<int, 3> stored;    // due points before (kAbsent: none)
        DWORD cuts;
        DWORD inches;
        std::vector<LPARAM> posted;
        std::array<int, 3> due;   // after the check
        std::array<int, 3> after; // once the reminders posted were shown
        bool enabled = true;
        int dpi = 300;
        bool countersFail = false;
    };
    constexpr int N = kAbsent;
    // When no due point is stored, the first one becomes the interval. A shown reminder moves its
    // due point to the count plus the interval. For example, cutter 12000 cuts with interval 5000
    // posts 1025, stores 5000, then 17000. A due point under the interval (100) is left alone. A
    // resolution of 0 leaves only the cut-based cutter reminder. Unsigned counts: 3000000001
    // passes 3000000000 and gives 3000005001.
    const Case cases[] = {
        {"cutter due at once", true, {5000, 0, 0}, {N, N, N}, 12000, 0, {1025}, {5000, N, N}, {17000, N, N}},
        {"wiper not yet due", false, {0, 0, 7500}, {N, N, N}, 0, 7499, {}, {N, N, 7500}, {N, N, 7500}},
        {"wiper due", false, {0, 0, 7500}, {N, N, 7500}, 0, 7500, {1027}, {N, N, 7500}, {N, N, 15000}},
        {"due point below the interval", false, {0, 0, 7500}, {N, N, 100}, 0, 9000, {}, {N, N, 100}, {N, N, 100}},
        {"no cutter", false, {5000, 0, 0}, {N, N, N}, 12000, 0, {}, {N, N, N}, {N, N, N}},
        {"all three", true, {5000, 25000, 7500}, {5000, 25000, 7500}, 5000, 30000, {1025, 1024, 1027},
         {5000, 25000, 7500}, {10000, 55000, 37500}},
        {"intervals off", true, {0, 0, 0}, {5000, 100, N}, 90000, 90000, {}, {5000, 100, N}, {5000, 100, N}},
        {"counts compare unsigned", true, {5000, 0, 0}, {int(3000000000u), N, N}, 3000000001u, 0, {1025},
         {int(3000000000u), N, N}, {int(3000005001u), N, N}},
        {"messages disabled", true, {5000, 25000, 7500}, {N, N, N}, 90000, 90000, {}, {N, N, N}, {N, N, N}, false},
        {"counters unreadable", true, {5000, 25000, 7500}, {N, N, N}, 90000, 90000, {}, {N, N, N}, {N, N, N}, true,
         300, true},
        {"no resolution", true, {5000, 25000, 7500}, {N, N, N}, 5000, 90000, {1025}, {5000, N, N}, {10000, N, N},
         true, 0},
    };
    SupplyWindow& main = OpenShown();
    RecordingCore& core = UseRecordingCore();
    const wchar_t* names[] = {L"Cutter", L"Printhead", L"Wiper"};
    const auto expectStored = [&](const std::array<int, 3>& points) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(StoredInt(kMaintenance, L"Reminders", names[i]), points[i]) << names[i];
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakePostedReminders();
        SetIntervals(c.intervals);
        for (int i = 0; i < 3; ++i) {
            StoreNumberOrNone(kMaintenance, L"Reminders", names[i], c.stored[i]);
        }
        main.PrinterProperties().m_bCutterInstalled = c.cutter;
        g_bPrinterMessagesEnabled = c.enabled;
        core.m_dpi = c.dpi;
        devices::Printer().UpdateState([&](devices::EngineState& state) {
            state.cuts = c.cuts;
            // The engine counts dots at 300 per inch. The extra 299 stays short of the next inch,
            // so dividing by 300 gives c.inches exactly: 7499 inches is 2249999 dots, still under
            // 7500.
            state.printedDots = std::uint64_t(c.inches) * 300 + 299;
        });
        if (c.countersFail) devices::Printer().FailControlCode(IOCTL_PRN_GET_LIFETIME_COUNTERS);

        main.CheckMaintenanceReminders();
        const std::vector<LPARAM> posted = TakePostedReminders();
        EXPECT_EQ(posted, c.posted);
        expectStored(c.due);
        // A second check before they were shown posts none again.
        main.CheckMaintenanceReminders();
        EXPECT_EQ(TakePostedReminders(), std::vector<LPARAM>{});
        // Turned back on so ShowDueReminder can show the reminders posted in the case.
        g_bPrinterMessagesEnabled = true;
        for (const LPARAM code : posted) {
            // A Return is queued for each reminder before it is shown, so the message it opens can
            // close.
            ThenPress(VK_RETURN);
            EXPECT_TRUE(main.ShowDueReminder(static_cast<COrbelPrinter::AppMessage_t>(code))) << code;
        }
        expectStored(c.after);
        devices::Printer().ClearFailures();
    }
}

TEST_F(Supply, RemindersDueTogetherShowOneAfterTheOther)
{
    SupplyWindow& main = OpenShown();
    // The printhead interval is 0, so only the cutter (50000 cuts) and the wiper (7500 inches)
    // fall due, each on its due point exactly.
    SetIntervals({50000, 0, 7500});
    ASSERT_TRUE(main.PrinterProperties().m_bCutterInstalled);
    devices::Printer().UpdateState([](devices::EngineState& state) {
        state.cuts = 50000;
        state.printedDots = std::uint64_t(7500) * 300;
    });
    std::vector<std::string> seen;
    const auto dueAt = [&] {
        return std::to_string(StoredInt(kMaintenance, L"Reminders", L"Cutter")) + " " +
               std::to_string(StoredInt(kMaintenance, L"Reminders", L"Wiper"));
    };
    Then([&] { seen.push_back(std::string(Shows(L"Clean Cutter-1025") ? "cutter " : "") + dueAt()); });
    ThenPress(VK_RETURN);
    Then([&] { seen.push_back(std::string(Shows(L"Swing media wiper") ? "wiper " : "") + dueAt()); });
    ThenPress(VK_RETURN);
    main.CheckMaintenanceReminders();
    RunSteps();
    RunUntilIdle();
    // The wiper shows only after the cutter has closed, by which time the cutter has moved to
    // 50000 plus 50000. The wiper's point moves to 7500 plus 7500 only when it closes.
    EXPECT_EQ(seen, (std::vector<std::string>{"cutter 50000 7500", "wiper 100000 7500"})) << Screen();
    EXPECT_EQ(dueAt(), "100000 15000");
    EXPECT_FALSE(Shows(L"Swing media wiper")) << Screen();
}

TEST_F(Supply, AReminderDueUnderAPrinterMessageShowsWhenThatOneCloses)
{
    SupplyWindow& main = OpenShown();
    SetIntervals({0, 0, 7500});
    // 8000 inches passes the wiper's first due point of 7500, the interval.
    devices::Printer().UpdateState([](devices::EngineState& state) { state.printedDots = std::uint64_t(8000) * 300; });
    SetCondition(devices::SensorMediaOut, true);
    bool wiperUnderMediaOut = true;
    Then([&] {
        ASSERT_NE(main.m_pMsgDlg, nullptr) << Screen();
        main.CheckMaintenanceReminders();
    });
    Then([&] {
        // Not shown yet, and its due point has stayed.
        wiperUnderMediaOut = Shows(L"Swing media wiper");
        EXPECT_EQ(StoredInt(kMaintenance, L"Reminders", L"Wiper"), 7500);
        SetCondition(devices::SensorMediaOut, false);
    });
    bool wiperAfter = false;
    Then([&] { wiperAfter = Shows(L"Swing media wiper"); });
    ThenPress(VK_RETURN);
    RunSteps();
    RunUntilIdle();
    EXPECT_FALSE(wiperUnderMediaOut);
    EXPECT_TRUE(wiperAfter);
    // The wiper shows once media out has closed, and its due point becomes 8000 plus 7500.
    EXPECT_EQ(StoredInt(kMaintenance, L"Reminders", L"Wiper"), 15500);
}

TEST_F(Supply, TheLabelIsSyncedWithThePrinterAsForceAndChangeSay)
{
    struct Case {
        const char* name;
        bool force;
        int changed;
        int match;
        std::vector<std::string> log;
    };
    // The log writes colours as decimal numbers, so white is compared in that form.
    const std::string white = std::to_string(RGB(255, 255, 255));
    const std::string compare = "ComparePrinterDataToLabel 832 2436 " + white;
    const std::string colored[] = {"SetCurrentLabelColor " + white, "SetLabelRibbonColorForAllObjects 0",
                                   "SyncSupplyRegistry"};
    // Forced or changed, the label is compared and oriented. The colour steps and the registry
    // sync follow when forced or when the match result is not 0. Without force or change nothing
    // follows the common steps.
    const Case cases[] = {
        {"forced without a change", true, 0, 0, {compare, "SetPrinterOrient 1", colored[0], colored[1], colored[2]}},
        {"no change", false, 0, 4, {}},
        {"a change the label fits", false, 1, 0, {compare, "SetPrinterOrient 1"}},
        {"a change the label does not fit", false, 1, 4,
         {compare, "SetPrinterOrient 1", colored[0], colored[1], colored[2]}},
    };
    SupplyWindow& main = OpenShown();
    RecordingCore& core = UseRecordingCore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset to landscape each case so every compare is followed by "SetPrinterOrient 1".
        core.SetLabelOrientation(0, 0, nullptr); // landscape; the media asks for portrait
        core.m_changed = c.changed;
        core.m_match = c.match;
        main.m_log.clear();
        main.SyncLabelWithPrinter(c.force);
        // The printer data refreshed (its orientation and status), the status
        // read, the steps of the case, and the display refreshed at the end.
        CallLog expected{"SetPrinterOrient 0", "UpdatePrinterStatus 1", "UpdatePrinterStatus 1"};
        expected.insert(expected.end(), c.log.begin(), c.log.end());
        expected.push_back("UpdateSupplyDisplay");
        // The log is cut after the first display update, so anything logged later does not count.
        const auto display = std::find(main.m_log.begin(), main.m_log.end(), "UpdateSupplyDisplay");
        EXPECT_EQ(CallLog(main.m_log.begin(), display == main.m_log.end() ? display : display + 1), expected);
        EXPECT_FALSE(main.m_bInSupplyChange);
    }

    main.m_log.clear();
    main.m_bInSupplyChange = true;
    // While a supply change is under way even a forced sync does nothing at all.
    main.SyncLabelWithPrinter(true);
    EXPECT_TRUE(main.m_log.empty());
    main.m_bInSupplyChange = false;
}

TEST_F(Supply, ALabelComparesInDotsOfThePrinter)
{
    SupplyWindow& main = OpenShown();
    RecordingCore& core = UseRecordingCore();
    core.m_dpi = 203;
    core.m_match = 7;
    // A label of 4 x 6 in, in either orientation (the size is as it is viewed).
    for (const auto& [portrait, expected] : {std::pair{0, "812 1218"}, std::pair{1, "1218 812"}}) {
        core.SetLabelOrientation(portrait, 0, nullptr);
        core.m_labelSize = portrait ? CSize(6000, 4000) : CSize(4000, 6000);
        main.m_log.clear();
        // The result is the core's match bits kept by the mask: 7 & 2 is 2. Below, 7 & 31 is 7.
        EXPECT_EQ(main.LabelPrinterMismatch(2, 0, nullptr), 2);
        ASSERT_EQ(main.m_log.size(), 1u);
        EXPECT_TRUE(main.m_log[0].starts_with(std::string("ComparePrinterDataToLabel ") + expected)) << main.m_log[0];
    }
    // A size past the int's range is compared at its end.
    core.m_dpi = 2400;
    core.m_labelSize = CSize(2000000000, 6000);
    core.SetLabelOrientation(0, 0, nullptr);
    main.m_log.clear();
    EXPECT_EQ(main.LabelPrinterMismatch(31, 0, nullptr), 7);
    EXPECT_TRUE(main.m_log[0].starts_with("ComparePrinterDataToLabel 2147483647 14400")) << main.m_log[0];
}

TEST_F(Supply, TheMismatchQuestionWaitsForTheFirstSupplyAction)
{
    SupplyWindow& main = OpenShown();
    RecordingCore& core = UseRecordingCore();
    core.m_match = 2;
    // On the first supply action the prompt answers yes without opening a dialog.
    ASSERT_TRUE(main.m_bFirstTime);
    EXPECT_TRUE(main.PromptLabelPrinterMismatch(31, &main, nullptr));
    EXPECT_EQ(main.m_pMsgDlg, nullptr);

    main.m_bFirstTime = false;
    // Afterwards Return accepts the mismatch and Left rejects it. Either way the dialog is gone
    // once the call returns.
    for (const auto& [key, answer] : {std::pair{UINT(VK_RETURN), true}, std::pair{UINT(VK_LEFT), false}}) {
        bool asked = false;
        Then([&] {
            asked = main.m_pMsgDlg != nullptr;
            EXPECT_TRUE(Shows(L"Label Mismatch")) << Screen();
        });
        ThenPress(key);
        EXPECT_EQ(main.PromptLabelPrinterMismatch(31, &main, nullptr), answer);
        EXPECT_TRUE(asked);
        EXPECT_EQ(main.m_pMsgDlg, nullptr);
    }

    // With no mismatch bits the prompt answers yes.
    core.m_match = 0;
    EXPECT_TRUE(main.PromptLabelPrinterMismatch(31, &main, nullptr));
}

TEST_F(Supply, ANewRibbonOnTheEngineReachesGaugesAndRegistryAndADueReminderShowsOnce)
{
    SupplyWindow& main = OpenShown();
    ASSERT_TRUE(main.PrinterProperties().m_bCutterInstalled);
    int reminders = 0;
    Then([&] { reminders += Shows(L"Clean Cutter-1025"); });
    ThenPress(VK_RETURN);
    // A new ribbon, and more cuts than the cutter's first due point.
    devices::Printer().UpdateState([](devices::EngineState& state) {
        state.ribbon = {131, 4242, "FRESH RIBBON"};
        state.cuts = 60000;
    });
    RunSteps();
    RunUntilIdle();
    EXPECT_EQ(reminders, 1);
    EXPECT_TRUE(Shows(L"FRESH RIBBON")) << Screen();
    EXPECT_EQ(StoredText(kPreferences, L"Ribbon", L"PartNumber"), CString(L"FRESH RIBBON"));
    EXPECT_EQ(StoredText(kPreferences, L"Ribbon", L"YNumber"), CString(L"Y 4242"));
    // The reminder was shown once at 60000 cuts and its due point moved on to 60000 plus 50000.
    EXPECT_EQ(StoredInt(kMaintenance, L"Reminders", L"Cutter"), 110000);

    // The due point moved on: the next refresh asks for nothing.
    main.UpdateSupplyDisplay();
    EXPECT_TRUE(TakePostedReminders().empty());
    RunUntilIdle();
    EXPECT_FALSE(Shows(L"Clean Cutter-1025"));

    // A later stock of another size, after the engine reported no error again, is a change too.
    SetCondition(devices::SensorMediaOut, true);
    RunSteps();
    SetCondition(devices::SensorMediaOut, false);
    RunSteps();
    RunUntilIdle();
    devices::Printer().UpdateState([](devices::EngineState& state) {
        state.supply = {131, 5151, "LABEL 2.00 x 1.00"};
        state.supplyValues[5] = 600;
        state.supplyValues[6] = 300;
    });
    RunSteps();
    RunUntilIdle();
    EXPECT_EQ(StoredText(kPreferences, L"Supply", L"PartNumber"), CString(L"LABEL 2.00 x 1.00"));
    EXPECT_EQ(StoredText(kPreferences, L"Supply", L"YNumber"), CString(L"Y 5151"));
}

} // namespace
} // namespace supply
