// The main window's printer messages: what each action of the message
// handler does, the message dialogs (one at a time, the job-interrupted
// question over them, the mismatch dialogs with their hints), the cut and
// tear notices and the print settings read back from the engine.
#include "CTovraErrMsgHandler.h"
#include "CTovraMainWnd.h"
#include "CTovraMenuScrollingWnd.h"
#include "MainWindowFixture.h"
#include "TovraIdleWnd.h"
#include "TovraSupport.h"

#include "bedrock/CEPrinter.h"
#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "devices/PrinterDriverCodes.h"
#include "jobgate/YServerInterface.h"
#include "keystore/CRegistryManager.h"
#include "wince/Time.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Dlg = CTovraErrMessageDlg;
// What the print server was told: (job cancelled, code).
using Told = std::vector<std::pair<bool, int>>;

// Stands in for the print server and keeps every HaveFirmwareError call, in order, as a
// (cancelled, code) pair.
class RecordingServer : public YServerInterface {
public:
    void HaveFirmwareError(bool cancelled, int code) override { told.emplace_back(cancelled, code); }
    Told told;
};

// Exposes the window's protected members to the tests, records each label sync's force flag
// instead of syncing, and can be set to record printer codes instead of handling them.
class MessageWindow : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_bFirstTime;
    using CTovraMainWnd::m_pErrMsgHandler;
    using CTovraMainWnd::m_pInterruptDlg;
    using CTovraMainWnd::m_pMsgDlg;
    using CTovraMainWnd::m_pPrintServer;
    using CTovraMainWnd::m_pScrollingWnd;
    using CTovraMainWnd::StopPrintServer;

    // The label's synchronisation is not under test here: its calls are noted.
    void SyncLabelWithPrinter(bool force) override { syncs.push_back(force); }
    bool ProcessPrinterMessage(COrbelPrinter::AppMessage_t code) override
    {
        // In this mode a code is only noted and reported as handled, so a test can see which codes
        // were posted without any dialogs opening.
        if (noteCodesOnly) {
            codes.push_back(code);
            return true;
        }
        return CTovraMainWnd::ProcessPrinterMessage(code);
    }

    std::vector<bool> syncs;
    bool noteCodesOnly = false;
    std::vector<UINT> codes;
};

class PrinterMessages : public app_test::MainWindowFixture<MessageWindow> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        MessageWindow& main = Open();
        // The real print server is stopped before the recorder takes its place; the window deletes
        // the recorder.
        main.StopPrintServer(true);
        m_server = new RecordingServer; // the window's to delete
        main.m_pPrintServer = m_server;
        // Syncs made while the window opened are cleared, so each test sees only its own.
        main.syncs.clear();
    }
    void TearDown() override
    {
        // The flag is a global that one test turns off, so it is set back here for every test
        // after it.
        g_bPrinterMessagesEnabled = true;
        MainWindowFixture::TearDown();
    }

    MessageWindow& Main() { return *m_main; }
    // A handler without history, as before the first message.
    void FreshHandler() { Main().m_pErrMsgHandler->clearErrMsgCodeElementHistory(); }
    // The bar counts as shown whenever its window has the WS_VISIBLE style.
    bool BarShows() const { return m_main->m_pScrollingWnd->GetStyle() & WS_VISIBLE; }
    // Keeps only the codes, in order, and drops the cancelled flags.
    static std::vector<int> CodesOf(const Told& told)
    {
        std::vector<int> codes;
        for (const auto& [cancelled, code] : told) codes.push_back(code);
        return codes;
    }

    RecordingServer* m_server = nullptr;
};

TEST_F(PrinterMessages, EachActionHasItsEffectAndResultAndTheServerIsToldOfTheCode)
{
    // The name gives the handler's action for the code; result is what ProcessPrinterMessage
    // returns.
    struct Case {
        const char* name;
        UINT code;
        bool result;
        bool dialog;
        bool cancelled; // the handler's flag after the code
        int state;      // of the status screen, from PRINTING_UPDATE_STATE
    };
    constexpr int UPDATE = TovraIdleWnd::PRINTING_UPDATE_STATE;
    const Case cases[] = {
        {"5: dialog", 18, true, true, true, UPDATE},
        {"6: dialog", 15, true, true, true, UPDATE},
        {"7 without a dialog", 0, true, false, false, UPDATE},
        {"10: nothing", 8, true, false, false, UPDATE},
        {"11: nothing", 9, true, false, false, UPDATE},
        {"12: nothing", 1, true, false, false, UPDATE},
        {"13: nothing", 5, true, false, false, UPDATE},
        // The screen shows a job interrupted only when a job can go on.
        {"14: dialog, no job to interrupt", 53, true, true, true, UPDATE},
        {"2: not handled", 1024, false, false, false, UPDATE},
        {"unknown: not handled", 4242, false, false, false, UPDATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty history so earlier codes cannot change how this one is
        // handled.
        FreshHandler();
        m_server->told.clear();
        // Every row starts the status screen in the printing-update state and expects it still
        // there afterwards.
        Main().IdleWnd()->SetState(TovraIdleWnd::PRINTING_UPDATE_STATE);
        bool dialogShown = false;
        // For dialog rows, a step notes that the dialog is up and Return closes it; these steps
        // run while ProcessPrinterMessage waits on the dialog.
        if (c.dialog) {
            Then([&] { dialogShown = Main().m_pMsgDlg != nullptr; });
            ThenPress(VK_RETURN);
        }
        EXPECT_EQ(Main().ProcessPrinterMessage(COrbelPrinter::AppMessage_t(c.code)), c.result);
        ASSERT_TRUE(StepsDone()) << "no dialog ran";
        EXPECT_EQ(dialogShown, c.dialog);
        EXPECT_EQ(Main().m_pMsgDlg, nullptr);
        // The server hears (cancelled, code) first, and for dialog rows also (false, 0) once the
        // dialog is dealt with.
        Told told{{c.cancelled, static_cast<int>(c.code)}};
        if (c.dialog) told.emplace_back(false, 0); // the dialog was dealt with
        EXPECT_EQ(m_server->told, told);
        EXPECT_EQ(Main().IdleWnd()->GetState(), c.state);
        EXPECT_TRUE(Main().syncs.empty());
    }
}

TEST_F(PrinterMessages, TheSupplyActionSyncsTheLabelForcedOnlyTheFirstTime)
{
    // The first round expects a forced sync and the second a plain one, because FreshHandler
    // clears the history but m_bFirstTime stays false after the first supply message.
    for (bool force : {true, false}) {
        FreshHandler();
        EXPECT_TRUE(Main().ProcessPrinterMessage(COrbelPrinter::AppMessage_t(6)));
        EXPECT_EQ(Main().syncs, std::vector<bool>{force});
        EXPECT_FALSE(Main().m_bFirstTime);
        Main().syncs.clear();
    }
}

TEST_F(PrinterMessages, WhileTurnedOffEveryMessageIsIgnored)
{
    // With the global switch off, every code returns false and neither the server nor the sync is
    // reached.
    g_bPrinterMessagesEnabled = false;
    for (UINT code : {18u, 6u, 7u}) {
        EXPECT_FALSE(Main().ProcessPrinterMessage(COrbelPrinter::AppMessage_t(code))) << code;
    }
    EXPECT_TRUE(m_server->told.empty());
    EXPECT_TRUE(Main().syncs.empty());
}

TEST_F(PrinterMessages, ASecondDialogCodeIsDroppedButReachesHandlerAndServer)
{
    Dlg* first = nullptr;
    // Runs while the dialog of code 18 is up: code 20 is handled and reported, but the open dialog
    // stays the only one.
    Then([&] {
        first = Main().m_pMsgDlg;
        EXPECT_TRUE(Main().ProcessPrinterMessage(COrbelPrinter::AppMessage_t(20)));
        EXPECT_EQ(Main().m_pMsgDlg, first) << "no second dialog";
    });
    ThenPress(VK_RETURN);
    EXPECT_TRUE(Main().ProcessPrinterMessage(COrbelPrinter::AppMessage_t(18)));
    EXPECT_NE(first, nullptr);
    // The server hears 18, then 20 under the dialog, then 0 when the dialog closes; the history
    // keeps both codes.
    EXPECT_EQ(CodesOf(m_server->told), (std::vector<int>{18, 20, 0}));
    EXPECT_EQ(Main().m_pErrMsgHandler->getErrMsgCodeElementHistory().GetCount(), 2);
}

// What is true when a dialog ends is shown, not what was dropped under it.
TEST_F(PrinterMessages, AConditionThatStillStopsThePrinterShowsWhenTheDialogOverItEnds)
{
    const auto reminder = COrbelPrinter::AppMessage_t(1024);
    // Media out is turned on while the reminder's dialog is up, so its dialog only follows once
    // the reminder closes.
    Then([&] { SetCondition(devices::SensorMediaOut, true); }); // under the reminder
    Then([&] { EXPECT_TRUE(Shows(L"Clean Printhead-1024")) << Screen(); });
    ThenPress(VK_RETURN);
    Then([&] {
        EXPECT_TRUE(Shows(L"Unable to Print-53")) << Screen();
        // Clearing the condition inside its dialog's step closes that dialog without a key.
        SetCondition(devices::SensorMediaOut, false); // closes it
    });
    EXPECT_TRUE(Main().ShowMessageOfCode(reminder));
    RunSteps();
    RunUntilIdle();
    EXPECT_EQ(Main().m_pMsgDlg, nullptr);
    EXPECT_EQ(CodesOf(m_server->told), (std::vector<int>{53, 0, 0, 0})) << "53, the reminder's end, 0, 53's end";

    // Nothing again: a condition cleared under the dialog (its end closes
    // that dialog), and the condition whose own dialog the user closed.
    Then([&] {
        // Set and cleared while the reminder is up, so no media-out dialog follows the reminder.
        SetCondition(devices::SensorMediaOut, true);
        SetCondition(devices::SensorMediaOut, false);
    });
    EXPECT_TRUE(Main().ShowMessageOfCode(reminder));
    RunUntilIdle();
    EXPECT_EQ(Main().m_pMsgDlg, nullptr);
    Then([&] { EXPECT_TRUE(Shows(L"Unable to Print-53")) << Screen(); });
    ThenPress(VK_RETURN);
    // Setting media out here brings up its dialog, which the queued Return closes; while the
    // condition stands, nothing shows it again.
    SetCondition(devices::SensorMediaOut, true);
    RunSteps();
    RunUntilIdle();
    EXPECT_EQ(Main().m_pMsgDlg, nullptr);
    EXPECT_FALSE(Shows(L"Unable to Print-53")) << Screen();
    // The condition is cleared so that nothing stands after the test.
    SetCondition(devices::SensorMediaOut, false);
    RunUntilIdle();
}

// Two conditions that stand: whichever came first, the other follows its
// dialog once, and closing that one ends it (no dialogs taking turns).
TEST_F(PrinterMessages, OfTwoStandingConditionsTheOneThatCameUnderTheDialogFollowsOnce)
{
    // Both orders are run, so the result does not depend on which sensor came first.
    for (const auto& order : {std::pair{devices::SensorMediaOut, devices::SensorRibbonOut},
                              std::pair{devices::SensorRibbonOut, devices::SensorMediaOut}}) {
        const auto first = order.first;
        const auto second = order.second;
        const std::wstring firstTitle = L"Unable to Print-" + std::to_wstring(first);
        const std::wstring secondTitle = L"Unable to Print-" + std::to_wstring(second);
        // The first condition's dialog opens, and the second is set while it is up.
        SetCondition(first, true);
        Then([&] {
            EXPECT_TRUE(Shows(firstTitle)) << Screen();
            SetCondition(second, true); // under the first one's dialog
        });
        Then([&] { EXPECT_TRUE(Shows(firstTitle)) << Screen(); });
        ThenPress(VK_RETURN);
        // After Return on the first dialog, the second condition's dialog follows once and its own
        // Return ends the sequence.
        Then([&] { EXPECT_TRUE(Shows(secondTitle)) << Screen(); });
        ThenPress(VK_RETURN);
        RunSteps();
        RunUntilIdle();
        EXPECT_EQ(Main().m_pMsgDlg, nullptr) << Screen();
        // Both conditions are cleared so the next order starts with none standing.
        SetCondition(first, false);
        SetCondition(second, false);
        RunUntilIdle();
    }
}

// Reminders one after another over media out: its dialog follows the first,
// whose dialog it came under, and not every one after it.
TEST_F(PrinterMessages, AStandingConditionSeenOnceDoesNotFollowEachLaterReminder)
{
    // Shows the reminder, runs every queued step and expects no dialog left open.
    const auto showReminder = [&](int code) {
        EXPECT_TRUE(Main().ShowMessageOfCode(COrbelPrinter::AppMessage_t(code)));
        RunSteps();
        RunUntilIdle();
        EXPECT_EQ(Main().m_pMsgDlg, nullptr);
    };
    // Media out is raised under the first reminder, so its dialog follows that reminder once.
    Then([&] { SetCondition(devices::SensorMediaOut, true); }); // under the first reminder
    ThenPress(VK_RETURN);
    Then([&] { EXPECT_TRUE(Shows(L"Unable to Print-53")) << Screen(); });
    ThenPress(VK_RETURN);
    showReminder(1024);

    // The second reminder brings only its own dialog; media out, though it still stands, does not
    // follow it.
    Then([&] { EXPECT_TRUE(Shows(L"Clean Cutter-1025")) << Screen(); });
    ThenPress(VK_RETURN);
    showReminder(1025);
    EXPECT_FALSE(Shows(L"Unable to Print-53")) << Screen();
    SetCondition(devices::SensorMediaOut, false);
    RunUntilIdle();
}

TEST_F(PrinterMessages, CoverClosedClosesTheDialogAfterHalfASecondAndSyncsTheLabel)
{
    // Code 7 is posted while the dialog of code 18 is up; the dialog must close no sooner than 500
    // ticks later.
    DWORD posted = 0;
    Then([&] {
        posted = GetTickCount();
        Main().PostMessage(PRINTER_APP_MESSAGE, 7, 0);
    });
    EXPECT_TRUE(Main().ProcessPrinterMessage(COrbelPrinter::AppMessage_t(18)));
    EXPECT_GE(GetTickCount() - posted, 500u);
    EXPECT_EQ(Main().m_pMsgDlg, nullptr);
    // The label is synced once, not forced, and code 7 is not reported to the server.
    EXPECT_EQ(Main().syncs, std::vector<bool>{false});
    EXPECT_EQ(CodesOf(m_server->told), (std::vector<int>{18, 0})) << "7 is not told";
}

TEST_F(PrinterMessages, TheJobInterruptedQuestionShowsOverAnotherDialogAndItsAnswerMovesTheJob)
{
    struct Case {
        UINT key;
        int state;
    };
    for (const Case& c : {Case{VK_RETURN, TovraIdleWnd::PRINTING_UPDATE_STATE},
                          Case{VK_MENU, TovraIdleWnd::PRINTING_CANCELLED_STATE}}) {
        // Each round brings the status screen into PRINTING_INTERUPTED_STATE by way of
        // PRINTING_UPDATE_STATE.
        Main().IdleWnd()->SetState(TovraIdleWnd::PRINTING_UPDATE_STATE);
        Main().IdleWnd()->SetState(TovraIdleWnd::PRINTING_INTERUPTED_STATE);
        int result = 0;
        // The question opens from inside the dialog of code 18; the next step sees both dialogs,
        // then the key answers the question and Return closes the first dialog.
        Then([&] {
            result = Main().ShowMessageDialog(9630, Dlg::MSG_DLG_RESUME_QUIT, L"Printing", L"Interrupted");
        });
        Then([&] {
            EXPECT_NE(Main().m_pInterruptDlg, nullptr);
            EXPECT_NE(Main().m_pMsgDlg, nullptr) << "the first dialog is still open under it";
            EXPECT_TRUE(Shows(L"Interrupted")) << Screen();
        });
        ThenPress(c.key);
        ThenPress(VK_RETURN); // the first dialog
        Main().ProcessPrinterMessage(COrbelPrinter::AppMessage_t(18));
        ASSERT_TRUE(StepsDone());
        // ShowMessageDialog returns 1 for either key; only the job's state tells the answers
        // apart.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Main().m_pInterruptDlg, nullptr);
        // Return leaves the job in the printing-update state, and Menu moves it to cancelled.
        EXPECT_EQ(Main().IdleWnd()->GetState(), c.state) << c.key;
        // The history is cleared so the next round's code 18 again opens a dialog.
        FreshHandler();
    }
}

TEST_F(PrinterMessages, MismatchDialogsShowTheirHintsOnTheBarAndAnswerByTheKey)
{
    struct Case {
        UINT code;
        UINT key;
        int answer;
    };
    const Case cases[] = {{9640, VK_RETURN, IDOK}, {9640, VK_MENU, IDCANCEL}, {9641, VK_RETURN, IDOK},
                          {9641, VK_MENU, IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Both codes must be of the mismatch type, and their title and message are taken from the
        // handler's table.
        const auto* element = Main().m_pErrMsgHandler->getErrMsgCodeElement(COrbelPrinter::AppMessage_t(c.code));
        ASSERT_NE(element, nullptr);
        ASSERT_EQ(CTovraErrMsgHandler::getMsgCodeDlgType(element), Dlg::MSG_DLG_MISMATCH);
        const CString title = Main().m_pErrMsgHandler->getMsgTitleStr(element);
        const CString message = Main().m_pErrMsgHandler->getMessageStr(element);
        // The journal is cleared so Drew sees only what this dialog draws.
        Journal().Clear();
        Then([&] {
            EXPECT_TRUE(BarShows());
            EXPECT_FALSE(Main().m_pScrollingWnd->IconsShown());
            EXPECT_NE(Main().m_pMsgDlg, nullptr);
        });
        // Waiting 200 ms lets the bar step and draw its hints.
        ThenWait(std::chrono::milliseconds(200)); // a step of the bar
        Then([&] {
            EXPECT_TRUE(Drew(L"OK = Print anyway")) << Screen();
            EXPECT_TRUE(Drew(L"Menu = Cancel")) << Screen();
        });
        ThenPress(c.key);
        // Return answers IDOK and Menu answers IDCANCEL; afterwards the bar is hidden and its
        // default icons are back.
        EXPECT_EQ(Main().RunMismatchDialog(Dlg::MSG_DLG_MISMATCH, title, message), c.answer);
        EXPECT_EQ(Main().m_pMsgDlg, nullptr);
        EXPECT_FALSE(BarShows());
        EXPECT_TRUE(Main().m_pScrollingWnd->IconsShown()) << "the default hints are back";
    }
    // Through ShowMessageDialog the answer is not kept; the server is not told.
    ThenPress(VK_MENU);
    // Here the Menu key still gives 1, and nothing reaches the server.
    EXPECT_EQ(Main().ShowMessageDialog(9641, Dlg::MSG_DLG_MISMATCH, L"Media", L"Mismatch"), 1);
    EXPECT_TRUE(StepsDone());
    EXPECT_TRUE(m_server->told.empty());
}

// The words of a text, as UTF-8.
std::vector<std::string> Words(const std::wstring& text)
{
    // Splits on any whitespace, so how a text is broken over lines and pages does not change its
    // words.
    std::vector<std::string> words;
    std::wistringstream in(text);
    for (std::wstring word; in >> word;) words.push_back(wince::ToUtf8(word));
    return words;
}

// The label and supply mismatch questions page by page as the LCD shows
// them: the label's above the key-hint bar (pictures of each page, the page
// arrows in sight), the supply's on the whole screen. Every word of the
// message is read on some page, in order.
TEST_F(PrinterMessages, MismatchQuestionsShowEveryWordPageByPage)
{
    const auto& handler = *Main().m_pErrMsgHandler;
    const auto messageOf = [&](UINT code) {
        return handler.getMessageStr(handler.getErrMsgCodeElement(COrbelPrinter::AppMessage_t(code)));
    };
    // Gives a step that runs the mismatch dialog of a code; the code is copied in, the handler and
    // window are used by reference.
    const auto label = [&](UINT code) {
        return [&, code] {
            const auto* element = handler.getErrMsgCodeElement(COrbelPrinter::AppMessage_t(code));
            Main().RunMismatchDialog(Dlg::MSG_DLG_MISMATCH, handler.getMsgTitleStr(element), messageOf(code));
        };
    };
    const struct {
        const char* what;
        std::function<void()> ask;
        CString message;
        int pages;
        const char* pictures; // of each page, numbered from 1
    } cases[] = {
        {"label size", label(9640), messageOf(9640), 2, "mismatch-9640"},
        {"label type", label(9641), messageOf(9641), 2, "mismatch-9641"},
        {"tape", [] { CTovraMainWnd::PromptSupplyMismatch(true); }, TovraSupport::getLoadStringResource(9348), 1,
         nullptr},
        {"ribbon", [] { CTovraMainWnd::PromptSupplyMismatch(false); }, TovraSupport::getLoadStringResource(9249), 2,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring read;
        // For each page: wait one bar step, collect the message's texts and compare the LCD
        // picture when one is given, then press Down to go to the next page.
        for (int page = 1; page <= c.pages; ++page) {
            ThenWait(std::chrono::milliseconds(200)); // a step of the bar
            Then([&, page] {
                // The message's texts: below the title, not the bar's.
                for (const mfc::JournalText& text : Texts()) {
                    // Texts from the top 16 pixels (the title) and from the bar's window are left
                    // out of the words read.
                    if (text.place.top >= 16 && text.window != Main().m_pScrollingWnd->m_hWnd) read += text.text + L" ";
                }
                if (c.pictures) {
                    EXPECT_TRUE(LcdMatches(std::string(c.pictures) + "-" + std::to_string(page) + ".png")) << page;
                }
            });
            ThenPress(VK_DOWN);
        }
        // Return answers the question after the last page, so c.ask() returns.
        ThenPress(VK_RETURN);
        c.ask();
        EXPECT_TRUE(StepsDone());
        // The words read over all pages must equal the message's words, in the same order.
        EXPECT_EQ(Words(read), Words(c.message.str()));
    }
}

TEST_F(PrinterMessages, CutAndTearNoticesFollowTheMediaAndTheCutter)
{
    struct Case {
        bool canCut;
        bool canTear;
        bool cutter;
        std::vector<UINT> codes;
    };
    // With a cutter that cannot cut, 1028 is posted; without a cutter and with media that cannot
    // be torn, 1029 is posted; every other row posts nothing.
    const Case cases[] = {
        {false, true, true, {1028}}, {false, true, false, {}},  {true, false, false, {1029}},
        {true, false, true, {}},     {false, false, true, {1028}}, {false, false, false, {1029}},
        {true, true, true, {}},      {true, true, false, {}},
    };
    Main().noteCodesOnly = true;
    for (const Case& c : cases) {
        devices::Printer().UpdateState([&](devices::EngineState& state) {
            // A bit is set for each thing the media cannot do, so 0 means it can both cut and
            // tear.
            state.removableOptions[0] =
                (c.canCut ? 0 : REMOVABLE_MEDIA_CANNOT_CUT) | (c.canTear ? 0 : REMOVABLE_MEDIA_CANNOT_TEAR);
        });
        Main().PrinterProperties().m_bCutterInstalled = c.cutter;
        Main().codes.clear();
        Main().CheckCutTearMedia();
        // Posted codes arrive only when messages are processed, and then they are noted by the
        // window.
        RunUntilIdle();
        EXPECT_EQ(Main().codes, c.codes) << c.canCut << c.canTear << c.cutter;
    }
    // A failed request posts nothing.
    devices::Printer().FailControlCode(IOCTL_PRN_GET_REMOVABLE_OPTIONS);
    Main().codes.clear();
    Main().CheckCutTearMedia();
    RunUntilIdle();
    EXPECT_TRUE(Main().codes.empty());
}

TEST(EnergyLevel, TheTableToTheNearestThousandthAndTheLineBetweenWithinOneToTen)
{
    // 0.8999999 and 0.9004 both round to 0.900 and give 2; densities out of range and NaN are
    // clamped to 1 or 10.
    const std::pair<double, int> cases[] = {
        {0.85, 1},  {0.8999999, 2}, {0.90, 2}, {0.9004, 2}, {0.97, 4},  {1.0, 5},
        {1.12, 9},  {1.15, 10},     {0.93, 2}, {0.84, 1},   {1.30, 10}, {0.0, 1},
        {-1e300, 1}, {1e300, 10},  {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const auto& [density, level] : cases) {
        EXPECT_EQ(CTovraMainWnd::EnergyLevelOfDensity(density), level) << density;
    }
}

TEST_F(PrinterMessages, TheEngineSpeedAndDensityAreReadBackIntoTheSettings)
{
    // The density's raw bytes answer the energy-density request; 0.8999999 gives index 2, as in
    // the table test above.
    const double density = 0.8999999;
    std::vector<BYTE> answer(sizeof density);
    std::memcpy(answer.data(), &density, sizeof density);
    devices::Printer().AnswerControlCode(IOCTL_PRN_GET_ENERGY_DENSITY, answer);
    devices::Printer().UpdateState([](devices::EngineState& state) { state.printSpeed = 2000; });

    // The speed and the density index are written both to the properties and to the registry under
    // Output.
    Main().ReadBackPrintSettings();
    TovraPrinterProperties& settings = Main().PrinterProperties();
    EXPECT_EQ(settings.m_nPrintSpeed, 2000);
    EXPECT_EQ(settings.m_nEnergyDensityIndex, 2);
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\TovraII\\Preferences");
    EXPECT_EQ(registry.GetRegistryInt(L"Output", L"PrintSpeed", -1), 2000);
    EXPECT_EQ(registry.GetRegistryInt(L"Output", L"EnergyDensityIndex", -1), 2);

    // A speed the engine does not answer keeps the stored one.
    devices::Printer().FailControlCode(IOCTL_PRN_GET_PRINT_SPEED);
    // The failed speed request changes neither the properties nor the registry.
    Main().ReadBackPrintSettings();
    EXPECT_EQ(settings.m_nPrintSpeed, 2000);
    EXPECT_EQ(registry.GetRegistryInt(L"Output", L"PrintSpeed", -1), 2000);
}

} // namespace
