#include "console/QuitSignals.h"

#include "CaughtSignals.h"

#include "wince/Processes.h"

#include <cerrno>
#include <csignal>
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
constexpr long kSameQuitNanoseconds = 1'000'000'000;

// The signal that asked the program to quit, when, and the pipe that tells
// the message loop so; only async-signal-safe calls use it.
struct QuitAsked {
    volatile sig_atomic_t signal = 0;
    timespec at{};
    int reader = -1;
    int writer = -1;
    void (*giveBack)() = nullptr;
};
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
// shares the terminal, and neither draws over what it shows next nor keeps
// reading its keys; an installer's copy is not left writing.
void OnSignalThatEndsAtOnce(int signal)
{
    wince::EndRunningPrograms();
    if (g_quit.giveBack) g_quit.giveBack();
    EndBy(signal);
}

long NanosecondsSince(const timespec& then)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - then.tv_sec) * 1'000'000'000L + (now.tv_nsec - then.tv_nsec);
}

void OnQuitSignal(int signal)
{
    if (g_quit.writer < 0) {
        OnSignalThatEndsAtOnce(signal);
        return;
    }
    const int error = errno;
    if (g_quit.signal == 0) {
        g_quit.signal = signal;
        ::clock_gettime(CLOCK_MONOTONIC, &g_quit.at);
        for (const int stopper : {SIGPIPE, SIGTTOU, SIGTTIN}) Ignore(stopper);
        // A program started from this one, which the loop may wait for, ends
        // first: within half a second, whatever it does.
        wince::QuitRunningPrograms();
        const char quit = 'q';
        (void)::write(g_quit.writer, &quit, 1);
    } else if (NanosecondsSince(g_quit.at) >= kSameQuitNanoseconds) {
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
    for (int signal = 1; signal < NSIG; ++signal) {
        if (EndsTheProgram(signal)) m_caught->Catch(signal, IsFault(signal) ? OnSignalThatEndsAtOnce : OnQuitSignal);
    }
}

// The program has quit, and now ends as that signal ends it, so that whoever
// sent it sees it so.
QuitSignals::~QuitSignals()
{
    m_caught->PutBack();
    const int signal = g_quit.signal;
    if (g_quit.reader >= 0) ::close(g_quit.reader);
    if (g_quit.writer >= 0) ::close(g_quit.writer);
    g_quit = QuitAsked{};
    if (signal == 0) return;
    wince::EndRunningPrograms();
    EndBy(signal);
}

int QuitSignals::Requests() const
{
    return g_quit.reader;
}

} // namespace console
