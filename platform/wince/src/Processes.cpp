// CreateProcess and the process handle: waiting for a program's end and its
// exit code. A program's child is reaped once waited for, or in the
// background once its last handle is closed, so none is left a zombie. While
// this program runs headless, the programs it starts run headless too.
//
// What a started program leaves is found in the process table: this program
// adopts its orphaned descendants (a child subreaper), so every process
// below it is a program it started or something such a program left, and
// signals go to what the table shows at that moment, never to a process
// remembered. A program that takes over from this one is let go: a session
// of its own, which is never signalled, and from its start on this program
// adopts nothing more, so that nothing the program let go starts comes to
// it either; what the other programs left is ended before.
//
// A program is run from the very file that was checked (opened through no
// link), never looked up by its name again.
#include "wince/Processes.h"

#include "FileErrors.h"
#include "HandleTable.h"
#include "PathText.h"
#include "ProcessTable.h"
#include "RunMark.h"
#include "TerminalHandOver.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

using namespace wince;
namespace fs = std::filesystem;

namespace {

using Steady = std::chrono::steady_clock;

std::atomic<int> g_running{0};
std::atomic<unsigned long> g_ended{0};
std::atomic<bool> g_headless{false};
// Whether this process ever started a program: one that did not has nothing
// of its own below it to end.
std::atomic<bool> g_startedAny{false};
// The error output this program was started with, for the programs let go
// and the one that takes the terminal; -1 while it is the error output they
// find.
std::atomic<int> g_startingErrorOutput{-1};

// The programs let go (each leads a session of its own), where a signal
// handler can find them: a slot each, 0 when free.
constexpr size_t kLetGoSlots = 16;
std::atomic<pid_t> g_letGo[kLetGoSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free);

// When a quit began, on the monotonic clock in nanoseconds; 0 before.
std::atomic<long long> g_quitAt{0};
static_assert(std::atomic<long long>::is_always_lock_free);
// What a quit asked to end is killed this long after.
constexpr long long kQuitGraceNs = 500'000'000;

// The programs started that have a process handle: their exit codes are for
// their handles to take, so nothing else reaps them. The mutex is held while
// a program starts, so that one ending at once is already known. Never
// destroyed: a reaper thread may note a program's end (one killed as this
// program exits) while the exit destroys what is static.
struct Started {
    std::mutex mutex;
    std::set<pid_t> pids;
};
Started& TheStarted()
{
    static Started* const started = new Started;
    return *started;
}

long long MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

void Pause(long long nanoseconds)
{
    const timespec step{static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
    ::nanosleep(&step, nullptr);
}

// Everything below this program but what was let go. Safe in a signal handler.
void FindLeft(detail::Descendants& found)
{
    pid_t letGo[kLetGoSlots];
    size_t count = 0;
    for (const std::atomic<pid_t>& slot : g_letGo) {
        if (const pid_t pid = slot.load(); pid > 0) letGo[count++] = pid;
    }
    detail::FindDescendants(found, letGo, count);
}

// Sends the signal (none for 0) to every process below this program that
// still runs, or to those of them in one of the process groups given; how
// many those are. Safe in a signal handler.
size_t SignalLeft(int signal, std::span<const pid_t> groups = {})
{
    detail::Descendants found;
    FindLeft(found);
    size_t running = 0;
    for (size_t i = 0; i < found.count; ++i) {
        const detail::ProcessEntry& entry = found.entries[i];
        if (entry.state == 'Z') continue; // ended already
        if (!groups.empty() && std::ranges::find(groups, entry.group) == groups.end()) continue;
        ++running;
        if (signal != 0) ::kill(entry.pid, signal);
    }
    return running;
}

// Kills what is left (in the groups given, or all of it), again as long as
// something is: a process killed hands its own children to this program,
// which kills them in turn.
void KillLeft(std::span<const pid_t> groups = {})
{
    constexpr int kMostRounds = 100;
    for (int round = 0; round < kMostRounds && SignalLeft(SIGKILL, groups) > 0; ++round) Pause(5'000'000);
}

// Waits for what was asked to end until the moment given (on the monotonic
// clock), then kills what is left. Safe in a signal handler.
void EndLeftBy(long long killAt, std::span<const pid_t> groups = {})
{
    while (SignalLeft(0, groups) > 0 && MonotonicNs() < killAt) Pause(10'000'000);
    KillLeft(groups);
}

bool QuitGraceOver()
{
    const long long quitAt = g_quitAt.load();
    return quitAt != 0 && MonotonicNs() >= quitAt + kQuitGraceNs;
}

// Reaps the processes this program adopted that have ended: ended programs
// it started are their handles' to reap.
void ReapAdopted()
{
    detail::Descendants found;
    FindLeft(found);
    const pid_t self = ::getpid();
    Started& started = TheStarted();
    std::lock_guard lock(started.mutex);
    for (size_t i = 0; i < found.count; ++i) {
        const detail::ProcessEntry& entry = found.entries[i];
        if (entry.state == 'Z' && entry.parent == self && !started.pids.contains(entry.pid)) {
            ::waitpid(entry.pid, nullptr, WNOHANG);
        }
    }
}

// A slot for a program let go; one whose program has ended is taken again.
void LetGo(pid_t pid)
{
    for (std::atomic<pid_t>& slot : g_letGo) {
        pid_t taken = slot.load();
        if ((taken == 0 || (::kill(taken, 0) != 0 && errno == ESRCH)) && slot.compare_exchange_strong(taken, pid)) {
            return;
        }
    }
}

// Before a program starts: however this program ends (an exit, a signal
// handled), what it started ends with it.
void PrepareToStart()
{
    static const bool prepared = std::atexit(wince::EndRunningPrograms) == 0;
    (void)prepared;
    g_startedAny = true;
}

// What a program started from now on leaves comes to this one, or, from the
// start of a program let go on, nothing more does: what that program starts
// is never this program's.
void Adopt(bool adopt)
{
    ::prctl(PR_SET_CHILD_SUBREAPER, adopt ? 1 : 0);
}

// Whether the process group is the program's doing: its own, or one that
// something below this program is in or that is gone (one the program made);
// never another's (the shell's, while this program runs in the background).
bool TheProgramsGroup(pid_t group, pid_t program)
{
    if (group == program) return true;
    if (group <= 0 || group == ::getpgrp()) return false;
    detail::Descendants found;
    FindLeft(found);
    for (size_t i = 0; i < found.count; ++i) {
        if (found.entries[i].group == group) return true;
    }
    return detail::GroupGone(group);
}

// What a program that held the terminal left on it, in its process group or
// in the group it gave the terminal to, would take the first keys meant for
// this program, or stop at its next read and stay so: asked to end (and
// continued, should it be stopped), and killed half a second later. Only
// what is below this program is found, never the shell's.
void EndWhatItLeftOnTheTerminal(pid_t program)
{
    const pid_t foreground = detail::TerminalForeground();
    const pid_t groups[] = {program, foreground == ::getpgrp() ? program : foreground};
    if (SignalLeft(SIGTERM, groups) == 0) return;
    SignalLeft(SIGCONT, groups);
    EndLeftBy(MonotonicNs() + kQuitGraceNs, groups);
    ReapAdopted();
}

void NoteEnded(pid_t pid, bool holdsTheTerminal)
{
    {
        Started& started = TheStarted();
        std::lock_guard lock(started.mutex);
        started.pids.erase(pid);
    }
    if (holdsTheTerminal && detail::TheTerminalsProgramEnded(pid)) {
        EndWhatItLeftOnTheTerminal(pid);
        detail::TakeTheTerminalBack(TheProgramsGroup(detail::TerminalForeground(), pid));
    }
    --g_running;
    ++g_ended;
}

class ProcessState {
public:
    ProcessState(pid_t pid, bool holdsTheTerminal) : m_pid(pid), m_holdsTheTerminal(holdsTheTerminal)
    {
        ++g_running;
    }
    ~ProcessState()
    {
        if (!m_reaped) {
            // Still running with no handle left: reap it when it ends.
            std::thread([pid = m_pid, holds = m_holdsTheTerminal] {
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
                NoteEnded(pid, holds);
            }).detach();
        }
    }
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    // True once the program has ended; its exit code is then kept.
    bool Ended(DWORD* exitCode = nullptr)
    {
        std::lock_guard lock(m_mutex);
        if (!m_reaped) {
            int status = 0;
            // A stop of the program that holds the terminal is the job's.
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG | (m_holdsTheTerminal ? WUNTRACED : 0));
            if (done == m_pid && WIFSTOPPED(status)) {
                Stopped();
            } else if (done == m_pid) {
                m_reaped = true;
                NoteEnded(m_pid, m_holdsTheTerminal);
                m_exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                               : static_cast<DWORD>(128 + WTERMSIG(status));
            } else if (done < 0 && errno == ECHILD) {
                m_reaped = true; // reaped elsewhere: the exit code is lost
                NoteEnded(m_pid, m_holdsTheTerminal);
            }
        }
        if (m_reaped && exitCode) {
            *exitCode = m_exitCode;
        }
        return m_reaped;
    }

    // A quit under way ends the wait too: half a second after it began,
    // whatever is left of the programs is killed.
    DWORD Wait(DWORD milliseconds)
    {
        const auto deadline = Steady::now() + std::chrono::milliseconds(milliseconds);
        auto step = std::chrono::milliseconds(1);
        while (!Ended()) {
            if (QuitGraceOver()) KillLeft();
            const auto now = Steady::now();
            if (milliseconds != INFINITE && now >= deadline) {
                return WAIT_TIMEOUT;
            }
            const auto left = milliseconds == INFINITE ? step : std::min<Steady::duration>(step, deadline - now);
            std::this_thread::sleep_for(left);
            step = std::min(step * 2, std::chrono::milliseconds(20));
        }
        ReapAdopted();
        return WAIT_OBJECT_0;
    }

private:
    // A stop of the program that holds the terminal (Ctrl+Z, or its own) is
    // the job's: this program stops too. Not during a quit: the program was
    // stopped on its way out (its handler set the terminal's mode from the
    // background, after `kill %1` of the stopped job), and this program,
    // which ends, goes on ending it: continued, and killed with the rest once
    // the quit's time is up.
    void Stopped()
    {
        if (wince::QuitBegun())
            SignalLeft(SIGCONT);
        else
            detail::StopWithTheProgram(m_pid);
    }

    const pid_t m_pid;
    const bool m_holdsTheTerminal; // started with kTakesTheTerminal
    std::mutex m_mutex;
    bool m_reaped = false;
    DWORD m_exitCode = 0;
};

// The process handle and the thread handle both stand for the program.
class ProcessObject : public KernelObject {
public:
    explicit ProcessObject(std::shared_ptr<ProcessState> state) : m_state(std::move(state)) {}
    DWORD Wait(DWORD milliseconds) override { return m_state->Wait(milliseconds); }
    ProcessState& state() const { return *m_state; }

private:
    std::shared_ptr<ProcessState> m_state;
};

// Splits a command line into arguments the way Windows programs do: blanks
// separate, double quotes group, \" is a quote, and backslashes before a
// quote pair up.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line)
{
    std::vector<std::wstring> arguments;
    std::wstring argument;
    bool inArgument = false;
    bool quoted = false;
    size_t backslashes = 0;
    for (wchar_t ch : line) {
        if (ch == L'\\') {
            ++backslashes;
            inArgument = true;
            continue;
        }
        if (ch == L'"') {
            argument.append(backslashes / 2, L'\\');
            if (backslashes % 2 == 1) {
                argument += L'"';
            } else {
                quoted = !quoted;
            }
            backslashes = 0;
            inArgument = true;
            continue;
        }
        argument.append(backslashes, L'\\');
        backslashes = 0;
        if (!quoted && (ch == L' ' || ch == L'\t')) {
            if (inArgument) {
                arguments.push_back(std::move(argument));
                argument.clear();
                inArgument = false;
            }
            continue;
        }
        argument += ch;
        inArgument = true;
    }
    argument.append(backslashes, L'\\');
    if (inArgument) {
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

bool IsVariable(const char* entry, std::string_view name)
{
    return std::strncmp(entry, name.data(), name.size()) == 0 && entry[name.size()] == '=';
}

// How a program runs beside this one.
enum class Place {
    Apart,      // a process group of its own, without the terminal's input
    Foreground, // a process group of its own that holds the terminal
    LetGo,      // a session of its own, to outlive this program
};

// The environment of this process, with the device folder passed on, whether
// this program runs headless, and this run's mark (not for a program let go,
// which is no part of this run).
std::vector<std::string> ChildEnvironment(Place place)
{
    std::vector<std::string> environment;
    for (char** variable = environ; variable && *variable; ++variable) {
        if (!IsVariable(*variable, "TOVRA_DEVICE") && !IsVariable(*variable, kHeadlessVariable) &&
            !IsVariable(*variable, detail::kRunMarkVariable)) {
            environment.emplace_back(*variable);
        }
    }
    environment.push_back("TOVRA_DEVICE=" + DeviceFolder().string());
    if (g_headless) {
        environment.push_back(std::string(kHeadlessVariable) + "=1");
    }
    if (place != Place::LetGo) {
        environment.emplace_back(detail::RunMarkEntry());
    }
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The program file of a CE path, open (O_PATH) to be run as it is: an
// executable regular file of the device folder, reached through no link
// below it (a drive's own folder aside), so that no link on a drive starts a
// program from anywhere else. -1 with the last-error code set.
int OpenProgram(const std::wstring& cePath, fs::path& program)
{
    const auto mapped = MapCallPath(cePath.c_str());
    if (!mapped) {
        return -1;
    }
    const int opened = OpenRegularFile(*mapped, O_PATH, LinksForReading(*mapped));
    if (opened < 0) {
        SetLastError(IsNoRegularFile(errno) ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno, *mapped));
        return -1;
    }
    // Above the standard descriptors, which the new process sets anew.
    const int fd = opened > STDERR_FILENO ? opened : ::fcntl(opened, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (fd != opened) ::close(opened);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        SetLastError(ErrorFromErrno(errno, *mapped));
        if (fd >= 0) ::close(fd);
        return -1;
    }
    if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    program = *mapped;
    return fd;
}

// What the new process becomes, and where.
struct Becoming {
    int program = -1; // the program file, open
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    const char* folder = nullptr;
    Place place = Place::Apart;
    bool headless = false;
    int terminal = -1; // the terminal it takes (Foreground)
    pid_t parent = 0;
    int errorOutput = -1; // the error output it gets; -1: this program's
    int report = -1;      // the pipe that takes an error number
};

// Runs the program file that is open: a script too, whose interpreter reads
// it as /dev/fd/N, so that the descriptor stays open across the exec for
// it (the kernel says ENOENT for a script whose descriptor would close).
void ExecOpenFile(const Becoming& how)
{
    ::execveat(how.program, "", how.argv, how.envp, AT_EMPTY_PATH);
    if (errno == ENOENT && ::fcntl(how.program, F_SETFD, 0) == 0) {
        ::execveat(how.program, "", how.argv, how.envp, AT_EMPTY_PATH);
    }
}

// A terminal at fd opened anew for writing only (and not as the controlling
// terminal of the new session), or /dev/null where it cannot be; 0, or the
// error number. Safe between fork and exec.
int WriteOnlyIfTerminal(int fd, const char* path)
{
    if (!::isatty(fd)) return 0;
    int writeOnly = ::open(path, O_WRONLY | O_NOCTTY);
    if (writeOnly < 0) writeOnly = ::open("/dev/null", O_WRONLY);
    const int error = writeOnly < 0 || ::dup2(writeOnly, fd) < 0 ? errno : 0;
    if (writeOnly >= 0 && writeOnly != fd) ::close(writeOnly);
    return error;
}

// What the new process does before it becomes the program: only calls that
// are safe between fork and exec. Reports an error number on the pipe.
[[noreturn]] void BecomeProgram(const Becoming& how)
{
    // The program starts with no signal handled, ignored or blocked.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &byDefault, nullptr);
    if (how.place != Place::LetGo) {
        // Its own process group, which whatever it starts joins.
        ::setpgid(0, 0);
    }
    if (how.place == Place::Foreground && how.terminal >= 0) {
        // Taken before the program reads a key (all signals are blocked here:
        // no SIGTTOU stops it).
        ::tcsetpgrp(how.terminal, ::getpid());
    } else if (how.place == Place::LetGo) {
        ::setsid();
    }
    if (how.place != Place::LetGo) {
        // Killed with this program, even by a signal that cannot be caught
        // (a parent already gone cannot send it: it ends at once).
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != how.parent) ::_exit(127);
    }
    int error = 0;
    if (how.folder && ::chdir(how.folder) != 0) error = errno;
    // No input to wait on: headless, or outside the terminal's foreground
    // group, where a read from the terminal would stop the program for good.
    if (error == 0 && (how.headless || how.place != Place::Foreground)) {
        const int input = ::open("/dev/null", O_RDONLY);
        if (input < 0 || ::dup2(input, 0) < 0) error = errno;
        if (input > 0) ::close(input);
    }
    // Let go, or holding the terminal, it writes where this program's error
    // output went before this program took it in: nothing of this program's
    // stays to end it, and nothing of it lands in this program's reports.
    if (error == 0 && how.errorOutput >= 0 && ::dup2(how.errorOutput, STDERR_FILENO) < 0) error = errno;
    // Nor does it read the terminal's keys through its outputs, which the
    // next program on that terminal (a shell, a panel) reads.
    if (how.place == Place::LetGo) {
        if (error == 0) error = WriteOnlyIfTerminal(STDOUT_FILENO, "/proc/self/fd/1");
        if (error == 0) error = WriteOnlyIfTerminal(STDERR_FILENO, "/proc/self/fd/2");
    }
    // No word among the headless run's output, nor over this program's
    // screen from a program apart from its terminal.
    if (error == 0 && (how.headless || how.place == Place::Apart) && ::dup2(STDERR_FILENO, 1) < 0) error = errno;
    if (error == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ExecOpenFile(how);
        error = errno;
    }
    (void)::write(how.report, &error, sizeof error);
    ::_exit(127);
}

// Starts the program from its open file; 0 with the last-error code set on
// failure.
pid_t Spawn(int programFd, const fs::path& program, std::vector<std::string> arguments, const fs::path* folder,
            Place place)
{
    std::vector<std::string> environment = ChildEnvironment(place);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return 0;
    }
    const Becoming how{programFd,
                       argv.data(),
                       envp.data(),
                       folder ? folder->c_str() : nullptr,
                       place,
                       g_headless,
                       place == Place::Foreground && !g_headless ? detail::TerminalToTake() : -1,
                       ::getpid(),
                       place != Place::Apart ? g_startingErrorOutput.load() : -1,
                       report[1]};
    // No handler of this program runs in the new process before it has put
    // every signal back to its default.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t pid = ::fork();
    if (pid == 0) {
        BecomeProgram(how);
    }
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(report[1]);
    int error = pid < 0 ? forkError : 0;
    if (pid > 0) {
        // Its group made here too, so that no signal to it can miss it.
        if (place != Place::LetGo) ::setpgid(pid, pid);
        ssize_t got = 0;
        while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        if (got != sizeof error) {
            error = 0; // the program is running
        } else {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ::close(report[0]);
    if (error != 0) {
        SetLastError(ErrorFromErrno(error, program));
        return 0;
    }
    return pid;
}

Place PlaceOf(DWORD creationFlags)
{
    if (creationFlags & wince::kOutliveThisProgram) return Place::LetGo;
    if (creationFlags & wince::kTakesTheTerminal) return Place::Foreground;
    return Place::Apart;
}

// Before a program is let go: what the other programs left is asked to end,
// and killed half a second later (this program ends next), and nothing the
// program let go starts is adopted.
void PrepareToLetGo()
{
    if (SignalLeft(SIGTERM) > 0) EndLeftBy(MonotonicNs() + kQuitGraceNs);
    Adopt(false);
}

// Starts the program of its open file in its place; 0 with the last-error
// code set on failure.
pid_t StartIn(Place place, int programFd, const fs::path& program, std::vector<std::string> arguments,
              const fs::path* folder)
{
    if (place == Place::LetGo) {
        PrepareToLetGo();
        // A quit that came during the wait starts nothing.
        if (wince::QuitBegun()) {
            Adopt(true);
            SetLastError(ERROR_REQUEST_ABORTED);
            return 0;
        }
    } else {
        // Noted before the program can leave anything behind.
        detail::NoteRunMark();
        Adopt(true);
    }
    if (place == Place::Foreground) detail::StepAsideForAProgram();
    Started& started = TheStarted();
    std::lock_guard lock(started.mutex);
    const pid_t pid = Spawn(programFd, program, std::move(arguments), folder, place);
    if (place == Place::Foreground) detail::NoteTheTerminalTaken(pid);
    if (pid == 0) {
        // Not let go after all: what the others leave comes here again.
        if (place == Place::LetGo) Adopt(true);
        return 0;
    }
    started.pids.insert(pid);
    if (place == Place::LetGo) LetGo(pid);
    return pid;
}

} // namespace

BOOL CreateProcess(LPCWSTR imageName, LPCWSTR commandLine, void*, void*, BOOL, DWORD creationFlags, void*,
                   LPCWSTR currentDirectory, void*, PROCESS_INFORMATION* info)
{
    // Without an image name the command line's first argument is the program.
    std::vector<std::wstring> words = SplitCommandLine(commandLine ? commandLine : L"");
    std::wstring image;
    if (imageName) {
        image = imageName;
    } else if (!words.empty()) {
        image = words.front();
        words.erase(words.begin());
    }
    fs::path program;
    const int programFd = OpenProgram(image, program);
    if (programFd < 0) {
        return FALSE;
    }
    std::optional<fs::path> folder;
    if (currentDirectory && !(folder = MapCallPath(currentDirectory))) {
        ::close(programFd);
        return FALSE;
    }
    // A quit ends programs; it starts none.
    if (wince::QuitBegun()) {
        ::close(programFd);
        return Fail(ERROR_REQUEST_ABORTED);
    }

    std::vector<std::string> arguments{program.string()};
    for (const std::wstring& word : words) {
        arguments.push_back(ToUtf8(word));
    }
    const Place place = PlaceOf(creationFlags);
    PrepareToStart();
    const pid_t pid = StartIn(place, programFd, program, std::move(arguments), folder ? &*folder : nullptr);
    ::close(programFd);
    if (pid == 0) {
        return FALSE;
    }
    auto state = std::make_shared<ProcessState>(pid, place == Place::Foreground);
    const HANDLE process = AddHandle(std::make_shared<ProcessObject>(state));
    const HANDLE thread = AddHandle(std::make_shared<ProcessObject>(state));
    if (info) {
        *info = {process, thread, static_cast<DWORD>(pid), static_cast<DWORD>(pid)};
    } else {
        CloseHandle(process);
        CloseHandle(thread);
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    const auto object = FindHandleOf<ProcessObject>(process);
    if (!object) {
        return FALSE;
    }
    if (!exitCode) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!object->state().Ended(exitCode)) {
        *exitCode = STILL_ACTIVE;
    }
    return TRUE;
}

int wince::RunningPrograms()
{
    return g_running;
}

void wince::SignalRunningPrograms(int signal)
{
    SignalLeft(signal);
}

void wince::QuitRunningPrograms()
{
    long long none = 0;
    g_quitAt.compare_exchange_strong(none, MonotonicNs());
    SignalLeft(SIGTERM);
}

bool wince::QuitBegun()
{
    return g_quitAt.load() != 0;
}

void wince::ForgetQuit()
{
    g_quitAt = 0;
}

void wince::EndRunningPrograms()
{
    // Nothing below a process that never started a program is its own.
    if (!g_startedAny) return;
    const int error = errno;
    QuitRunningPrograms();
    // Half a second from the quit's start to end; then whatever is left of
    // them is killed, what they started included.
    EndLeftBy(g_quitAt.load() + kQuitGraceNs);
    // Nothing that carries this run's mark runs any more.
    if (SignalLeft(0) == 0) detail::ForgetRunMark();
    errno = error;
}

void wince::SetStartingErrorOutput(int fd)
{
    g_startingErrorOutput = fd;
}

unsigned long wince::EndedPrograms()
{
    return g_ended;
}

void wince::SetProgramsHeadless(bool headless)
{
    g_headless = headless;
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(::getpid());
}
