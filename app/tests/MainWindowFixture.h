// The fixture of the tests that open TovraII's main window on the UI
// harness, as CTovraApp opens it: the application object, host ports that
// the system picks, and the simulated printer's model put back afterwards.
// Window is the test's subclass of CTovraMainWnd (one that shows members).
#pragma once

#include "CTovraApp.h"
#include "CTovraMainWnd.h"
#include "PanelTest.h"

#include "bedrock/PrinterModel.h"
#include "jobgate/YServerInterface.h"

#include <gtest/gtest.h>

#include <optional>

namespace app_test {

template <class Window>
class MainWindowFixture : public panel_test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        m_model = bedrock::Model();
        Files().MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    }
    void TearDown() override
    {
        Close();
        m_app.m_pMainWnd = nullptr;
        YServerInterface::SetHostJobSink(nullptr);
        bedrock::SetPrinterModel(m_model);
        PanelTest::TearDown();
    }

    // Host jobs go from the print server to the window's job intake, as the
    // program's entry sends them.
    void TakeHostJobs()
    {
        YServerInterface::SetHostJobSink(
            [this](const BYTE* data, int length, YServerInterface::HostJobId job, CString& notTaken) {
                return m_main && m_main->TakeHostJob(data, length, job, &notTaken);
            });
    }

    Window& Open()
    {
        m_main.emplace();
        m_app.m_pMainWnd = &*m_main;
        EXPECT_TRUE(m_main->Create(CTovraMainWnd::IDD));
        m_main->ShowWindow(SW_SHOW); // as its modal loop shows it
        RunUntilIdle();
        return *m_main;
    }
    void Close()
    {
        if (m_main) {
            if (m_main->GetSafeHwnd()) m_main->DestroyWindow();
            m_main.reset();
        }
    }

    CTovraApp m_app;
    std::optional<Window> m_main;
    bedrock::PrinterModel m_model;
};

} // namespace app_test
