// TovraII --headless --keys FILE runs a key script: it prints the LCD's
// texts, saves pictures of it and ends with 0, or names the line it cannot
// read and ends with 2.
#include "mfc/Screen.h"
#include "mfc/SurfacePng.h"
#include "testkit/ProgramRun.h"

#include <gtest/gtest.h>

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

TEST_F(KeyScriptRun, AStepItCannotReadEndsItWithItsLine)
{
    const ProgramRun run = RunKeys("print\n\ndown\njump\nprint\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "nothing runs from a script with a fault";
    EXPECT_NE(run.err.find("keys.txt:4: not a step: \"jump\""), std::string::npos) << run.err;
}

// Either program, given a device folder or key script that names nothing to
// use, says so and ends with 2 before it touches any folder.
TEST_F(KeyScriptRun, ADeviceFolderOrScriptThatNamesNothingEndsItWithItsLine)
{
    m_device.MakeFile("keys.txt", "print\n");
    const std::string keys = (m_device / "keys.txt").string();
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--device", "", "--headless", "--keys", keys}, "--device needs a folder"},
        {{"--device=", "--headless", "--keys", keys}, "--device needs a folder"},
        {{"--headless", "--keys", keys, "--device"}, "--device needs a folder"},
        {{"--device", m_device.Root().string(), "--headless", "--keys", m_device.Root().string()},
         "cannot read the key script"},
    };
    for (const char* program : {TOVRA_II_PROGRAM, TOVRA_DIAGNOSTICS_PROGRAM}) {
        for (const auto& c : cases) {
            std::vector<std::string> command{program};
            command.insert(command.end(), c.options.begin(), c.options.end());
            const ProgramRun run = testkit::RunProgram(command);
            EXPECT_EQ(run.status, 2) << program << " " << c.options.front() << ": " << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << program << ": " << run.err;
            EXPECT_EQ(run.out, "") << program;
        }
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
