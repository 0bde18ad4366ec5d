/*
 * Tests the main window through the recording TestMainWnd of MainWndFixture. It covers opening,
 * with its printer registration and sleep timeout, and the fader that covers the window while it
 * is disabled. It checks that an exception escaping the message loop is logged and becomes a
 * reboot. It also covers stopping the print server, printer messages and conditions, the animation
 * library chosen by printer type, and the folder and file checks. Modal tests queue their steps
 * with Then before DoModal runs the loop. Tests that need a window made under changed files or
 * settings call RemakeMain, which replaces the fixture's window.
 */
#include "MainWndFixture.h"

#include "KZSettings.h"

#include "bedrock/CEPrinter.h"
#include "bedrock/CEResizer.h"
#include "devices/PrinterConditions.h"
#include "mfc/MessageLoop.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using MainWindow = MainWndFixture;

TEST_F(MainWindow, OpeningRegistersForPrinterMessagesAndSetsTheSleepTimeoutWhenNoneIsStored)
{
    TestMainWnd& main = Main();
    // Before Create no timeout has been set, so -1 is returned.
    EXPECT_EQ(main.GetSleepTimeout(), -1);
    ASSERT_TRUE(main.Create(kMainWindowDialog));
    EXPECT_EQ(CEPrinter::GetMessagingWindow(), main.m_hWnd);
    EXPECT_EQ(main.GetSleepTimeout(), OrbelSettings()->m_nSleepTimeout);
    EXPECT_EQ(main.BackColor(), OrbelSettings()->m_crMainWndBack);
    ASSERT_TRUE(::IsWindow(main.m_fader.m_hWnd)) << "no fader";
    EXPECT_FALSE(main.m_fader.IsWindowVisible());
    EXPECT_FALSE(main.m_fader.IsWindowEnabled());

    // A stored timeout stays, and the document-type path comes back with a
    // new window.
    main.SetSleepTimeout(600);
    // Both values are stored, and a new window reads them back when it is constructed: again has
    // them before its own Create.
    main.SaveDocTypeFilePath(L"\\Store\\Docs\\doctype.ini");
    TestMainWnd& again = RemakeMain();
    EXPECT_EQ(again.m_nSavedSleepTimeout, 600);
    EXPECT_EQ(again.DocTypeFilePath(), L"\\Store\\Docs\\doctype.ini");
    ASSERT_TRUE(again.Create(kMainWindowDialog));
    EXPECT_EQ(again.GetSleepTimeout(), 600);
}

TEST_F(MainWindow, ReturnAndEscapeLeaveTheWindowOpen)
{
    TestMainWnd& main = Main();
    // The queued keys reach the modal loop; since neither ends it, only EndDialog(7) does.
    ThenPress(VK_RETURN);
    ThenPress(VK_ESCAPE);
    Then([&] {
        EXPECT_TRUE(::IsWindow(main.m_hWnd)) << "a key closed the main window";
        main.EndDialog(7);
    });
    EXPECT_EQ(main.DoModal(), 7);
}

// A main window whose handler of WM_APP + 1 throws.
class BrokenMainWnd : public TestMainWnd {
protected:
    // The exception's text is what the log must show.
    afx_msg LRESULT OnBreak(WPARAM, LPARAM) { throw std::runtime_error("the handler broke"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BrokenMainWnd, TestMainWnd)
    ON_MESSAGE(WM_APP + 1, OnBreak)
END_MESSAGE_MAP()

TEST_F(MainWindow, AnExceptionOutOfTheLoopIsLoggedAndRebootsThePrinter)
{
    BrokenMainWnd main;
    Then([&] { main.PostMessage(WM_APP + 1); });
    // The escaping exception ends DoModal with -1 and destroys the window.
    EXPECT_EQ(main.DoModal(), -1);
    EXPECT_TRUE(Logged(L"the handler broke")) << "what escaped was not logged";
    EXPECT_FALSE(::IsWindow(main.m_hWnd));
    // The reboot ends the program with its own status, so that whatever
    // started it starts it again.
    EXPECT_EQ(mfc::RunUntilIdle(), mfc::LoopEnd::Quit);
    EXPECT_EQ(mfc::LastQuitCode(), bedrock::kRebootExitCode);

    int reboots = 0;
    // With a handler set, the second failure calls it once.
    bedrock::SetRebootHandler([&reboots] { ++reboots; });
    BrokenMainWnd second;
    Then([&] { second.PostMessage(WM_APP + 1); });
    second.DoModal();
    EXPECT_EQ(reboots, 1);

    // A loop that can never go on is the test's failure, not the program's.
    BrokenMainWnd stalled;
    // Nothing is queued, so the loop can never go on: DoModal throws LoopStalled, and the count of
    // reboots stays at 1.
    EXPECT_THROW(stalled.DoModal(), mfc::LoopStalled);
    EXPECT_EQ(reboots, 1);
}

TEST_F(MainWindow, NestedDisablesKeepTheFaderUpUntilTheLastEnable)
{
    TestMainWnd& main = Main();
    ASSERT_TRUE(main.Create(kMainWindowDialog));
    struct Step {
        bool enable;
        bool faderShown;
        int controlUpdates;
        bool enabled;
    };
    // Each disable raises m_nDisableCount and each enable lowers it, never below 0. The fader
    // stays up until the count is back to 0. Traced: the two disables give 2, the first enable
    // gives 1 with the fader still shown, and the second gives 0, which hides it and updates the
    // controls once.
    const Step steps[] = {
        {false, true, 0, false},
        {false, true, 0, false},
        {true, true, 0, false},
        {true, false, 1, true},
        {true, false, 1, true}, // one enable too many: the count stays at 0
    };
    int i = 0;
    for (const Step& step : steps) {
        main.Enabled(step.enable);
        EXPECT_EQ(main.m_fader.IsWindowVisible() != FALSE, step.faderShown) << "step " << i;
        EXPECT_EQ(main.m_controlUpdates, step.controlUpdates) << "step " << i;
        EXPECT_EQ(main.Enabled(), step.enabled) << "step " << i;
        ++i;
    }
    EXPECT_EQ(main.m_nDisableCount, 0);
    main.Enabled(false);
    // The fader shows again on the very next disable, so the count did not go below 0.
    EXPECT_TRUE(main.m_fader.IsWindowVisible()) << "the count went below 0";
}

TEST_F(MainWindow, TheFaderCoversItsParentAboveTheControlsWhenShownAndBelowThemWhenHidden)
{
    TestMainWnd& main = Main();
    ASSERT_TRUE(main.Create(kMainWindowDialog));
    CRect cover;
    main.m_fader.GetWindowRect(&cover);
    main.ScreenToClient(&cover);
    // The parent's logical 800 x 480, a pixel more on every side.
    EXPECT_EQ(cover, CEResizer::ToActual(CRect(-1, -1, 801, 481)));

    main.Enabled(false);
    EXPECT_EQ(main.GetTopWindow(), &main.m_fader);
    main.Enabled(true);
    EXPECT_NE(main.GetTopWindow(), &main.m_fader);
    // Once hidden, the fader has no window after it: it is the bottom of its parent's children.
    EXPECT_EQ(main.m_fader.GetNextWindow(), nullptr) << "the hidden fader is not the lowest window";
}

TEST_F(MainWindow, StoppingThePrintServer)
{
    struct Case {
        bool started;
        bool deleteServer;
        CallLog log;
        bool serverLeft;
    };
    // started decides whether StopServer is called, and deleteServer whether the server is
    // deleted; m_bPrintServerStarted is false afterwards in all four cases.
    const Case cases[] = {
        {false, false, {}, true},
        {false, true, {"server deleted"}, false},
        {true, false, {"StopServer"}, true},
        {true, true, {"StopServer", "server deleted"}, false},
    };
    for (const Case& c : cases) {
        TestMainWnd& main = RemakeMain();
        main.StartPrintServer();
        // The started flag is forced after StartPrintServer, so each case chooses it.
        main.m_bPrintServerStarted = c.started;
        main.StopPrintServer(c.deleteServer);
        EXPECT_EQ(main.m_log, c.log) << c.started << c.deleteServer;
        EXPECT_EQ(main.m_pPrintServer != nullptr, c.serverLeft) << c.started << c.deleteServer;
        EXPECT_FALSE(main.m_bPrintServerStarted);
    }
    // The window's end stops and deletes the server.
    TestMainWnd& main = RemakeMain();
    main.StartPrintServer();
    // OnDestroy is called directly, and it both stops and deletes the server.
    main.OnDestroy();
    EXPECT_EQ(main.m_log, (CallLog{"StopServer", "server deleted"}));
    EXPECT_EQ(main.m_pPrintServer, nullptr);
}

// Runs DoSupplyChange no further: the base's entry is all that is tested here.
class SupplyEntryWnd : public TestMainWnd {
public:
    // Records the arguments it gets and returns 1.0f without going on.
    float DoSupplyChange(bool force, bool keep, float f1, int i1, float f2, int i2, bool checkColor) override
    {
        Note("DoSupplyChange " + std::to_string(force) + std::to_string(keep) + " " + std::to_string(f1) + " " +
             std::to_string(i1) + " " + std::to_string(f2) + " " + std::to_string(i2) + " " +
             std::to_string(checkColor));
        return 1.0f;
    }
};

TEST_F(MainWindow, TheBaseTakesOnlyTheSupplyChangeOfThePrinterMessages)
{
    struct Case {
        UINT code;
        bool handled;
        CallLog log;
    };
    const Case cases[] = {
        {devices::SupplyChanged, true, {"DoSupplyChange 00 0.000000 0 0.000000 0 1"}},
        {devices::NoErrorsDetected, false, {}},
        {devices::PEBCoverClosed, false, {}},
        {devices::CatchAllError, false, {}},
    };
    SupplyEntryWnd main;
    ASSERT_TRUE(main.Create(kMainWindowDialog));
    for (const Case& c : cases) {
        main.m_log.clear();
        // SendMessage's result is nonzero only when the base handled the code.
        EXPECT_EQ(main.SendMessage(PRINTER_APP_MESSAGE, c.code) != 0, c.handled) << c.code;
        EXPECT_EQ(main.m_log, c.log) << c.code;
    }
}

TEST_F(MainWindow, AConditionOfThePrintEngineReachesTheWindowAsAPrinterMessage)
{
    TestMainWnd& main = Main();
    ASSERT_TRUE(main.Create(kMainWindowDialog));
    // A condition reaches the window as a posted message, so RunUntilIdle delivers it.
    SetCondition(devices::SensorMediaOut, true);
    RunUntilIdle();
    EXPECT_EQ(main.m_printerCodes, std::vector<UINT>{devices::SensorMediaOut});

    // A window that is gone gets no code, and the printer forgets it.
    main.DestroyWindow();
    SetCondition(devices::SensorMediaOut, false);
    RunUntilIdle();
    EXPECT_EQ(main.m_printerCodes.size(), 1u);
    EXPECT_EQ(CEPrinter::GetMessagingWindow(), nullptr);
}

TEST_F(MainWindow, TheFirmwareRegistrationLeavesNoMessagingWindow)
{
    TestMainWnd& main = Main();
    ASSERT_TRUE(main.Create(kMainWindowDialog));
    // The firmware registration leaves no messaging window, and clearing it also removes a window
    // set by other code.
    main.SetMainWndForFirmware();
    EXPECT_EQ(CEPrinter::GetMessagingWindow(), nullptr);
    CEPrinter::SetMessagingWindow(main.m_hWnd);
    main.ClearMainWndForFirmware();
    EXPECT_EQ(CEPrinter::GetMessagingWindow(), nullptr);
}

TEST_F(MainWindow, TheAnimationLibraryFollowsThePrinterType)
{
    struct Case {
        int type;
        bool noAnimations;
        const wchar_t* library; // null: none loaded
    };
    // Type 58 loads selkaAnimation, 60 and 61 load morvidAnimation, and 63 loads orbelAnimation.
    // With boot/NoAnimations present, no library is loaded for any type.
    const Case cases[] = {
        {58, false, L"\\Windows\\selkaAnimation.dll"}, {60, false, L"\\Windows\\morvidAnimation.dll"},
        {61, false, L"\\Windows\\morvidAnimation.dll"}, {63, false, L"\\Windows\\orbelAnimation.dll"},
        {58, true, nullptr},  {60, true, nullptr},  {61, true, nullptr},  {63, true, nullptr},
    };
    for (const Case& c : cases) {
        SetPrinterType(c.type);
        if (c.noAnimations) {
            // The marker is set before RemakeMain because the window loads its library when it is
            // constructed.
            Files().MakeFile("boot/NoAnimations");
        } else {
            std::filesystem::remove(Files() / "boot/NoAnimations");
        }
        TestMainWnd& main = RemakeMain();
        if (!c.library) {
            EXPECT_EQ(main.m_hAnimationLib, nullptr) << c.type;
            continue;
        }
        wchar_t path[MAX_PATH] = {};
        ASSERT_NE(main.m_hAnimationLib, nullptr) << c.type;
        GetModuleFileName(static_cast<HMODULE>(main.m_hAnimationLib), path, MAX_PATH);
        EXPECT_STREQ(path, c.library) << c.type;
    }
}

TEST_F(MainWindow, FoldersAndFilesAreToldApartWithOrWithoutATrailingBackslash)
{
    Files().MakeFile("Store/Color.ini");
    struct Case {
        const wchar_t* path;
        bool dir;
        bool file;
    };
    // Folders are found with or without a trailing backslash and file names match whatever their
    // case. A path that climbs out of the device folder is neither a folder nor a file.
    const Case cases[] = {
        {L"\\Store", true, false},           {L"\\Store\\", true, false},  {L"\\store\\COLOR.INI", false, true},
        {L"\\Store\\Missing", false, false}, {L"\\..\\..\\etc", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KZMainWnd::DirExists(c.path), c.dir) << wince::ToUtf8(c.path);
        EXPECT_EQ(KZMainWnd::FileExists(c.path), c.file) << wince::ToUtf8(c.path);
    }
}

} // namespace
