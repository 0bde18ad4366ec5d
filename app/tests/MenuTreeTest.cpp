// The menu tree per printer model and options, its values and default
// indices from the settings, its row pointers and reset hooks, and its
// rebuild as a language change does it.
#include "MenuTestFixture.h"

#include "CMenuNodeLanguage.h"
#include "CMenuNodeUnits.h"
#include "KZSettings.h"
#include "TovraSupport.h"

#include "easel/YInterface.h"

namespace menu_test {
namespace {

using MenuTree = MenuTest;
using Captions_t = std::vector<std::wstring>;

TEST_F(MenuTree, TheModelAndTheCutterChooseTheLists)
{
    // A printer configuration, with the caption list expected at the top and the row counts of
    // three lists under it.
    struct Case {
        bool partial;
        bool cutter;
        Captions_t top;
        size_t statusInfo, printerSettings, tools;
    };
    // Without a cutter the first caption is dropped: case 2 starts at all.begin() + 1.
    const Captions_t all = {L"Cut Media", L"Status Info", L"Output Settings", L"Printer Settings", L"Tools",
                            L"USB Flash Drive"};
    // Under partial UI, Output Settings and USB Flash Drive go away. Cut Media stays even without
    // a cutter, because cases 3 and 4 expect the same list.
    const Captions_t reduced = {L"Cut Media", L"Status Info", L"Printer Settings", L"Tools"};
    const Case cases[] = {
        {false, true, all, 6, 7, 5},
        {false, false, Captions_t(all.begin() + 1, all.end()), 6, 7, 5},
        {true, true, reduced, 2, 1, 2},
        {true, false, reduced, 2, 1, 2},
    };
    // Model and cutter are set before Open, and each case ends with Close. That way every case
    // builds its tree on a new window.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "partial " << c.partial << ", cutter " << c.cutter);
        SetPartialUi(c.partial);
        SetCutter(c.cutter);
        Open();
        EXPECT_EQ(Captions(&Menu()), c.top);
        // Find returns null for a missing caption. These three lists exist in every case.
        EXPECT_EQ(Rows(Find({L"Status Info"})).size(), c.statusInfo);
        EXPECT_EQ(Rows(Find({L"Printer Settings"})).size(), c.printerSettings);
        EXPECT_EQ(Rows(Find({L"Tools"})).size(), c.tools);
        if (c.partial) {
            EXPECT_EQ(Captions(Find({L"Tools"})), (Captions_t{L"Upgrade from USB", L"Diagnostics"}));
            EXPECT_EQ(Captions(Find({L"Printer Settings"})), (Captions_t{L"Language"}));
        }
        // The rows the main window refreshes exist exactly where their lists do.
        EXPECT_EQ(Menu().m_pPrintSpeedNode != nullptr, !c.partial);
        EXPECT_EQ(Menu().m_pEnergyNode != nullptr, !c.partial);
        EXPECT_EQ(Menu().m_pHorzOffsetNode != nullptr && Menu().m_pVertOffsetNode != nullptr, !c.partial);
        EXPECT_EQ(Menu().m_pUSBFlashDriveNode != nullptr, !c.partial);
        EXPECT_EQ(Menu().m_pImportFontsNode != nullptr && Menu().m_pImportGraphicsNode != nullptr, !c.partial);
        // The Printed and Cuts rows exist in every case, and the pointers name the same rows that
        // the caption path finds.
        EXPECT_EQ(Menu().m_pPrintedNode, Find({L"Tools", L"Diagnostics", L"Info", L"Printed"}));
        EXPECT_EQ(Menu().m_pCutsNode, Find({L"Tools", L"Diagnostics", L"Info", L"Cuts"}));
        // The menu starts hidden at its top list, the first row selected.
        EXPECT_FALSE(Menu().GetStyle() & WS_VISIBLE);
        EXPECT_EQ(Current(), c.top.front());
        Close();
    }
}

TEST_F(MenuTree, ListsOpenOnTheStoredSetting)
{
    // 9 March 2015, 17:42 on the printer's clock.
    tm clock{};
    // tm_year counts from 1900 and tm_mon from 0, so 2 is March.
    clock.tm_year = 2015 - 1900;
    clock.tm_mon = 2;
    clock.tm_mday = 9;
    clock.tm_hour = 17;
    clock.tm_min = 42;
    // The clock and speed are set before Open, so the tree is built from them.
    ASSERT_TRUE(TovraSupport::SetRTCData(clock));
    devices::Printer().UpdateState([](devices::EngineState& s) { s.printSpeed = 3000; });
    Open();
    struct Case {
        std::initializer_list<const wchar_t*> row;
        int defIndex;
    };
    // Year 5 is 2015 - 2010. Month 2 is tm_mon as it is. Day 8 is day 9 counted from 0. Hour 17
    // and Minute 42 equal their values, so those lists start at 0.
    const Case cases[] = {
        {{L"Output Settings", L"Print Speed"}, 2},
        {{L"Printer Settings", L"Standby Interval"}, 0}, // 60 s
        {{L"Printer Settings", L"Date & Time", L"Date", L"Year"}, 5},
        {{L"Printer Settings", L"Date & Time", L"Date", L"Month"}, 2},
        {{L"Printer Settings", L"Date & Time", L"Date", L"Day"}, 8},
        {{L"Printer Settings", L"Date & Time", L"Time", L"Hour"}, 17},
        {{L"Printer Settings", L"Date & Time", L"Time", L"Minute"}, 42},
        {{L"Printer Settings", L"Date & Time", L"Format"}, 0}, // 12-hour clock
        {{L"Printer Settings", L"Units"}, 0},                    // inches
        {{L"Printer Settings", L"Connection"}, 0},
        {{L"Printer Settings", L"Language"}, 0}, // no languages file: no language matches
        {{L"Output Settings", L"Tear/Cut"}, 1},  // at the end of the job
        {{L"Output Settings", L"Mirror Print"}, 0},
        {{L"Tools", L"Password", L"Enable Protection"}, 0},
        {{L"Tools", L"Diagnostics", L"Keyboard Setup"}, 1},
    };
    for (const Case& c : cases) {
        CMenuNode* row = Find(c.row);
        // The message names the last caption of the path that was not found.
        ASSERT_NE(row, nullptr) << wince::ToUtf8(*(c.row.end() - 1));
        EXPECT_EQ(row->getDefIndex(), c.defIndex) << wince::ToUtf8(row->GetCaption().GetString());
    }
    EXPECT_EQ(Find({L"Output Settings", L"Print Speed"})->GetValueText(), L"3");
    EXPECT_EQ(Find({L"Printer Settings", L"Standby Interval"})->GetValueText(), L"1");
    EXPECT_EQ(Find({L"Printer Settings", L"Connection"})->GetValueText(), L"All");
    EXPECT_EQ(Find({L"Tools", L"Password", L"Enable Protection"})->GetValueText(), L"Off");

    // The year list runs from 2010 to 2099; a year outside it opens on its
    // nearer end.
    const Captions_t years = Captions(Find({L"Printer Settings", L"Date & Time", L"Date", L"Year"}));
    // 90 is 2099 - 2010 + 1.
    ASSERT_EQ(years.size(), 90u);
    EXPECT_EQ(years.front(), L"2010");
    EXPECT_EQ(years.back(), L"2099");
    // 2005 opens on the first row (2010) and 2150 on the last (index 89). The tree is cleared and
    // rebuilt so the new clock is read.
    for (auto [year, defIndex] : {std::pair{2005, 0}, std::pair{2150, 89}}) {
        clock.tm_year = year - 1900;
        ASSERT_TRUE(TovraSupport::SetRTCData(clock));
        Menu().ClearMenuTree();
        Menu().RebuildMenuTree(nullptr);
        EXPECT_EQ(Find({L"Printer Settings", L"Date & Time", L"Date", L"Year"})->getDefIndex(), defIndex) << year;
    }
}

TEST_F(MenuTree, TheLanguageListFollowsTheLanguagesFile)
{
    // [Languages] maps each name to a prefix. Each language's section gives the names in that
    // language, in the same order.
    Files().MakeFile("Windows/languages.ini", "[Languages]\nEnglish=EN_\nGerman=DE_\nFrench=FR_\n"
                                               "[English]\nEnglish=English\nGerman=German\nFrench=French\n"
                                               "[German]\nEnglish=Englisch\nGerman=Deutsch\nFrench=Franzoesisch\n");
    Open();
    YInterface* drawing = m_main->GetESControl()->GetYInterface();
    // German uses its own section, and index 1 is German's place in that order. Klingon has no
    // section and gets the English names, with index 0.
    for (auto [language, names, defIndex] :
         {std::tuple{L"German", Captions_t{L"Englisch", L"Deutsch", L"Franzoesisch"}, 1},
          std::tuple{L"Klingon", Captions_t{L"English", L"German", L"French"}, 0}}) {
        drawing->SetLanguage(language);
        Menu().ClearMenuTree();
        Menu().RebuildMenuTree(nullptr);
        CMenuNode* row = Find({L"Printer Settings", L"Language"});
        EXPECT_EQ(Captions(row), names) << wince::ToUtf8(language);
        EXPECT_EQ(row->getDefIndex(), defIndex) << wince::ToUtf8(language);
        // The value text is the first two characters of the settings' prefix, so DE_ shows as DE.
        EXPECT_EQ(row->GetValueText(), OrbelSettings()->LanguagePrefix().Left(2));
    }
}

TEST_F(MenuTree, TheLifetimeRowsShowFeetAndCuts)
{
    Open();
    // 5 feet and a bit at the printer's resolution.
    const int dpi = m_main->GetESControl()->GetYInterface()->GetPrinterDPI();
    devices::Printer().UpdateState([&](devices::EngineState& s) {
        s.cuts = 1234;
        // dpi × 12 × 5 dots are 5 feet. The 7 extra dots do not reach a sixth foot, so the row
        // shows "5 ft".
        s.printedDots = static_cast<std::uint64_t>(dpi) * 12 * 5 + 7;
    });
    // The lifetime values are read when the tree is built, so it is rebuilt after the state
    // changes.
    Menu().ClearMenuTree();
    Menu().RebuildMenuTree(nullptr);
    EXPECT_EQ(wince::ToUtf8(Menu().m_pPrintedNode->GetValueText().GetString()), "5 ft");
    EXPECT_EQ(wince::ToUtf8(Menu().m_pCutsNode->GetValueText().GetString()), "1234 cuts");
}

TEST_F(MenuTree, ResetHooksAreTheTreesRowsAndLeaveWithThem)
{
    Open();
    TovraPrinterProperties& settings = m_main->PrinterProperties();
    // The hooks name particular leaf rows (Millimeters, 5 Min., USB Only) and the Contrast row
    // itself.
    EXPECT_EQ(settings.m_pUnitsNode, Find({L"Printer Settings", L"Units", L"Millimeters"}));
    EXPECT_EQ(settings.m_pSleepIntervalNode, Find({L"Printer Settings", L"Standby Interval", L"5 Min."}));
    EXPECT_EQ(settings.m_pCommunicationsNode, Find({L"Printer Settings", L"Connection", L"USB Only"}));
    EXPECT_EQ(settings.m_pContrastNode, Find({L"Printer Settings", L"Contrast"}));

    // Clearing nulls the settings' hooks and the menu's own row pointers.
    Menu().ClearMenuTree();
    EXPECT_EQ(settings.m_pUnitsNode, nullptr);
    EXPECT_EQ(settings.m_pSleepIntervalNode, nullptr);
    EXPECT_EQ(settings.m_pCommunicationsNode, nullptr);
    EXPECT_EQ(settings.m_pContrastNode, nullptr);
    EXPECT_EQ(Menu().m_pPrintSpeedNode, nullptr);
    // With the hooks null, RestoreDefaults must skip them and not touch freed rows.
    settings.RestoreDefaults(); // reaches no deleted row

    // Rebuilding sets the hooks again on the new rows and returns the selection to the top list's
    // first row.
    Menu().RebuildMenuTree(nullptr);
    EXPECT_EQ(settings.m_pUnitsNode, Find({L"Printer Settings", L"Units", L"Millimeters"}));
    EXPECT_EQ(Current(), L"Cut Media");
}

TEST_F(MenuTree, TheTopListWithItsIcons)
{
    Open();
    ShowMenu();
    // One Down, so the selection is on the second row when the LCD is compared with the stored
    // picture.
    Key(VK_DOWN);
    EXPECT_TRUE(LcdMatches("menu-top-list.png"));
}

} // namespace
} // namespace menu_test
