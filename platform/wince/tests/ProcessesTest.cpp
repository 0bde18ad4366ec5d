#include "testkit/MarkedProcesses.h"
#include "testkit/MutexHolder.h"
#include "testkit/ProcessState.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/Waiting.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/MarkReadHook.h"
#include "wince/Processes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Steady = std::chrono::steady_clock;

class ProcessesTest : public ::testing::Test {
protected:
    // A shell script as a program of the device folder.
    void MakeProgram(const fs::path& relative, const std::string& body, bool executable = true)
    {
        device.MakeFile(relative, "#!/bin/sh\n" + body + "\n");
        fs::permissions(device / relative, executable ? fs::perms::owner_all : fs::perms::owner_read);
    }

    PROCESS_INFORMATION Start(const wchar_t* program, const wchar_t* commandLine = nullptr)
    {
        PROCESS_INFORMATION info;
        EXPECT_TRUE(CreateProcess(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
            << "error " << GetLastError();
        return info;
    }

    static bool Gone(pid_t pid)
    {
        return ::kill(pid, 0) != 0 && errno == ESRCH;
    }

    testkit::TestDeviceFolder device{"wince"};
};

TEST_F(ProcessesTest, StartsAProgramByItsCePathAndWaitsForItsExitCode)
{
    MakeProgram("Hard Disk/Diagnostics/Diagnostics.exe",
                "printf '%s\\n' \"$@\" > \"$TOVRA_DEVICE/args.txt\"\nexit 7");
    const PROCESS_INFORMATION info = Start(L"\\hard disk\\DIAGNOSTICS\\diagnostics.exe",
                                           L"/program=\"\\Hard Disk\\x.exe\" /callerid=0x1F  \"two words\" a\\\\b "
                                           L"\\\"q\\\" \"\"");
    ASSERT_NE(info.hProcess, nullptr);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 7u);
    EXPECT_EQ(WaitForSingleObject(info.hThread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(Gone(static_cast<pid_t>(info.dwProcessId))); // reaped by the wait
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_EQ(device.Contents("args.txt"), "/program=\\Hard Disk\\x.exe\n/callerid=0x1F\ntwo words\na\\\\b\n\"q\"\n\n");
}

TEST_F(ProcessesTest, TimedWaitsEndBeforeTheProgramDoes)
{
    MakeProgram("SD/Boot/slow.exe", "exec sleep 10");
    const PROCESS_INFORMATION info = Start(L"\\SD\\BOOT\\SLOW.EXE");
    const auto start = Steady::now();
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 150), WAIT_TIMEOUT);
    EXPECT_GE(Steady::now() - start, std::chrono::milliseconds(150));
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &exitCode));
    EXPECT_EQ(exitCode, STILL_ACTIVE);

    ::kill(static_cast<pid_t>(info.dwProcessId), SIGTERM);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 128u + SIGTERM);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
}

TEST_F(ProcessesTest, AProgramWhoseHandlesAreClosedIsNotLeftAZombie)
{
    MakeProgram("boot/short.exe", "exec sleep 0.2");
    const PROCESS_INFORMATION info = Start(L"\\boot\\short.exe");
    const auto pid = static_cast<pid_t>(info.dwProcessId);
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_FALSE(Gone(pid)); // one handle left
    EXPECT_TRUE(CloseHandle(info.hThread));
    const auto deadline = Steady::now() + std::chrono::seconds(5);
    while (!Gone(pid) && Steady::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(Gone(pid));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Lines of the file, as numbers.
std::vector<pid_t> Pids(const std::string& text)
{
    std::vector<pid_t> pids;
    std::istringstream lines(text);
    for (pid_t pid = 0; lines >> pid;) pids.push_back(pid);
    return pids;
}

// What a program the panel starts leaves behind (a child that shrugs SIGTERM
// off, one that leaves for a session of its own, one orphaned at once) ends
// with the program that started it, however that one ends: from main, its
// leftovers killed half a second after SIGTERM; killed itself, its programs
// killed by the system, and what they left by the next start on the device
// folder. A program let go runs on, in a session of its own, with what it
// started, whatever ends the program that started it.
TEST_F(ProcessesTest, WhatTheProgramsLeaveEndsWithTheirStarterButWhatWasLetGo)
{
    MakeProgram("apart.exe", "trap '' TERM\n"
                             "(trap '' TERM; exec sleep 60) &\n"
                             "setsid sh -c 'trap \"\" TERM; exec sleep 60' &\n"
                             "sh -c '(trap \"\" TERM; exec sleep 60) &'\n"
                             "touch \"$TOVRA_DEVICE/apart.ready\"\nexec sleep 60");
    MakeProgram("shared.exe", "trap '' TERM\ntouch \"$TOVRA_DEVICE/shared.ready\"\nexec sleep 60");
    MakeProgram("letgo.exe", "(exec sleep 60) &\ntouch \"$TOVRA_DEVICE/letgo.ready\"\nexec sleep 60");
    const struct {
        const char* how;
        bool killed;
    } roads[] = {{"returns from main", false}, {"killed with SIGKILL", true}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.how);
        for (const char* made : {"apart.ready", "shared.ready", "letgo.ready", "pids"}) fs::remove(device / made);
        const testkit::MarkedProcesses marked;
        int input[2];
        ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
        const pid_t starter = ::fork();
        if (starter == 0) {
            ::dup2(input[0], 0);
            ::putenv(const_cast<char*>(marked.Variable().c_str()));
            ::execl(WINCE_STARTING_PROGRAM, WINCE_STARTING_PROGRAM, device.Root().c_str(),
                    (device / "pids").c_str(), nullptr);
            ::_exit(127);
        }
        ::close(input[0]);
        const auto waitFor = [](const std::function<bool()>& done) {
            return testkit::WaitUntil(std::chrono::seconds(20), done);
        };
        const bool started = waitFor([&] {
            return fs::exists(device / "pids") && fs::exists(device / "apart.ready") &&
                   fs::exists(device / "shared.ready") && fs::exists(device / "letgo.ready");
        });
        const std::vector<pid_t> programs = Pids(device.Contents("pids"));
        if (road.killed) ::kill(starter, SIGKILL);
        ::close(input[1]);
        int status = 0;
        ::waitpid(starter, &status, 0);
        ASSERT_TRUE(started) << "the programs did not start";
        ASSERT_EQ(programs.size(), 3u);
        const pid_t apart = programs[0];
        const pid_t shared = programs[1];
        const pid_t letGo = programs[2];
        if (!road.killed) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        // What runs on: the program let go and its child, in its session.
        const auto othersThanLetGo = [&] {
            std::vector<pid_t> others;
            for (const pid_t pid : marked.Running()) {
                if (::getsid(pid) != letGo) others.push_back(pid);
            }
            return others;
        };
        if (road.killed) {
            EXPECT_TRUE(waitFor([&] { return testkit::ProcessEnded(apart) && testkit::ProcessEnded(shared); }))
                << "a program outlived its starter";
            EXPECT_FALSE(othersThanLetGo().empty()) << "nothing left for the next start to end";
            EXPECT_TRUE(fs::exists(device / ".programs-of-the-run")) << "the killed run's mark not noted";
        } else {
            EXPECT_TRUE(othersThanLetGo().empty()) << othersThanLetGo().size() << " left at the starter's end";
            EXPECT_FALSE(fs::exists(device / ".programs-of-the-run")) << "the mark kept after a clean end";
        }
        // The next start on the device folder.
        wince::EndWhatAKilledRunLeft();
        EXPECT_TRUE(othersThanLetGo().empty()) << othersThanLetGo().size() << " left after the next start";
        EXPECT_FALSE(fs::exists(device / ".programs-of-the-run"));
        EXPECT_FALSE(testkit::ProcessEnded(letGo));
        EXPECT_EQ(::getsid(letGo), letGo) << "a session of its own";
        const auto inItsSession = [&] {
            size_t count = 0;
            for (const pid_t pid : marked.Running()) count += ::getsid(pid) == letGo;
            return count;
        };
        EXPECT_TRUE(waitFor([&] { return inItsSession() == 2; })) << inItsSession() << " in its session, of it and its child";
    }
}

// A new process given the id pid, as the system gives a freed id out again;
// none when the machine does not let this process choose ids (clone3's
// set_tid needs root).
std::optional<pid_t> ProcessWithTheId(pid_t pid)
{
    pid_t wanted[] = {pid};
    clone_args args{};
    args.exit_signal = SIGCHLD;
    args.set_tid = reinterpret_cast<std::uint64_t>(wanted);
    args.set_tid_size = 1;
    const long child = ::syscall(SYS_clone3, &args, sizeof args);
    if (child == 0) {
        for (;;) ::pause();
    }
    return child > 0 ? std::optional<pid_t>(static_cast<pid_t>(child)) : std::nullopt;
}

// A killed run's program ends, and its id goes to another process, after
// the next start read the program's mark and before it signals: the other
// process is not signalled, as the program is held before its mark is read.
TEST_F(ProcessesTest, AnIdGivenToAnotherAfterTheMarkWasReadIsNotSignalled)
{
    MakeProgram("sleeper.exe", "exec sleep 60");
    const PROCESS_INFORMATION info = Start(L"\\sleeper.exe");
    const auto program = static_cast<pid_t>(info.dwProcessId);
    ASSERT_TRUE(testkit::WaitUntil(std::chrono::seconds(20), [&] {
        std::ifstream command("/proc/" + std::to_string(program) + "/cmdline");
        return std::string(std::istreambuf_iterator<char>(command), {}).starts_with("sleep");
    }));
    std::optional<pid_t> other;
    bool reused = false;
    wince::SetMarkReadHook([&](pid_t pid) {
        if (pid != program || reused) return;
        reused = true;
        ::kill(program, SIGKILL);
        WaitForSingleObject(info.hProcess, INFINITE);
        other = ProcessWithTheId(program);
    });
    wince::EndWhatAKilledRunLeft();
    wince::SetMarkReadHook({});
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    ASSERT_TRUE(reused) << "the program's mark was never read";
    if (!other) GTEST_SKIP() << "this machine does not let a test give a process a chosen id (clone3 set_tid, root)";
    ASSERT_EQ(*other, program);
    EXPECT_FALSE(testkit::ProcessEnded(*other)) << "the process given the id was signalled";
    ::kill(*other, SIGKILL);
    ::waitpid(*other, nullptr, 0);
}

// A quit while a program is waited for: the program, which shrugs SIGTERM
// off, and its child are killed half a second after the quit began, the wait
// ends, and no program starts any more.
TEST_F(ProcessesTest, AQuitEndsTheProgramWaitedForWhateverItIgnores)
{
    MakeProgram("stubborn.exe", "trap '' TERM\n(trap '' TERM; exec sleep 60) &\n"
                                "touch \"$TOVRA_DEVICE/ready\"\nexec sleep 60");
    const testkit::MarkedProcesses marked;
    ::putenv(const_cast<char*>(marked.Variable().c_str()));
    const PROCESS_INFORMATION info = Start(L"\\stubborn.exe");
    ::unsetenv(testkit::MarkedProcesses::Name());
    ASSERT_TRUE(testkit::WaitUntil(std::chrono::seconds(20), [&] { return fs::exists(device / "ready"); }));
    // A process is missed while it execs (its environment is not readable then).
    EXPECT_TRUE(testkit::WaitUntil(std::chrono::seconds(5), [&] { return marked.Running().size() == 2; }))
        << marked.Running().size() << " of the program and its child run";

    std::thread quit([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        wince::QuitRunningPrograms();
    });
    const auto start = Steady::now();
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    const auto waited = Steady::now() - start;
    quit.join();
    EXPECT_LT(waited, std::chrono::seconds(5)) << "the wait went on";
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 128u + SIGKILL);
    EXPECT_TRUE(wince::QuitBegun());
    EXPECT_TRUE(marked.WaitUntilNoneRuns(5)) << "the program's child runs on";

    PROCESS_INFORMATION late{};
    EXPECT_FALSE(CreateProcess(L"\\stubborn.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &late));
    EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
    wince::ForgetQuit();
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
}

// A program runs from the very file that was looked at, whatever stands at
// its name by then: the file swapped, again and again, with a link to a
// program outside the device folder (renameat2 RENAME_EXCHANGE, as fast as
// it goes) runs the program that was there, or none, never the one outside;
// a script too, which its interpreter reads after the start. A program that
// is no script runs from its file as well.
TEST_F(ProcessesTest, AProgramSwappedForALinkAsItStartsIsNeverRunThroughTheLink)
{
    fs::copy_file("/bin/true", device / "true.exe");
    fs::permissions(device / "true.exe", fs::perms::owner_all);
    PROCESS_INFORMATION binary = Start(L"\\true.exe");
    EXPECT_EQ(WaitForSingleObject(binary.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    EXPECT_TRUE(GetExitCodeProcess(binary.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(binary.hProcess);
    CloseHandle(binary.hThread);

    MakeProgram("prog.exe", "echo inside >> \"$TOVRA_DEVICE/ran\"");
    const fs::path outside = device.Root().string() + "-outside.sh";
    {
        std::ofstream(outside) << "#!/bin/sh\necho outside >> \"$TOVRA_DEVICE/ran\"\n";
    }
    fs::permissions(outside, fs::perms::owner_all);
    fs::create_symlink(outside, device / "link.exe");
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        while (!stop) {
            if (::renameat2(AT_FDCWD, (device / "prog.exe").c_str(), AT_FDCWD, (device / "link.exe").c_str(),
                            RENAME_EXCHANGE) == 0)
                ++swaps;
            // Names that hold for a while, for longer and shorter: on a fast
            // machine, swaps back to back would meet every start's check.
            std::this_thread::sleep_for(std::chrono::microseconds(swaps % 300));
        }
    });
    int ran = 0;
    int refused = 0;
    const auto end = Steady::now() + std::chrono::seconds(10);
    for (int start = 0; (start < 400 || ran == 0 || refused == 0) && Steady::now() < end; ++start) {
        PROCESS_INFORMATION info{};
        if (!CreateProcess(L"\\prog.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info)) {
            ++refused;
            continue;
        }
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
        ++ran;
    }
    stop = true;
    swapper.join();
    fs::remove(outside);
    const std::string runs = device.Contents("ran");
    EXPECT_EQ(runs.find("outside"), std::string::npos) << "the program outside ran, of " << ran << " starts";
    EXPECT_EQ(static_cast<int>(std::count(runs.begin(), runs.end(), '\n')), ran) << "a start ran nothing";
    EXPECT_GT(ran, 0);
    EXPECT_GT(refused, 0) << "no start met the link (" << swaps << " swaps)";
}

TEST_F(ProcessesTest, ProgramsThatCannotStartSetTheErrorCode)
{
    MakeProgram("Hard Disk/data.exe", "exit 0", false);
    const struct {
        const wchar_t* path;
        DWORD error;
    } cases[] = {
        {L"\\Hard Disk\\none.exe", ERROR_FILE_NOT_FOUND},
        {L"\\Hard Disk2\\none.exe", ERROR_PATH_NOT_FOUND},
        {L"\\Hard Disk\\data.exe", ERROR_ACCESS_DENIED},
        {L"\\Hard Disk", ERROR_ACCESS_DENIED},
        {L"\\..\\..\\bin\\sh", ERROR_PATH_NOT_FOUND},
        {L"/bin/sh", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        PROCESS_INFORMATION info;
        EXPECT_FALSE(CreateProcess(c.path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
            << fs::path(c.path).string();
        EXPECT_EQ(GetLastError(), c.error) << fs::path(c.path).string();
    }
}

// This process's input an open pipe that nothing is written to, and its
// output and error output files, while it lives: what a program started
// meanwhile finds, as under a harness that feeds a run no input.
class StandardFiles {
public:
    StandardFiles(const fs::path& out, const fs::path& err)
    {
        EXPECT_EQ(::pipe2(m_input, O_CLOEXEC), 0);
        ::fflush(stdout);
        ::fflush(stderr);
        for (int fd : {0, 1, 2}) m_saved[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::dup2(m_input[0], 0);
        Redirect(out, 1);
        Redirect(err, 2);
    }
    ~StandardFiles()
    {
        ::fflush(stdout);
        ::fflush(stderr);
        for (int fd : {0, 1, 2}) {
            ::dup2(m_saved[fd], fd);
            ::close(m_saved[fd]);
        }
        ::close(m_input[0]);
        ::close(m_input[1]);
    }
    StandardFiles(const StandardFiles&) = delete;
    StandardFiles& operator=(const StandardFiles&) = delete;

private:
    static void Redirect(const fs::path& file, int fd)
    {
        const int opened = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ::dup2(opened, fd);
        ::close(opened);
    }
    int m_input[2] = {-1, -1};
    int m_saved[3] = {-1, -1, -1};
};

// While this program runs headless, a program it starts gets none of its
// input, writes to its error output only and finds $TOVRA_HEADLESS set;
// otherwise the variable, inherited or not, is taken out. Only a program
// that takes this one's terminal shares its input and output: any other
// runs apart, in a process group of its own, where a read from the terminal
// would stop it for good, and writes to the error output, which this
// program shows apart from its screen.
TEST_F(ProcessesTest, AProgramStartedWhileHeadlessRunsHeadless)
{
    MakeProgram("SD/Boot/child.exe", "echo \"headless=$TOVRA_HEADLESS\" > \"$TOVRA_DEVICE/env.txt\"\n"
                                     "echo said\nexec cat > \"$TOVRA_DEVICE/input.txt\"");
    const struct {
        const char* how;
        bool headless;
        DWORD flags;
        bool readsOurInput;
    } cases[] = {
        {"headless", true, 0, false},
        {"in a terminal, apart", false, 0, false},
        {"in a terminal, taking it", false, wince::kTakesTheTerminal, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ::setenv(wince::kHeadlessVariable, "1", 1); // as a headless run that started this one leaves it
        wince::SetProgramsHeadless(c.headless);
        DWORD waited = WAIT_FAILED;
        {
            const StandardFiles files(device / "out.txt", device / "err.txt");
            PROCESS_INFORMATION info{};
            EXPECT_TRUE(CreateProcess(L"\\SD\\Boot\\child.exe", nullptr, nullptr, nullptr, FALSE, c.flags, nullptr,
                                      nullptr, nullptr, &info));
            waited = WaitForSingleObject(info.hProcess, c.readsOurInput ? 200 : 10000);
            if (waited != WAIT_OBJECT_0) ::kill(static_cast<pid_t>(info.dwProcessId), SIGKILL);
            WaitForSingleObject(info.hProcess, INFINITE);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
        wince::SetProgramsHeadless(false);
        ::unsetenv(wince::kHeadlessVariable);
        if (c.readsOurInput) {
            EXPECT_EQ(waited, WAIT_TIMEOUT) << "the input, open, is this program's";
        } else {
            EXPECT_EQ(waited, WAIT_OBJECT_0) << "it waited for input";
        }
        EXPECT_EQ(device.Contents("env.txt"), c.headless ? "headless=1\n" : "headless=\n");
        EXPECT_EQ(device.Contents("out.txt"), c.readsOurInput ? "said\n" : "");
        EXPECT_EQ(device.Contents("err.txt"), c.readsOurInput ? "" : "said\n");
    }
}

// A child process that runs body and ends with its result; the test goes on
// in the parent.
template <class Body>
pid_t Fork(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    return pid;
}

int ExitStatus(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Adds one to the counter file under the mutex, count times; in a race
// without the mutex, increments get lost.
int Increment(const wchar_t* name, int count)
{
    const HANDLE mutex = CreateMutex(nullptr, FALSE, name);
    for (int i = 0; i < count; ++i) {
        if (WaitForSingleObject(mutex, INFINITE) != WAIT_OBJECT_0) {
            return 1;
        }
        std::string bytes;
        wince::ReadWholeFile(L"\\counter", bytes);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        wince::WriteWholeFile(L"\\counter", std::to_string(std::atoi(bytes.c_str()) + 1));
        if (!ReleaseMutex(mutex)) {
            return 2;
        }
    }
    CloseHandle(mutex);
    return 0;
}

TEST_F(ProcessesTest, TwoProcessesTakeTheNamedMutexInTurn)
{
    const pid_t child = Fork([] { return Increment(L"LockTovraLCD", 100); });
    EXPECT_EQ(Increment(L"LockTovraLCD", 100), 0);
    EXPECT_EQ(ExitStatus(child), 0);
    EXPECT_EQ(device.Contents("counter"), "200");
    EXPECT_TRUE(fs::exists(device / ".locks/LockTovraLCD.lock"));
}

TEST_F(ProcessesTest, AKilledHolderReleasesTheNamedMutex)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = Fork([&] {
        const HANDLE mutex = CreateMutex(nullptr, FALSE, L"LockTovraLCD");
        const char taken = WaitForSingleObject(mutex, INFINITE) == WAIT_OBJECT_0 ? 'y' : 'n';
        (void)::write(pipeFds[1], &taken, 1);
        ::pause();
        return 0;
    });
    char taken = 0;
    ASSERT_EQ(::read(pipeFds[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');

    const HANDLE mutex = CreateMutex(nullptr, FALSE, L"LockTovraLCD");
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
    const auto start = Steady::now();
    EXPECT_EQ(WaitForSingleObject(mutex, 100), WAIT_TIMEOUT);
    EXPECT_GE(Steady::now() - start, std::chrono::milliseconds(100));

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(WaitForSingleObject(mutex, 2000), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); // released properly this time
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

// Runs call on another thread and returns its result.
template <class Call>
auto OnOtherThread(Call call)
{
    decltype(call()) result{};
    std::thread([&] { result = call(); }).join();
    return result;
}

TEST_F(ProcessesTest, MutexOwnershipIsPerThreadAndSharedByHandlesOfOneName)
{
    const HANDLE first = CreateMutex(nullptr, FALSE, L"Shared");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    const HANDLE second = CreateMutex(nullptr, FALSE, L"Shared");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    ASSERT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    ASSERT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0); // the same mutex, owned again
    EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(second, 20); }), WAIT_TIMEOUT);
    EXPECT_EQ(OnOtherThread([&] {
                  const BOOL released = ReleaseMutex(first);
                  return std::make_pair(released, GetLastError());
              }),
              std::make_pair(FALSE, ERROR_NOT_OWNER));

    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(second, 0); }), WAIT_TIMEOUT); // still owned once
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_FALSE(ReleaseMutex(first));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    // A waiting thread gets the mutex when its owner lets go.
    ASSERT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    std::atomic<DWORD> result{WAIT_FAILED};
    std::thread waiter([&] {
        result = WaitForSingleObject(second, 5000);
        ReleaseMutex(second);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(result.load(), WAIT_FAILED);
    ReleaseMutex(first);
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_OBJECT_0);
    CloseHandle(first);
    CloseHandle(second);
}

TEST_F(ProcessesTest, InitialOwnershipAndUnnamedMutexes)
{
    for (const wchar_t* name : {L"Initial", static_cast<const wchar_t*>(nullptr)}) {
        const HANDLE mutex = CreateMutex(nullptr, TRUE, name);
        ASSERT_NE(mutex, nullptr);
        EXPECT_EQ(OnOtherThread([&] { return WaitForSingleObject(mutex, 0); }), WAIT_TIMEOUT);
        EXPECT_TRUE(ReleaseMutex(mutex));
        EXPECT_EQ(OnOtherThread([&] {
                      const DWORD result = WaitForSingleObject(mutex, 0);
                      ReleaseMutex(mutex);
                      return result;
                  }),
                  WAIT_OBJECT_0);
        CloseHandle(mutex);
    }
}

// A hold waits as long as it is told, takes a mutex whose holder was killed,
// and lets go at the end of its scope, which another thread then sees.
TEST_F(ProcessesTest, AMutexHoldTakesAnAbandonedMutexAndLetsGoWhenItsScopeEnds)
{
    const HANDLE mutex = CreateMutex(nullptr, FALSE, L"LockTovraLCD");
    const auto takenElsewhere = [&] {
        return OnOtherThread([&] {
            const DWORD result = WaitForSingleObject(mutex, 0);
            ReleaseMutex(mutex);
            return result;
        });
    };
    {
        testkit::MutexHolder otherProgram(L"LockTovraLCD");
        ASSERT_TRUE(otherProgram.Holding());
        const auto start = Steady::now();
        EXPECT_FALSE(wince::MutexHold(mutex, 30));
        EXPECT_GE(Steady::now() - start, std::chrono::milliseconds(30));

        otherProgram.Kill();
        wince::MutexHold hold(mutex, 2000);
        EXPECT_TRUE(hold) << "a mutex abandoned by a dead holder counts as taken";
        EXPECT_EQ(takenElsewhere(), WAIT_TIMEOUT);
    }
    EXPECT_EQ(takenElsewhere(), WAIT_OBJECT_0) << "the hold kept the mutex past its scope";
    EXPECT_FALSE(wince::MutexHold(nullptr, 0));
    CloseHandle(mutex);
}

TEST(Events, AutoResetLetsOneWaiterThroughAndManualResetAll)
{
    const HANDLE automatic = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 10), WAIT_TIMEOUT);

    const HANDLE manual = CreateEvent(nullptr, TRUE, FALSE, L"PowerManager/ReloadActivityTimeouts");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    const HANDLE same = CreateEvent(nullptr, FALSE, FALSE, L"PowerManager/ReloadActivityTimeouts");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetEvent(same);
    });
    EXPECT_EQ(WaitForSingleObject(manual, 5000), WAIT_OBJECT_0);
    setter.join();
    EXPECT_EQ(WaitForSingleObject(same, 0), WAIT_OBJECT_0); // manual reset: stays set
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(same, 0), WAIT_TIMEOUT);

    for (const HANDLE handle : {automatic, manual, same}) {
        EXPECT_TRUE(CloseHandle(handle));
    }
    EXPECT_FALSE(SetEvent(manual));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Waits, OnlyWaitableHandlesCanBeWaitedOn)
{
    testkit::TestDeviceFolder device{"wince"};
    device.MakeFile("file.txt");
    const HANDLE file = CreateFile(L"\\file.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(file, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReleaseMutex(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(file);
}

TEST(Libraries, LoadByTheirWindowsNameBesideTheProgram)
{
    for (const wchar_t* name : {L"wince_testlib.dll", L"WINCE_TESTLIB.DLL", L"wince_testlib"}) {
        const HMODULE module = LoadLibrary(name);
        ASSERT_NE(module, nullptr) << fs::path(name).string();
        using Answer = int (*)();
        const auto answer = reinterpret_cast<Answer>(GetProcAddress(module, L"TestLibraryAnswer"));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        EXPECT_EQ(GetProcAddress(module, L"NoSuchFunction"), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
        EXPECT_TRUE(FreeLibrary(module));
    }
    for (const wchar_t* name : {L"missing.dll", L"../wince_testlib.dll", L"bin/wince_testlib.dll",
                                L"bin\\wince_testlib.dll", L"..dll", L""}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibrary(name), nullptr) << fs::path(name).string();
        EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    }
    int notAModule = 0;
    EXPECT_FALSE(FreeLibrary(&notAModule));
    EXPECT_EQ(GetProcAddress(&notAModule, L"TestLibraryAnswer"), nullptr);
}

TEST(Libraries, ModuleFileNamesAreWindowsCePathsInTheProgramFolder)
{
    WCHAR path[MAX_PATH] = {};
    EXPECT_EQ(GetModuleFileName(nullptr, path, MAX_PATH), 24u);
    EXPECT_STREQ(path, L"\\Windows\\wince_tests.exe");

    const HMODULE module = LoadLibrary(L"WINCE_TESTLIB.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_GT(GetModuleFileName(module, path, MAX_PATH), 0u);
    EXPECT_STREQ(path, L"\\Windows\\wince_testlib.dll");
    WCHAR small[8] = {};
    EXPECT_EQ(GetModuleFileName(module, small, 8), 8u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(small, L"\\Window") << "cut, with its zero";
    FreeLibrary(module);
    EXPECT_EQ(GetModuleFileName(module, path, MAX_PATH), 0u) << "a freed library is no module";

    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
}

} // namespace
