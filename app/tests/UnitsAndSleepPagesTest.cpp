// The units and standby-interval pages: a unit choice turns the speed and
// offset rows into the new unit without a rebuild; a standby choice stores
// its minutes, shows them and gives the display its time-out; both refresh
// for Restore Defaults.
#include "MenuTestFixture.h"

#include "CMenuNodeOffset.h"
#include "CMenuNodePrintSpeed.h"
#include "CMenuNodeUnits.h"

#include "devices/DisplayDriver.h"
#include "devices/PrintEngine.h"
#include "keystore/CRegistryManager.h"

#include <utility>

namespace menu_test {
namespace {

class UnitsAndSleepPages : public MenuTest {
protected:
    TovraPrinterProperties& Settings() { return m_main->PrinterProperties(); }
    int Stored(const wchar_t* value)
    {
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\TovraII\\Preferences");
        return registry.GetRegistryInt(L"General", value, -1);
    }
    static DWORD DisplayTimeout() { return devices::Display().State().backlightTimeout; }
};

TEST_F(UnitsAndSleepPages, MillimetresTurnTheSpeedAndOffsetRowsWithoutARebuild)
{
    devices::Printer().UpdateState([](devices::EngineState& s) { s.printSpeed = 3000; });
    Open();
    ASSERT_TRUE(Settings().SaveOffset(false, 11));
    ASSERT_TRUE(Settings().SaveOffset(true, 11));
    CMenuNode* units = Find({L"Printer Settings", L"Units"});
    const unsigned generation = Menu().TreeGeneration();

    Rows(units)[1]->execute();
    EXPECT_EQ(units->GetValueText(), L"Millimeters");
    EXPECT_EQ(units->getDefIndex(), 1);
    EXPECT_EQ(Stored(L"Units"), 1);
    EXPECT_EQ(Menu().m_pPrintSpeedNode->GetValueText(), L"76");
    EXPECT_EQ(Menu().m_pHorzOffsetNode->GetValueText(), L"0.25");
    EXPECT_EQ(Menu().m_pVertOffsetNode->GetValueText(), L"0.25");
    EXPECT_EQ(Menu().TreeGeneration(), generation);

    // The unit in force again: nothing toggles, the texts are refreshed.
    Menu().m_pPrintSpeedNode->setCurrentMenuItemText(L"stale");
    Rows(units)[1]->execute();
    EXPECT_TRUE(Settings().IsMillimetreMode());
    EXPECT_EQ(Menu().m_pPrintSpeedNode->GetValueText(), L"76");

    // Restore Defaults: inches, through the row the settings keep.
    Settings().RestoreDefaults();
    EXPECT_EQ(units->GetValueText(), L"Inches");
    EXPECT_EQ(units->getDefIndex(), 0);
    EXPECT_EQ(Menu().m_pPrintSpeedNode->GetValueText(), L"3");
}

TEST_F(UnitsAndSleepPages, AUnitsRowWithoutSpeedAndOffsetRowsTouchesOnlyItsOwnItem)
{
    // The reduced panel has neither the speed nor the offset rows.
    SetPartialUi(true);
    Open();
    ASSERT_EQ(Menu().m_pPrintSpeedNode, nullptr);
    ASSERT_EQ(Menu().m_pHorzOffsetNode, nullptr);
    CMenuNode* item = Find({L"Printer Settings", L"Language"});
    auto* millimetres = new CMenuNodeUnits(&Menu(), CRect(0, 0, 132, 16), 0, L"Millimeters", 0, LOGFONTW{});
    millimetres->setMenuNodeParent(item);
    millimetres->setIndex(1);
    item->AddMenuNode(millimetres);
    millimetres->execute();
    EXPECT_EQ(item->GetValueText(), L"Millimeters");
    EXPECT_TRUE(Settings().IsMillimetreMode());
}

TEST_F(UnitsAndSleepPages, StandbyRowsStoreTheirMinutesAndTheItemShowsTheStoredInterval)
{
    enum Action { RETURN_ON_ROW_2, RESTORE_DEFAULTS, REBUILD };
    struct Case {
        const char* name;
        int stored;
        Action action;
        const wchar_t* text;
        int index;
        int storedAfter;
        bool applied; // the display got the time-out
    };
    const Case cases[] = {
        {"3 minutes", 60, RETURN_ON_ROW_2, L"3", 2, 180, true},
        {"3 minutes again", 180, RETURN_ON_ROW_2, L"3", 2, 180, false},
        {"defaults", 180, RESTORE_DEFAULTS, L"1", 0, 60, true},
        {"defaults again", 60, RESTORE_DEFAULTS, L"1", 0, 60, false},
        {"30 seconds", 30, REBUILD, L"0", 1, 30, false},
        {"an hour", 3600, REBUILD, L"60", 59, 3600, false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Settings().SaveSleepInterval(c.stored));
        ASSERT_TRUE(TovraSupport::SetBacklightTimeout(1)); // a mark
        switch (c.action) {
        case RETURN_ON_ROW_2: Rows(Find({L"Printer Settings", L"Standby Interval"}))[2]->execute(); break;
        case RESTORE_DEFAULTS: Settings().m_pSleepIntervalNode->updatetext(); break;
        case REBUILD:
            Menu().ClearMenuTree();
            Menu().RebuildMenuTree(nullptr);
            break;
        }
        CMenuNode* item = Find({L"Printer Settings", L"Standby Interval"});
        EXPECT_EQ(item->GetValueText(), c.text);
        EXPECT_EQ(item->getDefIndex(), c.index);
        EXPECT_EQ(Settings().m_nSleepInterval, c.storedAfter);
        EXPECT_EQ(Stored(L"SleepInterval"), c.storedAfter);
        EXPECT_EQ(DisplayTimeout(), c.applied ? static_cast<DWORD>(c.storedAfter) * 1000 : 1000u);
    }
}

// The list opens on the row of the stored interval; an interval of no row
// selects none, and the first row shows.
TEST_F(UnitsAndSleepPages, TheStandbyListOpensOnTheStoredIntervalsRow)
{
    Open();
    for (const auto& [stored, row] : {std::pair{180, L"3 Min."}, std::pair{600, L"1 Min."}}) {
        ASSERT_TRUE(Settings().SaveSleepInterval(stored));
        Menu().ClearMenuTree();
        Menu().RebuildMenuTree(nullptr);
        ShowMenu();
        Enter({L"Printer Settings", L"Standby Interval"});
        EXPECT_EQ(Current(), row) << stored;
    }
}

} // namespace
} // namespace menu_test
