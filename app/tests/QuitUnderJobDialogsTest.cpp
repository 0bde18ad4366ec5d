// A quit ends TovraII whatever dialog a running job has up (the media-out
// dialog of a drive's or a host's job, the resume question, the cancel
// question, the configuration label's job under a condition): the end of a
// key script, or a key or a signal in the terminal. The job stops as a
// cancel stops it, and the registry and the printed labels stay whole.
#include "PageTestSupport.h"
#include "RunningTovraII.h"

#include "testkit/ProgramRun.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using app_test::RunningTovraII;

// So many labels that a terminal run is still printing them when the test
// brings up a dialog.
constexpr int kLabelsInTheJob = 20000;
const std::string kJob = "^XA^FO50,50^A0N,40,40^FDQuit^FS^PQ" + std::to_string(kLabelsInTheJob) + "^XZ";
// From the status screen to the drive's one file, which the last Return prints.
constexpr const char* kPrintFromTheDrive = "menu\ndown\ndown\ndown\ndown\nreturn\nreturn\nreturn\n";
const std::string kMediaOut = "Unable to Print-53\nMedia sensor shows\nend of media.\nPrint job\n--\n";

// A device folder with the job on the drive and, for a host's job, in the
// spool file that the print server takes at start.
class JobDevice : public testkit::TestDeviceFolder {
public:
    explicit JobDevice(bool spoolJob = false) : TestDeviceFolder("quit")
    {
        // An engine without a cutter: the menu opens on Status Info.
        MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n");
        MakeFile("Hard Disk/sample.zpl", kJob);
        if (spoolJob) {
            MakeFile("registry.txt", "registry 1\n"
                                     "[\"Software\\RHK\\SysSetup\\OnLineSetup\"]\n"
                                     "\"ConnectionType\" = int 2\n"
                                     "end\n");
            MakeFile("SD/Store/ktrdata.prn", kJob);
        }
    }
    int LabelsPrinted() const { return page_test::LabelsPrinted(*this / "Output"); }
};

TEST(QuitUnderJobDialogs, AKeyScriptThatEndsUnderAJobsDialogEndsTheProgram)
{
    const std::string drive = kPrintFromTheDrive;
    const struct {
        const char* dialog;
        std::string script;
        std::string shown; // what the script's last "print" shows
        bool spoolJob = false;
    } cases[] = {
        {"media out during a drive's job", drive + "condition 53 on\nprint\n", kMediaOut},
        {"media out during a host's job", "condition 53 on\nprint\n", kMediaOut, true},
        {"the resume question", drive + "condition 53 on\ncondition 53 off\nprint\n",
         "Printing interrupted.\nResume job or\nquit printing?\n= Quit OK = Resume\n--\n"},
        {"the cancel question", drive + "menu\nwait 0.01\nprint\n", "Press OK.\n--\n"},
        // Status Info > Print Config. Label with the ribbon out and in again
        // meanwhile, as the panel's fuzz target found it; the script ends
        // before the label.
        {"the configuration label's job",
         "menu\nreturn\ncondition 58 on\nwait 0.6\ncondition 58 off\nwait 0.6\ndown\nprint\nreturn\n",
         "Info\nPrint Config. Label\nShow Font List\nSelect = OK\nScroll =\n--\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        const JobDevice device(c.spoolJob);
        const testkit::ProgramRun run = testkit::RunKeyScript(TOVRA_II_PROGRAM, device, c.script);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.out.ends_with(c.shown)) << run.out;
        EXPECT_NE(run.err.find("Print job cancelled after"), std::string::npos) << "the job was up, and stopped";
        EXPECT_LT(device.LabelsPrinted(), kLabelsInTheJob);
        EXPECT_TRUE(app_test::RegistryWhole(device)) << device.Contents("registry.txt");
    }
}

using namespace app_test::terminal_keys;

// In real time a condition set in the device folder reaches the engine
// before the panel, and ends the job itself; the Menu key's cancel question
// is the job's dialog here.
TEST(QuitUnderJobDialogs, InTheTerminalAKeyOrASignalEndsTheProgramWithinASecond)
{
    for (const app_test::QuitWay& c : app_test::QuitWays()) {
        SCOPED_TRACE(c.how);
        const JobDevice device;
        RunningTovraII tovra(device, 24, 80);
        ASSERT_TRUE(tovra.WaitForScreen("Esc = quit")) << "the first frame";
        Press(tovra, kMenu);
        Press(tovra, kDown, 4);
        Press(tovra, kReturn, 3);
        ASSERT_TRUE(tovra.WaitFor(device / "Output/label-000001.png")) << "the job prints";
        Press(tovra, kMenu);
        tovra.Idle(500ms);
        const int printed = device.LabelsPrinted();
        EXPECT_LT(printed, kLabelsInTheJob) << "the cancel question is up";
        const auto quitAt = std::chrono::steady_clock::now();
        const size_t shown = tovra.Screen().size();
        c.quit(tovra);
        // The terminal given back; the sanitizers' checks at exit come after.
        EXPECT_TRUE(tovra.WaitUntil([&] { return tovra.Screen().find("\x1b[?1049l", shown) != std::string::npos; }));
        EXPECT_LE(std::chrono::steady_clock::now() - quitAt, 1s);
        const std::optional<int> status = tovra.WaitForEnd();
        ASSERT_TRUE(status) << "it ended";
        EXPECT_TRUE(tovra.TerminalAsBefore());
        EXPECT_TRUE(app_test::RegistryWhole(device)) << device.Contents("registry.txt");
        EXPECT_EQ(device.LabelsPrinted(), printed) << "nothing printed after the question";
        EXPECT_NE(device.Contents("SD/Store/Logging/PANEL_LOG.TXT").find("Print job cancelled after"),
                  std::string::npos)
            << "the job's end is logged";
    }
}

} // namespace
