// The main window's start-up, its print server and its teardown, on the UI
// harness with the simulated printer.
#include "CTovraMainWnd.h"
#include "CTovraMenuScrollingWnd.h"
#include "MainWindowFixture.h"
#include "MenuingCodes.h"
#include "PageTestSupport.h"
#include "PrintedLabels.h"
#include "TovraIdleWnd.h"

#include "BarcodeScan.h"

#include "bedrock/PrinterModel.h"
#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "easel/ImageFile.h"
#include "jobgate/YServerInterface.h"
#include "keystore/CRegistryManager.h"
#include "mfc/MessageLoop.h"
#include "testkit/LoopbackHost.h"
#include "wince/Utf8.h"


#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace main_window {
namespace {

using namespace std::chrono_literals;

class TestTovraMainWnd : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_bPrintServerStarted;
    using CTovraMainWnd::m_nPCLinkTimer;
    using CTovraMainWnd::m_pMsgDlg;
    using CTovraMainWnd::m_pPrintServer;
    using CTovraMainWnd::m_pScrollingWnd;

    // The start-up's overridable steps, in the order they ran, each with
    // whether the status screen existed by then.
    std::vector<std::string> calls;

    void StartPrintServer() override
    {
        Log("StartPrintServer");
        CTovraMainWnd::StartPrintServer();
    }
    void CreateLabelSession() override
    {
        Log("CreateLabelSession");
        CTovraMainWnd::CreateLabelSession();
    }
    void SyncLabelWithPrinter(bool force) override
    {
        Log(force ? "SyncLabelWithPrinter(true)" : "SyncLabelWithPrinter(false)");
        CTovraMainWnd::SyncLabelWithPrinter(force);
    }

private:
    void Log(const std::string& step) { calls.push_back(step + (IdleWnd() ? " +screen" : "")); }
};

class MainWindow : public app_test::MainWindowFixture<TestTovraMainWnd> {
protected:
    // Runs the loop, in real time for the host's socket, until the file is there.
    void ServeUntil(const std::filesystem::path& file)
    {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < end) {
            RunUntilIdle();
            std::this_thread::sleep_for(1ms);
        }
    }
    void SetPcLinkService(bool on)
    {
        bedrock::PrinterModel model = bedrock::Model();
        model.supportsRdq = on;
        bedrock::SetPrinterModel(model);
    }
    static void SetRegistryInt(const wchar_t* key, const wchar_t* section, const wchar_t* value, int n)
    {
        CRegistryManager registry;
        registry.SetMainKey(key);
        registry.SetRegistryInt(section, value, n);
    }
};

TEST_F(MainWindow, StartUpShowsTheStatusScreenInItsFirstState)
{
    struct Case {
        bool pcLink;
        int connectionType;
        int state;
        bool pcLinkTimer;
    };
    const Case cases[] = {
        {false, 0, TovraIdleWnd::READY_STATE, false},
        {false, 1, TovraIdleWnd::READY_STATE, false},
        {true, 1, TovraIdleWnd::READY_STATE_USBONLY, false},
        {true, 0, TovraIdleWnd::INITIALIZING_STATE, true},
    };
    for (const Case& c : cases) {
        SetPcLinkService(c.pcLink);
        SetRegistryInt(L"Software\\TovraII\\Preferences", L"General", L"ConnectionType", c.connectionType);
        TestTovraMainWnd& main = Open();
        ASSERT_NE(main.IdleWnd(), nullptr);
        EXPECT_EQ(main.IdleWnd()->GetState(), c.state) << c.pcLink << c.connectionType;
        EXPECT_EQ(main.m_nPCLinkTimer != 0, c.pcLinkTimer) << c.pcLink << c.connectionType;
        EXPECT_EQ(main.Mode(), CTovraMainWnd::MODE_STATUS_SCREEN);
        EXPECT_TRUE(main.IdleWnd()->GetStyle() & WS_VISIBLE);
        ASSERT_NE(main.m_pScrollingWnd, nullptr);
        EXPECT_FALSE(main.m_pScrollingWnd->GetStyle() & WS_VISIBLE) << "the key-hint bar waits for the menu";
        EXPECT_TRUE(main.GetStyle() & WS_CLIPCHILDREN) << "the window never paints over its screens";
        Close();
    }
}

TEST_F(MainWindow, StartUpTakesItsStepsInOrder)
{
    const std::vector<std::string> order = {"StartPrintServer", "CreateLabelSession",
                                            "SyncLabelWithPrinter(true) +screen"};
    EXPECT_EQ(Open().calls, order);
}

TEST_F(MainWindow, StartUpRemovesOldUpgradeFoldersButNothingTheirLinksLeadTo)
{
    Files().MakeFile("outside/keep.txt", "kept");
    Files().MakeFile("Store/BootUpgrade/old.bin", "old");
    Files().MakeFile("Store/SafeUpgrade/old.bin", "old");
    std::filesystem::create_directory_symlink(Folder() / "outside", Folder() / "Store/SafeUpgrade/link");
    Open();
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Store/BootUpgrade"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Store/SafeUpgrade"));
    EXPECT_EQ(Files().Contents("outside/keep.txt"), "kept");
}

TEST_F(MainWindow, ThePrintServerStartsOnceAndStopsWithTheWindow)
{
    TestTovraMainWnd& main = Open();
    ASSERT_NE(main.m_pPrintServer, nullptr);
    EXPECT_TRUE(main.m_bPrintServerStarted);
    const int port = main.m_pPrintServer->ListeningPort();
    EXPECT_GT(port, 0);
    main.StartPrintServer(); // started already: nothing
    EXPECT_EQ(main.m_pPrintServer->ListeningPort(), port);
    main.DestroyWindow();
    EXPECT_EQ(main.m_pPrintServer, nullptr);
    EXPECT_FALSE(main.m_bPrintServerStarted);
}

TEST_F(MainWindow, APortInUseAtStartIsServedOnceANewCutSettingRestartsTheServer)
{
    int port = 0;
    const int taken = testkit::ListenOnLoopback(port);
    ASSERT_GE(taken, 0);
    Files().MakeFile("hostports.ini", "COM3 = " + std::to_string(port) + "\n");
    TakeHostJobs();

    TestTovraMainWnd& main = Open();
    EXPECT_TRUE(main.m_bPrintServerStarted) << "a failed start is retried by the next restart";
    EXPECT_FALSE(main.m_pPrintServer->IsStarted());
    EXPECT_NE(Files().Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT").find("cannot listen"), std::string::npos);
    EXPECT_EQ(main.IdleWnd()->GetState(), TovraIdleWnd::READY_STATE);

    close(taken); // the port is free again, and the user picks another Tear/Cut choice
    main.PostMessage(TovraMainWndMenuingMsgId, MENUING_RESTART_PRINT_SERVER, 0);
    RunUntilIdle();
    ASSERT_TRUE(main.m_pPrintServer->IsStarted());
    EXPECT_EQ(main.m_pPrintServer->ListeningPort(), port);
    ASSERT_TRUE(testkit::SendToLoopback(port, "^XA^FO50,50^BCN,80,Y,N,N^FDAGAIN^FS^XZ"));
    const std::filesystem::path label = devices::Printer().OutputFolder() / "label-000001.png";
    ServeUntil(label);
    EXPECT_TRUE(std::filesystem::exists(label)) << "the host job prints without a restart of the program";
}

TEST_F(MainWindow, AHostJobPrintsAndTheStatusScreenReturnsToReady)
{
    TakeHostJobs();
    TestTovraMainWnd& main = Open();
    ASSERT_TRUE(testkit::SendToLoopback(main.m_pPrintServer->ListeningPort(), "^XA^FO50,50^BCN,80,Y,N,N^FDHOST42^FS^XZ"));

    const std::filesystem::path label = devices::Printer().OutputFolder() / "label-000001.png";
    ServeUntil(label);
    RunUntilIdle();
    ASSERT_TRUE(std::filesystem::exists(label));
    std::wstring error;
    const auto image = easel::LoadImageFile(label, error);
    ASSERT_TRUE(image);
    EXPECT_EQ(easel_test::Scan(*image, ZXing::BarcodeFormat::Code128), "HOST42");
    EXPECT_EQ(main.IdleWnd()->GetState(), TovraIdleWnd::READY_STATE);
    // The status screen went through the job's states, in their order.
    std::vector<std::wstring> states;
    for (const mfc::JournalText& text : Journal().Drawn()) states.push_back(text.text);
    auto at = states.begin();
    for (const wchar_t* state : {L"Printing...", L"Receiving Data...", L"Parsing Data...", L"Press Menu to cancel."}) {
        at = std::find(at, states.end(), state);
        EXPECT_NE(at, states.end()) << "the status screen never showed " << wince::ToUtf8(state) << " in its turn";
    }
    EXPECT_TRUE(Shows(L"Ready"));
}

// A host's job the job intake does not take prints nothing, and the print
// server's log and the panel's say why, as the intake found it.
TEST_F(MainWindow, AHostJobTheIntakeDoesNotTakeIsLoggedWithWhy)
{
    TakeHostJobs();
    TestTovraMainWnd& main = Open();
    const struct {
        const char* job;
        const char* why;
    } cases[] = {
        {"no markers at all", "(no start marker of a known language)"},
        {"^XA^FO50,50^FDno end", "(the ZPL job has no end marker \"^XZ\")"},
    };
    const auto log = [this] { return Files().Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT"); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        ASSERT_TRUE(testkit::SendToLoopback(main.m_pPrintServer->ListeningPort(), c.job));
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (log().find(c.why) == std::string::npos && std::chrono::steady_clock::now() < end) {
            RunUntilIdle();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_NE(log().find("the job intake did not take the host job of " + std::to_string(strlen(c.job)) +
                             " bytes " + c.why + "; it was not printed"),
                  std::string::npos)
            << log();
        // The panel's log names it too, once.
        const CString named(("Host job not printed: " + std::string(c.why).substr(1, strlen(c.why) - 2)).c_str());
        EXPECT_EQ(std::count(LogLines().begin(), LogLines().end(), named), 1);
    }
    EXPECT_FALSE(main.m_pPrintServer->JobHandedOn());
    EXPECT_EQ(page_test::LabelsPrinted(), 0);
}

TEST_F(MainWindow, AHostJobSentWhileMediaIsOutPrintsOnceWhenTheMediaIsBack)
{
    TakeHostJobs();
    TestTovraMainWnd& main = Open();
    const std::filesystem::path output = devices::Printer().OutputFolder();
    bool dialogShown = false;
    size_t waiting = 0;
    // While the media-out dialog is up: a host job, then the media back.
    Then([&] {
        dialogShown = main.m_pMsgDlg != nullptr;
        EXPECT_TRUE(testkit::SendToLoopback(main.m_pPrintServer->ListeningPort(),
                                            "^XA^FO50,50^BCN,80,Y,N,N^FDWAITED^FS^XZ"));
    });
    ThenWait(100ms);
    Then([&] {
        waiting = main.m_pPrintServer->WaitingJobs();
        devices::Printer().ClearCondition(53);
    });
    devices::Printer().RaiseCondition(53);
    RunUntilIdle();
    ASSERT_TRUE(StepsDone());
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(waiting, 1u) << "the job waited for the media";

    const std::filesystem::path label = output / "label-000001.png";
    ServeUntil(label);
    ASSERT_TRUE(std::filesystem::exists(label)) << Files().Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT");
    std::wstring error;
    const auto image = easel::LoadImageFile(label, error);
    ASSERT_TRUE(image);
    EXPECT_EQ(easel_test::Scan(*image, ZXing::BarcodeFormat::Code128), "WAITED");
    RunUntilIdle();
    EXPECT_FALSE(std::filesystem::exists(output / "label-000002.png")) << "printed once";
    EXPECT_EQ(main.m_pPrintServer->WaitingJobs(), 0u);
}

// A job that comes while a built-in label prints waits until the label has
// ended, however it ended: a dialog under the label (the cover opened, which
// ends the label) let it in, and it prints once the label is done, not only
// when another job comes.
TEST_F(MainWindow, AJobThatComesUnderABuiltInLabelsDialogPrintsOnceTheLabelHasEnded)
{
    TestTovraMainWnd& main = Open();
    Files().MakeFile("Hard Disk/after.zpl", "^XA^FO50,50^BCN,80,Y,N,N^FDAFTER^FS^XZ");
    bool dialogShown = false;
    int labelsWhileParked = -1;
    Then([] { devices::Printer().RaiseCondition(16); }); // as the label prints
    Then([&] {
        dialogShown = main.m_pMsgDlg != nullptr;
        main.PrintFile(L"\\Hard Disk\\after.zpl");
    });
    Then([&] {
        labelsWhileParked = page_test::LabelsPrinted();
        devices::Printer().ClearCondition(16); // the cover closed closes the dialog
    });
    main.PostMessage(TovraMainWndMenuingMsgId, MENUING_PRINT_CONFIG_LABEL, 0);
    RunSteps();
    RunUntilIdle();
    ASSERT_TRUE(StepsDone());
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(labelsWhileParked, 0) << "the job waits for the label";
    const std::vector<std::string> printed = app_test::ScanPrintedLabels(devices::Printer().OutputFolder());
    EXPECT_EQ(printed, std::vector<std::string>{"AFTER"}) << "the label ended by the cover, the job printed";
}

TEST_F(MainWindow, ALabelTheEngineCannotWriteTellsTheUserItDidNotPrint)
{
    TestTovraMainWnd& main = Open();
    // The engine's output folder cannot be made: a file is in its place.
    const std::filesystem::path output = devices::Printer().OutputFolder();
    std::filesystem::remove_all(output);
    Files().MakeFile(std::filesystem::relative(output, Folder()).string(), "no folder");
    Files().MakeFile("Hard Disk/box.zpl", "^XA^FO50,50^GB100,100,100^FS^XZ");
    bool shown = false;
    int tries = 0;
    // Once the job has printed what it could, the printer's message.
    std::function<void()> answer = [&] {
        if (!main.m_pMsgDlg && ++tries < 100) {
            ThenWait(10ms);
            return Then(answer);
        }
        shown = Shows(L"Unable to Print");
        Press(VK_RETURN);
    };
    Then(answer);
    main.PrintFile(L"\\Hard Disk\\box.zpl");
    RunUntilIdle();
    EXPECT_TRUE(StepsDone());
    EXPECT_TRUE(shown) << "the printer's own message: the label did not print";
    EXPECT_NE(Files().Contents("devices.log").find("cannot write"), std::string::npos);
}

// Media out with two host jobs waiting, then what used to let them go to an
// engine that refused them: the media-out dialog closed with Return or Menu,
// another host breaking off mid-job, a job refused for its size. They wait
// on, the dialog once closed leaves the status screen ready and Menu opens
// the menu; once the media is back each prints once, in order.
struct Release {
    const char* name;
    std::function<void(TestTovraMainWnd&)> act;
    // It has happened, by the window and the server's log.
    std::function<bool(TestTovraMainWnd&, const std::string&)> done;
};

void PrintTo(const Release& release, std::ostream* out)
{
    *out << release.name;
}

bool DialogClosed(TestTovraMainWnd& main, const std::string&)
{
    return !main.m_pMsgDlg;
}

bool HostJobDropped(TestTovraMainWnd&, const std::string& log)
{
    return log.find("bytes of the host job were not printed") != std::string::npos;
}

// A host that sends part of a job and breaks the connection off.
bool BreakOffToLoopback(int port, const std::string& part)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = testkit::LoopbackAddress(port);
    const bool sent = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                      send(fd, part.data(), part.size(), 0) == static_cast<ssize_t>(part.size());
    const linger reset{1, 0};
    if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    if (fd >= 0) close(fd);
    return sent;
}

class HeldHostJobs : public MainWindow, public ::testing::WithParamInterface<Release> {
protected:
    std::string Log() { return Files().Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT"); }
    // A step that runs then once done holds, the loop running in real time
    // meanwhile for the hosts' sockets (then also when it never does, for the
    // test to fail on). The steps after it come from then.
    void ThenOnce(std::function<bool()> done, std::function<void()> then, int tries = 2000)
    {
        Then([this, done, then, tries] {
            if (done() || tries == 0) return then();
            std::this_thread::sleep_for(1ms);
            ThenWait(1ms);
            ThenOnce(done, then, tries - 1);
        });
    }
    std::vector<std::string> ScanLabels(int count)
    {
        const std::filesystem::path output = devices::Printer().OutputFolder();
        std::vector<std::string> scanned;
        for (int n = 1; n <= count; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "label-%06d.png", n);
            std::wstring error;
            const auto image = easel::LoadImageFile(output / name, error);
            scanned.push_back(image ? easel_test::Scan(*image, ZXing::BarcodeFormat::Code128) : std::string());
        }
        return scanned;
    }
    static std::string Zpl(const std::string& data) { return "^XA^FO50,50^BCN,80,Y,N,N^FD" + data + "^FS^XZ"; }

    // How the panel stands while jobs wait, once the dialog is closed: the
    // status screen's state and whether it shows Ready, then whether Menu
    // opens the menu and Menu again closes it.
    struct WhileJobsWait {
        int state = -1;
        bool readyShown = false;
        bool menuOpened = false;
        bool menuClosed = false;
    };
    // A step that closes the dialog (when it is still up), looks at the
    // panel into seen, and then goes on with then.
    void ThenLookWhileJobsWait(TestTovraMainWnd& main, WhileJobsWait& seen, std::function<void()> then)
    {
        Then([this, &main, &seen, then] {
            if (main.m_pMsgDlg) mfc::PostKeyPress(VK_RETURN);
            ThenOnce([&main] { return !main.m_pMsgDlg; }, [this, &main, &seen, then] {
                seen.state = main.IdleWnd()->GetState();
                seen.readyShown = Shows(L"Ready");
                mfc::PostKeyPress(VK_MENU);
                Then([this, &main, &seen, then] {
                    seen.menuOpened =
                        main.Mode() == CTovraMainWnd::MODE_MENU && main.m_pScrollingWnd->IsWindowVisible();
                    mfc::PostKeyPress(VK_MENU);
                    Then([&main, &seen, then] {
                        seen.menuClosed = main.Mode() == CTovraMainWnd::MODE_STATUS_SCREEN;
                        then();
                    });
                });
            });
        });
    }
    static void ExpectReadyWhileJobsWait(const WhileJobsWait& seen)
    {
        EXPECT_EQ(seen.state, TovraIdleWnd::READY_STATE) << "not the host job's printing page";
        EXPECT_TRUE(seen.readyShown);
        EXPECT_TRUE(seen.menuOpened) << "Menu opens the menu while jobs wait";
        EXPECT_TRUE(seen.menuClosed);
    }
};

TEST_P(HeldHostJobs, WaitWhileTheMediaIsOutAndPrintOnceInOrderWhenItIsBack)
{
    TakeHostJobs();
    TestTovraMainWnd& main = Open();
    const int port = main.m_pPrintServer->ListeningPort();
    const std::filesystem::path output = devices::Printer().OutputFolder();
    bool dialogShown = false;
    size_t waitingAfter = 0;
    WhileJobsWait seen;
    Then([&] {
        dialogShown = main.m_pMsgDlg != nullptr;
        EXPECT_TRUE(testkit::SendToLoopback(port, Zpl("HELD-A")));
        EXPECT_TRUE(testkit::SendToLoopback(port, Zpl("HELD-B")));
        ThenOnce([&] { return main.m_pPrintServer->WaitingJobs() == 2; }, [&] {
            GetParam().act(main);
            ThenOnce([&] { return GetParam().done(main, Log()); }, [&] {
                EXPECT_TRUE(GetParam().done(main, Log())) << Log();
                ThenWait(100ms);
                ThenLookWhileJobsWait(main, seen, [&] {
                    waitingAfter = main.m_pPrintServer->WaitingJobs();
                    EXPECT_FALSE(std::filesystem::exists(output / "label-000001.png"));
                    devices::Printer().ClearCondition(53);
                });
            });
        });
    });
    devices::Printer().RaiseCondition(53);
    RunSteps();
    ASSERT_TRUE(StepsDone());
    EXPECT_TRUE(dialogShown);
    ExpectReadyWhileJobsWait(seen);
    EXPECT_EQ(waitingAfter, 2u) << Log();

    ServeUntil(output / "label-000002.png");
    RunUntilIdle();
    EXPECT_EQ(ScanLabels(2), (std::vector<std::string>{"HELD-A", "HELD-B"})) << Log();
    EXPECT_FALSE(std::filesystem::exists(output / "label-000003.png")) << "each printed once";
    EXPECT_EQ(main.m_pPrintServer->WaitingJobs(), 0u);
    EXPECT_FALSE(main.m_pPrintServer->JobHandedOn());
}

// Media out again just as the first waiting job went on: the panel does not
// begin it, as the printer cannot print, and it waits again ahead of the
// others; a third job comes behind them while the media-out dialog shows;
// the dialog dismissed while the media is still out, the panel is ready for
// Menu.
TEST_F(HeldHostJobs, AJobThatComesAsTheMediaGoesOutIsNotBegunAndWaitsAgainFirstInLine)
{
    TakeHostJobs();
    TestTovraMainWnd& main = Open();
    const int port = main.m_pPrintServer->ListeningPort();
    const std::filesystem::path output = devices::Printer().OutputFolder();
    WhileJobsWait seen;
    Then([&] {
        EXPECT_TRUE(testkit::SendToLoopback(port, Zpl("AGAIN-A")));
        EXPECT_TRUE(testkit::SendToLoopback(port, Zpl("AGAIN-B")));
        ThenOnce([&] { return main.m_pPrintServer->WaitingJobs() == 2; }, [&] {
            devices::Printer().ClearCondition(53);
            EXPECT_TRUE(main.m_pPrintServer->JobHandedOn());
            devices::Printer().RaiseCondition(53);
            ThenOnce([&] { return main.m_pMsgDlg != nullptr; }, [&] {
                EXPECT_TRUE(testkit::SendToLoopback(port, Zpl("AGAIN-C")));
                ThenOnce([&] { return main.m_pPrintServer->WaitingJobs() == 2; }, [&] {
                    mfc::PostKeyPress(VK_RETURN);
                    ThenOnce([&] { return !main.m_pPrintServer->JobHandedOn(); },
                             [&] { ThenLookWhileJobsWait(main, seen, [] {}); });
                });
            });
        });
    });
    devices::Printer().RaiseCondition(53);
    RunSteps();
    ASSERT_TRUE(StepsDone());
    RunUntilIdle();
    EXPECT_NE(Log().find("the panel did not begin the host job of 40 bytes, as the printer cannot print "
                         "(condition 53); it waits again, first in line"),
              std::string::npos)
        << Log();
    EXPECT_EQ(main.m_pPrintServer->WaitingJobs(), 3u);
    EXPECT_FALSE(std::filesystem::exists(output / "label-000001.png"));
    ExpectReadyWhileJobsWait(seen);

    devices::Printer().ClearCondition(53);
    ServeUntil(output / "label-000003.png");
    RunUntilIdle();
    EXPECT_EQ(ScanLabels(3), (std::vector<std::string>{"AGAIN-A", "AGAIN-B", "AGAIN-C"})) << Log();
    EXPECT_FALSE(std::filesystem::exists(output / "label-000004.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Releases, HeldHostJobs,
    ::testing::Values(
        Release{"ReturnOnTheDialog", [](TestTovraMainWnd&) { mfc::PostKeyPress(VK_RETURN); }, DialogClosed},
        Release{"MenuOnTheDialog", [](TestTovraMainWnd&) { mfc::PostKeyPress(VK_MENU); }, DialogClosed},
        Release{"AHostBreaksOff",
                [](TestTovraMainWnd& main) {
                    EXPECT_TRUE(BreakOffToLoopback(main.m_pPrintServer->ListeningPort(), "^XA^FO50,50^FDhalf"));
                },
                HostJobDropped},
        Release{"AJobTooLarge",
                [](TestTovraMainWnd& main) {
                    main.m_pPrintServer->SetMaxJobBytes(4096);
                    EXPECT_TRUE(testkit::SendToLoopback(main.m_pPrintServer->ListeningPort(),
                                                        "^XA" + std::string(5000, ' ') + "^XZ"));
                },
                HostJobDropped}),
    [](const ::testing::TestParamInfo<Release>& info) { return std::string(info.param.name); });

} // namespace
} // namespace main_window
