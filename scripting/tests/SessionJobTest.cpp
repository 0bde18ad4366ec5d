// The job loop of the label session: labels made and printed in order, the
// questions before each print, the installed supply's rotation and the
// system fonts.
#include "ScriptLanguage.h"
#include "SessionFixture.h"

#include "mfc/MessageLoop.h"
#include "mfc/WinUser.h"

#include <cwchar>
#include <functional>

namespace {

// A static text command line of a command list.
std::string TextLine(const std::string& text)
{
    // The text goes between command 19 and a fixed run of fields; a text holding '|' or a newline
    // would split the command.
    return "19|" + text + "|30|30|600|90|Arial|MANUAL|12|L||0|F|1|F|F|F|F|F\n";
}

using Asked = std::vector<std::string>;

// A session whose factory has no parser for any language.
class SessionWithoutParsers : public TestSession {
    class Factory : public CParserFactory {
    public:
        Factory()
        {
            // Every language from ZPL to XKVN gets the ZPL family with both remaining entries
            // null, leaving ProcessData nothing to parse a job with.
            for (int language = SCRIPT_LANGUAGE_ZPL; language <= SCRIPT_LANGUAGE_XKVN; ++language) {
                SetLanguage(language, {ZPL_FAMILY, nullptr, nullptr});
            }
        }
    };

public:
    explicit SessionWithoutParsers(YInterface* drawing) : TestSession(drawing)
    {
        // Replaces whatever factory the base set up.
        m_pParserFactory = std::make_unique<Factory>();
    }
};

class SessionJob : public SessionFixture {};

TEST_F(SessionJob, EachNewLabelAndPrintCommandMakesAndPrintsALabel)
{
    // Two formats: a new label with one text and a print, then a new label with two texts and a
    // print. The 2 between them adds no print.
    RunJob("1\n" + TextLine("first") + "2\n5\n1\n" + TextLine("second") + TextLine("third") + "5\n");
    ASSERT_EQ(printer.prints.size(), 2u);
    EXPECT_EQ(printer.prints[0].texts, std::vector<CString>{L"first"});
    EXPECT_EQ(printer.prints[1].texts, (std::vector<CString>{L"second", L"third"}));
    // The label left after the job has application type CUSTOM and no page-size limit.
    EXPECT_EQ(drawing.CurrentLabel().appType, CString(L"CUSTOM"));
    EXPECT_TRUE(drawing.CurrentLabel().pageSizeUnlimited);
    // BeforePrint runs once for each print.
    EXPECT_EQ(CallbackLog::asked, (Asked{"print", "print"}));
}

// A job's labels are committed to the card once, as it ends, whatever its
// labels; one the engine fails (a print, or the commit) goes no further and
// ends with the engine's reason, neither cut short nor done.
TEST_F(SessionJob, EachJobCommitsItsLabelsOnceAndOneTheEngineFailsEndsThere)
{
    // Three formats, each a new label, one text and a print.
    const std::string threeFormats = "1\n" + TextLine("a") + "5\n1\n" + TextLine("b") + "5\n1\n" + TextLine("c") + "5\n";
    const struct {
        const char* what;
        std::string job;
        std::wstring failSecondPrint;
        std::wstring failCommit;
        size_t prints;
        int commits;
        std::wstring failure;
    } cases[] = {
        {"three formats", threeFormats, L"", L"", 3, 1, L""},
        {"nothing printed", "1\n" + TextLine("a"), L"", L"", 0, 0, L""},
        {"the second print failed", threeFormats, L"the disk is full (engine error 29)", L"", 2, 1,
         L"the disk is full (engine error 29)"},
        {"the commit failed", threeFormats, L"", L"not on the card (engine error 5)", 3, 1,
         L"not on the card (engine error 5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        printer.prints.clear();
        printer.commits = 0;
        printer.failCommit = c.failCommit;
        session->BeforePrintCallback = nullptr;
        int printsSeen = 0;
        // The session takes a plain function, so the captureless lambda below calls this static.
        // It is reassigned on each pass to capture that pass's case and counter.
        static std::function<void()> beforePrint;
        beforePrint = [&] {
            // On the second print, the printer stops after no labels and reports the case's engine
            // reason, so its PrintLabels returns false.
            if (++printsSeen == 2 && !c.failSecondPrint.empty()) {
                printer.failNextPrint = c.failSecondPrint;
                printer.stopAfter = 0;
            }
        };
        session->BeforePrintCallback = [] { beforePrint(); };
        RunJob(c.job);
        // A failed print is still recorded. In the second-print case the third format never
        // prints.
        EXPECT_EQ(printer.prints.size(), c.prints);
        // The commit runs once per job that printed, even after a failed print; a job with no
        // print commits nothing.
        EXPECT_EQ(printer.commits, c.commits);
        EXPECT_EQ(std::wstring(session->EngineFailure().GetString()), c.failure);
        // A failure of the engine does not count as a job cut short.
        EXPECT_FALSE(session->JobCutShort());
    }
}

TEST_F(SessionJob, AJobOfNoLanguageOrWithoutParserPrintsNothing)
{
    // Language codes 7 and 0, and null data, reach no parser.
    RunJob("1\n5\n", 7);
    RunJob("1\n5\n", 0);
    session->ProcessData(nullptr);
    // The same drawing, through a session whose factory parses no language.
    SessionWithoutParsers plain(&drawing);
    std::vector<BYTE> job{'^', 'X', 'A', '^', 'X', 'Z'};
    plain.ProcessData(new ScriptingData(job, 1));
    EXPECT_TRUE(printer.prints.empty());
    // No job got as far as a question.
    EXPECT_TRUE(CallbackLog::asked.empty());
}

TEST_F(SessionJob, PrintDataTakeTheJobsQuantityAndStartOverWithTheNextJob)
{
    // Command 14 sets the quantity of the print that follows.
    RunJob("1\n14|3\n5\n");
    // A new job starts again from quantity 1. The quantities -2 and empty are refused and leave it
    // at 1.
    RunJob("1\n5\n14|-2\n5\n14|\n5\n");
    ASSERT_EQ(printer.prints.size(), 4u);
    EXPECT_EQ(printer.prints[0].entries.at(0).quantity, 3);
    EXPECT_EQ(printer.prints[1].entries.at(0).quantity, 1);
    // A quantity that prints nothing is a script error: the quantity stays.
    EXPECT_EQ(printer.prints[2].entries.at(0).quantity, 1);
    EXPECT_EQ(printer.prints[3].entries.at(0).quantity, 1);
    EXPECT_EQ(printer.prints[0].entries.at(0).labelName, CString(L"*CurrentLabel*"));
}

struct PrintCheckCase {
    const char* name;
    const char* commands; // before the print command
    // The answers the callbacks give to the tape, ribbon and script-error questions.
    bool tapeAnswer, ribbonAnswer, errorsAnswer;
    // The questions expected, in order.
    Asked asked;
    bool printed;
};

TEST_F(SessionJob, QuestionsBeforeAPrintAskOnlyWhatDiffersAndStopAtTheFirstNo)
{
    const PrintCheckCase cases[] = {
        {"parts equal but for case", "36|tape-1\n35|RIB-9\n", true, true, true, {"print"}, true},
        {"tape differs, yes", "36|TAPE-2\n", true, true, true, {"tape", "print"}, true},
        {"tape differs, no: nothing more asked", "36|TAPE-2\n35|RIB-1\n37|x\n37|y\n", false, true, true, {"tape"},
         false},
        {"ribbon differs, no", "36|TAPE-1\n35|RIB-1\n", true, false, true, {"ribbon"}, false},
        {"both differ, yes to both", "36|T\n35|R\n", true, true, true, {"tape", "ribbon", "print"}, true},
        {"script errors, yes", "37|bad\n37|worse\n", true, true, true, {"errors", "print"}, true},
        {"script errors, no", "37|bad\n", true, true, false, {"errors"}, false},
        {"empty job part differs from the installed one", "36|\n", true, true, true, {"tape", "print"}, true},
    };
    for (const PrintCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        CallbackLog::Reset();
        CallbackLog::tapeAnswer = c.tapeAnswer;
        CallbackLog::ribbonAnswer = c.ribbonAnswer;
        CallbackLog::errorsAnswer = c.errorsAnswer;
        // The installed parts, against which the job's 36 (tape) and 35 (ribbon) entries are
        // compared without regard to case.
        session->SetInstalledPartNames(L"TAPE-1", L"rib-9");
        printer.prints.clear();
        // Each case is one job: a new label, its commands, then one print.
        RunJob(std::string("1\n") + c.commands + "5\n");
        EXPECT_EQ(CallbackLog::asked, c.asked);
        EXPECT_EQ(printer.prints.size(), c.printed ? 1u : 0u);
        // The script-error count reads 0 once a job has ended, whatever errors its 37 commands
        // raised.
        EXPECT_EQ(session->ScriptErrorCount(), 0);
    }
}

TEST_F(SessionJob, AQuestionHoldsForTheNextPrintOnly)
{
    session->SetInstalledPartNames(L"TAPE-1", L"RIB-1");
    // The tape mismatch and one error before the first print are asked there. The second print
    // asks only print, and a new error before the third is asked again.
    RunJob("1\n36|OTHER\n37|e\n5\n5\n37|e\n5\n");
    EXPECT_EQ(CallbackLog::asked, (Asked{"tape", "errors", "print", "print", "errors", "print"}));
    EXPECT_EQ(printer.prints.size(), 3u);
}

TEST_F(SessionJob, WhatAJobLeftUnaskedDoesNotReachTheNextJobOrABuiltInLabel)
{
    session->SetInstalledPartNames(L"TAPE-1", L"RIB-1");
    // Errors and mismatches with no print after them ask nothing, and the next job asks only
    // before its print.
    RunJob("1\n37|e\n37|e\n36|OTHER\n35|OTHER\n");
    RunJob("1\n5\n");
    EXPECT_EQ(CallbackLog::asked, Asked{"print"});

    // An error and a mismatch after the job's last print do not reach the config label's print.
    RunJob("1\n5\n37|after the last print\n36|OTHER\n");
    CString text = L"config";
    session->PrintConfigLabel(text, 1);
    EXPECT_EQ(CallbackLog::asked, (Asked{"print", "print", "print"}));
    EXPECT_EQ(printer.prints.size(), 3u);
}

// The session whose job the print cancels, as the main window's callbacks
// cancel it when the user does.
CSessionManager* g_cancelling = nullptr;
// A plain function for the session's callback. It records the print as usual, then cancels the
// session in g_cancelling.
void CancelAtThePrint()
{
    CallbackLog::BeforePrint();
    g_cancelling->CancelJob();
}

// Concatenates the text the given number of times; zero or fewer gives an empty string.
std::string Times(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// Whether a job can go on after an interruption is the job's: only a job
// under way that nothing ended can; between jobs an interruption or a
// cancel reaches no job, and a job's end says how it ended.
struct SeenAtThePrint {
    bool running = false;
    bool canResume = false;
    // Starts true, so a false reading proves the callback ran.
    bool canResumeOnceCancelled = true;
};
SeenAtThePrint g_seen;
// Takes its readings in order within one print's callback: running, after an interrupt, and after
// a cancel.
void InterruptThenCancelAtThePrint()
{
    g_seen.running = g_cancelling->JobRunning();
    g_cancelling->InterruptJob();
    g_seen.canResume = g_cancelling->JobCanResume();
    g_cancelling->CancelJob();
    g_seen.canResumeOnceCancelled = g_cancelling->JobCanResume();
}

TEST_F(SessionJob, OnlyAJobUnderWayThatNothingEndedCanResume)
{
    g_cancelling = session.get();
    // Before any job, an interrupt and a cancel find nothing to act on.
    session->InterruptJob();
    session->CancelJob();
    EXPECT_FALSE(session->JobRunning());
    EXPECT_FALSE(session->JobCanResume()) << "no job to interrupt";

    session->BeforePrintCallback = &InterruptThenCancelAtThePrint;
    // Two formats, the first of three labels; the callback interrupts and then cancels at the
    // first print.
    RunJob("1\n14|3\n5\n1\n5\n");
    EXPECT_TRUE(g_seen.running);
    EXPECT_TRUE(g_seen.canResume);
    EXPECT_FALSE(g_seen.canResumeOnceCancelled);
    EXPECT_FALSE(session->JobRunning());
    EXPECT_TRUE(session->JobCancelled());
    EXPECT_EQ(printer.prints.size(), 1u) << "the second format is not printed";

    session->BeforePrintCallback = &CallbackLog::BeforePrint;
    session->CancelJob(); // between jobs: the next one is not cancelled
    RunJob("1\n14|2\n5\n");
    EXPECT_FALSE(session->JobCancelled());
    // The job after it prints both labels of its quantity.
    EXPECT_EQ(session->JobLabelsPrinted(), 2);
}

TEST_F(SessionJob, ACancelOrAQuitEndsTheWholeJobInEveryLanguage)
{
    // Jobs of three label formats (a JPL job prints once, at its end).
    const struct {
        const char* language;
        int code;
        std::string job;
        size_t formats;
    } cases[] = {
        {"ZPL", SCRIPT_LANGUAGE_ZPL, Times("^XA^FO50,50^GB100,100,3^FS^XZ", 3), 3},
        {"DPL", SCRIPT_LANGUAGE_DPL, Times("\x02L\nD11\n1X1100000200020b0150010000020002\nE\n", 3), 3},
        {"JPL", SCRIPT_LANGUAGE_JPL, "m d\nJ\nS l1;0,0,68,71,400\nG 40,100,0;R:300,100\nA 1\n", 1},
        {"KVN", SCRIPT_LANGUAGE_KVN,
         "STARTKVN\n" +
             Times("STARTLABEL\nSTARTSHAPE\nSHAPETYPE RECTANGLE\nPOSITION 0.1, 0.1\nWIDTH 1\nHEIGHT 1\nENDSHAPE\n"
                   "ENDLABEL\n",
                   3) +
             "ENDKVN\n",
         3},
        {"XKVN", SCRIPT_LANGUAGE_XKVN,
         "<KVN-DOCUMENT><LABELS>" +
             Times("<LABEL HEIGHT=\"4\"><LINE START-X=\"0\" START-Y=\"1\" END-X=\"2\" END-Y=\"1\"/></LABEL>", 3) +
             "</LABELS></KVN-DOCUMENT>",
         3},
    };
    const auto runJob = [](CSessionManager& job, const std::string& text, int language) {
        job.ProcessData(new ScriptingData(std::vector<BYTE>(text.begin(), text.end()), language));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // No UseCommandListParser here, so each job goes through its own language's parser.
        TestSession parsing(&drawing); // the languages' own parsers
        g_cancelling = &parsing;
        parsing.BeforePrintCallback = &CancelAtThePrint;
        printer.prints.clear();
        runJob(parsing, c.job, c.code);
        // The cancel comes in the first print's callback. That print still reaches the printer;
        // the others don't.
        EXPECT_EQ(printer.prints.size(), 1u) << "cancelled at its first print";
        EXPECT_TRUE(parsing.JobCutShort());
        // The next job is whole again.
        parsing.BeforePrintCallback = &CallbackLog::BeforePrint;
        runJob(parsing, c.job, c.code);
        EXPECT_EQ(printer.prints.size(), 1 + c.formats);
        EXPECT_FALSE(parsing.JobCutShort());
        {
            // A quit that no loop has taken yet ends the job before its print.
            const mfc::ManualTimeScope loop;
            // Posted before the job starts, so the job meets it before any print.
            PostQuitMessage(0);
            runJob(parsing, c.job, c.code);
            EXPECT_TRUE(mfc::QuitPending()) << "left for the program's loop";
            EXPECT_TRUE(parsing.JobCutShort()) << "a quit cuts it short as a cancel does";
            EXPECT_FALSE(parsing.JobCancelled());
        }
        // The job that met the quit added no print.
        EXPECT_EQ(printer.prints.size(), 1 + c.formats);
    }
    EXPECT_TRUE(SessionLogLines().empty()) << ReadLog(SESSION_ERROR_LOG_NAME)
                                           << "no label reported dropped by a job that was ended";
}

// Where the job of the next test ends: at its nth print, which stops after
// some of its labels, by a cancel or a quit.
struct JobStop {
    int atPrint = 0; // 0: the job runs to its end
    // How many labels of that print reach the printer before it stops.
    int labelsOfIt = 0;
    // A quit instead of a cancel.
    bool quit = false;
};
JobStop g_stop;
int g_printsSeen = 0;
RecordingPrinter* g_stopping = nullptr;
// Counts prints from 1. At the chosen one it sets the printer to stop after labelsOfIt labels,
// then quits or cancels, so that print comes up short.
void StopAtTheChosenPrint()
{
    if (++g_printsSeen != g_stop.atPrint) {
        return;
    }
    g_stopping->stopAfter = g_stop.labelsOfIt;
    if (g_stop.quit) {
        PostQuitMessage(0);
    } else {
        g_cancelling->CancelJob();
    }
}
// A mismatch answer that posts a quit and refuses, ending the job at that question.
bool QuitAtTheQuestion(bool)
{
    PostQuitMessage(0);
    return false;
}

TEST_F(SessionJob, AJobCancelledOrQuitSaysInOneLineHowManyLabelsItPrinted)
{
    const std::string fiveLabels = "1\n14|5\n5\n";
    const std::string threeLabels = "1\n14|3\n5\n";
    // A job of one format reports labels printed out of those asked (2 of 5). A job of more
    // formats reports the total printed: three one-label formats before the fourth give 3, and
    // three labels plus one of the second format give 4, with "label" singular for 1.
    const struct {
        const char* what;
        std::string job;
        JobStop stop;
        const wchar_t* line; // null: none
    } cases[] = {
        {"one format cut short", fiveLabels, {1, 2, false}, L"Print job cancelled after 2 of 5 labels"},
        {"one format, a quit before its first label", fiveLabels, {1, 0, true},
         L"Print job cancelled after 0 of 5 labels"},
        {"the fourth of five formats", Times("1\n5\n", 5), {4, 0, false}, L"Print job cancelled after 3 labels"},
        {"the second of three formats of three labels", Times(threeLabels, 3), {2, 1, true},
         L"Print job cancelled after 4 labels"},
        {"the second of two formats, one label printed", Times("1\n5\n", 2), {2, 0, false},
         L"Print job cancelled after 1 label"},
        {"a job that ran to its end", Times(threeLabels, 2), {}, nullptr},
    };
    g_cancelling = session.get();
    g_stopping = &printer;
    session->BeforePrintCallback = &StopAtTheChosenPrint;
    // Only the drawing log's cancel lines matter here.
    const auto cancelLines = [this] {
        std::vector<std::wstring> lines;
        for (const std::wstring& line : drawingLog)
            if (line.find(L"cancelled") != std::wstring::npos) lines.push_back(line);
        return lines;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drawingLog.clear();
        g_stop = c.stop;
        g_printsSeen = 0;
        {
            const mfc::ManualTimeScope loop; // takes a quit the job left
            RunJob(c.job);
        }
        EXPECT_EQ(cancelLines(), c.line ? std::vector<std::wstring>{c.line} : std::vector<std::wstring>{});
    }

    // A quit at a question between two formats; a built-in label's own
    // cancel, and a built-in label and a job after it that run to their end.
    drawingLog.clear();
    session->SetInstalledPartNames(L"TAPE-1", L"RIB-1");
    // At the second format's tape question the callback quits and answers no, after the first
    // format printed one label.
    session->MismatchCallback = &QuitAtTheQuestion;
    {
        const mfc::ManualTimeScope loop;
        RunJob("1\n5\n1\n36|OTHER\n5\n1\n5\n");
    }
    EXPECT_EQ(cancelLines(), std::vector<std::wstring>{L"Print job cancelled after 1 label"});
    drawingLog.clear();
    // Cancels at the config label's first print with none of its one label printed.
    g_stop = {1, 0, false};
    g_printsSeen = 0;
    CString text = L"config";
    session->PrintConfigLabel(text, 1);
    EXPECT_EQ(cancelLines(), std::vector<std::wstring>{L"Print job cancelled after 0 of 1 labels"});
    drawingLog.clear();
    // atPrint 0 never matches the count, which is already past it, so nothing stops.
    g_stop = {};
    session->PrintConfigLabel(text, 1);
    RunJob(threeLabels);
    EXPECT_TRUE(cancelLines().empty()) << "a cancel ends its own job only";
}

TEST_F(SessionJob, EachJobStartsFromAnEmptyLabelAndDropsTheOneItLeftUnprinted)
{
    // ZPL jobs one after the other, as hosts and the USB drive send them; each
    // printed label is listed by the left edges of its boxes.
    const std::string unfinished = "^XA^FO20,20^GB10,10,10^FS^XZ^XA^FO60,20^GB10,10,10^FS";
    struct Case {
        const char* what;
        std::vector<std::string> jobs;
        std::vector<std::vector<int>> labels;
        int dropped; // labels logged as dropped
    };
    // In the first case the open label at 60 is dropped and logged, and the next job's leading
    // fields make a label of their own. A leading ^XZ does not print the open label, ^XZ alone
    // after a printed label drops nothing, and ^XA^XZ prints an empty label.
    const Case cases[] = {
        {"a second host's job after an unfinished one",
         {unfinished, "^FO100,20^GB10,10,10^FS^XZ^XA^FO140,20^GB10,10,10^FS^XZ"},
         {{20}, {100}, {140}},
         1},
        {"a file beginning with ^XZ after an unfinished one",
         {unfinished, "^XZ^XA^FO100,20^GB10,10,10^FS^XZ"},
         {{20}, {100}},
         1},
        {"a job of ^XZ alone after a printed label", {"^XA^FO20,20^GB10,10,10^FS^XZ", "^XZ"}, {{20}}, 0},
        {"an empty label of the job itself prints", {"^XA^XZ"}, {{}}, 0},
    };
    for (const Case& c : cases) {
        // A fresh printer, drawing and session for each case, at the fixture's printer profile.
        RecordingPrinter recorded;
        YInterface zplDrawing{nullptr, &recorded};
        zplDrawing.SetPrinterProfile(drawing.GetPrinterProfile());
        TestSession zpl(&zplDrawing);
        // Removes the session log so the dropped count is this case's alone.
        std::filesystem::remove(m_folder / "SD/Store/Logging" / SESSION_ERROR_LOG_NAME);
        for (const std::string& job : c.jobs) {
            zpl.ProcessData(new ScriptingData(std::vector<BYTE>(job.begin(), job.end()), SCRIPT_LANGUAGE_ZPL));
        }
        std::vector<std::vector<int>> labels;
        for (const PrintRecord& print : recorded.prints) {
            labels.emplace_back();
            for (const ObjectRecord& object : print.objects) labels.back().push_back(object.frame.left);
        }
        EXPECT_EQ(labels, c.labels) << c.what;
        EXPECT_EQ(zplDrawing.GetLabelObjectCount(), 0) << c.what << ": nothing of the job outlives it";
        int dropped = 0;
        // Counts the session log lines that report a dropped label.
        for (const std::string& line : SessionLogLines()) dropped += line.find("it was dropped") != std::string::npos;
        EXPECT_EQ(dropped, c.dropped) << c.what;
    }
}

TEST_F(SessionJob, AnInstalledHalfTurnTurnsEachLabelOnceHoweverOftenItPrints)
{
    session->SetInstalledRotation(0x80);
    // A new label with a text is printed twice. Then 32 sets a print rotation of 90 before a third
    // print, and a new label is printed.
    RunJob("1\n" + TextLine("a") + "5\n5\n32|90\n5\n1\n5\n");
    ASSERT_EQ(printer.prints.size(), 4u);
    EXPECT_EQ(printer.prints[0].rotationTenths, 1800);
    // The second print of the same label is not turned a second time.
    EXPECT_EQ(printer.prints[1].rotationTenths, 1800);
    // A print rotation replaces the turn, which the next print makes again.
    EXPECT_EQ(printer.prints[2].rotationTenths, 2700);
    EXPECT_EQ(printer.prints[3].rotationTenths, 1800);
    EXPECT_FALSE(printer.prints[3].portrait);

    session->SetInstalledRotation(0x20);
    RunJob("1\n5\n");
    // With flag 0x20 the label prints at 0 tenths.
    EXPECT_EQ(printer.prints[4].rotationTenths, 0);
}

TEST_F(SessionJob, InstalledSupplyFlagsGiveRotationAndOrientationByTheirFirstBit)
{
    const struct {
        // Flag 0x20 is checked first, then 0x40, then 0x80. 0xE0 holds 0x20 and reads as 45 and
        // portrait; 0xC0 lacks it and reads as 0x40 does; none of the three gives 0 and landscape.
        UINT flags;
        int rotation;
        bool portrait;
    } cases[] = {{0x20, 45, true}, {0x40, 0, true},  {0x80, 180, false},
                 {0x00, 0, false}, {0xE0, 45, true}, {0xC0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        session->SetInstalledRotation(c.flags);
        EXPECT_EQ(session->InstalledRotation(), c.rotation);
        EXPECT_EQ(session->Portrait(), c.portrait);
        // A new label takes the installed orientation, which the drawing library then reports as 1
        // or 0.
        RunJob("1\n");
        EXPECT_EQ(drawing.IsLabelPrinterPortrait(0, nullptr), c.portrait ? 1 : 0);
    }
}

TEST_F(SessionJob, LabelOffsetsOfTheMainProgramGoWithEveryPrint)
{
    // The offsets are in inches, as the print record's fields carry them.
    session->setXOffset(0.25f);
    session->setYOffset(-0.5f);
    RunJob("1\n5\n");
    ASSERT_EQ(printer.prints.size(), 1u);
    EXPECT_FLOAT_EQ(printer.prints[0].offsetX, 0.25f);
    EXPECT_FLOAT_EQ(printer.prints[0].offsetY, -0.5f);
}

TEST_F(SessionJob, SystemFontsAreCopiedAndFoundByFaceNameWithoutRegardToCase)
{
    LOGFONTW arial, courier;
    std::wcscpy(arial.lfFaceName, L"Arial");
    std::wcscpy(courier.lfFaceName, L"Courier");
    courier.lfWeight = FW_BOLD;
    SystemFontList fonts;
    fonts.Add(&arial);
    // A null entry among the fonts still leaves the others found.
    fonts.Add(nullptr);
    fonts.Add(&courier);
    session->SetSystemFonts(&fonts);
    // Changed after SetSystemFonts, yet lookups still find Courier, so the session keeps fonts of
    // its own rather than pointing into this one.
    std::wcscpy(courier.lfFaceName, L"Changed");

    ASSERT_NE(session->GetSystemFont(L"arial"), nullptr);
    EXPECT_STREQ(session->GetSystemFont(L"arial")->lfFaceName, L"Arial");
    ASSERT_NE(session->GetSystemFont(L"COURIER"), nullptr);
    // The bold weight shows the whole font was kept, not only its face.
    EXPECT_EQ(session->GetSystemFont(L"COURIER")->lfWeight, FW_BOLD);
    EXPECT_EQ(session->GetSystemFont(L"Tahoma"), nullptr);

    SystemFontList one;
    one.Add(&arial);
    // A new list replaces the old one entirely, and null clears them all.
    session->SetSystemFonts(&one);
    EXPECT_EQ(session->GetSystemFont(L"Courier"), nullptr);
    session->SetSystemFonts(nullptr);
    EXPECT_EQ(session->GetSystemFont(L"Arial"), nullptr);
}

} // namespace
