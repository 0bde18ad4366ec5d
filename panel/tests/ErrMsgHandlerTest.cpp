// The printer-message handler: its rules as one table of cases, the bounded
// history, code 15's message by the cutter option, the list order and the
// unused user handler.
#include "CTovraErrMsgHandler.h"
#include "CTovraUserErrorHandler.h"
#include "PanelUiTest.h"

#include "devices/Devices.h"
#include "devices/PrinterConditions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using H = CTovraErrMsgHandler;
using Codes = std::vector<UINT>;

// Lets the tables below give codes as plain numbers and still pass them where the handler takes a
// printer message.
COrbelPrinter::AppMessage_t Code(UINT code)
{
    return static_cast<COrbelPrinter::AppMessage_t>(code);
}

// The history's codes from head to tail, oldest first, so a whole history compares in one
// expectation: after 53 then 7 it reads {53, 7}.
Codes HistoryOf(const H& handler)
{
    Codes codes;
    const H::ElementList& history = handler.getErrMsgCodeElementHistory();
    for (POSITION pos = history.GetHeadPosition(); pos;) {
        codes.push_back(history.GetNext(pos)->m_nMsgCode);
    }
    return codes;
}

// Builds the history from elements straight, without running any rule, so a history such as {53,
// 58} is set as written whatever HandlePrinterMsg would have made of it.
void SetHistory(H& handler, const Codes& codes)
{
    handler.clearErrMsgCodeElementHistory();
    for (UINT code : codes) {
        handler.addErrMsgElement(handler.getErrMsgCodeElement(Code(code)));
    }
}

// One rule case: the history and the job-cancelled flag set before, the code handled, then the
// action expected and the history and flag it must leave.
struct RuleCase {
    Codes history;
    bool flagBefore;
    UINT code;
    H::TovraMsgCodeActions_t action;
    Codes historyAfter;
    bool flagAfter;
};

class ErrMsgHandler : public PanelUiTest {};

TEST_F(ErrMsgHandler, ChoosesTheRuleByTheMessageThatOpenedTheHistory)
{
    const RuleCase cases[] = {
        // Cover closed: after media out it closes the dialog; after 0, and
        // with no history (its first rule), it is progress.
        {{53}, true, 7, H::MSG_ACTION_CLOSE_DIALOG, {53, 7}, false},
        {{0}, false, 7, H::MSG_ACTION_PROGRESS, {0, 7}, false},
        {{}, false, 7, H::MSG_ACTION_PROGRESS, {7}, false},
        {{6, 1}, false, 7, H::MSG_ACTION_CLOSE_DIALOG, {6, 1, 7}, false},
        // Supply changed: resets after nothing or 0, else progress.
        {{}, false, 6, H::MSG_ACTION_SUPPLY_CHANGED, {6}, false},
        {{0, 1, 2}, false, 6, H::MSG_ACTION_SUPPLY_CHANGED, {6}, false},
        {{53}, true, 6, H::MSG_ACTION_PROGRESS, {53, 6}, false},
        // Media and ribbon out: interrupted only when a job opened the history.
        {{0, 1}, false, 58, H::MSG_ACTION_SHOW_DIALOG_ALT, {0, 1, 58}, true},
        {{}, false, 58, H::MSG_ACTION_SHOW_INTERRUPTED, {58}, true},
        {{3, 4}, false, 58, H::MSG_ACTION_SHOW_INTERRUPTED, {3, 4, 58}, true},
        {{1}, false, 53, H::MSG_ACTION_SHOW_INTERRUPTED, {1, 53}, true},
        {{0, 1, 2, 3, 4}, false, 53, H::MSG_ACTION_SHOW_DIALOG_ALT, {0, 1, 2, 3, 4, 53}, true},
        {{16}, false, 53, H::MSG_ACTION_SHOW_DIALOG_ALT, {16, 53}, true},
        // One rule: taken whatever the history.
        {{53}, true, 1, H::MSG_ACTION_JOB_STARTED, {53, 1}, false},
        {{53}, false, 15, H::MSG_ACTION_SHOW_DIALOG_ALT, {53, 15}, true},
        {{0}, false, 1024, H::MSG_ACTION_PROGRESS, {0, 1024}, false},
        // Resetting codes empty the history and the flag.
        {{53, 58}, true, 0, H::MSG_ACTION_CLOSE_DIALOG, {0}, false},
        {{0, 1, 2, 3, 4}, true, 5, H::MSG_ACTION_CUT_DONE, {5}, false},
        // Elements without rules set the flag only; no element changes nothing.
        {{0, 53}, true, 9611, H::MSG_ACTION_NONE, {0, 53}, false},
        {{0}, false, 52, H::MSG_ACTION_NONE, {0}, true},
        {{0}, false, 9640, H::MSG_ACTION_NONE, {0}, false},
        {{0}, true, 77, H::MSG_ACTION_NONE, {0}, true},
        {{0}, true, 9630, H::MSG_ACTION_NONE, {0}, true},
    };
    H handler;
    // Every case runs on one handler, but each sets its own history and flag first, so no case
    // leans on the one before.
    for (const RuleCase& c : cases) {
        SetHistory(handler, c.history);
        handler.setPrintJobCancelledFlag(c.flagBefore);
        // The code is printed on each failure, since one code appears in several cases with
        // different histories.
        EXPECT_EQ(handler.HandlePrinterMsg(Code(c.code)), c.action) << "code " << c.code;
        EXPECT_EQ(HistoryOf(handler), c.historyAfter) << "code " << c.code;
        EXPECT_EQ(handler.getPrintJobCancelledFlag(), c.flagAfter) << "code " << c.code;
    }
}

TEST_F(ErrMsgHandler, AJobThenMediaOutThenACut)
{
    H handler;
    std::vector<H::TovraMsgCodeActions_t> actions;
    // A job run through: 0 closes the dialog and opens the history, 1 starts the job, 2 to 4 are
    // progress, 53 gets the alternative dialog because 0 opened the history, 7 after 0 is
    // progress, and 5 ends it as a cut.
    for (UINT code : {0, 1, 2, 3, 4, 53, 7, 5}) {
        actions.push_back(handler.HandlePrinterMsg(Code(code)));
    }
    EXPECT_EQ(actions, (std::vector<H::TovraMsgCodeActions_t>{
                           H::MSG_ACTION_CLOSE_DIALOG, H::MSG_ACTION_JOB_STARTED, H::MSG_ACTION_PROGRESS,
                           H::MSG_ACTION_PROGRESS, H::MSG_ACTION_PROGRESS, H::MSG_ACTION_SHOW_DIALOG_ALT,
                           H::MSG_ACTION_PROGRESS, H::MSG_ACTION_CUT_DONE}));
    // 5 is a resetting code, so of all eight only it stays.
    EXPECT_EQ(HistoryOf(handler), Codes{5});
}

TEST_F(ErrMsgHandler, TheHistoryKeepsItsOldestEntryAndStaysBounded)
{
    H handler;
    handler.HandlePrinterMsg(devices::SensorMediaOut); // no cutter: no 5 ever resets it
    // i = 0 sends ribbon out and the last, i = 9999, printing started, which is why the tail is 2.
    for (int i = 0; i < 10000; ++i) {
        handler.HandlePrinterMsg(i % 2 ? devices::PrintingStarted : devices::SensorRibbonOut);
    }
    const Codes history = HistoryOf(handler);
    // Ten thousand entries leave the history at its bound while its head is still the 53 sent
    // first: later entries give way, the oldest does not.
    EXPECT_EQ(history.size(), static_cast<size_t>(H::MAX_HISTORY));
    EXPECT_EQ(history.front(), 53u);
    EXPECT_EQ(history.back(), 2u);
    // Cover closed still closes the dialog, the rule of a history opened by media out, because the
    // bound never removed that first entry.
    EXPECT_EQ(handler.HandlePrinterMsg(devices::PEBCoverClosed), H::MSG_ACTION_CLOSE_DIALOG);
}

TEST_F(ErrMsgHandler, ListsItsFiftyElementsInTheMapsOrder)
{
    H handler;
    H::ElementList list;
    // The null added before loading shows that LoadErrMsgList appends to the list; it is skipped
    // below and checked to be still at the head.
    list.AddTail(static_cast<H::CTovraErrMsgCodeElements*>(nullptr)); // what the list held stays first
    handler.LoadErrMsgList(&list);
    Codes codes;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const H::CTovraErrMsgCodeElements* element = list.GetNext(pos);
        if (element) {
            codes.push_back(element->m_nMsgCode);
        }
    }
    EXPECT_EQ(list.GetHead(), nullptr);
    // The count and the codes in the order the map gives them, 9999 last.
    EXPECT_EQ(handler.getNumberErrMsgs(), 50);
    EXPECT_EQ(codes, (Codes{9612, 9611, 9600, 15,   9,    8,    7,    6,    5,    4,  3,  2,  1,  0,  9617, 9616, 22,
                            21,   20,   18,   16,   9640, 9641, 45,   62,   61,   58, 53, 54, 55, 52, 51,   50,   49,
                            48,   1029, 1028, 1027, 1025, 1024, 69,   68,   67,   66, 65, 64, 87, 80, 85,   9999}));
}

TEST_F(ErrMsgHandler, ElementsCarryTheirDebugNamesAndDialogTypes)
{
    H handler;
    const auto* cutterJam = handler.getErrMsgCodeElement(devices::SensorCutterHomeFailedJam);
    ASSERT_NE(cutterJam, nullptr);
    // The stored debug name is checked, not the constant's own name, which is longer.
    EXPECT_EQ(H::getMsgDebugStr(cutterJam), CString(L"SensorCutterHomeFailed"));
    EXPECT_EQ(H::getMsgCodeDlgType(cutterJam), CTovraErrMessageDlg::MSG_DLG_WAIT_B);
    EXPECT_EQ(H::getMsgCodeDlgType(handler.getErrMsgCodeElement(H::MediaSizeMismatch)),
              CTovraErrMessageDlg::MSG_DLG_MISMATCH);
    // A code with no element gives a null element.
    EXPECT_EQ(handler.getErrMsgCodeElement(H::PrintingCanceled), nullptr);
}

// The panel ends a job on exactly the conditions that the engine's
// conditions.txt marks as stopping printing.
TEST_F(ErrMsgHandler, TheConditionsThatCancelJobsAreThoseThatStopPrinting)
{
    H handler;
    // Every condition in the engine's table needs an element: the ASSERT stops the test at the
    // first one missing, and the cancel flag must match its stopsPrinting.
    for (const devices::PrinterConditionInfo& condition : devices::PrinterConditionTable()) {
        const auto* element = handler.getErrMsgCodeElement(Code(condition.code));
        ASSERT_NE(element, nullptr) << condition.code;
        EXPECT_EQ(element->m_bCancelsPrintJob, condition.stopsPrinting) << condition.code;
    }
}

TEST_F(ErrMsgHandler, TheUserHandlerAnswersNothingAndItsCopiesShareOneRegistryManager)
{
    CTovraUserErrorHandler first;
    EXPECT_EQ(first.HandleErrorMsg(devices::SensorMediaOut), CTovraUserErrorHandler::MSG_ACTION_NONE);
    {
        // The copy is assigned from first and destroyed at the block's end before first saves
        // again, so first has to stay usable once its copy is gone.
        CTovraUserErrorHandler second;
        second = first;
        second.SaveErrorLst(L"ignored");
    }
    first.SaveErrorLst(L"");
    // Both handlers must name the same media type mismatch code.
    EXPECT_EQ(CTovraUserErrorHandler::MediaTypeMismatch, H::MediaTypeMismatch);
}

} // namespace
