// The panel keys in the menu: the password gates with the codes typed into
// the real password dialog, choices that return to the list above, Left at
// the top, a crawl over every list, and a row whose action rebuilds the tree.
#include "MenuTestFixture.h"

#include "CMenuNodeDiagnostics2.h"
#include "CMenuNodeLanguage.h"
#include "CMenuNodeRootPassword.h"
#include "CMenuNodeSensors.h"
#include "CMenuNodeSensorsActive.h"
#include "CMenuNodeToolsImport.h"

#include "mfc/WinUser.h"

#include <filesystem>
#include <functional>


namespace menu_test {
namespace {

// The codes as arrow presses: the defaults of a new printer.
const std::vector<UINT> kUserCode = {VK_RIGHT, VK_UP, VK_DOWN, VK_DOWN};
const std::vector<UINT> kMasterCode = {VK_UP, VK_UP, VK_DOWN, VK_DOWN, VK_UP, VK_DOWN, VK_UP, VK_DOWN};
const std::vector<UINT> kAdvancedCode = {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN};
const std::vector<UINT> kWrongCode = {VK_LEFT, VK_LEFT};

class MenuKeys : public MenuTest {
protected:
    // What the password dialog gets, queued before the Return that opens it:
    // a code confirmed with Return, or the Menu key when cancel.
    void QueuePassword(const std::vector<UINT>& code, bool cancel = false)
    {
        Then([this] { EXPECT_TRUE(Shows(L"Enter Password")) << Screen(); });
        for (UINT key : code) ThenPress(key);
        ThenPress(cancel ? VK_MENU : VK_RETURN);
    }
    // The error dialog that a refused code brings, checked and closed.
    void QueuePasswordError()
    {
        Then([this] {
            EXPECT_TRUE(Shows(L"Password Error")) << Screen();
            EXPECT_TRUE(Shows(L"Invalid Password.")) << Screen();
        });
        ThenPress(VK_RETURN);
    }
    void SetProtection(bool on)
    {
        m_main->PrinterProperties().SavePasswordEnabled(on ? TovraPrinterProperties::PASSWORD_ON
                                                           : TovraPrinterProperties::PASSWORD_OFF);
    }
    // Every step queued ran: no prompt or message came that nobody answered,
    // and none was missing.
    void ExpectStepsDone() { EXPECT_TRUE(StepsDone()); }

    // Moves over every row of the list on screen, enters each list below it
    // (with the codes its gate asks for), walks it and comes back with Left.
    // The number of lists walked.
    int Walk()
    {
        CMenuNode::NodeList* list = Menu().CurrentList();
        int lists = 1;
        for (CMenuNode* row : Rows(Menu().CurrentNode()->getParentMenuNode())) {
            Select(row->GetCaption());
            if (row->GetMenuList()->IsEmpty()) continue;
            if (row->IsKindOf(RUNTIME_CLASS(CMenuNodeRootPassword))) QueuePassword(kUserCode);
            if (row->IsKindOf(RUNTIME_CLASS(CMenuNodeDiagnostics2))) QueuePassword(kAdvancedCode);
            Key(VK_RETURN);
            if (Menu().CurrentList() != row->GetMenuList()) {
                ADD_FAILURE() << "did not enter " << wince::ToUtf8(row->GetCaption().GetString());
                continue;
            }
            lists += Walk();
            Key(VK_LEFT);
            EXPECT_EQ(Menu().CurrentList(), list) << "Left from " << wince::ToUtf8(row->GetCaption().GetString());
            EXPECT_EQ(Menu().CurrentNode(), row);
        }
        return lists;
    }
};

TEST_F(MenuKeys, TheUserGateOpensProtectedListsOnlyForTheUserOrMasterCode)
{
    struct Case {
        const char* name;
        bool protection;
        std::vector<UINT> code;
        bool cancel;
        bool opens;
        bool error;
    };
    const Case cases[] = {
        {"protection off: no prompt", false, {}, false, true, false},
        {"user code", true, kUserCode, false, true, false},
        {"master code", true, kMasterCode, false, true, false},
        {"advanced code", true, kAdvancedCode, false, false, true},
        {"wrong code", true, kWrongCode, false, false, true},
        {"Menu key", true, kUserCode, true, false, false},
    };
    Open();
    ShowMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProtection(c.protection);
        Menu().ResetToRoot();
        Select(L"Output Settings");
        if (c.protection) QueuePassword(c.code, c.cancel);
        if (c.error) QueuePasswordError();
        Key(VK_RETURN);
        ExpectStepsDone();
        EXPECT_EQ(Current(), c.opens ? L"Print Energy" : L"Output Settings");
        EXPECT_EQ(Menu().CurrentList(), (c.opens ? Find({L"Output Settings"}) : &Menu())->GetMenuList());
        // The list on screen repainted over the dialogs (a selected row's
        // caption is drawn inverted, so its neighbours tell).
        EXPECT_TRUE(Shows(c.opens ? L"Print Speed" : L"Status Info")) << Screen();
        EXPECT_FALSE(Shows(c.opens ? L"Status Info" : L"Print Speed")) << Screen();
        EXPECT_FALSE(Shows(L"Enter Password")) << Screen();
        if (c.opens) Key(VK_LEFT);
    }
    EXPECT_TRUE(LogLines().empty()) << "an entry reached the log";
}

TEST_F(MenuKeys, ToolsPasswordAlwaysAsksAndAdvancedDiagnosticsRefusesTheUserCode)
{
    Open();
    ShowMenu();
    SetProtection(false);
    Enter({L"Tools"});
    Select(L"Password");
    QueuePassword(kUserCode);
    Key(VK_RETURN);
    ExpectStepsDone();
    EXPECT_EQ(Current(), L"Enable Protection");

    Key(VK_LEFT);
    Enter({L"Diagnostics"});
    Select(L"Adv. Diagnostics");
    QueuePassword(kUserCode);
    QueuePasswordError();
    Key(VK_RETURN);
    ExpectStepsDone();
    EXPECT_EQ(Current(), L"Adv. Diagnostics");

    QueuePassword(kAdvancedCode);
    Key(VK_RETURN);
    ExpectStepsDone();
    EXPECT_EQ(Current(), L"Calibrate Sensors");
    EXPECT_FALSE(g_bStandbyEnabled) << "standby stays off inside the diagnostics";
    EXPECT_FALSE(g_bPrinterMessagesEnabled);

    // Left out of the diagnostics list turns both on again.
    Key(VK_LEFT);
    EXPECT_EQ(Current(), L"Adv. Diagnostics");
    Key(VK_LEFT);
    EXPECT_EQ(Current(), L"Diagnostics");
    EXPECT_TRUE(g_bStandbyEnabled);
    EXPECT_TRUE(g_bPrinterMessagesEnabled);
}

TEST_F(MenuKeys, AChoiceReturnsToTheListThatHoldsTheSetting)
{
    Open();
    ShowMenu();
    Enter({L"Printer Settings", L"Units", L"Millimeters"});
    EXPECT_EQ(Current(), L"Units");
    EXPECT_EQ(Menu().CurrentList(), Find({L"Printer Settings"})->GetMenuList());
    EXPECT_EQ(Find({L"Printer Settings", L"Units"})->getDefIndex(), 1) << "the list remembers the choice";
    EXPECT_TRUE(Shows(L"Language")) << Screen();
    EXPECT_FALSE(Shows(L"Inches")) << "the choices are gone; " << Screen();
    EXPECT_EQ(Find({L"Printer Settings", L"Units"})->GetValueText(), L"Millimeters");

    // A keyboard is only remembered as its list's default.
    Menu().ResetToRoot();
    Enter({L"Tools", L"Diagnostics", L"Keyboard Setup"});
    EXPECT_EQ(Current(), L"Americas QWERTY");
    Enter({L"European QWERTZ"});
    EXPECT_EQ(Current(), L"Keyboard Setup");
    Key(VK_RETURN);
    EXPECT_EQ(Current(), L"European QWERTZ");
}

TEST_F(MenuKeys, LeftAtTheTopAsksTheMainWindowToCloseTheMenuAndMovesNothing)
{
    Open();
    ShowMenu();
    Select(L"Output Settings");
    const std::vector<int> tops = [&] {
        std::vector<int> t;
        for (CMenuNode* row : Rows(&Menu())) t.push_back(row->GetCurrentRect().top);
        return t;
    }();
    MSG msg{};
    while (PeekMessage(&msg, m_main->GetSafeHwnd(), TovraMainWndMenuingMsgId, TovraMainWndMenuingMsgId, PM_REMOVE)) {
    }
    Menu().KeyLeftPressed();
    ASSERT_TRUE(PeekMessage(&msg, m_main->GetSafeHwnd(), TovraMainWndMenuingMsgId, TovraMainWndMenuingMsgId, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(msg.lParam, 0);
    EXPECT_EQ(Current(), L"Output Settings");
    EXPECT_EQ(Menu().CurrentList(), Menu().GetMenuList());
    for (size_t i = 0; i < tops.size(); ++i) EXPECT_EQ(Rows(&Menu())[i]->GetCurrentRect().top, tops[i]);

    // Reset at the top keeps the selection; from below it selects the first row.
    Menu().ResetToRoot();
    EXPECT_EQ(Current(), L"Output Settings");
    Enter({L"Output Settings"});
    Menu().ResetToRoot();
    RunUntilIdle();
    EXPECT_EQ(Current(), L"Cut Media");
    EXPECT_EQ(Menu().CurrentList(), Menu().GetMenuList());
    EXPECT_TRUE(Shows(L"Status Info")) << Screen();
    EXPECT_FALSE(Shows(L"Print Speed")) << Screen();
}

TEST_F(MenuKeys, ACrawlerWalksEveryListOfBothTrees)
{
    for (bool partial : {false, true}) {
        SCOPED_TRACE(partial ? "partial" : "full");
        SetPartialUi(partial);
        Open();
        ShowMenu();
        // Lists of the tree; those the pages build stay empty until entered,
        // and without a languages file the language list is empty too.
        EXPECT_EQ(Walk(), partial ? 14 : 34);
        ExpectStepsDone();
        Close();
    }
}

// A row of a page class whose action the test gives.
template <class Base>
class ActionRow : public Base {
public:
    using Base::Base;
    bool execute() override
    {
        ++executes;
        // A copy: the action may delete this row, and with it the member.
        if (const std::function<void()> run = action) run();
        return true;
    }
    std::function<void()> action;
    int executes = 0;
};

// Adds row as the position-th row under owner, as the builder places rows.
template <class Row>
Row* AddRow(CMenuNode* owner, Row* row, int position, bool leaf = true)
{
    row->setMenuNodeParent(owner);
    row->setIndex(position);
    row->setIsLeaf(leaf);
    owner->AddMenuNode(row);
    return row;
}

const LOGFONTW kFont{};

TEST_F(MenuKeys, ARowWhoseActionRebuildsTheTreeIsNeverTouchedAfter)
{
    Open();
    ShowMenu();
    for (bool languageRow : {true, false}) {
        SCOPED_TRACE(languageRow ? "language row" : "plain row");
        CMenuNode* language = Find({L"Printer Settings", L"Language"});
        std::function<void()>* action = nullptr;
        if (languageRow) {
            auto* row = new ActionRow<CMenuNodeLanguage>(&Menu(), CRect(0, 0, 132, 16), 0, L"Rebuild", 0u, kFont);
            action = &AddRow(language, row, 0)->action;
        } else {
            auto* row = new ActionRow<CMenuNode>(&Menu(), CRect(0, 0, 132, 16), 0u, L"Rebuild", 0u, kFont);
            action = &AddRow(language, row, 0)->action;
        }
        // As a language change does: the row itself is deleted.
        *action = [this] {
            Menu().ClearMenuTree();
            Menu().RebuildMenuTree(nullptr);
        };
        language->setDefIndex(0);
        const unsigned generation = Menu().TreeGeneration();

        Enter({L"Printer Settings", L"Language", L"Rebuild"});
        EXPECT_EQ(Menu().TreeGeneration(), generation + 1);
        EXPECT_EQ(Menu().CurrentList(), Menu().GetMenuList()) << "a new tree shows its top list";
        EXPECT_EQ(Current(), L"Cut Media");
        EXPECT_TRUE(Shows(L"Status Info")) << Screen();
    }
}

TEST_F(MenuKeys, SensorPagesSwitchPrinterMessagesAndTheMonitor)
{
    Open();
    ShowMenu();
    CMenuNode* conditions = Find({L"Tools", L"Diagnostics", L"Sensors", L"Sensor Conditions"});
    // The page builds its rows from the engine's sensors when entered.
    Enter({L"Tools", L"Diagnostics", L"Sensors", L"Sensor Conditions"});
    EXPECT_EQ(Menu().CurrentList(), conditions->GetMenuList()) << "on a value row";
    EXPECT_FALSE(g_bPrinterMessagesEnabled);
    CMenuNodeSensors::EnableSensorMonitor(true); // as the page does

    // Left from a value row: messages back on and the monitor off.
    Key(VK_LEFT);
    EXPECT_EQ(Current(), L"Sensor Conditions");
    EXPECT_TRUE(g_bPrinterMessagesEnabled);
    EXPECT_FALSE(CMenuNodeSensors::m_bSensorMonitor);
    EXPECT_FALSE(g_bStandbyEnabled) << "still inside the diagnostics";
}

TEST_F(MenuKeys, ImportRowsBuildTheirListsBeforeTheyAreEntered)
{
    Open();
    ShowMenu();
    // An import row that already has a list from an earlier visit.
    CMenuNode* import = Find({L"Tools", L"Import"});
    auto* fonts = new ActionRow<CMenuNodeToolsImport>(CMenuNodeToolsImport::IMPORT_FONTS_ROOT, &Menu(),
                                                      CRect(0, 32, 132, 48), 0, L"Old Fonts", 0u, kFont);
    AddRow(import, fonts, 2, false)->setIsSubMenuFlag(true);
    AddRow(fonts, new CMenuNode(&Menu(), CRect(0, 0, 132, 16), 0u, L"USB Drive 1", 0u, kFont), 0, false);
    Enter({L"Tools", L"Import", L"Old Fonts"});
    EXPECT_EQ(fonts->executes, 1);
    EXPECT_EQ(Current(), L"USB Drive 1");
}

TEST_F(MenuKeys, AStoreListIsRefreshedOnlyWhereItIsShown)
{
    Open();
    ShowMenu();
    Files().MakeFile("SD/Store/Fonts/a.ttf");
    Files().MakeFile("SD/Store/Fonts/b.ttf");
    Enter({L"Tools", L"Delete", L"Delete Fonts"});
    ASSERT_EQ(Current(), L"a.ttf");

    // Not the list on screen: nothing happens.
    Menu().RefreshGraphicsList();
    EXPECT_EQ(Current(), L"a.ttf");

    // Every file gone: the list above, on the store list's row, and the
    // message that the store is empty.
    std::filesystem::remove(Folder() / "SD/Store/Fonts/a.ttf");
    std::filesystem::remove(Folder() / "SD/Store/Fonts/b.ttf");
    Menu().RefreshFontList();
    Then([this] { EXPECT_TRUE(Shows(L"No font files found.")) << Screen(); });
    ThenPress(VK_RETURN);
    RunUntilIdle();
    ExpectStepsDone();
    EXPECT_EQ(Current(), L"Delete Fonts");
    EXPECT_EQ(Menu().CurrentList(), Find({L"Tools", L"Delete"})->GetMenuList());
    EXPECT_TRUE(Shows(L"Delete Graphics")) << Screen();

    // The only file deleted: back one list without a rebuild.
    Files().MakeFile("SD/Store/Fonts/c.ttf");
    Key(VK_RETURN);
    ASSERT_EQ(Current(), L"c.ttf");
    Menu().RefreshFontList();
    RunUntilIdle();
    EXPECT_EQ(Current(), L"Delete Fonts");
}

} // namespace
} // namespace menu_test
