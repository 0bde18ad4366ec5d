// Tovra2Diagnostics as a user runs it, from a key script: its main list and
// its key-hint bar on the LCD, and the program ending with the main list or
// on Ctrl+Alt+F12.
#include "mfc/SurfacePng.h"
#include "testkit/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DiagnosticsRun : public ::testing::Test {
protected:
    testkit::ProgramRun Run(const std::string& script)
    {
        return testkit::RunKeyScript(TOVRA_DIAGNOSTICS_PROGRAM, m_device, script);
    }

    testkit::TestDeviceFolder m_device{"diagnostics"};
};

TEST_F(DiagnosticsRun, ShowsItsMainListAndEndsWithIt)
{
    const testkit::ProgramRun run = Run("print\nsnap " + (m_device / "lcd.png").string() + "\nleft\nprint\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Sensors\nCopy Error Logs\nUSB Test\nSelect = OK\nExit =\nScroll =\n--\n")
        << "the bar's hints too, and nothing runs once the main list closed";
    const auto lcd = mfc::LoadPng(m_device / "lcd.png");
    const auto expected = mfc::LoadPng(std::filesystem::path(TOVRA_TEST_DATA_DIR) / "main_list.png");
    ASSERT_TRUE(lcd && expected);
    EXPECT_TRUE(*lcd == *expected) << "the LCD is saved as " << (m_device / "lcd.png");
}

TEST_F(DiagnosticsRun, CtrlAltF12EndsItFromASubList)
{
    const testkit::ProgramRun run = Run("return\nprint\nctrl+alt+f12\nprint\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "PEB Settings\nSensor Conditions\nAnalog Readings\nSelect = OK\nExit =\nScroll =\n--\n");
}

} // namespace
