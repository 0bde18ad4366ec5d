// TovraII in a terminal that is also its error output, as `./setup.sh run`
// starts it: what it and its devices report while it shows the LCD (a job
// cancelled with Menu, a line a hostile device folder makes it log) lands on
// the status line under the frame and in terminal.log, never over the frame.
#include "PageTestSupport.h"
#include "RunningTovraII.h"

#include "testkit/TerminalScreen.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;
using app_test::RunningTovraII;

// A terminal of 24 rows: the LCD in 16 rows of braille, its frame, the help
// line, and the status line in row 20.
constexpr int kRows = 24;
constexpr int kStatusRow = 20;

TEST(TerminalReports, LandUnderTheFrameNeverOverIt)
{
    testkit::TestDeviceFolder device("app");
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    device.MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n"); // the menu opens on Status Info
    device.MakeFile("Hard Disk/long.zpl", "^XA^FO50,50^A0N,40,40^FDLong^FS^PQ50000^XZ");
    // The devices' log a link: the lines it would take go to the error output.
    const std::filesystem::path outside = device.Root().string() + "-outside.log";
    std::filesystem::create_symlink(outside, device / "devices.log");

    RunningTovraII tovra(device, kRows, 80, TOVRA_II_PROGRAM, app_test::ErrorOutput::Terminal);
    ASSERT_TRUE(tovra.WaitForScreen("Esc = quit")) << "the first frame";
    tovra.PrintTheDrivesFile();
    ASSERT_TRUE(tovra.WaitFor(device / "Output/label-000001.png")) << "the job prints";
    tovra.Press(app_test::kMenu);
    ASSERT_TRUE(tovra.AnswerPrintingCancelled(
        [&] { return tovra.Screen().find("Print job cancelled after") != std::string::npos; }))
        << tovra.Screen();
    EXPECT_LT(page_test::LabelsPrinted(device / "Output"), 50000);
    tovra.Idle(300ms);
    testkit::TerminalScreen screen(kRows, 80);
    screen.Feed(tovra.Screen());
    EXPECT_EQ(testkit::LcdFrameFault(screen, 16), "") << screen.Text();
    EXPECT_NE(screen.Row(kStatusRow).find("panel: Print job cancelled after "), std::string::npos) << screen.Text();

    device.ReplaceFile("conditions.txt", "abc\n");
    ASSERT_TRUE(tovra.WaitForScreen("conditions.txt line 1: abc")) << tovra.Screen();
    tovra.Idle(300ms);
    screen.Feed(tovra.Screen());
    EXPECT_EQ(testkit::LcdFrameFault(screen, 16), "") << screen.Text();
    EXPECT_TRUE(screen.Row(kStatusRow).starts_with("devices: ")) << screen.Text();
    EXPECT_NE(screen.Row(kStatusRow).find("conditions.txt line 1: abc"), std::string::npos) << "cut at the edge";

    EXPECT_EQ(tovra.Quit(), 0);
    EXPECT_TRUE(tovra.TerminalAsBefore());
    const std::string log = device.Contents("terminal.log");
    EXPECT_NE(log.find("panel: Print job cancelled after "), std::string::npos) << log;
    EXPECT_NE(log.find("devices.log: a link stands in the way"), std::string::npos) << log;
    EXPECT_NE(log.find("conditions.txt line 1: abc: not a condition code"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(outside));
}

} // namespace
