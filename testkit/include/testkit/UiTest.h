// UiTest: the fixture of the panel's UI tests. Each test gets a fresh device
// folder with its defaults (and so a clean registry), a manual clock, the
// headless LCD with its text journal, the simulated devices installed with
// the printer object watching the device folder, and a clean window system.
//
// Keys pressed with Press wait in the queue for whichever loop runs next; a
// step queued with Then... runs when the loop next has nothing to do, also
// inside a modal dialog's loop, so a test acts and checks while DoModal runs:
//
//     class ErrorDialog : public testkit::UiTest {};
//
//     TEST_F(ErrorDialog, ReturnAnswersOk)
//     {
//         CTovraErrMessageDlg dialog(nullptr, type, L"Media out", L"Load media");
//         Then([&] { EXPECT_TRUE(Shows(L"Load media")) << Screen(); }); // while it shows
//         ThenPress(VK_RETURN);
//         EXPECT_EQ(dialog.DoModal(), IDOK);
//     }
//
// Time only moves when the loop waits for a timer (a 90-second timer runs out
// at once), on Sleep, Advance and ThenWait. A loop that would wait with no
// timer and nothing outside to wait for throws mfc::LoopStalled; one that runs
// past the time budget (kTimeBudget from the start, SetTimeBudget to change)
// throws wince::TimeBudgetSpent; one that handles message after message while
// no time passes throws mfc::LoopSpinning. Each fails the test at once.
//
// The screen: Texts() are the texts on the LCD now (text, place, window,
// inverted), Shows() asks for one, Screen() prints them all for a failure
// message; LcdMatches() compares the LCD with a PNG of the test data, and
// SaveLcd() writes it to a file.
#pragma once

#include "console/HeadlessFrontEnd.h"
#include "console/StepQueue.h"
#include "testkit/DeviceFolderTest.h"
#include "wince/Processes.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

class UiTest : public DeviceFolderTest {
protected:
    static constexpr std::chrono::milliseconds kTimeBudget = std::chrono::minutes(30);

    void SetUp() override;
    void TearDown() override;

    // Keys now: pressed and let go (VK_MENU comes as a system key).
    void Press(UINT key);
    void Type(std::wstring_view text);

    // Steps for the loop, run in order whenever it is idle.
    void Then(std::function<void()> step);
    void ThenPress(UINT key);
    void ThenType(std::wstring_view text);
    void ThenWait(std::chrono::milliseconds duration);
    bool StepsDone() const { return m_steps->Done(); }

    // The loop: until nothing is left to do now (due steps run); for a time of
    // the manual clock; until every queued step ran.
    mfc::LoopEnd RunUntilIdle();
    mfc::LoopEnd Advance(std::chrono::milliseconds duration);
    void RunSteps();

    // Virtual time the test may still use from now on (waits and Advance
    // add theirs to it).
    void SetTimeBudget(std::chrono::milliseconds budget);

    // The screen.
    std::vector<mfc::JournalText> Texts() const { return m_frontEnd->Texts(); }
    std::vector<std::string> TextLines() const { return m_frontEnd->TextLines(); }
    bool Shows(std::wstring_view text) const;
    // The texts on the LCD, one a line with place and window, for messages.
    std::string Screen() const;
    const mfc::Surface& Lcd() { return m_frontEnd->Lcd(); }
    // The LCD's pixels in area (a window's part of it).
    mfc::Surface LcdArea(const RECT& area) const;
    mfc::TextJournal& Journal() { return m_frontEnd->Journal(); }
    // Saves the LCD under name in the test's temporary folder; the file.
    fs::path SaveLcd(const std::string& name) const;
    // The LCD is the PNG of the test data; otherwise says where the LCD was
    // saved and draws both as text. Inline, so that the test data are the
    // test program's own, not this library's.
    ::testing::AssertionResult LcdMatches(const std::string& pngName) const
    {
        return LcdMatchesPicture(TestDataFolder() / pngName);
    }
    ::testing::AssertionResult LcdMatchesPicture(const fs::path& png) const;

    // The print engine's conditions (53: media out), as a user sets them.
    void SetCondition(UINT code, bool on);

    // Loads a language library by name (AfxLoadLibrary) as the resource
    // handle, freed again at the end of the test.
    void UseLanguageLibrary(const wchar_t* name);

private:
    void ExtendBudget(std::chrono::milliseconds duration);

    std::optional<console::HeadlessFrontEnd> m_frontEnd;
    std::optional<console::StepQueue> m_steps;
    HINSTANCE m_language = nullptr;
};

} // namespace testkit
