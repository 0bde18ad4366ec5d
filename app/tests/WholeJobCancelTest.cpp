// Cancel and quit end the whole job, every label format left in it: a file
// of many formats from the drive and a host's job, cancelled with the Menu
// key, with Quit at the resume question, at a prompt, by a condition (also
// one whose end closes its dialog) or by the end of a key script, and in a
// terminal by the Menu key and Esc; the panel's log says in one line how
// many labels the job printed. A key script's steps reach the panel between
// the labels of a long job, its waits among them.
#include "DriveSamples.h"
#include "PageTestSupport.h"
#include "RunningTovraII.h"

#include "testkit/ProgramRun.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace whole_job_cancel {
namespace {

using namespace std::chrono_literals;
using app_test::RunningTovraII;

constexpr int kFormats = 3000;
// From the status screen to the drive's one file, which the last Return prints.
constexpr const char* kPrintFromTheDrive = "menu\ndown\ndown\ndown\ndown\nreturn\nreturn\nreturn\n";
const std::string kReady = "Ready\nLABEL 4.00 x 6.00\nRIBBON 4.33 BLACK\n--\n";
const std::string kCancelled = "Printing cancelled.\nPress OK.\n--\n";
const std::string kMediaOut = "Unable to Print-53\nMedia sensor shows\nend of media.\nPrint job\n--\n";
// A label whose text is asked for when it prints.
const std::string kPromptedLabel =
    "STARTLABEL\nSTARTTEXT\nTEXT A\nGETTEXT Name?\nPOSITION 0.5, 0.5\nENDTEXT\nENDLABEL\n";

std::string SampleLabel()
{
    const auto samples = app::DriveSamples();
    const auto sample = std::find_if(samples.begin(), samples.end(),
                                     [](const app::DriveSample& s) { return std::string(s.name) == "sample.zpl"; });
    return sample == samples.end() ? std::string() : std::string(sample->contents);
}

std::string Times(const std::string& text, int times)
{
    std::string all;
    all.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// A device folder with a job on the drive, or in the spool file that the
// print server takes at start for a host's job.
class JobDevice : public testkit::TestDeviceFolder {
public:
    JobDevice(const std::string& job, bool hostJob) : TestDeviceFolder("wholejob")
    {
        // An engine without a cutter: the menu opens on Status Info.
        MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n");
        if (hostJob) {
            MakeFile("registry.txt", "registry 1\n"
                                     "[\"Software\\RHK\\SysSetup\\OnLineSetup\"]\n"
                                     "\"ConnectionType\" = int 2\n"
                                     "end\n");
            MakeFile("SD/Store/ktrdata.prn", job);
        } else {
            MakeFile("Hard Disk/sample.zpl", job);
        }
    }
    int LabelsPrinted() const { return page_test::LabelsPrinted(*this / "Output"); }
    // The panel log's lines that tell how far a cancelled job got, from
    // their words on.
    std::vector<std::string> CancelLines() const
    {
        const std::string log = Contents("SD/Store/Logging/PANEL_LOG.TXT");
        std::vector<std::string> lines;
        for (size_t at = log.find("Print job cancelled"); at != std::string::npos;
             at = log.find("Print job cancelled", at + 1)) {
            lines.push_back(log.substr(at, log.find_first_of("\r\n", at) - at));
        }
        return lines;
    }
};

TEST(WholeJobCancel, MenuOrTheScriptsEndEndsAJobOfManyFormatsOnEveryRoad)
{
    const std::string many = Times(SampleLabel(), kFormats);
    // The job takes one step between two labels, a wait passing there whole:
    // two labels print before the third step.
    const std::string twoLabels = "wait 0.1\nwait 0.1\n";
    const struct {
        const char* how;
        std::string job;
        bool hostJob;
        std::string script;
        std::string shown;
        int labels;
        std::string line; // the one line of the panel's log
    } cases[] = {
        {"Menu on a drive's file", many, false, kPrintFromTheDrive + twoLabels + "menu\nprint\nreturn\nprint\n",
         kCancelled + kReady, 2, "Print job cancelled after 2 labels"},
        {"Menu on a host's job", many, true, twoLabels + "menu\nprint\nreturn\nprint\n", kCancelled + kReady, 2,
         "Print job cancelled after 2 labels"},
        {"the script's end during a drive's file", many, false, kPrintFromTheDrive + twoLabels, "", 2,
         "Print job cancelled after 2 labels"},
        {"the script's end during a host's job", many, true, twoLabels, "", 2, "Print job cancelled after 2 labels"},
        // The Menu key on the question is its Quit: the file's other four
        // formats were printed all the same.
        {"Quit at the resume question", Times(SampleLabel(), 5), false,
         kPrintFromTheDrive + std::string("condition 53 on\nreturn\ncondition 53 off\nmenu\nprint\n"), kReady, 0,
         "Print job cancelled after 0 of 1 labels"},
        {"Quit at the resume question in the third format", Times(SampleLabel(), 5), false,
         kPrintFromTheDrive + twoLabels + "condition 53 on\nreturn\ncondition 53 off\nmenu\nprint\n", kReady, 2,
         "Print job cancelled after 2 labels"},
        // The cutter's fault cancels the job; Return closes its dialog.
        {"a condition that cancels the job", Times(SampleLabel(), 5), false,
         kPrintFromTheDrive + twoLabels + "condition 80 on\nreturn\ncondition 80 off\nprint\n", kReady, 2,
         "Print job cancelled after 2 labels"},
        // Media out after one before the job ends the job, though its end
        // closes the dialog before the job looks again: no label after it.
        {"media out whose end closes its dialog", "^XA^FO50,50^A0N,40,40^FDLabel^FS^PQ200^XZ", false,
         "condition 53 on\ncondition 53 off\n" + std::string(kPrintFromTheDrive) + twoLabels +
             "condition 53 on\nprint\ncondition 53 off\nwait 0.1\nwait 0.1\nprint\n",
         kMediaOut + kReady, 2, "Print job cancelled after 2 of 200 labels"},
        // Menu on the second format's prompt: the first was answered.
        {"a cancelled prompt", "STARTKVN\n" + Times(kPromptedLabel, 3) + "ENDKVN\n", false,
         kPrintFromTheDrive + std::string("return\nwait 0.1\nmenu\nprint\nreturn\nprint\n"), kCancelled + kReady,
         1, "Print job cancelled after 1 label"},
        // One format of many labels.
        {"Menu after a wait", "^XA^FO50,50^A0N,40,40^FDLong^FS^PQ99999999^XZ", false,
         kPrintFromTheDrive + std::string("wait 2\nmenu\nprint\nreturn\nprint\n"), kCancelled + kReady, 1,
         "Print job cancelled after 1 of 99999999 labels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const JobDevice device(c.job, c.hostJob);
        const testkit::ProgramRun run = testkit::RunKeyScript(TOVRA_II_PROGRAM, device, c.script);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.shown);
        EXPECT_EQ(device.LabelsPrinted(), c.labels);
        EXPECT_EQ(device.CancelLines(), std::vector<std::string>{c.line});
    }
}

using namespace app_test::terminal_keys;

void PrintTheFile(RunningTovraII& tovra)
{
    Press(tovra, kMenu);
    Press(tovra, kDown, 4);
    Press(tovra, kReturn, 3);
}

TEST(WholeJobCancel, InTheTerminalMenuEndsTheJobAndEscTheProgramWithinASecond)
{
    const JobDevice device(Times(SampleLabel(), kFormats), false);
    RunningTovraII tovra(device, 24, 80);
    ASSERT_TRUE(tovra.WaitForScreen("Esc = quit")) << "the first frame";
    PrintTheFile(tovra);
    ASSERT_TRUE(tovra.WaitFor(device / "Output/label-000001.png")) << "the job prints";
    Press(tovra, kMenu);
    ASSERT_TRUE(tovra.AnswerPrintingCancelled([&] { return !device.CancelLines().empty(); }));
    tovra.Idle(500ms);
    const int printed = device.LabelsPrinted();
    tovra.Idle(1s);
    EXPECT_EQ(device.LabelsPrinted(), printed) << "no label after the cancel";
    EXPECT_LT(printed, kFormats);
    EXPECT_EQ(device.CancelLines(),
              std::vector<std::string>{"Print job cancelled after " + std::to_string(printed) +
                                       (printed == 1 ? " label" : " labels")});

    // The panel is ready again: the file prints anew, and Esc ends the
    // program while it prints.
    PrintTheFile(tovra);
    ASSERT_TRUE(tovra.WaitUntil([&] { return device.LabelsPrinted() > printed; })) << "the job prints again";
    const auto quitAt = std::chrono::steady_clock::now();
    const size_t shown = tovra.Screen().size();
    tovra.Type("\x1b");
    EXPECT_TRUE(tovra.WaitUntil([&] { return tovra.Screen().find("\x1b[?1049l", shown) != std::string::npos; }));
    EXPECT_LE(std::chrono::steady_clock::now() - quitAt, 1s);
    const std::optional<int> status = tovra.WaitForEnd();
    ASSERT_TRUE(status) << "it ended";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_LT(device.LabelsPrinted(), 2 * kFormats);
}

} // namespace
} // namespace whole_job_cancel
