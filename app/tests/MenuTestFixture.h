// The fixture of the menu's tests: TovraII's main window opened on the
// simulated printer, its menu, and the rows of the tree found by caption.
#pragma once

#include "CTovraApp.h"
#include "CTovraMainWnd.h"
#include "CTovraMenu.h"
#include "PanelTest.h"
#include "TovraIdleWnd.h"

#include "bedrock/PrinterModel.h"
#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace menu_test {

class MenuTest : public panel_test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // The program's flags as a start finds them, whatever a test before
        // left behind.
        g_bStandbyEnabled = true;
        g_bPrinterMessagesEnabled = true;
        m_model = bedrock::Model();
        // No host ports: the tests need no print server.
        Files().MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    }
    void TearDown() override
    {
        Close();
        bedrock::SetPrinterModel(m_model);
        PanelTest::TearDown();
    }

    // The printer's model and options, set before Open.
    void SetPartialUi(bool partial)
    {
        bedrock::PrinterModel model = bedrock::Model();
        model.partialUi = partial;
        bedrock::SetPrinterModel(model);
    }
    void SetCutter(bool cutter)
    {
        devices::Printer().UpdateState([&](devices::EngineState& s) { s.installedOptions = cutter ? 0x2 : 0; });
    }

    // The main window, or a test's subclass of it.
    template <class Window = CTovraMainWnd>
    Window& Open()
    {
        auto window = std::make_unique<Window>();
        Window& opened = *window;
        m_main = std::move(window);
        m_app.m_pMainWnd = m_main.get();
        EXPECT_TRUE(m_main->Create(CTovraMainWnd::IDD));
        RunUntilIdle();
        return opened;
    }
    void Close()
    {
        if (m_main) {
            if (m_main->GetSafeHwnd()) m_main->DestroyWindow();
            m_main.reset();
        }
        m_app.m_pMainWnd = nullptr;
    }
    CTovraMenu& Menu() { return *m_main->TovraMenu(); }
    // The menu on the LCD in place of the status screen.
    void ShowMenu()
    {
        m_main->ShowWindow(SW_SHOW);
        m_main->ShowMenu();
        RunUntilIdle();
    }

    static std::vector<CMenuNode*> Rows(CMenuNode* owner)
    {
        std::vector<CMenuNode*> rows;
        CMenuNode::NodeList* list = owner->GetMenuList();
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            rows.push_back(list->GetNext(pos));
        }
        return rows;
    }
    static std::vector<std::wstring> Captions(CMenuNode* owner)
    {
        std::vector<std::wstring> captions;
        for (CMenuNode* row : Rows(owner)) {
            captions.emplace_back(row->GetCaption().GetString());
        }
        return captions;
    }
    // The row reached from the top through the captions; null when there is
    // none.
    CMenuNode* Find(std::initializer_list<const wchar_t*> path)
    {
        CMenuNode* node = &Menu();
        for (const wchar_t* caption : path) {
            CMenuNode* next = nullptr;
            for (CMenuNode* row : Rows(node)) {
                if (row->GetCaption() == caption) next = row;
            }
            if (!next) return nullptr;
            node = next;
        }
        return node;
    }
    std::wstring Current() { return Menu().CurrentNode() ? Menu().CurrentNode()->GetCaption().GetString() : L""; }
    // The key as the main window hands it on.
    void Key(UINT key)
    {
        switch (key) {
        case VK_RETURN: Menu().KeyReturnPressed(); break;
        case VK_DOWN: Menu().KeyDownPressed(); break;
        case VK_UP: Menu().KeyUpPressed(); break;
        case VK_LEFT: Menu().KeyLeftPressed(); break;
        default: break;
        }
        RunUntilIdle();
    }
    // Down (then Up) until the row of caption is selected in the list on
    // screen.
    void Select(const CString& caption)
    {
        for (int i = 0; i < 100 && Current() != caption.GetString(); ++i) Key(VK_DOWN);
        for (int i = 0; i < 100 && Current() != caption.GetString(); ++i) Key(VK_UP);
        ASSERT_EQ(Current(), caption.GetString());
    }
    // Selects each caption in turn, entering it with Return.
    void Enter(std::initializer_list<const wchar_t*> path)
    {
        for (const wchar_t* caption : path) {
            Select(caption);
            Key(VK_RETURN);
        }
    }

    CTovraApp m_app;
    std::unique_ptr<CTovraMainWnd> m_main;
    bedrock::PrinterModel m_model;
};

} // namespace menu_test
