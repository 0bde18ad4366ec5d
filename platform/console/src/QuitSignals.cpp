#include "console/QuitSignals.h"

#include "CaughtSignals.h"

#include "wince/Processes.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace console {

namespace {

// Whether a signal's default action ends the program: every one but those
// that stop or continue it or are ignored (SIGKILL cannot be caught), the
// real-time signals included.
bool EndsTheProgram(int signal)
{
    switch (signal) {
    case SIGKILL:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCONT:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
        return false;
    default:
        return true;
    }
}

// The signals that a fault of the program itself raises, at the instruction
// that failed: the program cannot go on to quit.
bool IsFault(int signal)
{
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGABRT:
    case SIGTRAP:
    case SIGSYS:
        return true;
    default:
        return false;
    }
}

// A quit signal this long after the first is no part of the same hang-up.
constexpr std::int64_t kSameQuitNanoseconds = 1'000'000'000;

// The signal that asked the program to quit, when, and the pipe that tells
// the message loop so; only async-signal-safe calls use it. Every thread of
// the program may take a signal, two at the same moment: the first quit is
// claimed at once, and its time is 0 until it is written (a signal that finds
// it so is part of the same quit).
struct QuitAsked {
    std::atomic<int> signal{0};
    std::atomic<std::int64_t> at{0};
    int reader = -1;
    int writer = -1;
    void (*giveBack)() = nullptr;
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<std::int64_t>::is_always_lock_free,
              "the quit is recorded from signal handlers");
QuitAsked g_quit;

void Ignore(int signal)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(signal, &ignore, nullptr);
}

// Ends the program by the signal, as if it had not been caught.
void EndBy(int signal)
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// The programs started from this one end first: the diagnostics program
// holds the terminal, and neither draws over what it shows next nor keeps
// reading its keys; an installer's copy is not left writing.
void OnSignalThatEndsAtOnce(int signal)
{
    wince::EndRunningPrograms();
    if (g_quit.giveBack) g_quit.giveBack();
    EndBy(signal);
}

std::int64_t MonotonicNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Whether a quit signal that came at the time now is a later one than the
// quit under way: one of the same hang-up may find the first one's time not
// written yet, or written after its own. A terminal hangs up once, and no one
// is left at it to ask again: a SIGHUP is always part of the quit (the
// shell's, which follows the kernel's, comes as late as a loaded machine lets
// the shell send it).
bool LaterThanTheQuit(int signal, std::int64_t now)
{
    const std::int64_t at = g_quit.at.load();
    return signal != SIGHUP && at != 0 && now - at >= kSameQuitNanoseconds;
}

void OnQuitSignal(int signal)
{
    if (g_quit.writer < 0) {
        OnSignalThatEndsAtOnce(signal);
        return;
    }
    const int error = errno;
    const std::int64_t now = MonotonicNanoseconds();
    int none = 0;
    if (g_quit.signal.compare_exchange_strong(none, signal)) {
        g_quit.at.store(now);
        for (const int stopper : {SIGPIPE, SIGTTOU, SIGTTIN}) Ignore(stopper);
        // A program started from this one, which the loop may wait for, ends
        // first: within half a second, whatever it does.
        wince::QuitRunningPrograms();
        const char quit = 'q';
        (void)::write(g_quit.writer, &quit, 1);
    } else if (LaterThanTheQuit(signal, now)) {
        OnSignalThatEndsAtOnce(signal);
    }
    errno = error;
}

} // namespace

QuitSignals::QuitSignals(void (*giveBack)()) : m_caught(std::make_unique<detail::CaughtSignals>())
{
    g_quit.giveBack = giveBack;
    int quit[2];
    if (::pipe2(quit, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_quit.reader = quit[0];
        g_quit.writer = quit[1];
    }
    // While a thread takes one quit signal, the others wait for it, so that
    // no handler breaks into another on the same thread.
    sigset_t quitSignals;
    ::sigemptyset(&quitSignals);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (EndsTheProgram(signal) && !IsFault(signal)) ::sigaddset(&quitSignals, signal);
    }
    for (int signal = 1; signal < NSIG; ++signal) {
        if (!EndsTheProgram(signal)) continue;
        if (IsFault(signal))
            m_caught->Catch(signal, OnSignalThatEndsAtOnce);
        else
            m_caught->Catch(signal, OnQuitSignal, &quitSignals);
    }
}

// The program has quit, and now ends as that signal ends it, so that whoever
// sent it sees it so.
QuitSignals::~QuitSignals()
{
    // The handlers stay to the end: a signal of the same quit that comes
    // meanwhile changes nothing, and the program ends by the first. However
    // the program quit (a key, the reboot, a signal), what its programs left
    // is ended while they stay, so that no signal meanwhile ends the program
    // before it has ended them.
    wince::EndRunningPrograms();
    if (const int signal = g_quit.signal.load(); signal != 0) EndBy(signal);
    m_caught->PutBack();
    if (g_quit.reader >= 0) ::close(g_quit.reader);
    if (g_quit.writer >= 0) ::close(g_quit.writer);
    g_quit.reader = g_quit.writer = -1;
    g_quit.giveBack = nullptr;
    g_quit.signal.store(0);
    g_quit.at.store(0);
}

int QuitSignals::Requests() const
{
    return g_quit.reader;
}

} // namespace console
