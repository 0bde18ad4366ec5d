/*
 * Drives the main window's DoSupplyChange against a RecordingCore and a TestMainWnd that both
 * write to one CallLog, then reads that log to see which steps ran and in what order. The fixture
 * installs a RecordingControl as the main window's control. It starts each test with a landscape
 * label, a core whose label-colour answers go white then yellow, a red ribbon, and the
 * rotated-label preference cleared. The cases cover prompting, turning, recolouring, adjusting and
 * the value returned. They also cover a change that arrives during a change, and how a label of
 * its own size becomes printer dots.
 */
#include "MainWndFixture.h"
#include "RecordingCore.h"

#include "KZSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace supply_change {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
// Distinct colours, so each log line shows which answer the code used.
constexpr COLORREF kRed = RGB(200, 16, 46);

class SupplyChange : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        // Built on the main window's log, so the core's lines interleave with the window's in call
        // order.
        m_control.emplace(Main().m_log);
        // Points at the object inside the optional. TearDown clears m_pControl before reset, so
        // the window never holds a destroyed control.
        Main().m_pControl = &*m_control;
        // A landscape label; the media asks for portrait (text direction 90).
        Core().SetLabelOrientation(0, 0, nullptr);
        // The core answers white on the first GetPrinterLabelColor call and yellow on every later
        // one. So the label is compared as white and recoloured yellow.
        Core().m_labelColors = {kWhite, kYellow};
        Core().m_ribbonColor = kRed;
        // Cleared so each test can see whether a change set it.
        OrbelSettings()->m_prefs.m_bLabelRotated = false;
    }
    void TearDown() override
    {
        Main().m_pControl = nullptr;
        m_control.reset();
        MainWndFixture::TearDown();
    }

    RecordingCore& Core() { return m_control->Core(); }
    // Matches one whole line anywhere in the log, ignoring order. Main() is non-const, hence the
    // const_cast.
    bool Called(const std::string& line) const
    {
        const CallLog& log = const_cast<SupplyChange*>(this)->Main().m_log;
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // True if any line starts with the given prefix.
    bool CalledStartingWith(const std::string& start) const
    {
        const CallLog& log = const_cast<SupplyChange*>(this)->Main().m_log;
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(start); });
    }

private:
    // Held in an optional so it can be built in SetUp with the log and destroyed in TearDown
    // before the main window goes.
    std::optional<RecordingControl> m_control;
};

TEST_F(SupplyChange, WhatTheChangeDoesToTheLabel)
{
    struct Case {
        const char* name;
        bool force, changed, accepted, hasObjects, keepOrientation, standardSize;
        int match;
        // What happens.
        bool prompted, turned, colored, adjusted;
        const char* adjustedAs; // keep or turn
    };
    // In "accepted change" something changed, the user accepts, and the match is 1. The prompt
    // shows, the label turns, it is recoloured and adjusted with "turn". In "label fits" the match
    // is 0, so the label turns but is neither recoloured nor adjusted. Forced calls prompt nowhere
    // yet recolour and adjust even when nothing changed. A label with objects is not turned.
    const Case cases[] = {
        {"nothing changed", false, false, true, false, false, true, 1, false, false, false, false, ""},
        {"accepted change", false, true, true, false, false, true, 1, true, true, true, true, "turn"},
        {"refused change", false, true, false, false, false, true, 1, true, false, false, false, ""},
        {"accepted, label fits", false, true, true, false, false, true, 0, true, true, false, false, ""},
        {"label with objects", false, true, true, true, false, true, 1, true, false, true, true, "turn"},
        {"orientation kept", false, true, true, false, true, true, 1, true, false, true, true, "keep"},
        {"own size, length differs", false, true, true, false, false, false, 2, true, true, true, true, "keep"},
        {"own size, width differs", false, true, true, false, false, false, 1, true, true, true, true, "turn"},
        {"forced, nothing changed", true, false, false, false, false, true, 0, false, true, true, true, "turn"},
        {"forced change", true, true, false, true, false, true, 0, false, false, true, true, "turn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMainWnd& main = Main();
        // Each case resets the log, the orientation, the objects and the colour answers, because
        // the previous case may have turned or recoloured the label.
        main.m_log.clear();
        Core().SetLabelOrientation(0, 0, nullptr);
        Core().DeleteAllLabelObjects();
        if (c.hasObjects) {
            Core().CreateNewObject(114, CRect(0, 0, 500, 500), Core().GetNextFreeObjectId(), 0);
        }
        Core().m_labelColors = {kWhite, kYellow};
        Core().m_changed = c.changed;
        Core().m_standardSize = c.standardSize;
        Core().m_match = c.match;
        main.m_accept = c.accepted;

        // The two floats and two ints pass unchanged to AdjustLabelForSupply, as the "1.500000 2
        // 3.500000 4" line checks.
        const float result = main.DoSupplyChange(c.force, c.keepOrientation, 1.5f, 2, 3.5f, 4, false);

        // The prompt and the acceptance appear together, and only in cases that are unforced and
        // where something changed.
        EXPECT_EQ(Called("PromptLabelPrinterMismatch 31 this none"), c.prompted);
        EXPECT_EQ(Called("AcceptSupplyChange"), c.prompted);
        EXPECT_EQ(Core().IsLabelPrinterPortrait(0, nullptr) != 0, c.turned);
        EXPECT_EQ(Called("SetPrinterOrient 1"), c.turned);
        EXPECT_EQ(OrbelSettings()->m_prefs.m_bLabelRotated, c.turned);
        // Reset here because SetUp clears the preference only once per test, not once per case.
        OrbelSettings()->m_prefs.m_bLabelRotated = false;
        EXPECT_EQ(Called("SetCurrentLabelColor " + std::to_string(kYellow)), c.colored);
        EXPECT_EQ(Called("CurrentObjectColor " + std::to_string(kRed)), c.colored);
        // An adjusted change returns whatever AdjustLabelForSupply gave (m_adjustResult); any
        // other change returns 1.0.
        if (c.adjusted) {
            EXPECT_TRUE(Called(std::string("AdjustLabelForSupply ") + c.adjustedAs + " 1.500000 2 3.500000 4"));
            EXPECT_EQ(result, main.m_adjustResult);
        } else {
            EXPECT_FALSE(CalledStartingWith("AdjustLabelForSupply"));
            EXPECT_EQ(result, 1.0f);
        }
        // The ribbon colour is compared whenever the change goes on.
        EXPECT_EQ(Called("SendColorInfoToPrinterDLL"), c.changed || c.force);
        // The in-change flag is cleared after every outcome, refusals included.
        EXPECT_FALSE(main.m_bInSupplyChange);
    }
}

TEST_F(SupplyChange, StepsInOrderEndingWithTheDisplayRefreshedOutsideTheChange)
{
    Core().m_changed = 1;
    Core().m_match = 1;
    Core().m_spotColor = FALSE;
    Core().m_xyMismatch = TRUE;
    Core().m_ribbonColors = {};
    // No spot colour, an XY mismatch and an empty ribbon list. The expected log below then has
    // every object set to the yellow ribbon colour and cut objects turned into print objects.
    Core().m_ribbonColor = kYellow; // the colour of the new label stock
    TestMainWnd& main = Main();
    main.DoSupplyChange(false, false, 0, 0, 0, 0, true);
    // The comparison gets the printable width 832, then the length 2436, then the pre-change
    // white. PrepareForRibbonChangeComparison runs first and last. UpdateSupplyDisplay comes after
    // m_bInSupplyChange is cleared, since TestMainWnd would otherwise log "(inside the change)".
    const CallLog expected = {
        "PrepareForRibbonChangeComparison",
        "UpdatePrinterData true false",
        "ShowMediaTypeMismatch",
        "UpdatePrinterStatus 1",
        "PromptLabelPrinterMismatch 31 this none",
        "AcceptSupplyChange",
        "ComparePrinterDataToLabel 832 2436 " + std::to_string(kWhite),
        "SetPrinterOrient 1",
        "SetCurrentLabelColor " + std::to_string(kYellow),
        "CurrentObjectColor " + std::to_string(kYellow),
        "SetLabelRibbonColorForAllObjects " + std::to_string(kYellow),
        "UpdateAllCutObjectsToPrintObjects",
        "AdjustLabelForSupply turn 0.000000 0 0.000000 0",
        "PrepareForRibbonChangeComparison",
        "UpdateSupplyDisplay",
    };
    EXPECT_EQ(main.m_log, expected);
}

TEST_F(SupplyChange, AChangeThatArrivesDuringOneIsIgnored)
{
    Core().m_changed = 1;
    Core().m_match = 1;
    TestMainWnd& main = Main();
    // TestMainWnd's AcceptSupplyChange then starts a forced DoSupplyChange while the first is
    // still running.
    main.m_nestedSupplyChange = true;
    // The outer call finishes with the adjust result. The inner call returns 1.0 at once, and
    // UpdatePrinterData appears only once, so the inner call ran none of its steps.
    EXPECT_EQ(main.DoSupplyChange(false, false, 0, 0, 0, 0, false), main.m_adjustResult);
    EXPECT_EQ(main.m_nestedResult, 1.0f);
    EXPECT_EQ(std::count(main.m_log.begin(), main.m_log.end(), "UpdatePrinterData true false"), 1);

    // Nor does anything happen without a drawing core.
    main.m_pControl = nullptr;
    main.m_log.clear();
    // Even a forced call returns 1.0 and logs nothing when there is no control.
    EXPECT_EQ(main.DoSupplyChange(true, false, 0, 0, 0, 0, true), 1.0f);
    EXPECT_TRUE(main.m_log.empty());
}

TEST_F(SupplyChange, ALabelOfItsOwnSizeIsComparedInDotsOfItsSize)
{
    // GetLabelSettings gives 4 x 6 in both ways: landscape from 4000 x 6000
    // drawing units, portrait from 6000 x 4000.
    struct Case {
        bool portrait;
        CSize labelSize;
        int unitsPerInch;
        std::string compared;
    };
    // At 203 dpi and 1000 units per inch, 4000 units is 4 in = 812 dots and 6000 is 6 in = 1218.
    // Width comes first, so portrait swaps them. In the last case, 2000000000 units at 1 per inch
    // is far over INT_MAX dots, and the expected INT_MAX shows the result is clamped.
    const Case cases[] = {
        {false, CSize(4000, 6000), 1000, "812 1218"},
        {true, CSize(6000, 4000), 1000, "1218 812"},
        {false, CSize(2000000000, 6), 1, std::to_string(INT_MAX) + " 1218"},
    };
    for (const Case& c : cases) {
        easel::PrinterProfile profile = Core().GetPrinterProfile();
        profile.dpi = 203;
        profile.unitsPerInch = c.unitsPerInch;
        // Later steps depend on this profile, so a refusal stops the test.
        ASSERT_TRUE(Core().SetPrinterProfile(profile));
        Core().SetLabelOrientation(c.portrait, 0, nullptr);
        // Not a standard size, so the label's own m_labelSize is what gets converted.
        Core().m_standardSize = FALSE;
        Core().m_changed = 1;
        Core().m_labelSize = c.labelSize;
        // A single white answer, which stays for every call.
        Core().m_labelColors = {kWhite};
        Main().m_log.clear();
        Main().DoSupplyChange(false, false, 0, 0, 0, 0, false);
        EXPECT_TRUE(Called("ComparePrinterDataToLabel " + c.compared + " " + std::to_string(kWhite)))
            << c.compared;
    }
}

} // namespace
} // namespace supply_change
