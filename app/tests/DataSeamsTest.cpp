// Where the panel hands data or a screen from one part to another while the
// user goes on: a file chosen on the USB page whose path waits in the queue
// while the menu closes, the language changes or the panel closes; and a
// printer condition that clears while the menu or another dialog is up.
// Run under the address sanitizer, a path freed twice or never fails here.
#include "MenuTestFixture.h"
#include "PageTestSupport.h"

#include "CProcessScriptLanguageData.h"
#include "ScriptLanguage.h"
#include "ScriptingData.h"
#include "CTovraMenuScrollingWnd.h"
#include "KZSettings.h"
#include "MenuingCodes.h"

#include "devices/PrinterConditions.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace menu_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SeamWindow : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_pMsgDlg;
};

class DataSeams : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Files().MakeFile("Hard Disk/label.zpl", "^XA^FO50,50^BCN,80,Y,N,N^FDSEAM^FS^XZ");
    }
    SeamWindow& Main() { return static_cast<SeamWindow&>(*m_main); }
    static int LabelsPrinted() { return page_test::LabelsPrinted(); }
    // Return on the drive's file: its path is posted, not handled yet.
    void ChooseTheFile()
    {
        Menu().ResetToRoot();
        Enter({L"USB Flash Drive", L"USB Drive 1"});
        Select(L"label.zpl");
        Menu().KeyReturnPressed();
    }
    bool MenuShown() { return Main().Mode() == CTovraMainWnd::MODE_MENU && Menu().IsWindowVisible(); }
};

TEST_F(DataSeams, AChosenFilePrintsOnceWhateverHappensBeforeItsPathIsTaken)
{
    struct Case {
        const char* name;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"the menu closed", [this] { Main().CloseMenuAndGoIdle(); }},
        {"the menu closed by its key", [this] { Main().PostMessage(TovraMainWndMenuingMsgId, MENUING_CLOSE_MENU); }},
        // The page that posted the path is gone with the old tree.
        {"the language changed", [this] { Main().ChangeLanguage(OrbelSettings()->GetUntranslatedLanguage()); }},
    };
    Open<SeamWindow>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMenu();
        const int before = LabelsPrinted();
        ChooseTheFile();
        c.between();
        RunUntilIdle();
        EXPECT_EQ(LabelsPrinted(), before + 1);
        EXPECT_EQ(Main().Mode(), CTovraMainWnd::MODE_STATUS_SCREEN);
    }
}

TEST_F(DataSeams, APathOrAJobStillQueuedWhenThePanelClosesIsFreed)
{
    Open<SeamWindow>();
    ShowMenu();
    ChooseTheFile();
    const std::string job = "^XA^FO50,50^FDQUEUED^FS^XZ";
    auto record = std::make_unique<ScriptingData>(std::vector<BYTE>(job.begin(), job.end()), SCRIPT_LANGUAGE_ZPL);
    if (Main().PostMessage(TovraMainWndScriptMsgId, SCRIPT_MSG_JOB_READY, reinterpret_cast<LPARAM>(record.get())))
        record.release();
    Close(); // the sanitizer's leak check finds what is left behind
    RunUntilIdle();
    EXPECT_EQ(LabelsPrinted(), 0);
}

TEST_F(DataSeams, AConditionClearedUnderTheMenuClosesItsDialogAndLeavesTheMenuWhereItWas)
{
    Open<SeamWindow>();
    ShowMenu();
    Enter({L"Output Settings"});
    Select(L"Mirror Print");
    bool shown = false;
    Then([&] { shown = Main().m_pMsgDlg != nullptr && Shows(L"Unable to Print-53"); });
    Then([&] { SetCondition(devices::SensorMediaOut, false); });
    SetCondition(devices::SensorMediaOut, true);
    RunUntilIdle();
    EXPECT_TRUE(StepsDone());
    EXPECT_TRUE(shown) << Screen();
    EXPECT_EQ(Main().m_pMsgDlg, nullptr);
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(Current(), L"Mirror Print");
    Key(VK_DOWN);
    EXPECT_NE(Current(), L"Mirror Print") << "the menu takes its keys again";
}

TEST_F(DataSeams, AConditionClearedOverTheEnergyDialogLeavesThatDialogWorking)
{
    Open<SeamWindow>();
    ShowMenu();
    Enter({L"Output Settings"});
    Select(L"Print Energy");
    const int before = Main().PrinterProperties().m_nEnergyDensityIndex;
    bool shown = false;
    bool levelBack = false;
    Then([&] { SetCondition(devices::SensorMediaOut, true); });
    Then([&] { shown = Main().m_pMsgDlg != nullptr && Shows(L"Unable to Print-53"); });
    Then([&] { SetCondition(devices::SensorMediaOut, false); });
    Then([&] { levelBack = Main().m_pMsgDlg == nullptr && !Shows(L"Unable to Print-53"); });
    ThenPress(VK_UP);
    ThenPress(VK_RETURN);
    Key(VK_RETURN);
    EXPECT_TRUE(StepsDone());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(levelBack) << Screen();
    EXPECT_EQ(Main().PrinterProperties().m_nEnergyDensityIndex, before + 1) << "the level dialog kept its keys";
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(Current(), L"Print Energy");
}

} // namespace
} // namespace menu_test
