// A printer condition while a job prints, whatever the instant it comes:
// before the job's first label, between two labels, as the engine is asked
// to start a label (it refuses it) or to end one (it spoils it). One that
// ends the job ends it although the condition clears before the job looks
// again; media or ribbon out that the message table answers with the resume
// question asks it, whatever dialog the job runs under or comes meanwhile:
// Resume prints every label once, in order (Resume while still out brings
// the dialog and the question again), Quit ends the job. A job that a
// condition ended under the dialog is not asked.
#include "CPrintJobCallbacks.h"
#include "CTovraMainWnd.h"
#include "MainWindowFixture.h"
#include "MenuingData.h"
#include "PrintedLabels.h"
#include "TestSupport.h"
#include "TovraIdleWnd.h"

#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "devices/PrinterConditions.h"
#include "devices/RasterStream.h"
#include "testkit/LoopbackHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Idle = TovraIdleWnd;

class JobWindow : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_pInterruptDlg;
    using CTovraMainWnd::m_pMsgDlg;
    using CTovraMainWnd::m_pPrintServer;
};

// Five labels, each with its number in a bar code.
constexpr const char* kNumberedLabels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<KVN-DOCUMENT><LABELS><LABEL HEIGHT=\"1\">"
    "<BARCODE POSITION-X=\"0.2\" POSITION-Y=\"0.2\" HEIGHT=\"0.6\" TYPE=\"CODE 128 A\" DENSITY=\"20\">"
    "<DATASOURCE><SEQUENCE START=\"1\" INCREMENT=\"1\" NUMBER-OF-LABELS=\"5\" PREFIX=\"SN-\"/></DATASOURCE>"
    "</BARCODE></LABEL></LABELS></KVN-DOCUMENT>\n";

// When the condition comes: as a step before the job's first label or
// between two labels, or as the engine takes the request that starts or ends
// the third label.
enum class Instant { BeforeTheFirstLabel, BetweenLabels, LabelStart, LabelEnd };

const char* Name(Instant instant)
{
    switch (instant) {
    case Instant::BeforeTheFirstLabel: return "before the first label";
    case Instant::BetweenLabels: return "between labels";
    case Instant::LabelStart: return "at a label's start";
    case Instant::LabelEnd: return "before a label's end";
    }
    return "";
}

// The labels that print before the condition comes.
int LabelsBefore(Instant instant)
{
    return instant == Instant::BeforeTheFirstLabel ? 0 : 2;
}

class ConditionsDuringAJob : public app_test::MainWindowFixture<JobWindow> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Files().MakeFile("Hard Disk/numbered.xkvn", kNumberedLabels);
        Open();
    }

    JobWindow& Main() { return *m_main; }
    void Condition(UINT code, bool on) { Then([this, code, on] { SetCondition(code, on); }); }
    // The text is on the LCD when the step runs (in a dialog's loop, the
    // job waiting under it).
    void ThenShows(const wchar_t* text)
    {
        Then([this, text] { EXPECT_TRUE(Shows(text)) << Screen(); });
    }
    // Media out, and back, before the job: the next media out ends the job
    // rather than ask to resume it.
    void MediaOutSeenBefore()
    {
        Condition(devices::SensorMediaOut, true);
        Condition(devices::SensorMediaOut, false);
        RunSteps();
    }
    // The job takes one step before each label: the labels before the
    // instant print, then the conditions come at it (more than one only in
    // a step).
    void ConditionsAt(Instant instant, const std::vector<UINT>& codes)
    {
        for (int label = 0; label < LabelsBefore(instant); ++label) ThenWait(std::chrono::milliseconds(1));
        if (instant == Instant::BeforeTheFirstLabel || instant == Instant::BetweenLabels) {
            Then([this, codes] {
                for (const UINT code : codes) SetCondition(code, true);
            });
            return;
        }
        ASSERT_EQ(codes.size(), 1u);
        const DWORD request =
            instant == Instant::LabelStart ? devices::IOCTL_RASTER_LABEL_START : devices::IOCTL_RASTER_LABEL_END;
        Then([code = codes.front(), request] {
            EXPECT_TRUE(devices::Printer().RaiseConditionAtRequest(request, code));
        });
    }
    void ConditionAfterTwoLabels(UINT code, Instant instant) { ConditionsAt(instant, {code}); }
    void ConditionsOff(const std::vector<UINT>& codes)
    {
        for (const UINT code : codes) Condition(code, false);
    }
    // Before it asks about a label that the engine did not print, the job
    // takes a step of its own, once the condition's dialog has closed.
    void ThenTheRefusedLabelsStep(Instant instant)
    {
        if (instant == Instant::LabelStart || instant == Instant::LabelEnd) ThenWait(std::chrono::milliseconds(1));
    }
    void ThenTheQuestion() { ThenShows(L"Resume job or"); }
    // A step that runs then once done holds, the loop running in real time
    // meanwhile for the hosts' sockets (then also when it never does, for the
    // test to fail on). The steps after it come from then.
    void ThenOnce(std::function<bool()> done, std::function<void()> then, int tries = 5000)
    {
        Then([this, done, then, tries] {
            if (done() || tries == 0) return then();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ThenWait(std::chrono::milliseconds(1));
            ThenOnce(done, then, tries - 1);
        });
    }
    void PrintTheJob()
    {
        ASSERT_TRUE(menuing_data::PostPath(&Main(), TovraMainWndMenuingMsgId, 3, L"\\Hard Disk\\numbered.xkvn"));
        RunUntilIdle();
        EXPECT_TRUE(StepsDone());
        EXPECT_EQ(Main().IdleWnd()->GetState(), Idle::READY_STATE);
    }

    // A window with no history of printer messages, over no labels.
    void FreshWindow()
    {
        Close();
        std::error_code error;
        fs::remove_all(Folder() / "Output", error);
        m_log.lines.clear();
        Open();
    }
    // The numbers of the labels printed, in their order.
    std::vector<std::string> Printed() const { return app_test::ScanPrintedLabels(Folder() / "Output"); }
    static std::vector<std::string> Numbers(int last)
    {
        std::vector<std::string> numbers;
        for (int n = 1; n <= last; ++n) numbers.push_back("SN-" + std::to_string(n));
        return numbers;
    }
    easel_test::LogCollector m_log;
};

const Instant kInstants[] = {Instant::BetweenLabels, Instant::LabelStart, Instant::LabelEnd};

TEST_F(ConditionsDuringAJob, AConditionThatEndsTheJobEndsItThoughItClearsBeforeTheJobLooks)
{
    const struct {
        const char* name;
        UINT code;
        bool mediaOutSeenBefore;
        const wchar_t* title;
    } conditions[] = {
        {"media out after one before the job", devices::SensorMediaOut, true, L"Unable to Print-53"},
        {"the cover opened", devices::SwitchDoorOpenWhilePrinting, false, L"Unable to Print-16"},
    };
    for (const auto& condition : conditions) {
        for (const Instant instant : kInstants) {
            SCOPED_TRACE(std::string(condition.name) + ", " + Name(instant));
            FreshWindow();
            if (condition.mediaOutSeenBefore) MediaOutSeenBefore();
            ConditionAfterTwoLabels(condition.code, instant);
            ThenShows(condition.title);
            // The condition's end closes its dialog (the printer reports no
            // errors) before the job asks whether to go on.
            Condition(condition.code, false);
            PrintTheJob();

            EXPECT_EQ(Printed(), Numbers(2)) << "no label after the dialog";
            EXPECT_TRUE(m_log.Has(L"Print job cancelled after 2 of 5 labels"));
        }
    }
}

// How the user answers the question: Resume once the media is back, Resume
// while it is still out (the dialog and the question come again; Resume
// once it is back), Quit.
enum class Answer { Resume, ResumeWhileStillOut, Quit };

const char* Name(Answer answer)
{
    switch (answer) {
    case Answer::Resume: return "Resume";
    case Answer::ResumeWhileStillOut: return "Resume while still out, then Resume";
    case Answer::Quit: return "Quit";
    }
    return "";
}

TEST_F(ConditionsDuringAJob, MediaOrRibbonOutAsksAtEveryInstantAndTheAnswerStands)
{
    const struct {
        const char* name;
        std::vector<UINT> codes;
        std::vector<const wchar_t*> dialogs; // one after the other
    } stops[] = {
        {"media out", {devices::SensorMediaOut}, {L"Unable to Print-53"}},
        {"media and ribbon out at once",
         {devices::SensorMediaOut, devices::SensorRibbonOut},
         {L"Unable to Print-53", L"Unable to Print-58"}},
    };
    const Instant instants[] = {Instant::BeforeTheFirstLabel, Instant::BetweenLabels, Instant::LabelStart,
                                Instant::LabelEnd};
    for (const auto& stop : stops) {
        for (const Instant instant : instants) {
            if (stop.codes.size() > 1 && (instant == Instant::LabelStart || instant == Instant::LabelEnd)) continue;
            for (const Answer answer : {Answer::Resume, Answer::ResumeWhileStillOut, Answer::Quit}) {
                SCOPED_TRACE(std::string(stop.name) + ", " + Name(instant) + ", " + Name(answer));
                FreshWindow();
                ConditionsAt(instant, stop.codes);
                if (answer == Answer::Resume) {
                    // The media back closes its dialog.
                    ThenShows(stop.dialogs.front());
                    ConditionsOff(stop.codes);
                } else {
                    for (const wchar_t* dialog : stop.dialogs) {
                        ThenShows(dialog);
                        ThenPress(VK_RETURN);
                    }
                }
                ThenTheRefusedLabelsStep(instant);
                ThenTheQuestion();
                if (answer == Answer::ResumeWhileStillOut) {
                    ThenPress(VK_RETURN);
                    // The engine refuses the label: its dialog, and the
                    // question once the media is back.
                    ThenShows(stop.dialogs.front());
                    ConditionsOff(stop.codes);
                    ThenWait(std::chrono::milliseconds(1));
                    ThenTheQuestion();
                }
                ThenPress(answer == Answer::Quit ? VK_MENU : VK_RETURN);
                if (answer == Answer::Quit) ConditionsOff(stop.codes);
                PrintTheJob();

                const int before = LabelsBefore(instant);
                EXPECT_EQ(Printed(), Numbers(answer == Answer::Quit ? before : 5));
                EXPECT_EQ(m_log.Has(L"Print job cancelled after " + std::to_wstring(before) + L" of 5 labels"),
                          answer == Answer::Quit);
            }
        }
    }
}

// A condition that cancels jobs, coming while the media-out dialog shows,
// ends the job: it is not asked whether to go on. So does media out that
// comes anew after the media was back (the table cancels it), though the
// job was asked about the first.
TEST_F(ConditionsDuringAJob, AJobThatAConditionEndedUnderTheDialogIsNotAsked)
{
    const struct {
        const char* name;
        std::function<void()> steps;
    } cases[] = {
        {"the cover opened under the media-out dialog",
         [this] {
             ThenShows(L"Unable to Print-53");
             Condition(devices::SwitchDoorOpenWhilePrinting, true);
             ThenPress(VK_RETURN);
             ThenShows(L"Unable to Print-16"); // the condition that stands follows
             ConditionsOff({devices::SensorMediaOut, devices::SwitchDoorOpenWhilePrinting});
         }},
        {"media on, off, on, off between two labels",
         [this] {
             Then([this] {
                 SetCondition(devices::SensorMediaOut, false);
                 SetCondition(devices::SensorMediaOut, true);
                 SetCondition(devices::SensorMediaOut, false);
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshWindow();
        ConditionAfterTwoLabels(devices::SensorMediaOut, Instant::BetweenLabels);
        c.steps();
        bool asked = false;
        Then([&] { asked = Main().m_pInterruptDlg != nullptr; });
        PrintTheJob();

        EXPECT_FALSE(asked);
        EXPECT_EQ(Printed(), Numbers(2));
        EXPECT_TRUE(m_log.Has(L"Print job cancelled after 2 of 5 labels"));
    }
}

// A job that runs under another printer-message dialog (a notice shown
// before it came, as a host's job comes) is asked as any job is when media
// out interrupts it: the question shows over the notice, whose own dialog
// the media-out one waited behind.
TEST_F(ConditionsDuringAJob, AJobUnderAnotherDialogIsAskedToo)
{
    for (const bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "Resume" : "Quit");
        FreshWindow();
        Then([this] { Main().PrintFile(L"\\Hard Disk\\numbered.xkvn"); });
        ThenWait(std::chrono::milliseconds(1)); // the first label
        Condition(devices::SensorMediaOut, true);
        ThenTheQuestion();
        Then([this] { EXPECT_NE(Main().m_pMsgDlg, nullptr) << "the notice under it"; });
        Condition(devices::SensorMediaOut, false); // which also closes the notice
        ThenPress(resume ? VK_RETURN : VK_MENU);
        Main().ShowMessageDialog(1027, CTovraErrMessageDlg::MSG_DLG_ICON_E, L"Replace Media Wiper", L"Swing it");
        RunUntilIdle();
        EXPECT_TRUE(StepsDone());

        EXPECT_EQ(Printed(), Numbers(resume ? 5 : 1));
    }
}

// A host's job sent while the media-out dialog shows waits at the print
// server (its arrival moves nothing of the job under the dialog), the job
// is asked and answered, and the host's job prints after it, once.
TEST_F(ConditionsDuringAJob, AHostJobSentWhileTheDialogShowsWaitsAndPrintsAfterTheJob)
{
    TakeHostJobs();
    for (const bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "Resume" : "Quit");
        FreshWindow();
        ConditionAfterTwoLabels(devices::SensorMediaOut, Instant::BetweenLabels);
        ThenShows(L"Unable to Print-53");
        Then([this] {
            EXPECT_TRUE(testkit::SendToLoopback(Main().m_pPrintServer->ListeningPort(),
                                                "^XA^FO50,50^BCN,80,Y,N,N^FDHOST-1^FS^XZ"));
        });
        ThenOnce([this] { return Main().m_pPrintServer->WaitingJobs() == 1; }, [this, resume] {
            ThenShows(L"Unable to Print-53");
            Condition(devices::SensorMediaOut, false);
            ThenTheQuestion();
            ThenPress(resume ? VK_RETURN : VK_MENU);
        });
        PrintTheJob();

        std::vector<std::string> printed = Numbers(resume ? 5 : 2);
        printed.push_back("HOST-1");
        EXPECT_EQ(Printed(), printed);
        EXPECT_EQ(Main().m_pPrintServer->WaitingJobs(), 0u);
        EXPECT_FALSE(Main().m_pPrintServer->JobHandedOn());
    }
}

} // namespace
