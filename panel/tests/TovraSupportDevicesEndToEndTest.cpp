// TovraSupport's printer and display operations end to end: settings that a
// second program finds on the same device folder, a feed and cut in the
// engine, and the terminal's LCD without its backlight.
#include "TovraSupport.h"

#include "console/TerminalFrontEnd.h"
#include "devices/Devices.h"
#include "devices/PrinterConditions.h"
#include "testkit/PseudoTerminal.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/UiTest.h"
#include "wince/Devices.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// status is the program's exit code, or -1 when it could not be started or did not exit normally;
// out holds what it wrote to standard output.
struct ProgramRun {
    int status = -1;
    std::string out;
};

// support_ops on the folder with the arguments.
ProgramRun SupportOps(const testkit::TestDeviceFolder& folder, const std::string& arguments)
{
    // The device folder is single-quoted so that a path with blanks stays one shell argument.
    const std::string command =
        std::string(TOVRA_SUPPORT_OPS) + " --device '" + folder.Root().string() + "' " + arguments;
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    // Reads until end of file, so out holds the whole output however long it is.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(DevicesEndToEnd, SettingsOneProgramMakesAnotherReadsBack)
{
    // A fresh folder gives the default settings on the first get.
    const testkit::TestDeviceFolder folder("panel");
    EXPECT_EQ(SupportOps(folder, "get").out, "3000 1.00 48 2026-03-07 09:05:04\n") << "a new printer";
    EXPECT_EQ(SupportOps(folder, "set 2500 1.07 40 2031-05-17 10:20:30").status, 0);
    // A separate process reads back what the set wrote, so the values must be kept in the device
    // folder, not in one process's memory.
    const ProgramRun run = SupportOps(folder, "get");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "2500 1.07 40 2031-05-17 10:20:30\n");
}

class DevicesOnThePanel : public testkit::UiTest {};

TEST_F(DevicesOnThePanel, EjectAndCutMakesTheEngineFeedAndCut)
{
    std::vector<DWORD> messages;
    // Collects every code the printer device reports from here until StopListening.
    const int listening = wince::ListenToDevice(TovraSupport::PRN(), [&](DWORD code) { messages.push_back(code); });
    TovraSupport::EjectAndCut();
    wince::StopListening(listening);
    EXPECT_EQ(devices::Printer().State().cuts, 1u);
    // Exactly one cut, with its start and its end reported in that order.
    EXPECT_EQ(messages, (std::vector<DWORD>{devices::CuttingStarted, devices::CuttingDone}));
}

TEST_F(DevicesOnThePanel, TheTerminalDimsTheLcdWhileTheBacklightIsOff)
{
    testkit::PseudoTerminal pty(40, 80);
    // With sharedLcd false, the front end draws the LCD into the pseudo terminal.
    console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
    EXPECT_NE(pty.Screen().find("\x1b[2;2H\x1b[30;107m"), std::string::npos) << "lit";

    TovraSupport::TurnOffBackLight();
    // The backlight change shows on the terminal only after a Refresh redraws the LCD.
    frontEnd.Refresh();
    const std::string dark = pty.Screen();
    EXPECT_NE(dark.find("\x1b[2;2H\x1b[30;100m"), std::string::npos) << "drawn again, dimmed";
    // No lit drawing may remain on the terminal's screen while the backlight is off.
    EXPECT_EQ(dark.find("\x1b[30;107m"), std::string::npos);

    TovraSupport::TurnOnBackLight();
    frontEnd.Refresh();
    EXPECT_NE(pty.Screen().find("\x1b[2;2H\x1b[30;107m"), std::string::npos) << "lit again";
}

} // namespace
