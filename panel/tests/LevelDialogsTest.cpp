// The print energy and contrast dialogs: where they open, how Up and Down
// step through their tables at the engine and the display, the bar, the
// time-out, and that engine and display keep the last step however the
// dialog ends.
#include "CTovraContrastDlg.h"
#include "CTovraEnergyDlg.h"
#include "PanelDialogTest.h"

#include "devices/Devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

class LevelDialogs : public PanelDialogTest {
protected:
    // Recording stops and injected failures are cleared on both devices before the base tear-down,
    // so that a FailControlCode or FailEscape set in one test does not refuse the steps of the
    // next.
    void TearDown() override
    {
        Engine().RecordRequests(false);
        Engine().ClearFailures();
        devices::Display().RecordEscapes(false);
        devices::Display().ClearFailures();
        PanelDialogTest::TearDown();
    }

    static devices::PrintEngine& Engine() { return devices::Printer(); }

    // The densities sent to the engine since recording began.
    static std::vector<double> SentDensities()
    {
        std::vector<double> sent;
        for (const auto& request : Engine().RecordedRequests()) {
            // Only requests that carry the density code and exactly one double's bytes are
            // counted. memcpy reads the value out of the byte buffer whatever its alignment.
            if (request.code == IOCTL_PRN_SET_ENERGY_DENSITY && request.input.size() == sizeof(double)) {
                double density = 0;
                std::memcpy(&density, request.input.data(), sizeof density);
                sent.push_back(density);
            }
        }
        return sent;
    }

    // The contrasts set on the display since recording began.
    static std::vector<int> SentContrasts()
    {
        std::vector<int> sent;
        for (const auto& escape : devices::Display().RecordedEscapes()) {
            // Only escapes whose input is exactly one ContrastEscape and whose mode is
            // CONTRAST_MODE_SET are kept, so other escapes on the display are left out.
            ContrastEscape request{};
            if (escape.code == DISPLAY_ESCAPE_CONTRAST && escape.input.size() == sizeof request) {
                std::memcpy(&request, escape.input.data(), sizeof request);
                if (request.mode == CONTRAST_MODE_SET) sent.push_back(static_cast<int>(request.value));
            }
        }
        return sent;
    }

    void SetEngineDensity(double density)
    {
        // The engine's state is set directly, not by a request, so the starting density never
        // shows up among the recorded requests.
        Engine().UpdateState([&](devices::EngineState& s) { s.energyDensity = density; });
    }

    void PressAll(const std::vector<UINT>& keys)
    {
        // The keys are queued in order, one ThenPress each, ahead of the dialog's DoModal.
        for (const UINT key : keys) ThenPress(key);
    }
};

TEST_F(LevelDialogs, TheyOpenAtTheLevelOfTheValueGivenAndSendNothing)
{
    struct EnergyCase {
        double given;
        int level;
        double density;
    };
    Engine().RecordRequests(true);
    // 0.96 lies between levels and opens at level 6 showing 1.03. Values past the ends are held at
    // them: 0.5 opens at level 1 with 0.85, and 2.0 at level 10 with 1.15.
    for (const EnergyCase& c : {EnergyCase{1.0, 5, 1.0}, EnergyCase{0.96, 6, 1.03}, EnergyCase{0.5, 1, 0.85},
                                EnergyCase{1.15, 10, 1.15}, EnergyCase{2.0, 10, 1.15}}) {
        SCOPED_TRACE(c.given);
        CTovraEnergyDlg dialog(nullptr, c.given);
        EXPECT_EQ(dialog.getCurrContrastLevelIndex(), c.level);
        EXPECT_EQ(dialog.getCurrEnergyLevel(), c.density);
    }
    // Opening a dialog sends nothing to the engine; only a step does.
    EXPECT_TRUE(Engine().RecordedRequests().empty());

    struct ContrastCase {
        int given;
        int level;
        int contrast;
    };
    devices::Display().RecordEscapes(true);
    // Between levels, 41 opens at level 4 showing 40 and 59 at level 16 showing 58. 20, below the
    // table, opens at level 1 showing 33.
    for (const ContrastCase& c : {ContrastCase{20, 1, 33}, ContrastCase{45, 7, 44}, ContrastCase{63, 20, 63},
                                  ContrastCase{48, 10, 48}, ContrastCase{41, 4, 40}, ContrastCase{59, 16, 58}}) {
        SCOPED_TRACE(c.given);
        CTovraContrastDlg dialog(nullptr, c.given);
        EXPECT_EQ(dialog.getCurrContrastLevelIndex(), c.level);
        EXPECT_EQ(dialog.getCurrContrastLevel(), c.contrast);
    }
    EXPECT_TRUE(devices::Display().RecordedEscapes().empty());
}

TEST_F(LevelDialogs, EachStepGoesToTheDeviceAtOnceAndTheEndsHold)
{
    // At 1.10 one Up reaches level 10 (1.15). The two Ups after it are at the top and send
    // nothing, so a single density is recorded.
    SetEngineDensity(1.10);
    CTovraEnergyDlg energy(nullptr, 1.10);
    // Recording starts after the density is set and the dialog is built, so only the steps made by
    // keys are counted.
    Engine().RecordRequests(true);
    ThenPress(VK_UP);
    Then([&] {
        EXPECT_EQ(energy.getCurrContrastLevelIndex(), 10);
        EXPECT_EQ(Engine().State().energyDensity, 1.15) << "sent at once";
    });
    PressAll({VK_UP, VK_UP});
    ThenPress(VK_RETURN);
    EXPECT_EQ(energy.DoModal(), IDOK);
    EXPECT_EQ(SentDensities(), std::vector<double>{1.15}) << "nothing past the end";

    devices::Display().RecordEscapes(true);
    CTovraContrastDlg contrast(nullptr, 35);
    // Three Downs send only 33, at level 1; the Downs after the bottom is reached send nothing.
    PressAll({VK_DOWN, VK_DOWN, VK_DOWN});
    Then([&] {
        EXPECT_EQ(contrast.getCurrContrastLevelIndex(), 1);
        EXPECT_EQ(devices::Display().State().contrast, 33);
    });
    ThenPress(VK_RETURN);
    EXPECT_EQ(contrast.DoModal(), IDOK);
    EXPECT_EQ(SentContrasts(), std::vector<int>{33});
}

TEST_F(LevelDialogs, AStepTheDeviceRefusesChangesNothing)
{
    SetEngineDensity(1.0);
    // The engine refuses every density request, so Up leaves level 5, the density at 1.0 and "(5)"
    // on the LCD.
    Engine().FailControlCode(IOCTL_PRN_SET_ENERGY_DENSITY);
    CTovraEnergyDlg energy(nullptr, 1.0);
    ThenPress(VK_UP);
    Then([&] {
        EXPECT_EQ(energy.getCurrContrastLevelIndex(), 5);
        EXPECT_EQ(energy.getCurrEnergyLevel(), 1.0);
        EXPECT_TRUE(Shows(L"(5)")) << Screen();
    });
    ThenPress(VK_LEFT);
    EXPECT_EQ(energy.DoModal(), IDCANCEL);

    devices::Display().FailEscape(DISPLAY_ESCAPE_CONTRAST);
    // The display refuses contrast escapes; Down keeps level 10 and 48.
    CTovraContrastDlg contrast(nullptr, 48);
    ThenPress(VK_DOWN);
    Then([&] {
        EXPECT_EQ(contrast.getCurrContrastLevelIndex(), 10);
        EXPECT_EQ(contrast.getCurrContrastLevel(), 48);
    });
    ThenPress(VK_RETURN);
    EXPECT_EQ(contrast.DoModal(), IDOK);
}

TEST_F(LevelDialogs, TheBarIsTheLevelsShareOfFortyPixels)
{
    struct Case {
        int level;
        int maximum;
        int height;
    };
    // Height is level times 40 over maximum: 7 of 20 gives 14 and 1 of 20 gives 2.
    for (const Case& c : {Case{5, 10, 20}, Case{10, 10, 40}, Case{20, 20, 40}, Case{1, 20, 2}, Case{7, 20, 14}}) {
        CTovraProgressDlg dialog(nullptr, 0, c.maximum);
        dialog.setProgressLevel(c.level);
        EXPECT_EQ(dialog.BarHeight(), c.height) << c.level << " of " << c.maximum;
    }

    // Level 5 of 10 on the LCD: the frame from (75, 6) to (115, 46), filled
    // from row 26 down.
    CTovraEnergyDlg dialog(nullptr, 1.0);
    Then([&] {
        EXPECT_TRUE(Lcd().GetPixel(75, 10)) << "the frame's left side";
        // 20 rows are filled, 26 through 45, so row 25 stays clear.
        EXPECT_FALSE(Lcd().GetPixel(95, 25)) << "above the bar";
        EXPECT_TRUE(Lcd().GetPixel(95, 26));
        EXPECT_TRUE(Lcd().GetPixel(95, 45));
    });
    ThenPress(VK_LEFT);
    // The result is not checked; the dialog runs only so the checks queued above can run.
    dialog.DoModal();
}

TEST_F(LevelDialogs, TheyEndWithTwoOnTheFourthTickKeysOrNot)
{
    struct Case {
        const char* what;
        std::vector<UINT> keys;
        std::vector<double> sent;
    };
    // In both cases the dialog ends with IDCANCEL 80 seconds after it opens, so an Up at 30
    // seconds does not put off the end.
    for (const Case& c : {Case{"untouched", {}, {}}, Case{"after a step", {VK_UP}, {1.03}}}) {
        SCOPED_TRACE(c.what);
        SetEngineDensity(1.0);
        Engine().RecordRequests(true);
        CTovraEnergyDlg dialog(nullptr, 1.0);
        ThenWait(30s);
        PressAll(c.keys);
        ThenWait(49s);
        Then([&] { EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd)) << "open at 79 seconds"; });
        // The waits run on the test clock, so the time spent inside DoModal comes out as exactly
        // 80s.
        const auto opened = Clock().Monotonic();
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(Clock().Monotonic() - opened, 80s);
        EXPECT_EQ(SentDensities(), c.sent);
        // After a step the engine keeps 1.03 even though the dialog ended cancelled.
        EXPECT_EQ(Engine().State().energyDensity, c.sent.empty() ? 1.0 : c.sent.back());
    }
}

TEST_F(LevelDialogs, WhatEngineAndDisplayHoldOnceTheDialogHasEnded)
{
    struct EnergyCase {
        const char* what;
        double opened;
        std::vector<UINT> keys;
        int result;
        std::vector<double> sent;
    };
    // Cancel and Menu undo nothing: every step stays sent. Up then Down sends 1.03 and then 1.0,
    // and a density between levels that is confirmed sends nothing.
    const EnergyCase energyCases[] = {
        {"a step confirmed", 1.0, {VK_UP, VK_RETURN}, IDOK, {1.03}},
        {"steps cancelled", 1.0, {VK_UP, VK_UP, VK_LEFT}, IDCANCEL, {1.03, 1.05}},
        {"steps and the Menu key", 1.0, {VK_DOWN, VK_MENU}, CTovraProgressDlg::ID_MENU_KEY, {0.97}},
        {"cancelled at once", 1.0, {VK_LEFT}, IDCANCEL, {}},
        {"a density between levels confirmed", 0.96, {VK_RETURN}, IDOK, {}},
        {"a density between levels cancelled", 0.96, {VK_LEFT}, IDCANCEL, {}},
        {"back where it was, then Menu", 1.0, {VK_UP, VK_DOWN, VK_MENU}, CTovraProgressDlg::ID_MENU_KEY, {1.03, 1.0}},
    };
    for (const EnergyCase& c : energyCases) {
        SCOPED_TRACE(c.what);
        SetEngineDensity(c.opened);
        Engine().RecordRequests(true);
        CTovraEnergyDlg dialog(nullptr, c.opened);
        PressAll(c.keys);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(SentDensities(), c.sent);
        // With nothing sent the engine holds the opened value, so confirming 0.96 leaves 0.96 and
        // does not move it to the level shown.
        EXPECT_EQ(Engine().State().energyDensity, c.sent.empty() ? c.opened : c.sent.back());
    }

    struct ContrastCase {
        const char* what;
        int opened;
        std::vector<UINT> keys;
        int result;
        std::vector<int> sent;
    };
    const ContrastCase contrastCases[] = {
        {"a step confirmed", 48, {VK_UP, VK_RETURN}, IDOK, {49}},
        {"a step cancelled", 48, {VK_DOWN, VK_LEFT}, IDCANCEL, {47}},
        {"a step and the Menu key", 48, {VK_UP, VK_MENU}, CTovraProgressDlg::ID_MENU_KEY, {49}},
        {"a contrast between levels confirmed", 45, {VK_RETURN}, IDOK, {}},
        {"a contrast between levels cancelled", 45, {VK_LEFT}, IDCANCEL, {}},
    };
    for (const ContrastCase& c : contrastCases) {
        SCOPED_TRACE(c.what);
        // The display must start at the opened contrast; the test stops here if it cannot be set,
        // since the later checks compare against it.
        ASSERT_TRUE(TovraSupport::setCurrentContrast(c.opened));
        // Recording starts after the contrast is set, so that setting is not among the escapes
        // counted.
        devices::Display().RecordEscapes(true);
        CTovraContrastDlg dialog(nullptr, c.opened);
        PressAll(c.keys);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(SentContrasts(), c.sent);
        EXPECT_EQ(devices::Display().State().contrast, c.sent.empty() ? c.opened : c.sent.back());
    }
}

TEST_F(LevelDialogs, EnergyEndToEnd)
{
    SetEngineDensity(1.0);
    CTovraEnergyDlg dialog(nullptr, 1.0);
    Then([&] {
        // The title ends left of the bar's frame, in a narrower cut of the
        // font where it would run under it.
        EXPECT_TRUE(Shows(L"Print Energy")) << Screen();
        // Each shown text has its place in the journal; the title's right edge must stay left of
        // the bar's frame.
        for (const mfc::JournalText& text : Journal().Shown()) {
            if (text.text == L"Print Energy") {
                EXPECT_LT(text.place.right, CTovraProgressDlg::BAR_LEFT);
            }
        }
        EXPECT_TRUE(Shows(L"(5)")) << Screen();
    });
    PressAll({VK_UP, VK_UP, VK_UP});
    Then([&] {
        EXPECT_TRUE(Shows(L"(8)")) << Screen();
        // Three Ups from 1.0 step through 1.03 and 1.05 to 1.07, which is level 8.
        EXPECT_EQ(Engine().State().energyDensity, 1.07);
        EXPECT_TRUE(LcdMatches("energy_dialog.png"));
    });
    ThenPress(VK_LEFT);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The cancel leaves 1.07, the last step, on the engine.
    EXPECT_EQ(Engine().State().energyDensity, 1.07) << "the engine keeps the last step";
}

TEST_F(LevelDialogs, ContrastOnTheLcd)
{
    ASSERT_TRUE(TovraSupport::setCurrentContrast(44));
    CTovraContrastDlg dialog(nullptr, 44);
    ThenPress(VK_DOWN);
    Then([&] {
        EXPECT_TRUE(Shows(L"Contrast")) << Screen();
        EXPECT_TRUE(Shows(L"(6)")) << Screen();
        EXPECT_TRUE(LcdMatches("contrast_dialog.png"));
    });
    ThenPress(VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // 44 opens at level 7; one Down gives level 6, which is 43.
    EXPECT_EQ(dialog.getCurrContrastLevel(), 43);
}

} // namespace
