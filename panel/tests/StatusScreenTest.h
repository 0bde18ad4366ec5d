// The fixture of the status screen's tests: a stand-in for the main window,
// up and painted, over which the screen opens as its child on the whole LCD,
// and the cancel requests the print engine gets.
#pragma once

#include "PanelUiTest.h"
#include "TovraIdleWnd.h"

#include "bedrock/PrinterModel.h"
#include "devices/Devices.h"
#include "devices/PrinterDriverCodes.h"

#include <memory>

class StatusScreenTest : public PanelUiTest {
protected:
    void SetUp() override
    {
        PanelUiTest::SetUp();
        m_main = std::make_unique<CWnd>();
        ASSERT_TRUE(m_main->CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0));
        RunUntilIdle();
        devices::Printer().RecordRequests(true);
    }
    void TearDown() override
    {
        devices::Printer().RecordRequests(false);
        m_main.reset();
        bedrock::SetPrinterModel({});
        PanelUiTest::TearDown();
    }

    std::unique_ptr<TovraIdleWnd> MakeScreen()
    {
        return std::make_unique<TovraIdleWnd>(CRect(0, 0, 132, 64), m_main.get());
    }

    // Since recording started: RecordRequests(true) starts it again.
    static int Cancels()
    {
        int count = 0;
        for (const auto& request : devices::Printer().RecordedRequests()) {
            count += request.code == IOCTL_PRN_CANCEL_PRINTING ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<CWnd> m_main;
};
