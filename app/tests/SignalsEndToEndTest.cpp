// Signals that end TovraII during a long print, as they come to a user at
// an interactive shell: a signal in the foreground, the terminal window
// closed (the shell's SIGHUP and the kernel's), a stop and then `kill %1`,
// `exit` twice, `bg` and `fg`; in the terminal and from a key script. Each
// time the job's line is written, as a quit writes it, nothing of the program
// is left stopped or running, and the shell has its terminal back. SIGHUP and
// SIGTERM together, and SIGTERM or SIGUSR1 alone, end a key-script run by
// the signal, the job's line written every time. Besides: every ending of
// the panel (a key, the reboot, its terminal gone in the background, a
// signal during its own end) ends what the programs it started left.
#include "RunningTovraII.h"

#include "testkit/LoopbackHost.h"
#include "testkit/MarkedProcesses.h"
#include "testkit/TerminalScreen.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/Waiting.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr auto kLimit = 30s;
constexpr const char* kCancelled = "Print job cancelled after";

// A device folder whose drive holds a job of so many labels that it still
// prints when the test ends the program.
class LongJobDevice : public testkit::TestDeviceFolder {
public:
    LongJobDevice() : TestDeviceFolder("signals")
    {
        // An engine without a cutter: the menu opens on Status Info.
        MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n");
        MakeFile("Hard Disk/long.zpl", "^XA^FO50,50^A0N,40,40^FDLong^FS^PQ20000^XZ");
        MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    }
    bool Printing() const { return fs::exists(*this / "Output/label-000001.png"); }
    std::string PanelLog() const { return Contents("SD/Store/Logging/PANEL_LOG.TXT"); }
};

// An interactive shell in a terminal window of its own, as a terminal
// emulator runs one: the shell leads a session whose controlling terminal is
// the window's, with job control. Closing the window hangs the terminal up.
class ShellWindow {
public:
    ShellWindow()
    {
        m_window = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(m_window, 0);
        grantpt(m_window);
        unlockpt(m_window);
        const std::string terminal = ptsname(m_window);
        const winsize size{24, 80, 0, 0};
        ioctl(m_window, TIOCSWINSZ, &size);
        m_shell = fork();
        if (m_shell == 0) {
            setsid();
            const int fd = open(terminal.c_str(), O_RDWR); // the session's controlling terminal
            dup2(fd, 0);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("PS1", "$ ", 1);
            setenv("HISTFILE", "/dev/null", 1);
            execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", nullptr);
            _exit(127);
        }
    }
    ~ShellWindow()
    {
        Close();
        kill(m_shell, SIGKILL);
        waitpid(m_shell, nullptr, 0);
    }
    ShellWindow(const ShellWindow&) = delete;
    ShellWindow& operator=(const ShellWindow&) = delete;

    void Type(const std::string& keys) { EXPECT_EQ(write(m_window, keys.data(), keys.size()), ssize_t(keys.size())); }
    // Everything written to the window so far.
    const std::string& Screen() const { return m_screen; }
    void Idle(std::chrono::milliseconds duration)
    {
        const auto end = Steady::now() + duration;
        while (Steady::now() < end) Read(10);
    }
    // Until done answers true, within the limit, the window read meanwhile
    // as a terminal emulator reads it.
    bool WaitUntil(const std::function<bool()>& done)
    {
        return testkit::WaitUntil(kLimit, done, [this] { Read(10); });
    }
    bool WaitForScreen(const std::string& text)
    {
        return WaitUntil([&] { return m_screen.find(text) != std::string::npos; });
    }
    // A command typed at the shell's prompt, and the shell's answer seen.
    bool Answers(const std::string& command, const std::string& answer)
    {
        const size_t before = m_screen.size();
        Type(command + "\r");
        return WaitUntil([&] { return m_screen.find(answer, before) != std::string::npos; });
    }
    // The program stopped (by Ctrl+Z at the window, or kill -TSTP from
    // elsewhere), and the shell back at its prompt.
    bool Stopped(pid_t program, bool byKey)
    {
        const size_t before = m_screen.size();
        if (byKey)
            Type("\x1a");
        else
            kill(program, SIGTSTP);
        return WaitUntil([&] {
            return testkit::ProcessState(program) == 'T' && m_screen.find("Stopped", before) != std::string::npos;
        });
    }
    // A key typed, and a tenth of a second for the program to take it.
    void Press(const std::string& key)
    {
        Type(key);
        const auto end = Steady::now() + 100ms;
        while (Steady::now() < end) Read(10);
    }
    // The window closed: its terminal hangs up.
    void Close()
    {
        if (m_window >= 0) close(m_window);
        m_window = -1;
    }

private:
    void Read(int milliseconds)
    {
        pollfd ready{m_window, POLLIN, 0};
        char buffer[4096];
        if (m_window < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        } else if (poll(&ready, 1, milliseconds) > 0) {
            const ssize_t count = read(m_window, buffer, sizeof buffer);
            if (count > 0) m_screen.append(buffer, static_cast<size_t>(count));
        }
    }

    int m_window = -1;
    std::string m_screen;
    pid_t m_shell = -1;
};

// How the program runs in the shell's terminal.
enum class Front { Terminal, Headless };

// The key script of a headless run: the drive's job started, then a step
// between each two labels for longer than a test waits.
std::string LongJobScript()
{
    std::string script = "menu\ndown\ndown\ndown\ndown\nreturn\nreturn\nreturn\n";
    for (int step = 0; step < 20000; ++step) script += "wait 0.01\n";
    return script;
}

size_t LabelsPrinted(const LongJobDevice& device)
{
    std::error_code error;
    fs::directory_iterator labels(device / "Output", error);
    return error ? 0 : static_cast<size_t>(std::distance(labels, fs::directory_iterator()));
}

// Whether the terminal shows the alternate screen after what was written to it.
bool OnTheAlternateScreen(const std::string& written)
{
    const size_t entered = written.rfind("\x1b[?1049h");
    const size_t left = written.rfind("\x1b[?1049l");
    return entered != std::string::npos && (left == std::string::npos || left < entered);
}

// TovraII in the shell of a window, printing the drive's long job.
class PrintingInAShell {
public:
    PrintingInAShell(Front front, const LongJobDevice& device) : m_front(front), m_device(device)
    {
        const fs::path pidFile = device / "tovra.pid";
        std::string program = std::string("\"") + TOVRA_II_PROGRAM + "\" --device \"" + device.Root().string() + "\"";
        if (front == Front::Headless) {
            device.MakeFile("keys.txt", LongJobScript());
            program += " --headless --keys \"" + (device / "keys.txt").string() + "\"";
        }
        window.Type("sh -c 'echo $$ > \"" + pidFile.string() + "\"; exec " + program + "'\r");
        if (!window.WaitUntil([&] { return device.Contents("tovra.pid").ends_with("\n"); })) {
            notStarted = "the shell did not start it";
            return;
        }
        tovra = std::stoi(device.Contents("tovra.pid"));
        if (front == Front::Terminal) {
            if (!window.WaitForScreen("Esc = quit")) {
                notStarted = "no first frame" + Seen();
                return;
            }
            for (const char* key : {app_test::kMenu, app_test::kDown, app_test::kDown, app_test::kDown,
                                    app_test::kDown, app_test::kReturn, app_test::kReturn, app_test::kReturn}) {
                window.Press(key);
            }
        }
        if (!window.WaitUntil([&] { return device.Printing(); })) notStarted = "the job did not print" + Seen();
    }
    ~PrintingInAShell()
    {
        if (tovra > 0 && !app_test::ProcessEnded(tovra)) kill(-tovra, SIGKILL);
    }
    PrintingInAShell(const PrintingInAShell&) = delete;
    PrintingInAShell& operator=(const PrintingInAShell&) = delete;

    // kill -TSTP from elsewhere, and the shell back at its prompt.
    bool Stop() { return window.Stopped(tovra, false); }
    bool Shell(const std::string& command, const std::string& answer) { return window.Answers(command, answer); }
    // The shell has the terminal while the program goes on in the
    // background: the shell answers, the program draws nothing and reads no
    // key (which would stop it), and its labels go on printing.
    ::testing::AssertionResult GoesOnInTheBackground()
    {
        const size_t before = window.Screen().size();
        const size_t labels = LabelsPrinted(m_device);
        if (!Shell("echo shell-$((6*7))", "shell-42")) return ::testing::AssertionFailure() << "the shell is not back";
        if (!window.WaitUntil([&] { return LabelsPrinted(m_device) >= labels + 3; }))
            return ::testing::AssertionFailure() << "no labels printed in the background";
        if (app_test::ProcessState(tovra) == 'T')
            return ::testing::AssertionFailure() << "stopped in the background";
        const std::string written = window.Screen().substr(before);
        if (written.find("\x1b[?1049h") != std::string::npos || written.find("└") != std::string::npos)
            return ::testing::AssertionFailure() << "the LCD drawn over the shell";
        return ::testing::AssertionSuccess();
    }
    // fg, and (in the terminal) the LCD drawn whole on its own screen.
    ::testing::AssertionResult BackInTheForeground()
    {
        const size_t before = window.Screen().size();
        window.Type("fg\r");
        if (!window.WaitUntil([&] { return app_test::ProcessState(tovra) != 'T'; }))
            return ::testing::AssertionFailure() << "stays stopped after fg";
        if (m_front == Front::Headless) return ::testing::AssertionSuccess();
        if (!window.WaitUntil([&] { return window.Screen().find("Esc = quit", before) != std::string::npos; }))
            return ::testing::AssertionFailure() << "not drawn after fg";
        window.Idle(300ms);
        const std::string drawn = window.Screen().substr(window.Screen().find("\x1b[?1049h", before));
        testkit::TerminalScreen screen(24, 80);
        screen.Feed(drawn);
        const std::string fault = testkit::LcdFrameFault(screen, 16);
        if (!fault.empty()) return ::testing::AssertionFailure() << fault << "\n" << screen.Text();
        return ::testing::AssertionSuccess();
    }

    ShellWindow window;
    pid_t tovra = -1;
    // Empty once the job prints; else where it stopped short.
    std::string notStarted;

private:
    // What the window shows and what the program reported, for a failure.
    std::string Seen() const
    {
        testkit::TerminalScreen screen(24, 80);
        screen.Feed(window.Screen());
        return std::string(": state ") + app_test::ProcessState(tovra) + "\n" + screen.Text() +
               m_device.Contents("terminal.log");
    }

    Front m_front;
    const LongJobDevice& m_device;
};

class SignalsInAShell : public ::testing::TestWithParam<Front> {};

// Every road by which a user at an interactive shell ends the program
// printing a long job, stopped or not, in the foreground or the background;
// in the terminal, and from a key script where the road exists. Each ends
// within the limit with the job's line and nothing of its process group
// left; where the shell lives on, it has its terminal back, off the
// program's screen.
TEST_P(SignalsInAShell, EachRoadEndsTheProgramWholeWithTheJobsLine)
{
    if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash";
    const Front front = GetParam();
    using Run = PrintingInAShell;
    const struct Road {
        const char* name;
        bool inTheTerminalOnly;
        bool shellGone;
        std::function<::testing::AssertionResult(Run&)> end;
    } roads[] = {
        {"SIGTERM in the foreground", false, false,
         [](Run& run) {
             kill(run.tovra, SIGTERM);
             return ::testing::AssertionSuccess();
         }},
        {"SIGHUP and SIGTERM together", false, false,
         [](Run& run) {
             kill(run.tovra, SIGHUP);
             kill(run.tovra, SIGTERM);
             return ::testing::AssertionSuccess();
         }},
        {"the window closed", false, true,
         [](Run& run) {
             run.window.Close();
             return ::testing::AssertionSuccess();
         }},
        {"stopped, fg, the window closed", false, true,
         [](Run& run) {
             if (!run.Stop()) return ::testing::AssertionFailure() << "not stopped";
             const ::testing::AssertionResult back = run.BackInTheForeground();
             run.window.Close();
             return back;
         }},
        {"stopped, then kill %1", false, false,
         [](Run& run) {
             if (!run.Stop()) return ::testing::AssertionFailure() << "not stopped";
             run.window.Type("kill %1\r");
             return ::testing::AssertionSuccess();
         }},
        {"stopped, then exit and exit", false, true,
         [](Run& run) {
             if (!run.Stop()) return ::testing::AssertionFailure() << "not stopped";
             if (!run.Shell("exit", "There are stopped jobs"))
                 return ::testing::AssertionFailure() << "the shell did not warn of its stopped job";
             run.window.Type("exit\r");
             return ::testing::AssertionSuccess();
         }},
        {"stopped, bg, then kill %1", false, false,
         [](Run& run) {
             if (!run.Stop()) return ::testing::AssertionFailure() << "not stopped";
             run.window.Type("bg\r");
             const ::testing::AssertionResult background = run.GoesOnInTheBackground();
             run.window.Type("kill %1\r");
             return background;
         }},
        {"stopped, bg, fg, then Esc", true, false,
         [](Run& run) {
             if (!run.Stop()) return ::testing::AssertionFailure() << "not stopped";
             run.window.Type("bg\r");
             ::testing::AssertionResult result = run.GoesOnInTheBackground();
             if (result) result = run.BackInTheForeground();
             run.window.Type("\x1b");
             return result;
         }},
    };
    for (const Road& road : roads) {
        if (road.inTheTerminalOnly && front == Front::Headless) continue;
        SCOPED_TRACE(road.name);
        const LongJobDevice device;
        Run run(front, device);
        ASSERT_EQ(run.notStarted, "");
        EXPECT_TRUE(road.end(run));
        const bool ended = run.window.WaitUntil([&] { return app_test::ProcessEnded(run.tovra); });
        EXPECT_TRUE(ended) << "TovraII runs on, state " << app_test::ProcessState(run.tovra);
        EXPECT_TRUE(run.window.WaitUntil([&] { return app_test::GroupStates(run.tovra).find_first_not_of('Z') == std::string::npos; }))
            << "its group left: " << app_test::GroupStates(run.tovra);
        EXPECT_NE(device.PanelLog().find(kCancelled), std::string::npos) << device.PanelLog();
        if (road.shellGone) continue;
        EXPECT_TRUE(run.Shell("echo after-$((6*7))", "after-42")) << "the shell has its terminal back";
        EXPECT_FALSE(OnTheAlternateScreen(run.window.Screen())) << "the shell's screen hidden";
    }
}

// A device folder where the programs TovraII starts leave, each, a child
// that shrugs SIGTERM off: a drive's Diagnostics.exe (USB Diagnostics),
// which reads no keys and ends at once, its child in a session of its own
// (one in its process group would end with it), or, once the test asks,
// holds the terminal after that, and puts the terminal's mode back as
// SIGTERM ends it, as many programs do; and an upgrade's installer, which
// ends once the test has it installed, after which TovraII reboots.
class LeavingProgramsDevice : public testkit::TestDeviceFolder {
public:
    LeavingProgramsDevice() : TestDeviceFolder("signals")
    {
        MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
        const std::string child = "trap '' TERM; exec sleep 60";
        const std::string left = "touch \"$TOVRA_DEVICE/left\"\n";
        const std::string holds =
            "if [ -e \"$TOVRA_DEVICE/hold\" ]; then exec perl -MPOSIX -e 'my $mode = POSIX::Termios->new; "
            "$mode->getattr(0); $SIG{TERM} = sub { $mode->setattr(0, TCSANOW); exit 0 }; "
            "open(my $held, \">\", \"$ENV{TOVRA_DEVICE}/holding\"); close($held); sleep 1 while 1'; fi\n";
        const struct {
            const char* path;
            std::string script;
        } programs[] = {
            {"Hard Disk/Diagnostics/Diagnostics.exe", "#!/bin/sh\nsetsid sh -c \"" + child + "\" &\n" + left + holds},
            {"Hard Disk/AppUpgrade/setup.exe", "#!/bin/sh\n(" + child + ") &\n" + left +
                                                   "while [ ! -e \"$TOVRA_DEVICE/installed\" ]; do sleep 0.05; done\n"},
        };
        for (const auto& [path, script] : programs) {
            MakeFile(path, script);
            fs::permissions(*this / path, fs::perms::owner_all);
        }
        MakeFile("Hard Disk/BootUpgrade/version.ini", "software = 2.0\nfirmware = 7.1\n");
        MakeFile("Hard Disk/SafeUpgrade/safe.bin", "safe");
        MakeFile("upgrade.exe", "upgrader");
        MakeFile("boot-upgrade.bat", "upgrade boot");
        MakeFile("SD/Boot/BOOT.BAT", "normal boot");
        MakeFile("SD/Store/HiveRegistryBackup", "old backup");
    }
    // Whether a program has left its child.
    bool Left() const { return fs::exists(*this / "left"); }
};

// Whether the window shows the LCD drawn whole in what was written after
// before, once the program has drawn.
::testing::AssertionResult DrawnWholeAfter(ShellWindow& window, size_t before)
{
    if (!window.WaitUntil([&] { return window.Screen().find("Esc = quit", before) != std::string::npos; }))
        return ::testing::AssertionFailure() << "not drawn";
    window.Idle(300ms);
    const size_t taken = window.Screen().find("\x1b[?1049h", before);
    if (taken == std::string::npos) return ::testing::AssertionFailure() << "the terminal not taken back";
    testkit::TerminalScreen screen(24, 80);
    screen.Feed(window.Screen().substr(taken));
    const std::string fault = testkit::LcdFrameFault(screen, 16);
    if (!fault.empty()) return ::testing::AssertionFailure() << fault << "\n" << screen.Text();
    return ::testing::AssertionSuccess();
}

// TovraII in the shell of a window, in the foreground or started with &,
// from a key script that answers the upgrade (headless) or at its keys; it
// and what it starts carry the mark.
class PanelInAShell {
public:
    PanelInAShell(Front front, const LeavingProgramsDevice& device, const testkit::MarkedProcesses& marked,
                  bool inTheBackground)
        : m_front(front), m_device(device)
    {
        const fs::path pidFile = device / "tovra.pid";
        std::string program = std::string("\"") + TOVRA_II_PROGRAM + "\" --device \"" + device.Root().string() + "\"";
        if (front == Front::Headless) {
            device.MakeFile("keys.txt", app_test::kStepsToUpgradeFromUsb + "return\nreturn\n");
            program += " --headless --keys \"" + (device / "keys.txt").string() + "\"";
        }
        window.Type(marked.Variable() + " sh -c 'echo $$ > \"" + pidFile.string() + "\"; exec " + program + "'" +
                    (inTheBackground ? " &" : "") + "\r");
        if (!window.WaitUntil([&] { return device.Contents("tovra.pid").ends_with("\n"); })) {
            notStarted = "the shell did not start it";
            return;
        }
        tovra = std::stoi(device.Contents("tovra.pid"));
        if (front == Front::Terminal && !inTheBackground && !window.WaitForScreen("Esc = quit"))
            notStarted = "no first frame";
        // In the background: started once its front end has opened the LCD.
        if (inTheBackground && !window.WaitUntil([&] { return fs::exists(device / ".lcd"); }))
            notStarted = "did not start in the background";
    }
    ~PanelInAShell()
    {
        if (tovra > 0 && !app_test::ProcessEnded(tovra)) kill(-tovra, SIGKILL);
    }
    PanelInAShell(const PanelInAShell&) = delete;
    PanelInAShell& operator=(const PanelInAShell&) = delete;

    // USB Diagnostics: the drive's program leaves its child, and TovraII's
    // menu is back.
    ::testing::AssertionResult RunTheDriveProgram()
    {
        using namespace app_test::terminal_keys;
        GoToUsbDiagnostics(window);
        Press(window, kReturn);
        if (!window.WaitUntil([&] { return m_device.Left(); }))
            return ::testing::AssertionFailure() << "the drive's program did not run";
        window.Idle(500ms);
        return ::testing::AssertionSuccess();
    }
    // USB Diagnostics, the drive's program holding the terminal once it has
    // left its child.
    ::testing::AssertionResult HoldTheTerminal()
    {
        m_device.MakeFile("hold");
        using namespace app_test::terminal_keys;
        GoToUsbDiagnostics(window);
        Press(window, kReturn);
        if (!window.WaitUntil([&] { return m_device.Left() && fs::exists(m_device / "holding"); }))
            return ::testing::AssertionFailure() << "the drive's program does not hold the terminal";
        return ::testing::AssertionSuccess();
    }
    // Tools > Upgrade from USB, answered OK: the installer leaves its child
    // and TovraII goes on to the reboot.
    ::testing::AssertionResult RunTheUpgrade()
    {
        using namespace app_test::terminal_keys;
        if (m_front == Front::Terminal) {
            GoToUpgradeFromUsb(window);
            Press(window, kReturn);
            if (!app_test::WaitForUpgradeQuestion(window, m_device))
                return ::testing::AssertionFailure() << "no upgrade question";
            Press(window, kReturn);
        }
        if (!window.WaitUntil([&] { return m_device.Left(); }))
            return ::testing::AssertionFailure() << "the installer did not run";
        return ::testing::AssertionSuccess();
    }
    // The installer may end now.
    void Installed() { m_device.MakeFile("installed"); }
    // A signal, after a while.
    void SignalAfter(int signal, std::chrono::milliseconds after)
    {
        window.Idle(after);
        kill(tovra, signal);
    }
    // kill -TSTP or Ctrl+Z, and the shell back at its prompt.
    bool Stop(bool byKey) { return window.Stopped(tovra, byKey); }
    // Ctrl+Z, then fg: the LCD drawn whole again.
    ::testing::AssertionResult SuspendedAndBackInTheForeground()
    {
        if (!Stop(true)) return ::testing::AssertionFailure() << "Ctrl+Z did not stop it";
        const size_t before = window.Screen().size();
        window.Type("fg\r");
        return DrawnWholeAfter(window, before);
    }
    bool Shell(const std::string& command, const std::string& answer) { return window.Answers(command, answer); }

    ShellWindow window;
    pid_t tovra = -1;
    // Empty once it runs; else where it stopped short.
    std::string notStarted;

private:
    Front m_front;
    const LeavingProgramsDevice& m_device;
};

// Every ending of the panel, and a signal during its own end: Esc, then a
// quit signal while it ends what a program left; Esc, a stop, then kill %1;
// Ctrl+Z while the drive's program holds the terminal, then kill %1;
// the reboot after an upgrade, then a signal; the terminal gone with the
// panel in the background (bg, disown and the window closed; a start with &
// and the shell's exit); Ctrl+Z and fg, at the menu and while an installer
// runs (the LCD drawn whole, its dialog on it). Each ends TovraII and
// everything its programs left within the limit; where the shell lives on,
// it has its terminal back, off the program's screen.
TEST_P(SignalsInAShell, EveryEndingEndsWhatTheProgramsLeft)
{
    if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash";
    const Front front = GetParam();
    using Run = PanelInAShell;
    using Result = ::testing::AssertionResult;
    const auto escThen = [](int signal, std::chrono::milliseconds after) {
        return [=](Run& run) {
            Result result = run.RunTheDriveProgram();
            run.window.Type("\x1b");
            run.SignalAfter(signal, after);
            return result;
        };
    };
    const struct Road {
        const char* name;
        bool inTheTerminalOnly;
        bool inTheBackground;
        bool shellGone;
        std::function<Result(Run&)> end;
    } roads[] = {
        {"Esc, then SIGTERM 0.1 s later", true, false, false, escThen(SIGTERM, 100ms)},
        {"Esc, then SIGHUP 0.3 s later", true, false, false, escThen(SIGHUP, 300ms)},
        {"Esc, then SIGINT 0.2 s later", true, false, false, escThen(SIGINT, 200ms)},
        {"Esc, a stop 0.2 s later, then kill %1", true, false, false,
         [](Run& run) {
             Result result = run.RunTheDriveProgram();
             run.window.Type("\x1b");
             run.SignalAfter(SIGTSTP, 200ms);
             run.window.Idle(300ms);
             run.window.Type("kill %1\r");
             return result;
         }},
        {"the drive's program holding the terminal, Ctrl+Z, then kill %1", true, false, false,
         [](Run& run) {
             // Both stop as one job; `kill %1` sends SIGTERM and SIGCONT,
             // and the program, putting its mode back from the background
             // as it ends, is stopped again (SIGTTOU).
             Result result = run.HoldTheTerminal();
             if (result && !run.Stop(true)) result = ::testing::AssertionFailure() << "Ctrl+Z did not stop it";
             run.window.Type("kill %1\r");
             return result;
         }},
        {"the reboot, then SIGTERM 0.2 s later", false, false, false,
         [](Run& run) {
             Result result = run.RunTheUpgrade();
             run.Installed();
             run.SignalAfter(SIGTERM, 200ms);
             return result;
         }},
        {"the installer running, Ctrl+Z, fg, then Esc", true, false, false,
         [](Run& run) {
             // Its "Upgrading" dialog drawn, while it waits for the installer.
             Result result = run.RunTheUpgrade();
             if (result) result = run.SuspendedAndBackInTheForeground();
             run.window.Type("\x1b");
             return result;
         }},
        {"stopped, bg, disown, the window closed", true, false, true,
         [](Run& run) {
             Result result = run.RunTheDriveProgram();
             if (result && !run.Stop(false)) result = ::testing::AssertionFailure() << "not stopped";
             run.window.Type("bg\r");
             if (result && !run.Shell("disown; echo disowned-$((6*7))", "disowned-42"))
                 result = ::testing::AssertionFailure() << "the shell did not let it go";
             run.window.Close();
             return result;
         }},
        {"started with &, then the shell's exit", true, true, true,
         [](Run& run) {
             run.window.Type("exit\r");
             return ::testing::AssertionSuccess();
         }},
        {"Ctrl+Z, fg, then Esc", true, false, false,
         [](Run& run) {
             Result result = run.RunTheDriveProgram();
             if (result) result = run.SuspendedAndBackInTheForeground();
             run.window.Type("\x1b");
             return result;
         }},
    };
    for (const Road& road : roads) {
        if (road.inTheTerminalOnly && front == Front::Headless) continue;
        SCOPED_TRACE(road.name);
        const LeavingProgramsDevice device;
        const testkit::MarkedProcesses marked;
        Run run(front, device, marked, road.inTheBackground);
        ASSERT_EQ(run.notStarted, "");
        EXPECT_TRUE(road.end(run));
        const bool ended = run.window.WaitUntil([&] { return app_test::ProcessEnded(run.tovra); });
        testkit::TerminalScreen screen(24, 80);
        screen.Feed(run.window.Screen());
        EXPECT_TRUE(ended) << "TovraII runs on, state " << app_test::ProcessState(run.tovra) << "\n"
                           << screen.Text() << device.Contents("terminal.log");
        EXPECT_TRUE(marked.WaitUntilNoneRuns(3)) << marked.Running().size() << " of its programs' processes run on";
        if (road.shellGone) continue;
        EXPECT_TRUE(run.Shell("echo after-$((6*7))", "after-42")) << "the shell has its terminal back";
        EXPECT_FALSE(OnTheAlternateScreen(run.window.Screen())) << "the shell's screen hidden";
    }
}

INSTANTIATE_TEST_SUITE_P(Fronts, SignalsInAShell, ::testing::Values(Front::Terminal, Front::Headless),
                         [](const ::testing::TestParamInfo<Front>& info) {
                             return info.param == Front::Terminal ? "InTheTerminal" : "FromAKeyScript";
                         });

// Started in the background (`TovraII &`), the panel leaves the terminal to
// the shell, running and not stopped, until fg gives it the foreground: then
// it takes the terminal, draws the LCD whole and takes keys; Esc ends it and
// the shell has its terminal back.
TEST(SignalsEndToEnd, StartedInTheBackgroundThePanelWaitsForFgToTakeTheTerminal)
{
    if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash";
    const LongJobDevice device;
    ShellWindow window;
    window.Type("sh -c 'echo $$ > \"" + (device / "tovra.pid").string() + "\"; exec \"" + TOVRA_II_PROGRAM +
                "\" --device \"" + device.Root().string() + "\"' &\r");
    ASSERT_TRUE(window.WaitUntil([&] { return device.Contents("tovra.pid").ends_with("\n"); }));
    const pid_t tovra = std::stoi(device.Contents("tovra.pid"));
    // Started: its front end has opened the folder's LCD (or it stopped first).
    ASSERT_TRUE(window.WaitUntil([&] { return fs::exists(device / ".lcd") || app_test::ProcessState(tovra) == 'T'; }));
    window.Idle(500ms);
    window.Type("echo shell-$((6*7))\r");
    EXPECT_TRUE(window.WaitUntil([&] { return window.Screen().find("shell-42") != std::string::npos; }));
    EXPECT_NE(app_test::ProcessState(tovra), 'T') << "stopped in the background";
    EXPECT_EQ(window.Screen().find("\x1b[?1049h"), std::string::npos) << "the LCD drawn over the shell";

    const size_t beforeFg = window.Screen().size();
    window.Type("fg\r");
    ASSERT_TRUE(window.WaitUntil([&] { return window.Screen().find("Esc = quit", beforeFg) != std::string::npos; }));
    window.Idle(300ms);
    testkit::TerminalScreen screen(24, 80);
    screen.Feed(window.Screen().substr(window.Screen().find("\x1b[?1049h", beforeFg)));
    EXPECT_EQ(testkit::LcdFrameFault(screen, 16), "") << screen.Text();
    window.Type("\x1b");
    EXPECT_TRUE(window.WaitUntil([&] { return app_test::ProcessEnded(tovra); })) << "Esc did not end it";
    window.Type("echo after-$((6*7))\r");
    EXPECT_TRUE(window.WaitUntil([&] { return window.Screen().find("after-42") != std::string::npos; }));
    EXPECT_FALSE(OnTheAlternateScreen(window.Screen())) << "the shell's screen hidden";
}

// A drive's program that USB Diagnostics starts has the terminal as a
// program a shell starts in its foreground: every key typed reaches it when
// it reads (slowly, steadily, after stopping itself, or typed in one burst
// with the Return that starts it), Ctrl+C interrupts it (also one that reads
// no keys), Ctrl+Z stops the job and the shell's fg brings it back; once the
// program has ended, TovraII takes the terminal back, draws its LCD whole
// and takes keys again: none of those the program was given (it is not
// started again, its menu has not moved), and none that what the program
// left takes first (a child blocked in a read, in its group or in a group it
// gave the terminal to).
struct HeldTerminalCase {
    const char* name;
    std::string program; // the body of the drive's shell script
    // What the test types while the program runs, up to its end; GOT stands
    // for what the program wrote to got.txt.
    std::function<void(ShellWindow&, const testkit::TestDeviceFolder&, pid_t tovra)> keys;
    const char* got;
    // Typed in one write with the Return that starts the program.
    const char* withTheStart = "";
};

// What a child of the drive's program does (in Perl): reads one byte of the
// terminal into got.txt.
const std::string kReadsAByte =
    "sysread(STDIN, my $byte, 1); open(my $got, \">>\", \"$ENV{TOVRA_DEVICE}/got.txt\"); print $got $byte";

// Ctrl+Z at the program: the job stops, the shell is back; fg brings it back.
void StopAndGoOn(ShellWindow& window, pid_t tovra)
{
    const size_t before = window.Screen().size();
    window.Type("\x1a");
    EXPECT_TRUE(window.WaitUntil([&] {
        return app_test::ProcessState(tovra) == 'T' && window.Screen().find("Stopped", before) != std::string::npos;
    })) << "Ctrl+Z did not stop the job";
    EXPECT_TRUE(window.Answers("echo back-$((6*7))", "back-42")) << "the shell has no terminal";
    window.Type("fg\r");
    EXPECT_TRUE(window.WaitUntil([&] { return app_test::ProcessState(tovra) != 'T'; }));
    window.Idle(300ms);
}

// Until the program wrote what was expected.
void WaitForGot(ShellWindow& window, const testkit::TestDeviceFolder& device, const std::string& expected)
{
    EXPECT_TRUE(window.WaitUntil([&] { return device.Contents("got.txt") == expected; }))
        << "got " << device.Contents("got.txt");
}

const HeldTerminalCase kHeldTerminalCases[] = {
    // (A shell's loop would fork for each sleep; a Ctrl+Z that meets such a
    // fork may stop the child and leave the shell waiting for it, never
    // stopped itself, under any shell.)
    {"reads slowly",
     "exec perl -e 'while (defined(my $line = <STDIN>)) { open(my $got, \">>\", \"$ENV{TOVRA_DEVICE}/got.txt\"); "
     "print $got $line; close($got); sleep 1 }'",
     [](ShellWindow& window, const testkit::TestDeviceFolder& device, pid_t tovra) {
         window.Type("one\rtwo\rthree\r"); // typed faster than it reads
         // (Ctrl+Z, as the terminal's suspend key, drops what was typed and
         // not read yet: the same under a shell.)
         WaitForGot(window, device, "one\ntwo\nthree\n");
         StopAndGoOn(window, tovra);
         window.Type("four\r");
         WaitForGot(window, device, "one\ntwo\nthree\nfour\n");
         window.Type("\x03");
     },
     "one\ntwo\nthree\nfour\n"},
    {"reads steadily", "exec cat >> \"$TOVRA_DEVICE/got.txt\"",
     [](ShellWindow& window, const testkit::TestDeviceFolder& device, pid_t tovra) {
         window.Type("abc\r");
         WaitForGot(window, device, "abc\n");
         StopAndGoOn(window, tovra);
         window.Type("def\r");
         WaitForGot(window, device, "abc\ndef\n");
         window.Type("\x03");
     },
     "abc\ndef\n"},
    {"reads none", "exec sleep 600",
     [](ShellWindow& window, const testkit::TestDeviceFolder&, pid_t tovra) {
         StopAndGoOn(window, tovra);
         window.Type("\x03");
     },
     ""},
    {"stops itself", "read -r line\necho \"$line\" >> \"$TOVRA_DEVICE/got.txt\"\nkill -STOP $$\n"
                     "read -r line\necho \"$line\" >> \"$TOVRA_DEVICE/got.txt\"",
     [](ShellWindow& window, const testkit::TestDeviceFolder& device, pid_t tovra) {
         const size_t before = window.Screen().size();
         window.Type("before\r");
         WaitForGot(window, device, "before\n");
         EXPECT_TRUE(window.WaitUntil([&] {
             return app_test::ProcessState(tovra) == 'T' && window.Screen().find("Stopped", before) != std::string::npos;
         })) << "the program's stop did not stop the job";
         window.Type("fg\r");
         EXPECT_TRUE(window.WaitUntil([&] { return app_test::ProcessState(tovra) != 'T'; }));
         window.Idle(300ms);
         window.Type("after\r");
     },
     "before\nafter\n"},
    {"reads what was typed with its start", "exec cat >> \"$TOVRA_DEVICE/got.txt\"",
     [](ShellWindow& window, const testkit::TestDeviceFolder& device, pid_t) {
         WaitForGot(window, device, "\x1b[A\x1b[Axy");
         window.Type("\x03");
     },
     "\x1b[A\x1b[Axy", "\x1b[A\x1b[Axy"},
    {"reads none and ends by itself",
     "exec perl -e 'select(undef, undef, undef, 0.02) until -e \"$ENV{TOVRA_DEVICE}/end\"'",
     [](ShellWindow& window, const testkit::TestDeviceFolder& device, pid_t) {
         window.Type("\r\x1b[A\x1b[A"); // never read
         window.Idle(300ms);
         device.MakeFile("end");
     },
     ""},
    {"leaves a child reading the terminal",
     "exec perl -e 'if (!fork) { open(my $reading, \">\", \"$ENV{TOVRA_DEVICE}/reading\"); close($reading); " +
         kReadsAByte + "; exit } select(undef, undef, undef, 0.02) until -e \"$ENV{TOVRA_DEVICE}/reading\"; " +
         "select(undef, undef, undef, 0.2)'",
     [](ShellWindow&, const testkit::TestDeviceFolder&, pid_t) {}, ""},
    {"gives the terminal to a child group and ends",
     "exec perl -MPOSIX -e 'my $child = fork; if (!$child) { setpgid(0, 0); " + kReadsAByte + "; exit } " +
         "setpgid($child, $child); tcsetpgrp(0, $child)'",
     [](ShellWindow&, const testkit::TestDeviceFolder&, pid_t) {}, ""},
};

class HeldTerminal : public ::testing::TestWithParam<HeldTerminalCase> {};

TEST_P(HeldTerminal, EveryKeyReachesTheProgramCtrlCAndCtrlZActAndTovraIITakesTheTerminalBack)
{
    if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash";
    const HeldTerminalCase& c = GetParam();
    const testkit::TestDeviceFolder device("held");
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    device.MakeFile("Hard Disk/Diagnostics/Diagnostics.exe",
                    "#!/bin/sh\necho started >> \"$TOVRA_DEVICE/started\"\n" + c.program + "\n");
    fs::permissions(device / "Hard Disk/Diagnostics/Diagnostics.exe", fs::perms::owner_all);
    ShellWindow window;
    window.Type("sh -c 'echo $$ > \"" + (device / "tovra.pid").string() + "\"; exec \"" + TOVRA_II_PROGRAM +
                "\" --device \"" + device.Root().string() + "\"'\r");
    ASSERT_TRUE(window.WaitForScreen("Esc = quit")) << "the first frame";
    const pid_t tovra = std::stoi(device.Contents("tovra.pid"));
    app_test::terminal_keys::GoToUsbDiagnostics(window);
    const std::unique_ptr<mfc::SharedScreen> shared = mfc::SharedScreen::Open(device / ".lcd");
    ASSERT_TRUE(shared);
    const mfc::Surface menu = app_test::ListArea(shared->Lcd());
    const size_t started = window.Screen().size();
    window.Type(std::string("\r") + c.withTheStart);
    ASSERT_TRUE(window.WaitUntil([&] { return fs::exists(device / "started"); })) << "the program did not start";
    window.Idle(300ms);
    c.keys(window, device, tovra);

    // The program ended: TovraII has the terminal again, drawn whole, and
    // its keys (Esc quits it).
    EXPECT_TRUE(window.WaitUntil([&] {
        return window.Screen().find("Esc = quit", window.Screen().find("\x1b[?1049h", started)) != std::string::npos;
    })) << "TovraII did not draw again";
    EXPECT_EQ(device.Contents("got.txt"), c.got);
    EXPECT_FALSE(app_test::ProcessEnded(tovra)) << "the keys ended TovraII too";
    window.Idle(300ms);
    EXPECT_EQ(device.Contents("started"), "started\n") << "started again by a key the program was given";
    EXPECT_TRUE(app_test::ListArea(shared->Lcd()) == menu) << "TovraII's menu moved by keys the program was given";
    window.Type("\x1b");
    EXPECT_TRUE(window.WaitUntil([&] { return app_test::ProcessEnded(tovra); })) << "Esc did not end TovraII";
    EXPECT_TRUE(window.Answers("echo after-$((6*7))", "after-42"));
    EXPECT_FALSE(OnTheAlternateScreen(window.Screen())) << "the shell's screen hidden";
}

INSTANTIATE_TEST_SUITE_P(EveryReader, HeldTerminal, ::testing::ValuesIn(kHeldTerminalCases),
                         [](const ::testing::TestParamInfo<HeldTerminalCase>& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

// Started without a terminal for its input, as `nohup TovraII` (which gives
// it an unreadable /dev/null) and `setsid TovraII </dev/null` start it from a
// shell, the panel runs on: it prints the host jobs of its port until a quit
// signal ends it, and draws nothing over the shell.
TEST(SignalsEndToEnd, WithoutATerminalForItsInputThePanelServesItsPortsUntilAQuitSignal)
{
    if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash";
    struct Start {
        const char* name;
        std::string command; // PIDFILE and PROGRAM stand for the paths
    } starts[] = {{"nohup", "sh -c 'echo $$ > PIDFILE; exec nohup PROGRAM'"},
                  {"setsid", "setsid sh -c 'echo $$ > PIDFILE; exec PROGRAM' </dev/null"}};
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        const LongJobDevice device;
        const int port = testkit::FreeLoopbackPort();
        device.MakeFile("hostports.ini", "COM3 = " + std::to_string(port) + "\nCOM2 = 0\n");
        std::string command = start.command;
        command.replace(command.find("PIDFILE"), 7, "\"" + (device / "tovra.pid").string() + "\"");
        command.replace(command.find("PROGRAM"), 7,
                        std::string("\"") + TOVRA_II_PROGRAM + "\" --device \"" + device.Root().string() + "\"");
        ShellWindow window;
        window.Type("cd \"" + device.Root().string() + "\"\r" + command + "\r");
        ASSERT_TRUE(window.WaitUntil([&] { return device.Contents("tovra.pid").ends_with("\n"); }));
        const pid_t tovra = std::stoi(device.Contents("tovra.pid"));
        EXPECT_TRUE(testkit::SendWhenListening(port, "^XA^FO50,50^A0N,40,40^FDHost^FS^XZ", kLimit))
            << "nothing listens on its port";
        EXPECT_TRUE(window.WaitUntil([&] { return device.Printing(); })) << "the host's job not printed";
        window.Idle(1s);
        EXPECT_FALSE(app_test::ProcessEnded(tovra)) << "it ended on its own";
        EXPECT_EQ(window.Screen().find("\x1b[?1049h"), std::string::npos) << "the LCD drawn over the shell";
        kill(tovra, SIGTERM);
        EXPECT_TRUE(window.WaitUntil([&] { return app_test::ProcessEnded(tovra); })) << "SIGTERM did not end it";
    }
}

// A key-script run that a signal meets while its job prints: the run quits
// as the script's end quits it, the job's line written, and then ends by
// that signal. Two signals at once (SIGHUP and SIGTERM, which two threads of
// the program may take at the same moment) are one quit: the line every
// run, and the run ends by one of them.
TEST(SignalsEndToEnd, ASignalToAKeyScriptRunDuringAJobQuitsItAndEndsItByThatSignal)
{
    std::vector<std::vector<int>> cases = {{SIGTERM}, {SIGUSR1}};
    for (int again = 0; again < 8; ++again) cases.push_back({SIGHUP, SIGTERM});
    for (const std::vector<int>& signals : cases) {
        SCOPED_TRACE(strsignal(signals.front()) + std::string(signals.size() > 1 ? " and another" : ""));
        const LongJobDevice device;
        device.MakeFile("keys.txt", LongJobScript());
        const pid_t run = fork();
        ASSERT_GE(run, 0);
        if (run == 0) {
            const int null = open("/dev/null", O_RDWR);
            const int err = open((device / "run-err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(null, 0);
            dup2(null, 1);
            dup2(err, 2);
            execl(TOVRA_II_PROGRAM, TOVRA_II_PROGRAM, "--device", device.Root().c_str(), "--headless", "--keys",
                  (device / "keys.txt").c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        bool reaped = false;
        const auto ended = [&] { return reaped || (reaped = waitpid(run, &status, WNOHANG) == run); };
        const auto waitFor = [](const std::function<bool()>& done) { return testkit::WaitUntil(kLimit, done); };
        const bool printing = waitFor([&] { return device.Printing(); });
        for (const int signal : signals) kill(run, signal);
        const bool quit = waitFor(ended);
        if (!quit) {
            kill(run, SIGKILL);
            waitpid(run, &status, 0);
        }
        ASSERT_TRUE(printing) << "the job did not print: " << device.Contents("run-err.txt");
        ASSERT_TRUE(quit) << "the run did not end";
        EXPECT_TRUE(WIFSIGNALED(status) && std::ranges::count(signals, WTERMSIG(status)) == 1) << status;
        EXPECT_NE(device.PanelLog().find(kCancelled), std::string::npos) << device.Contents("run-err.txt");
    }
}

} // namespace
