// Signals that end TovraII during a long print, as they come to a user:
// the terminal window closed under an interactive shell (a real hang-up,
// which brings the shell's SIGHUP and the kernel's), also after a stop and
// fg; SIGTERM and SIGUSR1 to a key-script run. Each time the job's line is
// written, as a quit writes it.
#include "RunningTovraII.h"

#include "testkit/TestDeviceFolder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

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
    // Until done answers true, within the limit, the window read meanwhile
    // as a terminal emulator reads it.
    bool WaitUntil(const std::function<bool()>& done)
    {
        const auto end = Steady::now() + kLimit;
        while (!done() && Steady::now() < end) Read(10);
        return done();
    }
    bool WaitForScreen(const std::string& text)
    {
        return WaitUntil([&] { return m_screen.find(text) != std::string::npos; });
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

// The job control of the terminal is what a hang-up tests: a stop and fg
// through the shell, then the window closed, which sends TovraII the
// shell's SIGHUP and the kernel's together. The job's line is written every
// time.
TEST(SignalsEndToEnd, ClosingTheTerminalWindowDuringALongPrintWritesTheJobsLine)
{
    if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash";
    for (const bool stoppedBefore : {false, false, true, true}) {
        SCOPED_TRACE(stoppedBefore ? "stopped and gone on before" : "closed while printing");
        const LongJobDevice device;
        ShellWindow window;
        const fs::path pidFile = device / "tovra.pid";
        window.Type("sh -c 'echo $$ > \"" + pidFile.string() + "\"; exec \"" + TOVRA_II_PROGRAM +
                    "\" --device \"" + device.Root().string() + "\"'\r");
        ASSERT_TRUE(window.WaitUntil([&] { return device.Contents("tovra.pid").ends_with("\n"); }));
        const pid_t tovra = std::stoi(device.Contents("tovra.pid"));
        ASSERT_TRUE(window.WaitForScreen("Esc = quit")) << "the first frame";
        for (const char* key : {app_test::kMenu, app_test::kDown, app_test::kDown, app_test::kDown, app_test::kDown,
                                app_test::kReturn, app_test::kReturn, app_test::kReturn}) {
            window.Press(key);
        }
        ASSERT_TRUE(window.WaitUntil([&] { return device.Printing(); })) << "the job prints";
        if (stoppedBefore) {
            kill(tovra, SIGTSTP);
            ASSERT_TRUE(window.WaitUntil([&] { return app_test::ProcessState(tovra) == 'T'; }));
            window.Type("fg\r");
            ASSERT_TRUE(window.WaitUntil([&] { return app_test::ProcessState(tovra) != 'T'; }));
        }
        window.Close();
        const bool ended = window.WaitUntil([&] { return app_test::ProcessEnded(tovra); });
        if (!ended) kill(tovra, SIGKILL);
        ASSERT_TRUE(ended) << "TovraII runs on";
        EXPECT_NE(device.PanelLog().find(kCancelled), std::string::npos) << device.PanelLog();
    }
}

// A key-script run that a signal meets while its job prints: the run quits
// as the script's end quits it, the job's line written, and then ends by
// that signal.
TEST(SignalsEndToEnd, ASignalToAKeyScriptRunDuringAJobQuitsItAndEndsItByThatSignal)
{
    // The job started, then a step between each two labels for longer than
    // the test waits.
    std::string script = "menu\ndown\ndown\ndown\ndown\nreturn\nreturn\nreturn\n";
    for (int step = 0; step < 20000; ++step) script += "wait 0.01\n";
    for (const int signal : {SIGTERM, SIGUSR1}) {
        SCOPED_TRACE(strsignal(signal));
        const LongJobDevice device;
        device.MakeFile("keys.txt", script);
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
        const auto waitFor = [](const std::function<bool()>& done) {
            const auto end = Steady::now() + kLimit;
            while (!done() && Steady::now() < end) std::this_thread::sleep_for(10ms);
            return done();
        };
        const bool printing = waitFor([&] { return device.Printing(); });
        kill(run, signal);
        const bool quit = waitFor(ended);
        if (!quit) {
            kill(run, SIGKILL);
            waitpid(run, &status, 0);
        }
        ASSERT_TRUE(printing) << "the job did not print: " << device.Contents("run-err.txt");
        ASSERT_TRUE(quit) << "the run did not end";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_NE(device.PanelLog().find(kCancelled), std::string::npos) << device.Contents("run-err.txt");
    }
}

} // namespace
