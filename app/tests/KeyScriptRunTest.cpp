// TovraII --headless --keys FILE runs a key script: it prints the LCD's
// texts, saves pictures of it, lets a job print on and ends with 0, or names
// the line it cannot read and ends with 2, having made nothing. --help
// answers with the usage.
#include "PageTestSupport.h"

#include "mfc/Screen.h"
#include "mfc/SurfacePng.h"
#include "testkit/ProgramRun.h"
#include "wince/Processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testkit::ProgramRun;

class KeyScriptRun : public ::testing::Test {
protected:
    ProgramRun RunKeys(const std::string& script) { return testkit::RunKeyScript(TOVRA_II_PROGRAM, m_device, script); }

    testkit::TestDeviceFolder m_device{"app"};
};

TEST_F(KeyScriptRun, RunsEveryStepPrintsTheLcdAndSavesItAsAPicture)
{
    const ProgramRun run = RunKeys("# the panel's first screen\n"
                            "print\n"
                            "down\nmenu\n\"a\"\nctrl+alt+f12\nhold up 1\n"
                            "condition 53 on\nwait 2.5\ncondition 53 off\n"
                            "snap " + (m_device / "lcd.png").string() + "\n"
                            "print\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The status screen, ready, with the supplies under their gauges; then
    // the menu that the Menu key opened, its first row selected, over the
    // key-hint bar.
    EXPECT_EQ(run.out, "Ready\nLABEL 4.00 x 6.00\nRIBBON 4.33 BLACK\n--\n"
                       "Cut Media\nStatus Info\nOutput Settings\nSelect = OK\nScroll =\nExit =\n--\n");
    const auto picture = mfc::LoadPng(m_device / "lcd.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), mfc::kLcdWidth);
    EXPECT_EQ(picture->Height(), mfc::kLcdHeight);
}

TEST_F(KeyScriptRun, MediaOutShowsItsDialogUntilClearedAndStandbyClosesTheMenu)
{
    const ProgramRun run = RunKeys("condition 53 on\nprint\n"
                                   "condition 53 off\nprint\n"
                                   "menu\nprint\n"
                                   "wait 59.9\nprint\n"
                                   "wait 0.1\nprint\n");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string ready = "Ready\nLABEL 4.00 x 6.00\nRIBBON 4.33 BLACK\n--\n";
    const std::string menu = "Cut Media\nStatus Info\nOutput Settings\nSelect = OK\nScroll =\n--\n";
    EXPECT_EQ(run.out,
              "Unable to Print-53\nMedia sensor shows\nend of media.\nPrint job\n--\n" + ready + menu + menu + ready);
}

// A job takes one step between two labels, and the script's end quits it:
// wait job lets the job print to its end, or until it asks the user
// something, where the script goes on. With no job it passes at once.
TEST_F(KeyScriptRun, WaitJobLetsAJobPrintToItsEndOrToWhatItAsks)
{
    const std::string thirtyLabels = "^XA^FO50,50^A0N,40,40^FDThirty^FS^PQ30^XZ";
    const std::string promptedLabel = "STARTKVN\nSTARTLABEL\nSTARTTEXT\nTEXT A\nGETTEXT Name?\n"
                                      "POSITION 0.5, 0.5\nENDTEXT\nENDLABEL\nENDKVN\n";
    // From the status screen to the drive's one file, which the last Return prints.
    const std::string printFile = "menu\ndown\ndown\ndown\ndown\nreturn\nreturn\nreturn\n";
    const std::string ready = "Ready\nLABEL 4.00 x 6.00\nRIBBON 4.33 BLACK\n--\n";
    const struct {
        const char* what;
        std::string job;
        std::string script;
        std::string shown;
        int labels; // -1: fewer than the job's 30, which the end of the script cancelled
    } cases[] = {
        {"to its end", thirtyLabels, "wait job\n" + printFile + "wait job\nprint\n", ready, 30},
        {"to a condition's dialog", thirtyLabels, printFile + "condition 53 on\nwait job\nprint\n",
         "Unable to Print-53\nMedia sensor shows\nend of media.\nPrint job\n--\n", -1},
        {"to the resume question, and on to its end once resumed", thirtyLabels,
         printFile + "condition 53 on\nwait job\ncondition 53 off\nwait job\nprint\nreturn\nwait job\nprint\n",
         "Printing interrupted.\nResume job or\nquit printing?\n= Quit OK = Resume\n--\n" + ready, 30},
        {"to a prompt, and on to its end once answered", promptedLabel,
         printFile + "wait job\nprint\nreturn\nwait job\nprint\n", "Name?\nA\nOK = Print\nMenu = Cancel\n--\n" + ready,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TestDeviceFolder device("waitjob");
        // An engine without a cutter: the menu opens on Status Info.
        device.MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n");
        device.MakeFile("Hard Disk/job.zpl", c.job);
        const ProgramRun run = testkit::RunKeyScript(TOVRA_II_PROGRAM, device, c.script);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.shown);
        const int labels = page_test::LabelsPrinted(device / "Output");
        if (c.labels < 0) {
            EXPECT_LT(labels, 30);
            EXPECT_NE(run.err.find("Print job cancelled after"), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(labels, c.labels);
            EXPECT_EQ(run.err.find("cancelled"), std::string::npos) << run.err;
        }
    }
}

TEST_F(KeyScriptRun, AStepItCannotReadEndsItWithItsLine)
{
    const ProgramRun run = RunKeys("print\n\ndown\njump\nprint\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "nothing runs from a script with a fault";
    EXPECT_NE(run.err.find("keys.txt:4: not a step: \"jump\""), std::string::npos) << run.err;
}

// Either program, given a device folder or key script that names nothing to
// use, a script it cannot read, or --keys without its file or without
// --headless, says so and ends with 2 before it makes any folder.
TEST_F(KeyScriptRun, ADeviceFolderOrScriptThatNamesNothingEndsItWithItsLine)
{
    m_device.MakeFile("keys.txt", "print\n");
    m_device.MakeFile("bad.txt", "print\njump\n");
    const std::string keys = (m_device / "keys.txt").string();
    const std::string notMade = (m_device / "not-made").string();
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--device", "", "--headless", "--keys", keys}, "--device needs a folder"},
        {{"--device=", "--headless", "--keys", keys}, "--device needs a folder"},
        {{"--headless", "--keys", keys, "--device"}, "--device needs a folder"},
        {{"--device", notMade, "--headless", "--keys", m_device.Root().string()}, "cannot read the key script"},
        {{"--device", notMade, "--headless", "--keys", (m_device / "missing.txt").string()},
         "cannot read the key script"},
        {{"--device", notMade, "--headless", "--keys", (m_device / "bad.txt").string()},
         "bad.txt:2: not a step: \"jump\""},
        {{"--device", notMade, "--headless", "--keys"}, "--keys needs the key script's file: --headless --keys FILE"},
        {{"--device", notMade, "--keys", keys}, "--keys runs the panel from a key script, without a terminal"},
    };
    for (const char* program : {TOVRA_II_PROGRAM, TOVRA_DIAGNOSTICS_PROGRAM}) {
        for (const auto& c : cases) {
            std::vector<std::string> command{program};
            command.insert(command.end(), c.options.begin(), c.options.end());
            const ProgramRun run = testkit::RunProgram(command);
            const std::string what = std::string(program) + " " + c.options.back() + ": " + run.err;
            EXPECT_EQ(run.status, 2) << what;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << what;
            EXPECT_EQ(run.out, "") << what;
            EXPECT_FALSE(std::filesystem::exists(notMade)) << what;
        }
    }
}

// A device folder that was not there (a first run, or a name mistyped) is
// made, and either program says so once, naming where.
TEST_F(KeyScriptRun, ANewDeviceFolderIsNamedWhenItIsMade)
{
    m_device.MakeFile("keys.txt", "print\n");
    const std::string keys = (m_device / "keys.txt").string();
    for (const char* program : {TOVRA_II_PROGRAM, TOVRA_DIAGNOSTICS_PROGRAM}) {
        const std::string name = std::filesystem::path(program).filename().string();
        const std::filesystem::path folder = m_device / ("typo-" + name);
        const std::string told = name + ": made a new device folder: " + folder.string() + "\n";
        const ProgramRun first = testkit::RunProgram({program, "--device", folder.string(), "--headless", "--keys", keys});
        EXPECT_EQ(first.status, 0) << name << ": " << first.err;
        EXPECT_NE(first.err.find(told), std::string::npos) << name << ": " << first.err;
        EXPECT_TRUE(std::filesystem::is_directory(folder / "SD/Store")) << name;
        const ProgramRun again = testkit::RunProgram({program, "--device", folder.string(), "--headless", "--keys", keys});
        EXPECT_EQ(again.status, 0) << name << ": " << again.err;
        EXPECT_EQ(again.err.find("made a new device folder"), std::string::npos) << name << ": " << again.err;
    }
}

// $TOVRA_HEADLESS without options is how a headless TovraII starts the
// diagnostics program, which then opens and ends. TovraII itself is never
// started so: it says that a run without a terminal needs a key script, and
// makes nothing.
TEST_F(KeyScriptRun, TovraIIStartedHeadlessWithoutAKeyScriptSaysItNeedsOne)
{
    const std::filesystem::path folder = m_device / "not-made";
    ::setenv(wince::kHeadlessVariable, "1", 1);
    const ProgramRun tovra = testkit::RunProgram({TOVRA_II_PROGRAM, "--device", folder.string()});
    const ProgramRun diagnostics = testkit::RunProgram({TOVRA_DIAGNOSTICS_PROGRAM, "--device", folder.string()});
    ::unsetenv(wince::kHeadlessVariable);
    EXPECT_EQ(tovra.status, 2) << tovra.err;
    EXPECT_EQ(tovra.err, "TovraII: $TOVRA_HEADLESS is set, and a run without a terminal needs a key script: "
                         "TovraII --headless --keys FILE\n");
    EXPECT_EQ(diagnostics.status, 0) << diagnostics.err;
    EXPECT_TRUE(std::filesystem::exists(folder)) << "the diagnostics program ran on its folder";
}

// --help answers with the usage and 0, before any folder is made; an
// unknown option still ends with 2 and points to it.
TEST_F(KeyScriptRun, HelpShowsTheUsageAndEndsWithZero)
{
    const std::filesystem::path folder = m_device / "not-made";
    for (const char* program : {TOVRA_II_PROGRAM, TOVRA_DIAGNOSTICS_PROGRAM}) {
        const std::string name = std::filesystem::path(program).filename().string();
        for (const char* help : {"--help", "-h"}) {
            const ProgramRun run = testkit::RunProgram({program, "--device", folder.string(), help});
            EXPECT_EQ(run.status, 0) << name << " " << help << ": " << run.err;
            EXPECT_TRUE(run.out.starts_with("usage: " + name + " [--device DIR]")) << run.out;
            EXPECT_EQ(run.err, "") << name;
        }
        EXPECT_FALSE(std::filesystem::exists(folder)) << name << " made no device folder";
        const ProgramRun unknown = testkit::RunProgram({program, "--verbose"});
        EXPECT_EQ(unknown.status, 2) << name;
        EXPECT_NE(unknown.err.find(name + " --help explains each option"), std::string::npos) << unknown.err;
    }
}

TEST_F(KeyScriptRun, APictureThatCannotBeSavedFailsTheRun)
{
    const ProgramRun run = RunKeys("snap " + (m_device / "no/such/folder/lcd.png").string() + "\nprint\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Ready\nLABEL 4.00 x 6.00\nRIBBON 4.33 BLACK\n--\n") << "the script still runs to its end";
    EXPECT_NE(run.err.find("line 1: cannot save the LCD"), std::string::npos) << run.err;
}

} // namespace
