// The fixture of the tests around the main window: a UI test with an
// application object whose main window is the recording TestMainWnd, the
// printer model put back and the panel's log read afterwards.
#pragma once

#include "TestMainWnd.h"

#include "PanelLog.h"

#include "bedrock/PrinterModel.h"
#include "mfc/CWinApp.h"
#include "testkit/UiTest.h"

#include <optional>
#include <string>
#include <vector>

class MainWndFixture : public testkit::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_model = bedrock::Model();
        SetPanelLogSink([this](const CString& line) { m_panelLog.push_back(line.str()); });
        m_main.emplace();
        m_app.m_pMainWnd = &*m_main;
    }

    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        m_main.reset();
        CEPrinter::SetMessagingWindow(nullptr);
        bedrock::SetRebootHandler(nullptr);
        SetPanelLogSink(nullptr);
        bedrock::SetPrinterModel(m_model);
        UiTest::TearDown();
    }

    TestMainWnd& Main() { return *m_main; }
    // A new main window, made in the current device folder and printer model.
    TestMainWnd& RemakeMain()
    {
        m_app.m_pMainWnd = nullptr;
        m_main.reset();
        m_main.emplace();
        m_app.m_pMainWnd = &*m_main;
        return *m_main;
    }
    void SetPrinterType(int type)
    {
        bedrock::PrinterModel model = bedrock::Model();
        model.type = type;
        bedrock::SetPrinterModel(model);
    }
    bool Logged(std::wstring_view part) const
    {
        for (const std::wstring& line : m_panelLog) {
            if (line.find(part) != std::wstring::npos) {
                return true;
            }
        }
        return false;
    }

    CWinApp m_app;
    std::vector<std::wstring> m_panelLog;

private:
    bedrock::PrinterModel m_model;
    std::optional<TestMainWnd> m_main;
};
