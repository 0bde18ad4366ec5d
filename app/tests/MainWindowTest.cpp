// The main window's start-up, its print server and its teardown, on the UI
// harness with the simulated printer.
#include "CTovraMainWnd.h"
#include "CTovraMenuScrollingWnd.h"
#include "MainWindowFixture.h"
#include "TovraIdleWnd.h"

#include "BarcodeScan.h"

#include "bedrock/PrinterModel.h"
#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "easel/ImageFile.h"
#include "jobgate/YServerInterface.h"
#include "keystore/CRegistryManager.h"
#include "testkit/LoopbackHost.h"
#include "wince/Utf8.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class TestTovraMainWnd : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_bPrintServerStarted;
    using CTovraMainWnd::m_nPCLinkTimer;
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

TEST_F(MainWindow, APortInUseIsLoggedAndThePanelComesUp)
{
    int port = 0;
    const int taken = testkit::ListenOnLoopback(port);
    ASSERT_GE(taken, 0);
    Files().MakeFile("hostports.ini", "COM3 = " + std::to_string(port) + "\n");

    TestTovraMainWnd& main = Open();
    EXPECT_FALSE(main.m_bPrintServerStarted);
    EXPECT_NE(Files().Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT").find("cannot listen"), std::string::npos);
    EXPECT_EQ(main.IdleWnd()->GetState(), TovraIdleWnd::READY_STATE);
    close(taken);
}

TEST_F(MainWindow, AHostJobPrintsAndTheStatusScreenReturnsToReady)
{
    YServerInterface::SetHostJobSink([this](const BYTE* data, int length) { m_main->TakeHostJob(data, length); });
    TestTovraMainWnd& main = Open();
    ASSERT_TRUE(testkit::SendToLoopback(main.m_pPrintServer->ListeningPort(), "^XA^FO50,50^BCN,80,Y,N,N^FDHOST42^FS^XZ"));

    const std::filesystem::path label = devices::Printer().OutputFolder() / "label-000001.png";
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(label) && std::chrono::steady_clock::now() < end) {
        RunUntilIdle();
        std::this_thread::sleep_for(1ms);
    }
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

} // namespace
