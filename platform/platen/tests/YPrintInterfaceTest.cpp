/*
 * Tests YPrintInterface against RecordingEngine, a driver registered under "PRN1:" that rebuilds
 * each label from the label start control, the raster writes and the label end control that
 * PrintLabels sends. The callbacks are plain function pointers, so they can only be captureless
 * lambdas or functions, and they record into globals such as g_calls. The tests compare these
 * records with the engine's kept rasters, sequence numbers and cuts. This covers progress and
 * cancel ordering, engine refusals with and without a message filter, cut options, prompted
 * fields, message filtering and quits.
 */
#include "SampleLabelCheck.h"

#include "devices/PrinterDriverCodes.h"
#include "devices/RasterStream.h"
#include "mfc/MessageLoop.h"
#include "platen/YPrintInterface.h"
#include "wince/Devices.h"
#include "wince/Errors.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace fs = std::filesystem;
using easel_test::SampleLabel;
using ZXing::BarcodeFormat;

// A print engine that keeps the labels it is sent, and refuses the label
// start of one label, once, when asked to.
class RecordingEngine : public wince::DeviceDriver {
public:
    // refuseLabel counts labels from 1: with one label kept, labels.size() + 1 is 2, so
    // refuseLabel 2 refuses the second start. It is reset to 0 first, so a retry of that label
    // goes through. A refused start is not recorded, so a retried label appears once in sequences.
    bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) override
    {
        if (code == devices::IOCTL_RASTER_LABEL_START) {
            if (static_cast<int>(labels.size()) + 1 == refuseLabel) {
                refuseLabel = 0;
                SetLastError(devices::ERROR_NOT_READY_TO_PRINT);
                return false;
            }
            EXPECT_EQ(inSize, sizeof header);
            std::memcpy(&header, in, sizeof header);
            EXPECT_EQ(header.flags & devices::RASTER_MSB_FIRST, devices::RASTER_MSB_FIRST);
            // The raster is sized from the header so that Write can reject lines beyond the
            // label's height.
            current.Reset(static_cast<int>(header.widthDots), static_cast<int>(header.heightLines));
            line = 0;
            return true;
        }
        if (code == devices::IOCTL_RASTER_LABEL_END) {
            EXPECT_EQ(line, current.Height()) << "every line was sent";
            labels.push_back(current);
            // The engine label number written to out is the count of kept labels, so the first
            // label returns 1.
            sequences.push_back(header.sequence);
            if (out && outSize >= sizeof(DWORD)) {
                *static_cast<DWORD*>(out) = static_cast<DWORD>(labels.size());
            }
            return true;
        }
        if (code == IOCTL_PRN_GET_INSTALLED_OPTIONS) {
            *static_cast<DWORD*>(out) = cutter ? INSTALLED_OPTION_CUTTER : 0;
            *returned = sizeof(DWORD);
            return true;
        }
        if (code == IOCTL_PRN_FEED_AND_CUT) {
            // Records how many labels were kept when the cut came: cutting after each of two
            // labels gives {1, 2}.
            cutsAfter.push_back(static_cast<int>(labels.size()));
            return true;
        }
        // Cancel printing succeeds, and any other control code fails.
        return code == IOCTL_PRN_CANCEL_PRINTING;
    }
    // Whole lines, one or several a write.
    bool Write(const void* data, DWORD size, DWORD* written) override
    {
        // A write past the label's height fails with ERROR_INVALID_PARAMETER, which makes the
        // written size check in SendLabel fail. Each line is copied from its bytesPerLine offset,
        // and Stride bytes are taken from it.
        EXPECT_EQ(size % header.bytesPerLine, 0u) << "whole lines";
        const int lines = static_cast<int>(size / header.bytesPerLine);
        if (line + lines > current.Height()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        const auto* bytes = static_cast<const BYTE*>(data);
        for (int i = 0; i < lines; ++i) {
            std::memcpy(current.Row(line++), bytes + i * header.bytesPerLine, static_cast<size_t>(current.Stride()));
        }
        *written = size;
        return true;
    }

    devices::RasterLabelHeader header;
    easel::Raster current;
    int line = 0;
    std::vector<easel::Raster> labels;
    std::vector<DWORD> sequences;
    std::vector<int> cutsAfter;
    int refuseLabel = 0;
    bool cutter = true;
};

// The callbacks append here in the order PrintLabels calls them, and each test compares the whole
// sequence.
std::vector<std::string> g_calls;

class YPrintInterfaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        easel_test::UseMachineFonts();
        folder = fs::path(testing::TempDir()) / ("platen-" + std::to_string(::getpid()));
        wince::SetDeviceFolder(folder);
        // "PRN1:" is the default device name of YPrintInterface, so the CreateFile call in
        // PrintLabels opens this engine.
        wince::RegisterDevice(L"PRN1:", engine);
        g_calls.clear();
        print.m_pfnJobStart = []() -> CWnd* {
            g_calls.push_back("start");
            return nullptr;
        };
        print.m_pfnComposingProgress = [](int stage, int current, int total) {
            g_calls.push_back("label " + std::to_string(current) + " of " + std::to_string(total));
        };
        print.m_pfnJobEnd = [] { g_calls.push_back("end"); };
        SampleLabel::Build(yi);
    }
    void TearDown() override
    {
        // Unregistered so that the next test's CreateFile cannot reach this fixture's engine.
        wince::RegisterDevice(L"PRN1:", nullptr);
        easel::SetFontFileFinder(nullptr);
        fs::remove_all(folder);
    }

    fs::path folder;
    std::shared_ptr<RecordingEngine> engine = std::make_shared<RecordingEngine>();
    YPrintInterface print;
    YInterface yi{nullptr, &print};
    easel_test::LogCollector log;
};

TEST_F(YPrintInterfaceTest, EachLabelReachesTheEngineAndScans)
{
    easel::Raster::ResetPeak();
    // The peak is measured from the rasters alive before the job, so only what the job and the
    // engine allocate is counted.
    const size_t before = easel::Raster::LiveBytes();
    ASSERT_TRUE(yi.StartPrint(3, 0, 1, 1));
    // The current number is the label's position within the print and total is the sum of every
    // entry's LabelCount. No progress call follows the last label.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"start", "label 1 of 2", "label 2 of 2", "end"}));
    ASSERT_EQ(engine->labels.size(), 2u);
    EXPECT_EQ(engine->sequences, (std::vector<DWORD>{1, 2}));
    EXPECT_EQ(engine->header.dpi, 203u);
    for (int i = 0; i < 2; ++i) {
        easel_test::ExpectSampleLabel(engine->labels[static_cast<size_t>(i)], i == 0 ? "TOVRA-0001" : "TOVRA-0002");
    }
    // With the default cut option, a cut comes only when passed + done reaches total, which is
    // after label 2 here.
    EXPECT_EQ(engine->cutsAfter, (std::vector<int>{2})) << "cut after the job by default";
    // The engine keeps its three rasters; the printing adds at most three.
    const size_t labelBytes = static_cast<size_t>(102) * 1218;
    EXPECT_LE(easel::Raster::PeakBytes() - before, 6 * labelBytes);
    EXPECT_EQ(print.GetLabelsPrinted(), 2);
}

TEST_F(YPrintInterfaceTest, MemoryStaysBoundedWhateverTheJobsSize)
{
    engine->cutter = false;
    // Clearing labels after every control leaves only the engine's current raster, so the peak
    // reflects the printing's own memory.
    struct Dropping : RecordingEngine {
        bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) override
        {
            const bool ok = RecordingEngine::IoControl(code, in, inSize, out, outSize, returned);
            labels.clear();    // keep nothing: only the printer's own memory counts
            return ok;
        }
    };
    // Replaces the fixture's engine, so the fixture's engine->labels stays empty for this test.
    wince::RegisterDevice(L"PRN1:", std::make_shared<Dropping>());
    yi.InitPrintData();
    yi.AddPrintData(L"*CurrentLabel*", 20, 1, 2, easel::PRINTDATA_SEQUENCE);
    easel::Raster::ResetPeak();
    const size_t before = easel::Raster::LiveBytes();
    ASSERT_TRUE(yi.StartPrint(3, 0, 1, 1));
    // Forty labels are sent one at a time with the single raster that PrintLabels reuses.
    EXPECT_EQ(print.GetLabelsPrinted(), 40);
    // At most three label rasters for the printing, one more for the
    // engine's line buffer.
    EXPECT_LE(easel::Raster::PeakBytes() - before, 4 * static_cast<size_t>(102) * 1218);
}

TEST_F(YPrintInterfaceTest, CancelStopsBetweenLabels)
{
    yi.InitPrintData();
    yi.AddPrintData(L"*CurrentLabel*", 5, 1, 1, easel::PRINTDATA_FIXED);
    // Trace: before label 1 g_calls holds {start}, before label 2 it holds two entries, and before
    // label 3 it holds three entries, so the third check cancels and two labels are printed.
    print.m_pfnIsJobCancelled = [] { return g_calls.size() >= 3; };    // after the second label began
    EXPECT_FALSE(yi.StartPrint(3, 0, 1, 1));
    EXPECT_EQ(engine->labels.size(), 2u);
    EXPECT_EQ(g_calls.back(), "end");
    EXPECT_EQ(print.GetLabelsPrinted(), 2);
    // A cancel ends the job without calling NoteEngineFailure, so nothing is logged.
    EXPECT_TRUE(log.lines.empty()) << "the job that asked for the print says how far it got";

    g_calls.clear();
    engine->labels.clear();
    print.m_pfnIsJobCancelled = nullptr;
    // The check before the first label already cancels, so no progress call is made and only start
    // and end are recorded.
    print.m_pfnIsCancelledByPrinter = [] { return true; };
    EXPECT_FALSE(yi.StartPrint(3, 0, 1, 1));
    EXPECT_TRUE(engine->labels.empty());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"start", "end"}));
}

TEST_F(YPrintInterfaceTest, AConditionOfTheEngineEndsTheJobAndIsReported)
{
    // Without a filter, EngineFailed returns Failed for the refused second label, so the job ends
    // after one label and logs the engine's error.
    engine->refuseLabel = 2;
    EXPECT_FALSE(yi.StartPrint(3, 0, 1, 1));
    EXPECT_EQ(engine->labels.size(), 1u);
    EXPECT_EQ(print.GetLastEngineError(), devices::ERROR_NOT_READY_TO_PRINT);
    EXPECT_TRUE(log.Has(L"engine error 21"));
    EXPECT_EQ(g_calls.back(), "end");
    // The default cut comes after the last label, and the job never reached it.
    EXPECT_TRUE(engine->cutsAfter.empty()) << "no cut for a job that did not end";

    // CreateFile then fails, yet start and end are still called, because the start callback runs
    // before the engine is opened.
    wince::RegisterDevice(L"PRN1:", nullptr);
    log.lines.clear();
    g_calls.clear();
    EXPECT_FALSE(yi.StartPrint(3, 0, 1, 1));
    EXPECT_TRUE(log.Has(L"no print engine"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"start", "end"}));
}

bool g_endedByPrinter = false;

TEST_F(YPrintInterfaceTest, WithAFilterALabelAConditionStoppedGoesAgainUnlessTheConditionEndsTheJob)
{
    mfc::ManualTimeScope time;
    // With a filter, a refusal with ERROR_NOT_READY_TO_PRINT becomes Stopped, so the loop repeats
    // the same label after the messages are handled and the cancel is checked. The engine error
    // stays 0 because NoteEngineFailure is never called.
    print.m_pfnMessageFilter = [](void*, UINT, WPARAM, LPARAM) { return true; };
    print.m_pfnIsCancelledByPrinter = [] { return g_endedByPrinter; };
    for (const bool ends : {false, true}) {
        SCOPED_TRACE(ends ? "the condition ends the job" : "the job goes on");
        engine->labels.clear();
        engine->sequences.clear();
        g_calls.clear();
        g_endedByPrinter = false;
        engine->refuseLabel = 2;
        if (ends) {
            // The refused label's condition is one that ends the job.
            print.m_pfnComposingProgress = [](int, int current, int) { g_endedByPrinter = current == 2; };
        }
        EXPECT_EQ(yi.StartPrint(3, 0, 1, 1) != FALSE, !ends);
        EXPECT_EQ(engine->sequences, ends ? std::vector<DWORD>{1} : (std::vector<DWORD>{1, 2}));
        EXPECT_EQ(print.GetLabelsPrinted(), ends ? 1 : 2);
        EXPECT_EQ(print.GetLastEngineError(), 0u) << "the job did not end on the engine's refusal";
        EXPECT_TRUE(log.lines.empty());
    }
}

TEST_F(YPrintInterfaceTest, CutOptions)
{
    struct Case {
        int cut;
        bool cutter;
        std::vector<int> cutsAfter;
    };
    // Cut 0 cuts after each label, 1 cuts after the last label and 2 never cuts; without a cutter
    // there is no cut at all.
    const Case cases[] = {{0, true, {1, 2}}, {1, true, {2}}, {2, true, {}}, {0, false, {}}};
    for (const Case& c : cases) {
        engine->labels.clear();
        engine->cutsAfter.clear();
        engine->cutter = c.cutter;
        // The third argument carries the case's cut value to the job's options.
        yi.SetPrintOptions(0, 0, c.cut, 0, 0, 0);
        ASSERT_TRUE(yi.StartPrint(3, 0, 1, 1));
        EXPECT_EQ(engine->cutsAfter, c.cutsAfter) << c.cut << c.cutter;
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(YPrintInterfaceTest, PromptedFieldsAreAskedOnceBeforeTheFirstLabel)
{
    yi.DeleteAllLabelObjects();
    auto* barcode = static_cast<YDrawBarCode*>(yi.CreateNewObject(118, CRect(250, 1000, 3250, 1500), 1, 0));
    yi.SetSelectByObject(barcode, 0);
    int error = 0;
    yi.SetSelectedBarcodeProperties(L"Code 128 Auto", 0.75f, 20, 3.0f, 0, 0, 0, 0, 0, L"DEFAULT", &error, 0);
    barcode->SetPromptFlags(1, 0, 0, 0);
    yi.SetSelectedPrompt(L"Batch?", L"DEFAULT", 0, L"Message", 1, L"", L"");
    yi.InitPrintData();
    yi.AddPrintData(L"*CurrentLabel*", 2, 1, 1, easel::PRINTDATA_FIXED);
    // The counter is static because the prompt callback must stay captureless.
    static int asked = 0;
    asked = 0;
    yi.m_pfnPromptVariableData = [](YDrawObj* object, int, CString, CString, CString, int, int, int kind, LPARAM) {
        ++asked;
        EXPECT_EQ(kind, 1);
        static_cast<YDrawBarCode*>(object)->SetBarcodeData(L"BATCH-9");
        return true;
    };
    ASSERT_TRUE(yi.StartPrint(3, 0, 1, 1));
    // The callback runs once for a two-label print, because the prompts are asked before the loop
    // and not once for each label.
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(engine->labels.size(), 2u);
    // The second label scans as the entered value, so the answer holds for every label of the
    // print.
    EXPECT_EQ(easel_test::Scan(engine->labels[1], BarcodeFormat::Code128), "BATCH-9");

    // A prompt the operator cancels ends the job before any label.
    engine->labels.clear();
    yi.m_pfnPromptVariableData = [](YDrawObj*, int, CString, CString, CString, int, int, int, LPARAM) { return false; };
    // Both parts are needed: a prompt answered false ends the job only when IsCancelled also
    // reports a cancel. Otherwise the field keeps its default.
    print.m_pfnIsJobCancelled = [] { return true; };
    EXPECT_FALSE(yi.StartPrint(3, 0, 1, 1));
    EXPECT_TRUE(engine->labels.empty());
}

// The program's window while a job prints: one message cancels the job, the
// other is one the program's filter keeps back until the job has ended.
constexpr UINT WM_CANCEL_JOB = WM_APP + 1;
constexpr UINT WM_KEPT_BACK = WM_APP + 2;
bool g_cancelled = false;

class ProgramWnd : public CWnd {
public:
    // This window is the target that the program's messages are posted to while the job runs.
    BOOL Open() { return CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }

protected:
    afx_msg LRESULT OnCancelJob(WPARAM, LPARAM)
    {
        g_calls.push_back("cancel");
        g_cancelled = true;
        return 0;
    }
    afx_msg LRESULT OnKeptBack(WPARAM, LPARAM)
    {
        g_calls.push_back("kept back");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProgramWnd, CWnd)
ON_MESSAGE(WM_CANCEL_JOB, OnCancelJob)
ON_MESSAGE(WM_KEPT_BACK, OnKeptBack)
END_MESSAGE_MAP()

ProgramWnd* g_program = nullptr;

TEST_F(YPrintInterfaceTest, WithAFilterTheProgramsMessagesAreHandledBeforeEachLabel)
{
    mfc::ManualTimeScope time;
    ProgramWnd program;
    ASSERT_TRUE(program.Open());
    g_program = &program;
    g_cancelled = false;
    yi.InitPrintData();
    yi.AddPrintData(L"*CurrentLabel*", 5, 1, 1, easel::PRINTDATA_FIXED);
    print.m_pfnIsJobCancelled = [] { return g_cancelled; };
    // The user cancels while the second label prints.
    print.m_pfnComposingProgress = [](int, int current, int total) {
        g_calls.push_back("label " + std::to_string(current) + " of " + std::to_string(total));
        if (current == 2) g_program->PostMessage(WM_CANCEL_JOB, 0, 0);
    };
    // The filter holds back only WM_KEPT_BACK, so the message posted before the job survives every
    // round of message handling.
    print.m_pfnMessageFilter = [](void*, UINT message, WPARAM, LPARAM) { return message != WM_KEPT_BACK; };
    program.PostMessage(WM_KEPT_BACK, 0, 0);

    EXPECT_FALSE(yi.StartPrint(3, 0, 1, 1));
    EXPECT_EQ(engine->labels.size(), 2u);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"start", "label 1 of 5", "label 2 of 5", "cancel", "end"}));
    // With the job over, the held message is finally dispatched.
    mfc::RunUntilIdle();
    EXPECT_EQ(g_calls.back(), "kept back") << "held until the job ended, then handled";

    // Without a filter the program's messages wait for the job's end.
    g_calls.clear();
    g_cancelled = false;
    // Without a filter, HandleMessages does nothing, so the posted cancel is not dispatched during
    // the job and all five labels print.
    print.m_pfnMessageFilter = nullptr;
    program.PostMessage(WM_CANCEL_JOB, 0, 0);
    EXPECT_TRUE(yi.StartPrint(3, 0, 1, 1));
    EXPECT_EQ(g_calls.back(), "end");
    g_program = nullptr;
}

// A dialog that a job's callback runs (the cancel or resume question): it
// waits for a key that never comes, and a timer posts a quit while it is up.
class WaitingDialog : public CWnd {
public:
    int Run()
    {
        CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        // A timer posts a quit while the modal loop waits; the test expects the loop to return -1
        // when that quit ends it.
        SetTimer(1, 100, nullptr);
        const int result = RunModalLoop();
        DestroyWindow();
        return result;
    }

protected:
    afx_msg void OnTimer(UINT_PTR)
    {
        KillTimer(1);
        PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WaitingDialog, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

// The cancel or resume question, up before the third label: the quit ends
// it, and its answer does not cancel.
bool AskBeforeTheThirdLabel()
{
    // Three entries (start and two progress calls) mean the check before the third label is
    // running. The dialog's quit stays pending, and IsCancelled checks QuitPending again after
    // this callback returns false.
    if (g_calls.size() == 3) {
        g_calls.push_back("dialog " + std::to_string(WaitingDialog().Run()));
    }
    return false;
}

void QuitWhileTheSecondLabelPrints(int, int current, int)
{
    if (current == 2) {
        // The quit posted here is seen by the QuitPending check before label 3, so the job stops
        // after two labels.
        PostQuitMessage(0);
    }
}

TEST_F(YPrintInterfaceTest, AQuitStopsTheJobAsACancelDoesWhateverDialogACallbackHasUp)
{
    mfc::ManualTimeScope time;
    yi.InitPrintData();
    yi.AddPrintData(L"*CurrentLabel*", 5, 1, 1, easel::PRINTDATA_FIXED);
    // Saved so that the dialog cases keep the fixture's progress recorder, whose entries
    // AskBeforeTheThirdLabel counts.
    const auto progress = print.m_pfnComposingProgress;
    const struct {
        const char* how;
        bool filtered; // the job handles the program's messages before each label
        bool underDialog;
    } cases[] = {
        {"quit while printing, filtered", true, false},
        {"quit while printing", false, false},
        {"quit under a callback's dialog, filtered", true, true},
        {"quit under a callback's dialog", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        engine->labels.clear();
        g_calls.clear();
        print.m_pfnMessageFilter = nullptr;
        if (c.filtered) {
            print.m_pfnMessageFilter = [](void*, UINT, WPARAM, LPARAM) { return true; };
        }
        print.m_pfnComposingProgress = c.underDialog ? progress : &QuitWhileTheSecondLabelPrints;
        print.m_pfnIsJobCancelled = c.underDialog ? &AskBeforeTheThirdLabel : nullptr;
        EXPECT_FALSE(yi.StartPrint(3, 0, 1, 1));
        EXPECT_EQ(engine->labels.size(), 2u) << "stopped before the next label";
        EXPECT_EQ(g_calls.back(), "end");
        if (c.underDialog) {
            EXPECT_EQ(g_calls[3], "dialog -1") << "the quit ended the dialog";
        }
        // The job does not consume the quit: the loop after the job still ends on it, and no quit
        // remains pending after that.
        EXPECT_EQ(mfc::RunUntilIdle(), mfc::LoopEnd::Quit) << "the quit reaches the program's loop";
        EXPECT_FALSE(mfc::QuitPending());
    }
}

} // namespace
