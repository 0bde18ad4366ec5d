// The diagnostics branch of the Tools menu: the lifetime counters read
// afresh on each Return on Info, USB Diagnostics starting the drive's
// program and waiting for it on the shared LCD, and the developer tools.
#include "MenuTestFixture.h"

#include "CMenuNodeDevTools.h"
#include "CMenuNodeDiagnostics.h"
#include "CTovraPopupMsgDlg.h"
#include "RecordingCore.h"

#include "devices/PrinterDriverCodes.h"
#include "mfc/Screen.h"
#include "mfc/SharedScreen.h"
#include "mfc/SurfacePng.h"
#include "wince/DeviceFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace menu_test {
namespace diagnostics_pages {
namespace {

namespace fs = std::filesystem;

// Pressed one by one on Adv. Diagnostics by SelectUSBDiagnostics, then a Return, before USB
// Diagnostics can be selected.
const std::vector<UINT> kAdvancedCode = {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN};
// Relative to the device folder; InstallProgram writes here, and the USB Diagnostics cases build
// folders, links or scripts at this same path.
constexpr const char* kProgram = "Hard Disk/Diagnostics/Diagnostics.exe";
// A program of the device folder that notes its run in ran.txt.
constexpr const char* kNotingProgram = "#!/bin/sh\necho ran >> \"$TOVRA_DEVICE/ran.txt\"\n";

// A menuing code as the main window handled it, and whether the program had
// run by then.
struct Handled {
    // The code and value as the window received them; afterTheRun is whether ran.txt already
    // existed then, which tells apart codes sent around a run from codes sent with nothing run.
    WPARAM code;
    LPARAM value;
    bool afterTheRun;
    bool operator==(const Handled&) const = default;
};

// Lets gtest print a differing vector of Handled, e.g. {5, 0, after}.
std::ostream& operator<<(std::ostream& out, const Handled& handled)
{
    return out << "{" << handled.code << ", " << handled.value << (handled.afterTheRun ? ", after}" : ", before}");
}

// TovraII's main window noting the menuing codes it handles, with a drawing
// core that a test may put in place of its own (for the printer's
// resolution).
class DiagnosticsWindow : public CTovraMainWnd {
public:
    // Falls back to the base class's control until SetDpi sets m_pControl; TearDown clears it
    // before Close so the window holds no pointer into m_control once that is reset.
    ESControl* GetESControl() override { return m_pControl ? m_pControl : CTovraMainWnd::GetESControl(); }
    using CTovraMainWnd::m_pMsgDlg;
    ESControl* m_pControl = nullptr;
    std::vector<Handled> m_handled;

protected:
    // Notes the code before forwarding, so afterTheRun reflects ran.txt at the moment the code
    // arrived; forwarding to OnMenuingMsg keeps the window's own handling unchanged.
    afx_msg LRESULT OnNoteMenuingMsg(WPARAM code, LPARAM value)
    {
        m_handled.push_back({code, value, fs::exists(wince::DeviceFolder() / "ran.txt")});
        return OnMenuingMsg(code, value);
    }
    DECLARE_MESSAGE_MAP()
};

// Sends the registered menuing message to the noting handler instead of the base class's.
BEGIN_MESSAGE_MAP(DiagnosticsWindow, CTovraMainWnd)
ON_REGISTERED_MESSAGE(TovraMainWndMenuingMsgId, OnNoteMenuingMsg)
END_MESSAGE_MAP()

class DiagnosticsPages : public MenuTest {
protected:
    // Order matters: printer failures are cleared so later reads succeed, the control is detached
    // before the window closes, the screen is uninstalled only if this fixture installed one, and
    // m_control and m_shared are released only after the base teardown.
    void TearDown() override
    {
        devices::Printer().ClearFailures();
        if (m_main && m_window) m_window->m_pControl = nullptr;
        Close();
        if (m_shared) mfc::InstallScreen(nullptr);
        MenuTest::TearDown();
        m_control.reset();
        m_shared.reset();
    }
    // The pointer kept here is what SetDpi and TearDown use, so SetDpi needs OpenMenu first.
    DiagnosticsWindow& OpenMenu()
    {
        m_window = &Open<DiagnosticsWindow>();
        ShowMenu();
        return *m_window;
    }
    // The printer's resolution as the drawing core reports it.
    void SetDpi(int dpi)
    {
        // Each call replaces any previous recording control, so the Info cases can change the
        // resolution between Returns.
        m_control.emplace(m_log);
        m_control->Core().m_dpi = dpi;
        m_window->m_pControl = &*m_control;
    }
    // Writes the printer engine state that the Info page reads on each Return.
    static void SetCounters(DWORD cuts, std::uint64_t printedDots)
    {
        devices::Printer().UpdateState([&](devices::EngineState& s) {
            s.cuts = cuts;
            s.printedDots = printedDots;
        });
    }
    // UTF-8 so values compare with the cases' narrow strings.
    static std::string Value(CMenuNode* row) { return wince::ToUtf8(row->GetValueText().GetString()); }

    // Down to USB Diagnostics, through the advanced code.
    void SelectUSBDiagnostics()
    {
        // The code keys and the closing Return are queued with ThenPress before the Return on Adv.
        // Diagnostics; StepsDone asserts every queued key was consumed by the time Key returns.
        Enter({L"Tools", L"Diagnostics"});
        Select(L"Adv. Diagnostics");
        for (UINT key : kAdvancedCode) ThenPress(key);
        ThenPress(VK_RETURN);
        Key(VK_RETURN);
        ASSERT_TRUE(StepsDone());
        Select(L"USB Diagnostics");
    }
    // The default owner_all makes the script runnable; owner_read gives a file that cannot run.
    void InstallProgram(const std::string& text, fs::perms perms = fs::perms::owner_all)
    {
        Files().MakeFile(kProgram, text);
        fs::permissions(Folder() / kProgram, perms);
    }
    // The text of the pop-up shown while action runs (its lines joined by
    // a blank); "" for none.
    std::string PopupText(const std::function<void()>& action)
    {
        // The collecting step is queued before action runs, so it sees the windows drawn while
        // action is in progress; texts from windows that are not pop-ups are skipped.
        std::wstring text;
        Then([&] {
            for (const mfc::JournalText& drawn : Texts()) {
                CWnd* window = CWnd::FromHandlePermanent(drawn.window);
                if (window && window->IsKindOf(RUNTIME_CLASS(CTovraPopupMsgDlg)))
                    text += (text.empty() ? L"" : L" ") + drawn.text;
            }
        });
        action();
        RunSteps();
        return wince::ToUtf8(text);
    }

    // Set by OpenMenu; null until then.
    DiagnosticsWindow* m_window = nullptr;
    CallLog m_log;
    // Empty unless SetDpi was called, so the window uses its own control otherwise.
    std::optional<RecordingControl> m_control;
    // Set only by the shared-LCD test; TearDown uninstalls the screen when it is set.
    std::unique_ptr<mfc::SharedScreen> m_shared;
};

TEST_F(DiagnosticsPages, InfoReadsTheLifetimeCountersOnEachReturn)
{
    struct Case {
        const char* what;
        DWORD cuts;
        std::uint64_t printedDots;
        int dpi;
        int failedReads;
        const char* printed;
        const char* cutCount;
    };
    // 1200000 dots at 300 dpi is 4000 inches, and 4000 / 12 gives 333 ft, truncated. 3599 dots is
    // 11.99 inches, so 0 ft. One failed read still shows the counters, two give zeros, and a
    // resolution of 0 gives 0 ft. At 1 dpi, 4294967295 dots / 12 gives 357913941 ft.
    const Case cases[] = {
        {"4,000 inches", 7, 1200000, 300, 0, "333 ft", "7 cuts"},
        {"just under a foot", 0, 3599, 300, 0, "0 ft", "0 cuts"},
        {"both reads fail", 7, 1200000, 300, 2, "0 ft", "0 cuts"},
        {"the first read fails", 9, 1200000, 300, 1, "333 ft", "9 cuts"},
        {"no resolution", 7, 1200000, 0, 0, "0 ft", "7 cuts"},
        {"counts past 2^31", 0xFFFFFFFF, 0xFFFFFFFF, 1, 0, "357913941 ft", "4294967295 cuts"},
    };
    OpenMenu();
    Enter({L"Tools", L"Diagnostics"});
    Select(L"Info");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCounters(c.cuts, c.printedDots);
        SetDpi(c.dpi);
        devices::Printer().FailControlCodeTimes(IOCTL_PRN_GET_LIFETIME_COUNTERS, c.failedReads);
        // Each Return re-enters Info, and the expected values show the counters are read then
        // rather than kept from an earlier visit.
        Key(VK_RETURN);
        EXPECT_EQ(Value(Menu().m_pPrintedNode), c.printed);
        EXPECT_EQ(Value(Menu().m_pCutsNode), c.cutCount);
        EXPECT_TRUE(Shows(wince::FromUtf8(c.printed))) << Screen();
        // Back to the Info row so the next case's Return enters it afresh.
        Key(VK_LEFT);
        ASSERT_EQ(Current(), L"Info");
    }
}

TEST_F(DiagnosticsPages, ALabelPrintedInBetweenShowsAtTheNextReturn)
{
    DiagnosticsWindow& main = OpenMenu();
    SetDpi(300);
    // 3599 dots is one dot short of a foot at 300 dpi, so Info shows 0 ft until the label adds
    // dots.
    SetCounters(2, 300 * 12 - 1);
    Enter({L"Tools", L"Diagnostics", L"Info"});
    EXPECT_EQ(Value(Menu().m_pPrintedNode), "0 ft");
    Key(VK_LEFT);

    Files().MakeFile("Hard Disk/label.zpl", "^XA^FO50,50^A0N,50,50^FDHello^FS^XZ\n");
    main.PrintFile(L"\\Hard Disk\\label.zpl");
    // Lets the print job finish before the counters are checked.
    RunUntilIdle();
    ASSERT_GT(devices::Printer().State().printedDots, 300u * 12 - 1) << "no label printed";

    ShowMenu();
    Select(L"Info");
    Key(VK_RETURN);
    EXPECT_EQ(Value(Menu().m_pPrintedNode), "1 ft");
    EXPECT_EQ(Value(Menu().m_pCutsNode), std::to_string(devices::Printer().State().cuts) + " cuts");
}

TEST_F(DiagnosticsPages, USBDiagnosticsRunsTheDrivesProgramBetweenCodes5And6)
{
    const fs::path outside = Folder().string() + "-outside.sh";
    struct Case {
        const char* what;
        std::function<void()> setUp;
        CMenuNodeDiagnostics::DIAGNOSTICS_NODE_TYPE type;
        bool result;
        const char* popup;
        std::vector<Handled> handled;
    };
    // none leaves an empty drive; program installs a script that appends to ran.txt.
    const auto none = [] {};
    const auto program = [&] { InstallProgram(kNotingProgram); };
    // Codes 5 and 6 both come after ran.txt exists when the program ran; noRun has the same codes
    // with nothing run, as for a folder, a file that cannot run or a link out of the device
    // folder.
    const std::vector<Handled> aroundTheRun = {{5, 0, true}, {6, 0, true}};
    const std::vector<Handled> noRun = {{5, 0, false}, {6, 0, false}};
    const Case cases[] = {
        {"no program", none, CMenuNodeDiagnostics::DIAGNOSTICS_PROGRAM, false, "No Diagnostics Found", {}},
        {"no drive", [&] { fs::remove_all(Folder() / "Hard Disk"); },
         CMenuNodeDiagnostics::DIAGNOSTICS_PROGRAM, false, "No Diagnostics Found", {}},
        {"a folder", [&] { Files().MakeFolder(kProgram); },
         CMenuNodeDiagnostics::DIAGNOSTICS_PROGRAM, false, "", noRun},
        {"a file that cannot run", [&] { InstallProgram(kNotingProgram, fs::perms::owner_read); },
         CMenuNodeDiagnostics::DIAGNOSTICS_PROGRAM, false, "", noRun},
        {"a link out of the device folder",
         [&] {
             std::ofstream(outside) << kNotingProgram;
             fs::permissions(outside, fs::perms::owner_all);
             Files().MakeFolder("Hard Disk/Diagnostics");
             fs::create_symlink(outside, Folder() / kProgram);
         },
         CMenuNodeDiagnostics::DIAGNOSTICS_PROGRAM, false, "", noRun},
        {"a program", program,
         CMenuNodeDiagnostics::DIAGNOSTICS_PROGRAM, true, "", aroundTheRun},
        {"a row of another type", program,
         CMenuNodeDiagnostics::DIAGNOSTICS_LIST, true, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagnosticsWindow& main = OpenMenu();
        c.setUp();
        CMenuNodeDiagnostics row(c.type, &Menu(), {0, 0, 132, 16}, 0, L"USB Diagnostics", TovraMainWndMenuingMsgId,
                                 CTovraMainWnd::UserInterfaceFont());
        // Starts opposite to the expected result, so a call that never assigns it fails the check.
        bool result = !c.result;
        const std::string popup = PopupText([&] {
            result = c.type == CMenuNodeDiagnostics::DIAGNOSTICS_PROGRAM ? row.ShowDiagnosticsProc() : row.execute();
            // Checked inside the action: no code has been handled while the call is still running.
            EXPECT_TRUE(main.m_handled.empty()) << "handled before the program ended";
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(popup, c.popup);
        EXPECT_EQ(main.m_handled, c.handled);
        // In every case the window ends neither in outside activity nor with its standby timer
        // stopped.
        EXPECT_FALSE(main.m_bOutsideActivity);
        EXPECT_NE(main.m_nStandbyTimer, 0u);
        EXPECT_EQ(Files().Contents("ran.txt"), c.handled == aroundTheRun ? "ran\n" : "");
        // Reset between cases: drive and ran.txt removed, then an empty Hard Disk made so the next
        // case starts with no program.
        Close();
        fs::remove_all(Folder() / "Hard Disk");
        fs::remove(Folder() / "ran.txt");
        Files().MakeFolder("Hard Disk");
    }
    // The script for the link case lives beside the device folder, so it is removed by hand.
    fs::remove(outside);
}

// TovraII and a program it starts share the LCD: the program paints it
// whole, TovraII paints nothing while it waits, and once the program has
// ended its menu is back, pixel for pixel.
TEST_F(DiagnosticsPages, TheMenuComesBackWholeAfterAProgramPaintedTheSharedLcd)
{
    m_shared = mfc::SharedScreen::Open(mfc::SharedScreen::DefaultFile());
    ASSERT_TRUE(m_shared);
    // The menu now draws into the shared file, the same bytes a program started with TOVRA_DEVICE
    // can write.
    mfc::InstallScreen(&m_shared->Lcd());
    OpenMenu();
    SelectUSBDiagnostics();
    const mfc::Surface menu = m_shared->Lcd();
    const std::optional<mfc::Surface> expected = mfc::LoadPng(testkit::TestDataFolder() / "usb-diagnostics-row.png");
    // A mismatch saves the LCD to the temp folder and fails, but the test goes on.
    if (!expected || !(*expected == menu)) {
        mfc::SavePng(menu, fs::path(::testing::TempDir()) / "usb-diagnostics-row.png");
        ADD_FAILURE() << "the menu is saved as " << fs::path(::testing::TempDir()) / "usb-diagnostics-row.png";
    }

    // The script writes this many bytes of value 255 (octal 377) over the shared LCD; notrunc
    // keeps the file's size, so every pixel ends up set.
    const auto size = std::to_string(mfc::Surface::PackedSize(mfc::kLcdWidth, mfc::kLcdHeight));
    InstallProgram("#!/bin/sh\nhead -c " + size +
                   " /dev/zero | tr '\\000' '\\377' | dd of=\"$TOVRA_DEVICE/.lcd\" conv=notrunc status=none\n");
    // Returns once the program has ended.
    Menu().KeyReturnPressed();
    // Back from the wait: the program's picture is still there, and the menu
    // has not moved.
    for (int y = 0; y < mfc::kLcdHeight; y += 7) {
        ASSERT_TRUE(m_shared->Lcd().GetPixel(0, y) && m_shared->Lcd().GetPixel(mfc::kLcdWidth - 1, y)) << y;
    }
    EXPECT_EQ(Current(), L"USB Diagnostics");
    // Only after messages run is the menu repainted, pixel for pixel as before.
    RunUntilIdle();
    EXPECT_TRUE(m_shared->Lcd() == menu);
    EXPECT_EQ(Current(), L"USB Diagnostics");
}

TEST_F(DiagnosticsPages, TheMessageBrowserListsEveryMessageOnceAndShowsTheChosenOne)
{
    DiagnosticsWindow& main = OpenMenu();
    CMenuNodeDevTools browser(CMenuNodeDevTools::DEV_ERROR_MSG_LIST, &Menu(), {0, 0, 132, 16}, 0, L"Error Msg Dlg",
                              TovraMainWndMenuingMsgId, CTovraMainWnd::UserInterfaceFont());
    EXPECT_TRUE(browser.execute());
    // A second execute must not add rows.
    EXPECT_TRUE(browser.execute()) << "built once";
    const std::vector<CMenuNode*> rows = Rows(&browser);
    ASSERT_EQ(static_cast<int>(rows.size()), main.ErrMsgHandler()->getNumberErrMsgs());
    CMenuNode* row53 = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows are stacked 16 pixels apart: row 3 has top 48.
        EXPECT_EQ(rows[i]->GetCurrentRect().top, static_cast<int>(16 * i));
        EXPECT_EQ(rows[i]->getParentMenuNode(), &browser);
        // The trailing space keeps captions such as "Msg # 530" from matching.
        if (rows[i]->GetCaption().Find(L"Msg # 53 ") == 0) row53 = rows[i];
    }
    ASSERT_NE(row53, nullptr);
    EXPECT_EQ(browser.getDefIndex(), 0);

    // Cleared so only the code sent by row 53 is compared.
    main.m_handled.clear();
    bool shown = false;
    // The check queued with Then sees whether the message dialog exists, and the Return queued
    // after it is pressed once that check has run.
    Then([&] { shown = main.m_pMsgDlg != nullptr; });
    ThenPress(VK_RETURN);
    EXPECT_TRUE(row53->execute());
    RunUntilIdle();
    EXPECT_TRUE(StepsDone());
    EXPECT_TRUE(shown) << "the message of code 53";
    // Value 53 and no program run, so afterTheRun is false.
    EXPECT_EQ(main.m_handled, (std::vector<Handled>{{MENUING_SHOW_MESSAGE, 53, false}}));
    browser.CleanNodeList();
}

TEST_F(DiagnosticsPages, CopyLogsReplacesItsCopyAndNeverMakesTheDrive)
{
    OpenMenu();
    CMenuNodeDevTools copy(CMenuNodeDevTools::DEV_COPY_LOGS, &Menu(), {0, 0, 132, 16}, 0, L"Copy Logs", 0,
                           CTovraMainWnd::UserInterfaceFont());
    const char* kCopy = "Hard Disk/newlog/KVN_ERROR_LOG.TXT";
    Files().MakeFile("SD/Store/Logging/KVN_ERROR_LOG.TXT", "first");
    EXPECT_TRUE(copy.CopyLogs());
    EXPECT_EQ(Files().Contents(kCopy), "first");
    Files().MakeFile("SD/Store/Logging/KVN_ERROR_LOG.TXT", "second");
    EXPECT_TRUE(copy.execute());
    EXPECT_EQ(Files().Contents(kCopy), "second");

    // Without a source log, CopyLogs fails and the earlier copy stays.
    fs::remove(Folder() / "SD/Store/Logging/KVN_ERROR_LOG.TXT");
    EXPECT_FALSE(copy.CopyLogs()) << "no log";
    EXPECT_EQ(Files().Contents(kCopy), "second");

    // Without the drive, CopyLogs fails and does not create Hard Disk.
    fs::remove_all(Folder() / "Hard Disk");
    Files().MakeFile("SD/Store/Logging/KVN_ERROR_LOG.TXT", "third");
    EXPECT_FALSE(copy.CopyLogs()) << "no drive";
    EXPECT_FALSE(fs::exists(Folder() / "Hard Disk"));
}

} // namespace
} // namespace diagnostics_pages
} // namespace menu_test
