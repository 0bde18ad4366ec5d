// The menu under test, on the UI harness: a frame window standing for the
// main window, a controller over the three menu rows, and lists of rows made
// as the main program's tree builder makes them (parent, index, flags, the
// rectangle of their place, the controller as their window's parent).
#pragma once

#include "DunmarMenu.h"

#include "testkit/UiTest.h"

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace menu_test {

// Row flags of the tree builder.
constexpr unsigned kSubMenu = 1;
constexpr unsigned kLeaf = 2;
constexpr unsigned kRevolving = 4;

constexpr int kRowHeight = CMenuNode::MENU_ELEMENT_HEIGHT;

// A controller that can put the menu on a list, as the main program's menu
// does on its top level.
class TestMenu : public DunmarMenu {
public:
    using DunmarMenu::DunmarMenu;
    void Show(CMenuNode* owner, bool back)
    {
        m_pCurrentNode = owner;
        GoToNextMenuNodeList(back);
    }
    CMenuNode* CurrentNode() const { return m_pCurrentNode; }
    NodeList* CurrentList() const { return m_pCurrentList; }
};

// A row that counts its executes and paints, logs its deletion, and paints a
// computed text the way pages do (value mode and stored text around the
// base's paint).
class TestNode : public CMenuNode {
public:
    using CMenuNode::CMenuNode;
    ~TestNode() override
    {
        if (m_log) {
            m_log->push_back(m_name);
        }
    }
    bool execute() override
    {
        ++executes;
        return true;
    }
    void OnPaint() override
    {
        ++paints;
        m_nValueMode = paintMode;
        m_strStoredText = paintText;
        CMenuNode::OnPaint();
        m_nValueMode = 0;
    }

    void LogDeletionAs(std::string name, std::vector<std::string>* log)
    {
        m_name = std::move(name);
        m_log = log;
    }

    int executes = 0;
    int paints = 0;
    int paintMode = 0;
    CString paintText;

private:
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

inline CRect RowRect(int position)
{
    return CRect(0, kRowHeight * position, CMenuNode::LCD_SCREEN_WIDTH, kRowHeight * (position + 1));
}

class MenuFixture : public testkit::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0));
        m_menu = std::make_unique<TestMenu>(&m_frame, CRect(0, 0, 132, 48), 0x8001);
        m_menu->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        m_menu->CleanNodeList();
        m_menu.reset();
        m_frame.DestroyWindow();
        UiTest::TearDown();
    }

    // Count rows under owner, made and flagged as the builder does; the
    // list's default index is the owner's.
    std::vector<TestNode*> AddList(CMenuNode* owner, int count, unsigned flags = kSubMenu, int defIndex = 0)
    {
        std::vector<TestNode*> rows;
        for (int i = 0; i < count; ++i) {
            const CString caption = CString(L"Row ") + CString(static_cast<wchar_t>(L'A' + i));
            auto* row = new TestNode(m_menu.get(), RowRect(i), 0, caption, 0u, MenuFont());
            row->setMenuNodeParent(owner);
            row->setIndex(i);
            row->setIsSubMenuFlag((flags & kSubMenu) != 0);
            row->setIsLeaf((flags & kLeaf) != 0);
            row->setRevolving((flags & kRevolving) != 0);
            owner->AddMenuNode(row);
            rows.push_back(row);
        }
        owner->setDefIndex(defIndex);
        return rows;
    }

    // A key as the main window hands it on: straight to the controller's key
    // operations (its own key handler ignores Left).
    void Key(UINT key)
    {
        if (key == VK_LEFT) {
            m_menu->KeyLeftPressed();
        } else {
            m_menu->SendMessage(WM_KEYDOWN, key, 0);
        }
        RunUntilIdle();
    }

    static LOGFONTW MenuFont()
    {
        LOGFONTW font;
        font.lfHeight = 14;
        font.lfWeight = FW_BOLD;
        std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
        return font;
    }

    template <class Row>
    static std::vector<int> Tops(const std::vector<Row*>& rows)
    {
        std::vector<int> tops;
        for (const Row* row : rows) {
            tops.push_back(row->GetCurrentRect().top);
        }
        return tops;
    }

    CWnd m_frame;
    std::unique_ptr<TestMenu> m_menu;
};

} // namespace menu_test
