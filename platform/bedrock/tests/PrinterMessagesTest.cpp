#include "DeviceFolderFixture.h"

#include "bedrock/CEPrinter.h"
#include "bedrock/PrinterModel.h"
#include "devices/Devices.h"
#include "mfc/CWnd.h"
#include "mfc/MessageLoop.h"

#include <vector>

namespace {

class PrinterWindow : public CWnd {
public:
    BOOL CreatePopup() { return CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 132, 64), nullptr, 0); }
    std::vector<WPARAM> m_codes;

protected:
    afx_msg LRESULT OnPrinterMessage(WPARAM code, LPARAM)
    {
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
    ASSERT_TRUE(devices::Printer().RaiseCondition(devices::SensorMediaOut));
    EXPECT_TRUE(bedrock::PostPrinterMessage(devices::UncuttableMediaNotification));
    EXPECT_TRUE(window.m_codes.empty()) << "a code was sent, not posted";
    mfc::RunUntilIdle();
    EXPECT_EQ(window.m_codes, (std::vector<WPARAM>{devices::SensorMediaOut, devices::UncuttableMediaNotification}));

    CEPrinter::SetMessagingWindow(nullptr);
    EXPECT_FALSE(bedrock::PostPrinterMessage(devices::PEBCoverClosed));
    devices::Printer().ClearCondition(devices::SensorMediaOut);
    CEPrinter::SetMessagingWindow(window.m_hWnd);
    window.DestroyWindow();
    EXPECT_FALSE(bedrock::PostPrinterMessage(devices::PEBCoverClosed));
    mfc::RunUntilIdle();
    EXPECT_EQ(window.m_codes.size(), 2u);
}

TEST_F(PrinterObject, AnswersFromThePrintEngineAndThePrinterModel)
{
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
    int margins[4] = {};
    CEPrinter::GetMargins(margins);
    EXPECT_EQ(margins[3], 4);
    EXPECT_EQ(printer->GetCleanCutterReminderCycles(), 0);

    int rebooted = 0;
    bedrock::SetRebootHandler([&rebooted] { ++rebooted; });
    CEPrinter::RebootPrinter();
    EXPECT_EQ(rebooted, 1);
    bedrock::SetRebootHandler(nullptr);
}

} // namespace
