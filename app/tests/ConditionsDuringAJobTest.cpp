// A printer condition while a job prints, whatever the instant it comes:
// between two labels, as the engine is asked to start a label (it refuses
// it) or to end one (it spoils it). One that ends the job ends it although
// the condition clears before the job looks again; media out that
// interrupts a label asks the resume question, and Resume prints that label
// once and goes on, Quit ends the job.
#include "BarcodeScan.h"
#include "CPrintJobCallbacks.h"
#include "CTovraMainWnd.h"
#include "MainWindowFixture.h"
#include "MenuingData.h"
#include "TestSupport.h"
#include "TovraIdleWnd.h"

#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "devices/PrinterConditions.h"
#include "devices/RasterStream.h"
#include "easel/ImageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Idle = TovraIdleWnd;

class JobWindow : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_pMsgDlg;
};

// Five labels, each with its number in a bar code.
constexpr const char* kNumberedLabels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<KVN-DOCUMENT><LABELS><LABEL HEIGHT=\"1\">"
    "<BARCODE POSITION-X=\"0.2\" POSITION-Y=\"0.2\" HEIGHT=\"0.6\" TYPE=\"CODE 128 A\" DENSITY=\"20\">"
    "<DATASOURCE><SEQUENCE START=\"1\" INCREMENT=\"1\" NUMBER-OF-LABELS=\"5\" PREFIX=\"SN-\"/></DATASOURCE>"
    "</BARCODE></LABEL></LABELS></KVN-DOCUMENT>\n";

// When the condition comes: as a step between two labels, or as the engine
// takes the request that starts or ends the third label.
enum class Instant { BetweenLabels, LabelStart, LabelEnd };

const char* Name(Instant instant)
{
    switch (instant) {
    case Instant::BetweenLabels: return "between labels";
    case Instant::LabelStart: return "at a label's start";
    case Instant::LabelEnd: return "before a label's end";
    }
    return "";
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
    // The job takes one step before each label: two labels print, then the
    // condition comes at the instant.
    void ConditionAfterTwoLabels(UINT code, Instant instant)
    {
        ThenWait(std::chrono::milliseconds(1));
        ThenWait(std::chrono::milliseconds(1));
        if (instant == Instant::BetweenLabels) {
            Condition(code, true);
            return;
        }
        const DWORD request =
            instant == Instant::LabelStart ? devices::IOCTL_RASTER_LABEL_START : devices::IOCTL_RASTER_LABEL_END;
        Then([code, request] { EXPECT_TRUE(devices::Printer().RaiseConditionAtRequest(request, code)); });
    }
    // Before it asks about a label that the engine did not print, the job
    // takes a step of its own, once the condition's dialog has closed.
    void ThenTheRefusedLabelsStep(Instant instant)
    {
        if (instant != Instant::BetweenLabels) ThenWait(std::chrono::milliseconds(1));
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
    std::vector<std::string> Printed() const
    {
        std::vector<fs::path> labels;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Folder() / "Output", error)) {
            if (entry.path().extension() == ".png") labels.push_back(entry.path());
        }
        std::sort(labels.begin(), labels.end());
        std::vector<std::string> numbers;
        for (const fs::path& label : labels) {
            std::wstring loadError;
            const auto image = easel::LoadImageFile(label, loadError);
            numbers.push_back(image ? easel_test::Scan(*image, ZXing::BarcodeFormat::Code128) : "unreadable");
        }
        return numbers;
    }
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

TEST_F(ConditionsDuringAJob, MediaOutThatInterruptsALabelAsksAndResumePrintsItOnceQuitEndsTheJob)
{
    for (const Instant instant : kInstants) {
        for (const bool resume : {true, false}) {
            SCOPED_TRACE(std::string(Name(instant)) + (resume ? ", Resume" : ", Quit"));
            FreshWindow();
            ConditionAfterTwoLabels(devices::SensorMediaOut, instant);
            ThenShows(L"Unable to Print-53");
            Condition(devices::SensorMediaOut, false);
            ThenTheRefusedLabelsStep(instant);
            ThenShows(L"Resume job or");
            ThenPress(resume ? VK_RETURN : VK_MENU);
            PrintTheJob();

            EXPECT_EQ(Printed(), Numbers(resume ? 5 : 2));
            EXPECT_EQ(m_log.Has(L"Print job cancelled after 2 of 5 labels"), !resume);
        }
    }
}

TEST_F(ConditionsDuringAJob, ResumeWhileTheMediaIsStillOutShowsTheConditionAndAsksAgain)
{
    ConditionAfterTwoLabels(devices::SensorMediaOut, Instant::LabelStart);
    ThenShows(L"Unable to Print-53");
    ThenPress(VK_RETURN); // OK on the dialog, the media still out
    ThenTheRefusedLabelsStep(Instant::LabelStart);
    ThenShows(L"Resume job or");
    ThenPress(VK_RETURN);
    // The engine refuses the label again: its dialog and the question once more.
    ThenShows(L"Unable to Print-53");
    Condition(devices::SensorMediaOut, false);
    ThenTheRefusedLabelsStep(Instant::LabelStart);
    ThenShows(L"Resume job or");
    ThenPress(VK_RETURN);
    PrintTheJob();

    EXPECT_EQ(Printed(), Numbers(5));
}

TEST_F(ConditionsDuringAJob, AnInterruptedJobUnderAMessageDialogIsEndedByThePrinter)
{
    CTovraErrMessageDlg openDialog(&Main(), CTovraErrMessageDlg::MSG_DLG_ICON_A, L"Wiper", L"Engage it");
    const struct {
        const char* name;
        int state;
        bool dialogOpen;
        bool ended;
    } cases[] = {
        {"interrupted, the question to come", Idle::PRINTING_INTERUPTED_STATE, false, false},
        {"printing under a dialog", Idle::PRINTING_UPDATE_STATE, true, false},
        {"interrupted under a dialog", Idle::PRINTING_INTERUPTED_STATE, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Main().IdleWnd()->SetState(Idle::READY_STATE);
        Main().IdleWnd()->SetState(Idle::PRINTING_UPDATE_STATE);
        Main().IdleWnd()->SetState(c.state);
        Main().m_pMsgDlg = c.dialogOpen ? &openDialog : nullptr;
        EXPECT_EQ(CPrintJobCallbacks::IsCancelledByPrinter(), c.ended);
        Main().m_pMsgDlg = nullptr;
    }
}

} // namespace
