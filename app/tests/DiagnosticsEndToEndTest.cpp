// TovraII in a terminal, as a user runs it: Tools > Diagnostics > Adv.
// Diagnostics (with the advanced code) > USB Diagnostics starts the
// diagnostics program through the starter TovraII put on the sample drive.
// The program takes the terminal, as a program a shell starts: it shows its
// main list on the shared LCD, takes the keys typed meanwhile, and what it
// reports lands under its frame; Left, Esc or Ctrl+C ends it, and TovraII's
// menu and terminal are as before. From a key script, the program runs
// headless too, and the run goes on.
#include "RunningTovraII.h"

#include "testkit/ProgramRun.h"

#include "mfc/Screen.h"
#include "mfc/SharedScreen.h"
#include "mfc/SurfacePng.h"
#include "testkit/TerminalScreen.h"
#include "testkit/TestDeviceFolder.h"

#include <sched.h>
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <cstring>

namespace diagnostics_end_to_end {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What a terminal sends for the panel's keys.
[[maybe_unused]] constexpr const char* kMenu = "\x1bOQ"; // F2
constexpr const char* kUp = "\x1b[A";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kLeft = "\x1b[D";
constexpr const char* kReturn = "\r";

using app_test::kListHeight;
using app_test::ListArea;

// A key at a time, as a person types them, each handled before the next.
void Press(app_test::RunningTovraII& tovra, const std::string& key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        tovra.Type(key);
        tovra.Idle(60ms);
    }
}

using app_test::terminal_keys::GoToUsbDiagnostics;

// The LCD TovraII shares with the diagnostics program, once TovraII has put
// the program's starter on the drive and drawn its status screen; null, with
// a failure, when it did not.
std::unique_ptr<mfc::SharedScreen> SharedLcdOnceDrawn(app_test::RunningTovraII& tovra,
                                                      const testkit::TestDeviceFolder& device)
{
    if (!tovra.WaitFor(device / "Hard Disk/Diagnostics/Diagnostics.exe")) {
        ADD_FAILURE() << "no starter on the drive";
        return nullptr;
    }
    std::unique_ptr<mfc::SharedScreen> shared = mfc::SharedScreen::Open(device / ".lcd");
    const mfc::Surface blank(mfc::kLcdWidth, kListHeight);
    if (!shared || !tovra.WaitUntil([&] { return ListArea(shared->Lcd()) != blank; })) {
        ADD_FAILURE() << "TovraII drew nothing";
        return nullptr;
    }
    tovra.Idle(300ms);
    return shared;
}

TEST(DiagnosticsEndToEnd, USBDiagnosticsRunsTheDiagnosticsProgramThroughTheStarter)
{
    testkit::TestDeviceFolder device("app");
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    // The devices' log a link: the lines it would take go to the error output.
    std::filesystem::create_symlink(device.Root().string() + "-outside.log", device / "devices.log");
    app_test::RunningTovraII tovra(device, 40, 80, TOVRA_II_PROGRAM, app_test::ErrorOutput::Terminal);
    const std::unique_ptr<mfc::SharedScreen> shared = SharedLcdOnceDrawn(tovra, device);
    ASSERT_TRUE(shared);
    const mfc::Surface& lcd = shared->Lcd();

    GoToUsbDiagnostics(tovra);
    const mfc::Surface menu = ListArea(lcd);
    termios before{};
    ASSERT_EQ(tcgetattr(tovra.Terminal(), &before), 0);

    Press(tovra, kReturn);
    const std::optional<mfc::Surface> mainList =
        mfc::LoadPng(testkit::TestDataFolder() / "diagnostics-main-list.png");
    const bool shown = tovra.WaitUntil([&] { return mainList && ListArea(lcd) == *mainList; });
    if (!shown) mfc::SavePng(ListArea(lcd), fs::temp_directory_path() / "diagnostics-main-list.png");
    ASSERT_TRUE(shown) << "the diagnostics program's main list never showed (the LCD is saved in the temp folder)";

    device.ReplaceFile("conditions.txt", "abc\n");
    ASSERT_TRUE(tovra.WaitForScreen("conditions.txt line 1: abc"));
    tovra.Idle(300ms);
    testkit::TerminalScreen screen(40, 80);
    screen.Feed(tovra.Screen());
    EXPECT_EQ(testkit::LcdFrameFault(screen, 32), "") << screen.Text();
    EXPECT_TRUE(screen.Row(36).starts_with("devices: ")) << "the status line: " << screen.Text();

    // Down goes to the diagnostics program, not to TovraII's menu.
    Press(tovra, kDown);
    EXPECT_TRUE(tovra.WaitUntil([&] { return ListArea(lcd) != *mainList; })) << "the program took no key";
    Press(tovra, kUp);
    Press(tovra, kLeft);
    EXPECT_TRUE(tovra.WaitUntil([&] { return ListArea(lcd) == menu; })) << "TovraII's menu did not come back";
    termios after{};
    ASSERT_EQ(tcgetattr(tovra.Terminal(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);

    // TovraII takes its keys again: Up moves its menu.
    Press(tovra, kUp);
    EXPECT_TRUE(tovra.WaitUntil([&] { return ListArea(lcd) != menu; }));
    EXPECT_EQ(tovra.Quit(), 0);
}

// The test's thread, and so the programs it starts, on one processor while
// it lives: what runs first after a signal shows the same way every time.
class OnOneProcessor {
public:
    OnOneProcessor()
    {
        sched_getaffinity(0, sizeof m_all, &m_all);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_all)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OnOneProcessor() { sched_setaffinity(0, sizeof m_all, &m_all); }
    OnOneProcessor(const OnOneProcessor&) = delete;
    OnOneProcessor& operator=(const OnOneProcessor&) = delete;

private:
    cpu_set_t m_all{};
};

// A signal that ends TovraII while the diagnostics program runs ends that
// program too, before the terminal is given back: nothing draws over the
// shell afterwards, and no program is left reading the terminal's keys.
// Before that, TovraII is stopped (the stop passed on to the program that
// holds the terminal, which stops first) and goes on, continued alone or, as
// a shell's fg does, with its whole process group: the diagnostics program
// goes on with it, takes the terminal back and draws its LCD whole.
TEST(DiagnosticsEndToEnd, ASignalThatEndsTovraIIEndsTheDiagnosticsProgramFirst)
{
    const struct {
        int signal;
        bool continueTheGroup;
    } cases[] = {{SIGTERM, true}, {SIGHUP, false}};
    for (const auto& [signal, continueTheGroup] : cases) {
        SCOPED_TRACE(strsignal(signal));
        testkit::TestDeviceFolder device("app");
        device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
        device.MakeFile("Hard Disk/Diagnostics/Diagnostics.exe",
                        "#!/bin/sh\necho $$ > \"$TOVRA_DEVICE/diagnostics.pid\"\nexec '" +
                            std::string(TOVRA_DIAGNOSTICS_PROGRAM) + "' --device \"$TOVRA_DEVICE\"\n");
        fs::permissions(device / "Hard Disk/Diagnostics/Diagnostics.exe", fs::perms::owner_all);
        std::optional<OnOneProcessor> oneProcessor(std::in_place);
        app_test::RunningTovraII tovra(device, 40, 80, TOVRA_II_PROGRAM, app_test::ErrorOutput::Terminal);
        oneProcessor.reset();
        const std::unique_ptr<mfc::SharedScreen> shared = SharedLcdOnceDrawn(tovra, device);
        ASSERT_TRUE(shared);
        const std::optional<mfc::Surface> mainList =
            mfc::LoadPng(testkit::TestDataFolder() / "diagnostics-main-list.png");
        ASSERT_TRUE(mainList);
        GoToUsbDiagnostics(tovra);
        Press(tovra, kReturn);
        ASSERT_TRUE(tovra.WaitUntil([&] { return ListArea(shared->Lcd()) == *mainList; }));

        // TovraII leads a process group of its own; the diagnostics program
        // runs in another.
        const pid_t group = tovra.Pid();
        const pid_t diagnostics = std::stoi(device.Contents("diagnostics.pid"));
        const auto states = [&] {
            return std::string{app_test::ProcessState(group), app_test::ProcessState(diagnostics)};
        };
        // Stopped, both stop; going on, both go on, and the diagnostics
        // program draws its LCD whole in the terminal taken back.
        tovra.Signal(SIGTSTP);
        EXPECT_TRUE(tovra.WaitUntil([&] { return states() == "TT"; })) << states();
        tovra.Idle(100ms);
        const size_t stoppedAt = tovra.Screen().size();
        if (continueTheGroup) {
            ::kill(-group, SIGCONT);
        } else {
            tovra.Signal(SIGCONT);
        }
        EXPECT_TRUE(tovra.WaitUntil([&] { return states().find('T') == std::string::npos; })) << states();
        EXPECT_TRUE(tovra.WaitUntil([&] { return tovra.Screen().find("└", stoppedAt) != std::string::npos; }));
        tovra.Idle(100ms);
        const std::string drawn = tovra.Screen().substr(stoppedAt);
        EXPECT_TRUE(drawn.starts_with("\x1b[?1049h")) << "the terminal taken back before anything is drawn";
        testkit::TerminalScreen afterContinue(40, 80);
        afterContinue.Feed(drawn);
        EXPECT_EQ(testkit::LcdFrameFault(afterContinue, 32), "") << afterContinue.Text();

        tovra.Signal(signal);
        ASSERT_TRUE(tovra.WaitForEnd());
        const bool programLeft = !tovra.WaitUntil([&] { return app_test::ProcessEnded(diagnostics); });
        if (programLeft) ::kill(diagnostics, SIGKILL);
        EXPECT_FALSE(programLeft) << "the diagnostics program runs on";
        tovra.Idle(300ms);
        const std::string& screen = tovra.Screen();
        const size_t givenBack = screen.rfind("\x1b[?1049l");
        ASSERT_NE(givenBack, std::string::npos);
        EXPECT_EQ(screen.find("\x1b[", givenBack + 1), std::string::npos) << "drawn after the terminal was given back";
        EXPECT_TRUE(tovra.TerminalAsBefore());
    }
}

// Until the diagnostics program, started by Return on USB Diagnostics, shows
// its main list on the LCD it shares with TovraII; the LCD is saved in the
// temp folder when it does not.
bool StartTheDiagnosticsProgram(app_test::RunningTovraII& tovra, const mfc::Surface& lcd)
{
    const std::optional<mfc::Surface> mainList =
        mfc::LoadPng(testkit::TestDataFolder() / "diagnostics-main-list.png");
    Press(tovra, kReturn);
    const bool shown = mainList && tovra.WaitUntil([&] { return ListArea(lcd) == *mainList; });
    if (!shown) mfc::SavePng(ListArea(lcd), fs::temp_directory_path() / "diagnostics-main-list.png");
    return shown;
}

// Keys pasted with the Return that starts the diagnostics program (or typed
// before it has set its terminal up) are its own, as a shell leaves a
// program the keys typed ahead: Down moves its main list.
TEST(DiagnosticsEndToEnd, KeysTypedWithTheReturnThatStartsItReachTheDiagnosticsProgram)
{
    testkit::TestDeviceFolder device("app");
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    app_test::RunningTovraII tovra(device, 40, 80);
    const std::unique_ptr<mfc::SharedScreen> shared = SharedLcdOnceDrawn(tovra, device);
    ASSERT_TRUE(shared);
    const mfc::Surface& lcd = shared->Lcd();
    const std::optional<mfc::Surface> mainList =
        mfc::LoadPng(testkit::TestDataFolder() / "diagnostics-main-list.png");
    ASSERT_TRUE(mainList);
    GoToUsbDiagnostics(tovra);
    const mfc::Surface menu = ListArea(lcd);
    const mfc::Surface blank(mfc::kLcdWidth, kListHeight);

    tovra.Type(std::string(kReturn) + kDown);
    EXPECT_TRUE(tovra.WaitUntil([&] {
        const mfc::Surface shown = ListArea(lcd);
        return shown != menu && shown != blank && shown != *mainList;
    })) << "the Down pasted with the Return never reached the diagnostics program";
    Press(tovra, kUp);
    EXPECT_TRUE(tovra.WaitUntil([&] { return ListArea(lcd) == *mainList; }));
    Press(tovra, kLeft);
    EXPECT_TRUE(tovra.WaitUntil([&] { return ListArea(lcd) == menu; })) << "TovraII's menu did not come back";
    EXPECT_EQ(tovra.Quit(), 0);
}

// The diagnostics program holds the terminal in its own raw mode: its quit
// keys, Esc and Ctrl+C, end it alone, and TovraII's menu comes back and
// takes the keys again.
TEST(DiagnosticsEndToEnd, EscAndCtrlCEndTheDiagnosticsProgramAlone)
{
    testkit::TestDeviceFolder device("app");
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    app_test::RunningTovraII tovra(device, 40, 80);
    const std::unique_ptr<mfc::SharedScreen> shared = SharedLcdOnceDrawn(tovra, device);
    ASSERT_TRUE(shared);
    const mfc::Surface& lcd = shared->Lcd();
    GoToUsbDiagnostics(tovra);
    const mfc::Surface menu = ListArea(lcd);

    for (const char* key : {"\x1b", "\x03"}) {
        SCOPED_TRACE(key[0] == '\x1b' ? "Esc" : "Ctrl+C");
        ASSERT_TRUE(StartTheDiagnosticsProgram(tovra, lcd)) << "(the LCD is saved in the temp folder)";
        Press(tovra, key);
        EXPECT_TRUE(tovra.WaitUntil([&] { return ListArea(lcd) == menu; })) << "TovraII's menu did not come back";
        EXPECT_FALSE(app_test::ProcessEnded(tovra.Pid())) << "TovraII ended too";
        Press(tovra, kUp);
        EXPECT_TRUE(tovra.WaitUntil([&] { return ListArea(lcd) != menu; })) << "TovraII takes no keys";
        Press(tovra, kDown);
    }
    EXPECT_EQ(tovra.Quit(), 0);
    EXPECT_TRUE(tovra.TerminalAsBefore());
}

// The diagnostics program run beside TovraII, in a terminal of its own,
// draws on the LCD they share, which TovraII's terminal shows too; once it
// has ended, TovraII draws its own screen again, without a key pressed.
TEST(DiagnosticsEndToEnd, TovraIIDrawsItsScreenAgainOnceTheDiagnosticsProgramBesideItEnds)
{
    testkit::TestDeviceFolder device("app");
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    app_test::RunningTovraII tovra(device, 40, 80);
    const std::unique_ptr<mfc::SharedScreen> shared = SharedLcdOnceDrawn(tovra, device);
    ASSERT_TRUE(shared);
    const mfc::Surface& lcd = shared->Lcd();
    const mfc::Surface status = ListArea(lcd);

    app_test::RunningTovraII beside(device, 40, 80, TOVRA_DIAGNOSTICS_PROGRAM);
    ASSERT_TRUE(app_test::WaitForDiagnosticsMainList(beside, device)) << "no diagnostics program";
    Press(beside, kLeft);
    ASSERT_TRUE(beside.WaitForEnd()) << "Left did not end the diagnostics program";
    EXPECT_TRUE(tovra.WaitUntil([&] { return ListArea(lcd) == status; })) << "TovraII's screen did not come back";
    EXPECT_EQ(tovra.Quit(), 0);
}

// USB Diagnostics from a key script: the diagnostics program starts
// headless, with no keys of its own, so it opens and ends whatever the run's
// input; the run goes on with its menu as it was, and its output holds the
// steps' texts alone.
TEST(DiagnosticsEndToEnd, FromAKeyScriptTheDiagnosticsProgramOpensHeadlessAndTheRunGoesOn)
{
    testkit::TestDeviceFolder device("app");
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    // What the starter does, noting how the program was started and ended.
    device.MakeFile("Hard Disk/Diagnostics/Diagnostics.exe",
                    "#!/bin/sh\necho \"headless=$TOVRA_HEADLESS\" > \"$TOVRA_DEVICE/ran.txt\"\n'" +
                        std::string(TOVRA_DIAGNOSTICS_PROGRAM) +
                        "' --device \"$TOVRA_DEVICE\" \"$@\"\necho \"ended $?\" >> \"$TOVRA_DEVICE/ran.txt\"\n");
    fs::permissions(device / "Hard Disk/Diagnostics/Diagnostics.exe", fs::perms::owner_all);
    // The menu takes keys again after the program: Up to its first row.
    const std::string script = app_test::kStepsToUsbDiagnostics + "print\nreturn\nprint\nup\nup\nup\nprint\n";

    const std::optional<testkit::ProgramRun> run = app_test::RunKeyScriptOnOpenInput(device, script);
    ASSERT_TRUE(run) << "the run did not end";
    EXPECT_EQ(run->status, 0) << run->err;
    const std::string usbDiagnostics = "Calibrate PEB\nPrint Test\nUSB Diagnostics\nSelect = OK\nScroll =\n--\n";
    EXPECT_EQ(run->out, usbDiagnostics + usbDiagnostics + "Calibrate Sensors\nCalibrate PEB\nPrint Test\n"
                                                          "Select = OK\nScroll =\n--\n");
    EXPECT_EQ(device.Contents("ran.txt"), "headless=1\nended 0\n");
}

} // namespace
} // namespace diagnostics_end_to_end
