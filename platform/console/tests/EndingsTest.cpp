// How a program with the terminal front end ends, and what the programs it
// started keep of it: a quit signal while it ends what they left, a program
// let go that writes after it ended and starts a daemon, a terminal that
// goes while the program runs in the background, and the keys that end or
// stop the job.
#include "console/TerminalFrontEnd.h"

#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "testkit/MarkedProcesses.h"
#include "testkit/ProcessState.h"
#include "testkit/PseudoTerminal.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/Waiting.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/Processes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kLimit = 20s;

class EndingsTest : public ::testing::Test {
protected:
    void SetUp() override { mfc::ResetWindowSystem(); }
    void TearDown() override
    {
        mfc::InstallScreen(nullptr);
        mfc::ResetWindowSystem();
    }

    // A shell script as a program of the device folder.
    void MakeProgram(const fs::path& relative, const std::string& body) const
    {
        device.MakeFile(relative, "#!/bin/sh\n" + body + "\n");
        fs::permissions(device / relative, fs::perms::owner_all);
    }

    testkit::TestDeviceFolder device{"console"};
};

bool WaitUntil(const std::function<bool()>& done)
{
    return testkit::WaitUntil(kLimit, done);
}

// The wait status of the child, or nullopt when it did not end in time (it
// is then killed, its state told).
std::optional<int> WaitForChild(pid_t child)
{
    int status = 0;
    const bool ended = WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    if (ended) return status;
    ADD_FAILURE() << "process " << child << " runs on, state " << testkit::ProcessState(child);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return std::nullopt;
}

// Starts the program of the device folder and, unless it is let go, waits
// for its end.
bool StartProgram(const wchar_t* program, DWORD flags = 0)
{
    PROCESS_INFORMATION info{};
    if (!CreateProcess(program, nullptr, nullptr, nullptr, FALSE, flags, nullptr, nullptr, nullptr, &info))
        return false;
    if (flags != wince::kOutliveThisProgram) WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return true;
}

// A program ends by a key (or the reboot: no signal) after a program it
// started left a child that shrugs SIGTERM off; while it ends that child, a
// quit signal comes. The child is ended all the same, and the program then
// ends by the signal.
TEST_F(EndingsTest, ASignalWhileTheProgramEndsStillEndsWhatItsProgramsLeft)
{
    MakeProgram("leaves.exe", "(trap '' TERM; exec sleep 60) &\necho started > \"$TOVRA_DEVICE/left\"");
    const struct {
        int signal;
        std::chrono::milliseconds after;
    } cases[] = {{SIGTERM, 50ms}, {SIGHUP, 200ms}, {SIGINT, 350ms}};
    for (const auto& [signal, after] : cases) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(device / "left");
        const testkit::MarkedProcesses marked;
        testkit::PseudoTerminal pty(40, 80);
        int ending[2];
        ASSERT_EQ(::pipe(ending), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::putenv(const_cast<char*>(marked.Variable().c_str()));
            {
                console::TerminalFrontEnd frontEnd(
                    {.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
                if (!StartProgram(L"\\leaves.exe")) ::_exit(3);
                // Its child runs on once it is there; the program quits.
                while (!fs::exists(device / "left")) std::this_thread::sleep_for(5ms);
                (void)!::write(ending[1], "q", 1);
            }
            std::exit(0);
        }
        ::close(ending[1]);
        char quit = 0;
        const bool quitting = ::read(ending[0], &quit, 1) == 1;
        ::close(ending[0]);
        std::this_thread::sleep_for(after);
        ::kill(child, signal);
        const std::optional<int> status = WaitForChild(child);
        ASSERT_TRUE(quitting) << "the program did not start its own";
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << *status;
        EXPECT_TRUE(marked.WaitUntilNoneRuns(3)) << "the child its program left runs on";
    }
}

// A file of /proc, whole.
std::string ProcFile(const std::string& path)
{
    std::ifstream in("/proc/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How a process's descriptor was opened (its flags in /proc); -1 when it is
// not open.
int OpenFlags(pid_t pid, int fd)
{
    const std::string info = ProcFile(std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
    const size_t at = info.find("flags:");
    return at == std::string::npos ? -1 : static_cast<int>(std::stol(info.substr(at + 6), nullptr, 8));
}

// A program let go (the remote-link program) takes over as the program that
// started it ends: it writes to the error output that program was started
// with (the terminal), not to the pipe that program read, which goes with
// it; and a daemon it starts in a session of its own, orphaned at once,
// runs on after that program's end. It finds none of the entries that
// program set for its own run, and cannot read the terminal's keys: its
// input is /dev/null, its outputs the terminal opened for writing only.
TEST_F(EndingsTest, AProgramLetGoKeepsNothingOfTheProgramThatStartedIt)
{
    MakeProgram("letgo.exe", "cd \"$TOVRA_DEVICE\"\necho $$ > letgo.pid\n"
                             "sh -c 'setsid sh -c \"echo \\$\\$ > daemon.pid; exec sleep 60\" &'\n"
                             "while [ ! -s daemon.pid ]; do sleep 0.01; done\n"
                             "touch orphaned\n"
                             "while [ ! -e starter.ended ]; do sleep 0.01; done\n"
                             "echo 'a late word' >&2\n"
                             "touch wrote\nexec sleep 60");
    const testkit::MarkedProcesses marked;
    testkit::PseudoTerminal pty(40, 80);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::putenv(const_cast<char*>(marked.Variable().c_str()));
        // Its error output the terminal, as `./setup.sh run` gives it: the
        // front end takes it in through a pipe.
        ::dup2(pty.Terminal(), STDERR_FILENO);
        {
            console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
            if (!StartProgram(L"\\letgo.exe", wince::kOutliveThisProgram)) ::_exit(3);
            if (!WaitUntil([&] { return fs::exists(device / "orphaned"); })) ::_exit(4);
        }
        std::exit(0);
    }
    std::string screen;
    int status = 0;
    const bool ended = testkit::WaitUntil(kLimit, [&] { return ::waitpid(child, &status, WNOHANG) == child; },
                                          [&] { screen += pty.Screen(); });
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    ASSERT_TRUE(ended) << "the starter did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    device.MakeFile("starter.ended");
    const bool wrote = testkit::WaitUntil(kLimit, [&] { return fs::exists(device / "wrote"); },
                                          [&] { screen += pty.Screen(); });
    screen += pty.Screen();
    EXPECT_TRUE(wrote) << "the program let go did not live to write: " << device.Contents("daemon.pid");
    EXPECT_NE(screen.find("a late word"), std::string::npos) << "not on the terminal";
    const std::string daemon = device.Contents("daemon.pid");
    ASSERT_FALSE(daemon.empty());
    EXPECT_FALSE(testkit::ProcessEnded(std::stoi(daemon))) << "the daemon was ended with the starter";

    const pid_t letGo = std::stoi(device.Contents("letgo.pid"));
    const std::string environment = ProcFile(std::to_string(letGo) + "/environ");
    ASSERT_NE(environment, "");
    EXPECT_EQ(environment.find("TOVRA_TERMINAL_IN_USE"), std::string::npos);
    EXPECT_EQ(environment.find("TOVRA_RUN_MARK"), std::string::npos);
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(letGo) + "/fd/0"), "/dev/null");
    for (const int fd : {1, 2}) EXPECT_EQ(OpenFlags(letGo, fd) & O_ACCMODE, O_WRONLY) << "output " << fd;
}

// A quit signal that comes while a program waits to be let go (the others'
// leftovers are given half a second to end) starts nothing.
TEST_F(EndingsTest, AQuitDuringTheWaitBeforeAProgramIsLetGoStartsNothing)
{
    MakeProgram("shrugs.exe", "trap '' TERM\ntouch \"$TOVRA_DEVICE/shrugging\"\nexec sleep 60");
    MakeProgram("letgo.exe", "touch \"$TOVRA_DEVICE/let-go-ran\"");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PROCESS_INFORMATION info{};
        if (!CreateProcess(L"\\shrugs.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
            ::_exit(3);
        while (!fs::exists(device / "shrugging")) std::this_thread::sleep_for(5ms);
        std::thread quit([] {
            std::this_thread::sleep_for(100ms);
            wince::QuitRunningPrograms(); // as a quit signal's handler does
        });
        const bool started = StartProgram(L"\\letgo.exe", wince::kOutliveThisProgram);
        quit.join();
        ::_exit(!started && GetLastError() == ERROR_REQUEST_ABORTED ? 0 : 5);
    }
    const std::optional<int> status = WaitForChild(child);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(fs::exists(device / "let-go-ran"));
}

// A program that held the terminal keeps nothing of it once it has ended:
// the wait for it returns with the terminal in this program's mode again,
// the keys typed meanwhile that it did not read gone (they were its own),
// and what it left in its process group, which would read the next keys,
// ended. What it left in a session of its own runs on until this program
// ends it.
TEST_F(EndingsTest, AProgramThatHeldTheTerminalKeepsNothingOfItOnceEnded)
{
    MakeProgram("holds.exe", "cd \"$TOVRA_DEVICE\"\n"
                             "sleep 60 &\necho $! > group.pid\n"
                             "setsid sh -c 'echo $$ > apart.pid; exec sleep 60' &\n"
                             "while [ ! -e end ]; do sleep 0.01; done");
    const testkit::MarkedProcesses marked;
    testkit::PseudoTerminal pty(40, 80);
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::putenv(const_cast<char*>(marked.Variable().c_str()));
        std::string seen;
        {
            console::TerminalFrontEnd frontEnd({.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
            if (!StartProgram(L"\\holds.exe", wince::kTakesTheTerminal)) ::_exit(3);
            termios mode{};
            int unread = -1;
            ::tcgetattr(pty.Terminal(), &mode);
            ::ioctl(pty.Terminal(), FIONREAD, &unread);
            seen = std::string((mode.c_lflag & (ICANON | ECHO)) == 0 ? "raw" : "the user's mode") + ", " +
                   std::to_string(unread) + " unread, its group's child " +
                   (testkit::ProcessEnded(std::stoi(device.Contents("group.pid"))) ? "ended" : "runs") +
                   ", its session's child " +
                   (testkit::ProcessEnded(std::stoi(device.Contents("apart.pid"))) ? "ended" : "runs");
        }
        (void)!::write(told[1], seen.data(), seen.size());
        std::exit(0);
    }
    ::close(told[1]);
    ASSERT_TRUE(WaitUntil([&] { return device.Contents("apart.pid").ends_with("\n"); })) << "the program did not run";
    // Typed while it runs, in the user's mode, and never read.
    pty.Type("\r\x1b[A");
    int unread = 0;
    EXPECT_TRUE(WaitUntil([&] { return ::ioctl(pty.Terminal(), FIONREAD, &unread) == 0 && unread > 0; }));
    device.MakeFile("end");
    const std::optional<int> status = WaitForChild(child);
    char seen[256] = {};
    const ssize_t count = ::read(told[0], seen, sizeof seen - 1);
    ::close(told[0]);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << (status ? *status : -1);
    EXPECT_EQ(std::string(seen, count > 0 ? static_cast<size_t>(count) : 0),
              "raw, 0 unread, its group's child ended, its session's child runs");
    EXPECT_TRUE(marked.WaitUntilNoneRuns(3)) << "the program's end did not end what it left";
}

// The program's terminal: its side, made the controlling terminal of a new
// session, and the other side, which the test holds as the window does.
struct Window {
    int keyboard = -1;
    int terminal = -1;
};

// While it lives, what the processes the test starts orphan comes to the
// test, which can wait for it.
class AdoptingOrphans {
public:
    AdoptingOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~AdoptingOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    AdoptingOrphans(const AdoptingOrphans&) = delete;
    AdoptingOrphans& operator=(const AdoptingOrphans&) = delete;
};

// A program in the background of a session whose controlling terminal goes:
// the window closed (a hang-up, which the program in the background is not
// sent), or the session's shell ended with the window open. It ends as a
// hang-up ends it; started ignoring hang-ups (nohup), it runs on.
TEST_F(EndingsTest, AProgramInTheBackgroundWhoseTerminalGoesEnds)
{
    enum class Going { WindowClosed, ShellEnded };
    const struct {
        const char* name;
        Going going;
        bool hangUpsIgnored;
    } cases[] = {{"the window closed", Going::WindowClosed, false},
                 {"the shell ended", Going::ShellEnded, false},
                 {"the window closed under nohup", Going::WindowClosed, true}};
    // What the shell leaves is the test's to wait for.
    const AdoptingOrphans adopting;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        ASSERT_EQ(::openpty(&window.keyboard, &window.terminal, nullptr, nullptr, nullptr), 0);
        int ready[2];
        int go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t shell = ::fork();
        ASSERT_GE(shell, 0);
        if (shell == 0) {
            ::close(window.keyboard);
            ::close(ready[0]);
            ::close(go[1]);
            ::setsid();
            ::ioctl(window.terminal, TIOCSCTTY, 0);
            const pid_t program = ::fork();
            if (program == 0) {
                ::close(go[0]);
                ::setpgid(0, 0); // a job in the background
                if (c.hangUpsIgnored) ::signal(SIGHUP, SIG_IGN);
                {
                    console::TerminalFrontEnd frontEnd(
                        {.input = window.terminal, .output = window.terminal, .sharedLcd = false});
                    const pid_t self = ::getpid();
                    (void)!::write(ready[1], &self, sizeof self);
                    mfc::RunUntil([] { return false; }, 60s);
                }
                ::_exit(0);
            }
            char ignored = 0;
            (void)!::read(go[0], &ignored, 1);
            ::_exit(0);
        }
        ::close(window.terminal);
        ::close(ready[1]);
        ::close(go[0]);
        pid_t program = 0;
        const bool started = ::read(ready[0], &program, sizeof program) == sizeof program;
        ::close(ready[0]);
        if (c.going == Going::WindowClosed) ::close(window.keyboard);
        ::close(go[1]); // the shell ends
        ::waitpid(shell, nullptr, 0);
        ASSERT_TRUE(started);
        if (c.hangUpsIgnored) {
            // Ignored, the hang-up leaves it running without its terminal.
            std::this_thread::sleep_for(1s);
            EXPECT_FALSE(testkit::ProcessEnded(program)) << "a hang-up it ignores ended it";
            ::kill(program, SIGKILL);
        }
        const std::optional<int> status = WaitForChild(program);
        if (c.going == Going::ShellEnded) ::close(window.keyboard);
        ASSERT_TRUE(status) << "it runs on, terminal gone";
        if (!c.hangUpsIgnored) {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << *status;
        }
    }
}

// The keys that end or stop the program, typed at its terminal: Esc and
// Ctrl+C (a key in the raw mode) quit it; Ctrl+Z stops it.
TEST_F(EndingsTest, EscAndCtrlCQuitTheProgramCtrlZStopsIt)
{
    const struct {
        const char* key;
        bool stops;
    } cases[] = {{"\x1b", false}, {"\x03", false}, {"\x1a", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key[0]));
        testkit::PseudoTerminal pty(40, 80);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setpgid(0, 0); // its job's process group
            {
                console::TerminalFrontEnd frontEnd(
                    {.input = pty.Terminal(), .output = pty.Terminal(), .sharedLcd = false});
                (void)!::write(ready[1], "r", 1);
                if (mfc::RunUntil([] { return false; }, 20s) != mfc::LoopEnd::Quit) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char mark = 0;
        ASSERT_EQ(::read(ready[0], &mark, 1), 1);
        ::close(ready[0]);
        pty.Screen();
        pty.Type(c.key);
        int status = 0;
        const bool changed = WaitUntil([&] { return ::waitpid(child, &status, WNOHANG | WUNTRACED) == child; });
        if (!changed || WIFSTOPPED(status)) ::kill(child, SIGKILL);
        if (!changed || WIFSTOPPED(status)) ::waitpid(child, nullptr, 0);
        ASSERT_TRUE(changed) << "the key did nothing";
        if (c.stops) {
            EXPECT_TRUE(WIFSTOPPED(status)) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
    }
}

} // namespace
