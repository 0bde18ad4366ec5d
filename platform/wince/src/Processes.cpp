// CreateProcess and the process handle: waiting for a program's end and its
// exit code. A program's child is reaped once waited for, or in the
// background once its last handle is closed, so none is left a zombie. While
// this program runs headless, the programs it starts run headless too. A
// program runs in a process group of its own unless it shares this one's
// terminal, and none outlives this program.
#include "wince/Processes.h"

#include "FileErrors.h"
#include "HandleTable.h"
#include "PathText.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <atomic>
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

// Where a signal handler can find what this program started: a slot each,
// 0 when free. Programs past the slots are still waited for and counted.
constexpr size_t kProgramSlots = 64;
using Slots = std::atomic<pid_t>[kProgramSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free);
// The programs running that share this program's process group (its terminal).
Slots g_programs;
// The process groups of the programs started in a group of their own, kept
// while anything of the group runs, the program's own children included.
Slots g_groups;

void Take(Slots& slots, pid_t pid)
{
    for (std::atomic<pid_t>& slot : slots) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, pid)) return;
    }
}

void Free(Slots& slots, pid_t pid)
{
    for (std::atomic<pid_t>& slot : slots) {
        pid_t taken = pid;
        if (slot.compare_exchange_strong(taken, 0)) return;
    }
}

bool GroupIsEmpty(pid_t group)
{
    return ::kill(-group, 0) != 0 && errno == ESRCH;
}

void NoteStarted(pid_t pid, bool ownGroup)
{
    // However this program ends (an exit, a signal handled), what it started
    // ends with it.
    static const bool endedAtExit = std::atexit(wince::EndRunningPrograms) == 0;
    (void)endedAtExit;
    ++g_running;
    Take(ownGroup ? g_groups : g_programs, pid);
}

void NoteEnded(pid_t pid)
{
    Free(g_programs, pid);
    // A group whose program has ended is kept while its children run on.
    if (GroupIsEmpty(pid)) Free(g_groups, pid);
    --g_running;
    ++g_ended;
}

// Whether the program has ended (or was reaped already); it stays a zombie
// to be reaped as usual.
bool HasEnded(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

class ProcessState {
public:
    ProcessState(pid_t pid, bool ownGroup) : m_pid(pid) { NoteStarted(pid, ownGroup); }
    ~ProcessState()
    {
        if (!m_reaped) {
            // Still running with no handle left: reap it when it ends.
            std::thread([pid = m_pid] {
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
                NoteEnded(pid);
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
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_reaped = true;
                NoteEnded(m_pid);
                m_exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                               : static_cast<DWORD>(128 + WTERMSIG(status));
            } else if (done < 0 && errno == ECHILD) {
                m_reaped = true; // reaped elsewhere: the exit code is lost
                NoteEnded(m_pid);
            }
        }
        if (m_reaped && exitCode) {
            *exitCode = m_exitCode;
        }
        return m_reaped;
    }

    DWORD Wait(DWORD milliseconds)
    {
        const auto deadline = Steady::now() + std::chrono::milliseconds(milliseconds);
        auto step = std::chrono::milliseconds(1);
        while (!Ended()) {
            if (milliseconds == INFINITE) {
                // Waits for the end without reaping, so other waiters and
                // GetExitCodeProcess are not held up meanwhile.
                siginfo_t info{};
                ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT);
                continue;
            }
            const auto now = Steady::now();
            if (now >= deadline) {
                return WAIT_TIMEOUT;
            }
            std::this_thread::sleep_for(std::min<Steady::duration>(step, deadline - now));
            step = std::min(step * 2, std::chrono::milliseconds(20));
        }
        return WAIT_OBJECT_0;
    }

    pid_t pid() const { return m_pid; }

private:
    const pid_t m_pid;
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

// The environment of this process, with the device folder passed on, and
// whether this program runs headless.
std::vector<std::string> ChildEnvironment()
{
    std::vector<std::string> environment;
    for (char** variable = environ; variable && *variable; ++variable) {
        if (!IsVariable(*variable, "TOVRA_DEVICE") && !IsVariable(*variable, kHeadlessVariable)) {
            environment.emplace_back(*variable);
        }
    }
    environment.push_back("TOVRA_DEVICE=" + DeviceFolder().string());
    if (g_headless) {
        environment.push_back(std::string(kHeadlessVariable) + "=1");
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

// The program file of a CE path: an executable regular file of the device
// folder, reached through no link below it (a drive's own folder aside), so
// that no link on a drive starts a program from anywhere else.
bool FindProgram(const std::wstring& cePath, fs::path& program)
{
    const auto mapped = MapCallPath(cePath.c_str());
    if (!mapped) {
        return false;
    }
    struct stat st {};
    if (!LookUp(*mapped, st)) {
        return Fail(ErrorFromErrno(errno, *mapped));
    }
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    program = *mapped;
    return true;
}

// Spawns the program; 0 with the last-error code set on failure.
pid_t Spawn(const fs::path& program, std::vector<std::string> arguments, const fs::path* folder, bool ownGroup)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (folder) {
        posix_spawn_file_actions_addchdir_np(&actions, folder->c_str());
    }
    // No input to wait on: headless, or outside the terminal's foreground
    // group, where a read from the terminal would stop the program for good.
    if (g_headless || ownGroup) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    if (g_headless) {
        // No word among the headless run's output.
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
    }
    // The program starts with no signal blocked or ignored.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ownGroup) {
        // Its own process group, which whatever it starts joins: the whole
        // group can be ended, however deep it goes.
        posix_spawnattr_setpgroup(&attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes, flags);

    std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        SetLastError(ErrorFromErrno(error, program));
        return 0;
    }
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
    if (!FindProgram(image, program)) {
        return FALSE;
    }
    std::optional<fs::path> folder;
    if (currentDirectory && !(folder = MapCallPath(currentDirectory))) {
        return FALSE;
    }

    std::vector<std::string> arguments{program.string()};
    for (const std::wstring& word : words) {
        arguments.push_back(ToUtf8(word));
    }
    const bool ownGroup = (creationFlags & wince::kShareTerminal) == 0;
    const pid_t pid = Spawn(program, std::move(arguments), folder ? &*folder : nullptr, ownGroup);
    if (pid == 0) {
        return FALSE;
    }
    auto state = std::make_shared<ProcessState>(pid, ownGroup);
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
    for (const std::atomic<pid_t>& slot : g_programs) {
        if (const pid_t pid = slot.load(); pid > 0) ::kill(pid, signal);
    }
    for (const std::atomic<pid_t>& slot : g_groups) {
        if (const pid_t group = slot.load(); group > 0) ::kill(-group, signal);
    }
}

namespace {

// Whether a program started (a group's own program, for a group) still runs.
bool AnyRunning()
{
    for (const Slots* slots : {&g_programs, &g_groups}) {
        for (const std::atomic<pid_t>& slot : *slots) {
            if (const pid_t pid = slot.load(); pid > 0 && !HasEnded(pid)) return true;
        }
    }
    return false;
}

} // namespace

void wince::EndRunningPrograms()
{
    const int error = errno;
    SignalRunningPrograms(SIGTERM);
    // Half a second to end; then whatever is left of them is killed, the
    // children of a group's program included.
    const timespec step{0, 5'000'000};
    for (int waits = 0; waits < 100 && AnyRunning(); ++waits) ::nanosleep(&step, nullptr);
    SignalRunningPrograms(SIGKILL);
    errno = error;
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
