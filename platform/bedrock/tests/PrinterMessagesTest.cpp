/*
 * Tests of CEPrinter. Printer codes are posted to a messaging window as kPrinterMessage, with the
 * code in WPARAM. Speed, density, margins and reboot come from the simulated print engine and the
 * printer model. A port cable plugged in through ports.ini in the device folder is broadcast as
 * WM_DEVICECHANGE to top-level windows. TearDown resets the process-wide state each test touches
 * before the fixture's own teardown.
 */
#include "DeviceFolderFixture.h"

#include "bedrock/CEPrinter.h"
#include "bedrock/PrinterModel.h"
#include "devices/Devices.h"
#include "mfc/CWnd.h"
#include "mfc/Dbt.h"
#include "mfc/MessageLoop.h"
#include "wince/Devices.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

class PrinterWindow : public CWnd {
public:
    // A 132 by 64 popup with no parent, so it is a top-level window.
    BOOL CreatePopup() { return CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 132, 64), nullptr, 0); }
    std::vector<WPARAM> m_codes;

protected:
    afx_msg LRESULT OnPrinterMessage(WPARAM code, LPARAM)
    {
        // Records each code in the order the loop delivers it.
        m_codes.push_back(code);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PrinterWindow, CWnd)
    ON_MESSAGE(bedrock::kPrinterMessage, OnPrinterMessage)
END_MESSAGE_MAP()

class PrinterObject : public DeviceFolderFixture {
protected:
    void TearDown() override
    {
        // The messaging window, printer conditions, window system and printer model are shared by
        // every test. Each is reset here so that none carries over into the next test.
        CEPrinter::SetMessagingWindow(nullptr);
        devices::Printer().ClearConditions();
        mfc::ResetWindowSystem();
        bedrock::SetPrinterModel({});
        DeviceFolderFixture::TearDown();
    }
};

TEST_F(PrinterObject, PrinterCodesArriveAsPostedMessagesAtTheMessagingWindow)
{
    PrinterWindow window;
    ASSERT_TRUE(window.CreatePopup());
    CEPrinter::SetMessagingWindow(window.m_hWnd);
    // Raising a condition while a window is set posts its code; the expected list shows it arrives
    // before the code posted next.
    ASSERT_TRUE(devices::Printer().RaiseCondition(devices::SensorMediaOut));
    EXPECT_TRUE(bedrock::PostPrinterMessage(devices::UncuttableMediaNotification));
    // Nothing is handled until the loop runs.
    EXPECT_TRUE(window.m_codes.empty()) << "a code was sent, not posted";
    mfc::RunUntilIdle();
    EXPECT_EQ(window.m_codes, (std::vector<WPARAM>{devices::SensorMediaOut, devices::UncuttableMediaNotification}));

    CEPrinter::SetMessagingWindow(nullptr);
    // With no messaging window, posting fails.
    EXPECT_FALSE(bedrock::PostPrinterMessage(devices::PEBCoverClosed));
    devices::Printer().ClearCondition(devices::SensorMediaOut);
    CEPrinter::SetMessagingWindow(window.m_hWnd);
    window.DestroyWindow();
    // The window set here is destroyed before the post, so the post fails. The post is expected to
    // drop the stale handle, leaving the messaging window null.
    EXPECT_FALSE(bedrock::PostPrinterMessage(devices::PEBCoverClosed));
    EXPECT_EQ(CEPrinter::GetMessagingWindow(), nullptr) << "the printer still names a window that is gone";
    mfc::RunUntilIdle();
    // Neither failed post queued anything.
    EXPECT_EQ(window.m_codes.size(), 2u);
}

TEST_F(PrinterObject, AnswersFromThePrintEngineAndThePrinterModel)
{
    // UpdateState edits the engine's state, which CEPrinter's static getters then read back.
    devices::Printer().UpdateState([](devices::EngineState& state) {
        state.printSpeed = 2500;
        state.energyDensity = 1.05;
    });
    CEPrinter* printer = GetCEPrinter();
    ASSERT_TRUE(printer->CEPrinterExists());
    EXPECT_EQ(CEPrinter::GetPrintSpeed(), 2500);
    EXPECT_DOUBLE_EQ(CEPrinter::PrinterDensity(), 1.05);

    bedrock::PrinterModel model;
    model.supportsRdq = true;
    model.margins = {1, 2, 3, 4};
    model.cutterReminderCycles = 0;
    bedrock::SetPrinterModel(model);
    EXPECT_TRUE(CEPrinter::PrinterSupportsRDQ());
    // GetMargins fills four ints; the last is the model's fourth margin.
    int margins[4] = {};
    CEPrinter::GetMargins(margins);
    EXPECT_EQ(margins[3], 4);
    // A cycle count of zero is read back as it is.
    EXPECT_EQ(printer->GetCleanCutterReminderCycles(), 0);

    int rebooted = 0;
    // RebootPrinter calls the handler once. Clearing the handler afterwards keeps the counter's
    // reference from outliving this test.
    bedrock::SetRebootHandler([&rebooted] { ++rebooted; });
    CEPrinter::RebootPrinter();
    EXPECT_EQ(rebooted, 1);
    bedrock::SetRebootHandler(nullptr);
}

// A top-level window that notes each port that arrives ("+LPT1:") or leaves
// ("-LPT1:"), as the USB test dialogs of both programs do.
class PortWindow : public CWnd {
public:
    BOOL CreatePopup() { return CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 132, 64), nullptr, 0); }
    std::vector<std::wstring> m_ports;

protected:
    afx_msg BOOL OnDeviceChange(UINT event, DWORD_PTR data)
    {
        // data points to a broadcast header. Only port events of arrival or completed removal are
        // recorded; TRUE is returned for every event.
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
        if (header && header->dbch_devicetype == DBT_DEVTYP_PORT &&
            (event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE)) {
            const auto* port = reinterpret_cast<const DEV_BROADCAST_PORT*>(data);
            // The port name arrives with its colon, giving entries such as "+LPT1:".
            m_ports.push_back((event == DBT_DEVICEARRIVAL ? L"+" : L"-") + std::wstring(port->dbcp_name));
        }
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PortWindow, CWnd)
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

TEST_F(PrinterObject, ThePortCablePluggedInTheDeviceFolderReachesEveryWindowThroughTheLoop)
{
    PortWindow mainWindow;
    PortWindow usbTest;
    ASSERT_TRUE(mainWindow.CreatePopup());
    ASSERT_TRUE(usbTest.CreatePopup());
    // The printer object hands the loop the device folder's watch.
    wince::CheckDeviceEvents(GetCEPrinter()->PRN());
    // Handles anything already queued, so that later changes are the only ones seen.
    mfc::RunUntilIdle();

    // As another program or a user would: a new file in place of the old.
    const auto plug = [&](const char* state) {
        // The new file replaces ports.ini in one rename, so the watch never sees it half-written.
        std::ofstream(m_folder / "ports.ini.new") << "[LPT1]\nattached = " << state << "\n";
        std::filesystem::rename(m_folder / "ports.ini.new", m_folder / "ports.ini");
    };
    plug("on");
    EXPECT_TRUE(usbTest.m_ports.empty()) << "the loop has not looked yet";
    mfc::RunUntilIdle();
    const std::vector<std::wstring> arrived{L"+LPT1:"};
    EXPECT_EQ(mainWindow.m_ports, arrived);
    // Both top-level windows receive the arrival.
    EXPECT_EQ(usbTest.m_ports, arrived);

    plug("off");
    mfc::RunUntilIdle();
    const std::vector<std::wstring> both{L"+LPT1:", L"-LPT1:"};
    // Turning the port off adds a removal after the arrival.
    EXPECT_EQ(usbTest.m_ports, both);

    devices::Port().SetAttached(true); // a test plugs it in at once
    // Read without running the loop, so a change made through devices::Port is expected to reach
    // the windows at once.
    EXPECT_EQ(mainWindow.m_ports, (std::vector<std::wstring>{L"+LPT1:", L"-LPT1:", L"+LPT1:"}));
    // Detaches the port again so that it is not left attached.
    devices::Port().SetAttached(false);
}

} // namespace
