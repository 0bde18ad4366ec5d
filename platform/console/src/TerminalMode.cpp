#include "console/TerminalMode.h"

#include "WriteAll.h"

#include "wince/Processes.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace console {

namespace {

// Set for the programs a front end starts, which share its terminal.
constexpr const char* kNestedVariable = "TOVRA_TERMINAL_IN_USE";
// Set while the error output is the front end's pipe: a program started
// meanwhile takes its own error output in from there.
constexpr const char* kPipedVariable = "TOVRA_ERROR_OUTPUT_PIPED";
constexpr const char kEnter[] = "\x1b[?1049h\x1b[?25l"; // own screen, no cursor
constexpr const char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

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

// The signals that ask the program to end (kill's default, a closed terminal,
// an interrupt): the first one quits as Esc does, so that a job under way is
// cancelled and what was not printed is logged.
bool AsksToQuit(int signal)
{
    return signal == SIGTERM || signal == SIGHUP || signal == SIGINT;
}

// What the signal handler and the exit restore; only async-signal-safe
// calls use it.
struct Saved {
    volatile sig_atomic_t active = 0;
    int in = -1;
    int out = -1;
    termios original{};
    termios raw{};
    bool taken[NSIG]{};
    struct sigaction previous[NSIG]{};
};
Saved g_saved;

// The error output while a pipe stands in for it.
struct Piped {
    volatile sig_atomic_t active = 0;
    int original = -1; // the error output as it was
    int reports = -1;  // the pipe's end the front end reads
};
Piped g_piped;

// A signal that asked the program to end, and the pipe that tells the
// message loop so.
struct QuitAsked {
    volatile sig_atomic_t signal = 0;
    int reader = -1;
    int writer = -1;
};
QuitAsked g_quit;

// Puts the error output back; what was written to the pipe and not read yet
// goes there, so that nothing is lost.
void GiveBackErrorOutput()
{
    if (!g_piped.active) return;
    g_piped.active = 0;
    ::dup2(g_piped.original, STDERR_FILENO);
    char buffer[512];
    ssize_t count = 0;
    while ((count = ::read(g_piped.reports, buffer, sizeof buffer)) > 0)
        detail::WriteAll(STDERR_FILENO, buffer, static_cast<size_t>(count));
}

// The terminal's mode and screen as they were before the program took it.
void LeaveTerminal()
{
    ::tcsetattr(g_saved.in, TCSAFLUSH, &g_saved.original);
    detail::WriteAll(g_saved.out, kLeave, sizeof kLeave - 1);
}

void Restore()
{
    if (g_saved.active) {
        g_saved.active = 0;
        LeaveTerminal();
    }
    GiveBackErrorOutput();
}

void OnSignal(int signal)
{
    // A program started from this one (the diagnostics program) shares the
    // terminal: it ends first, so that it neither draws over what the
    // terminal shows next nor keeps reading its keys.
    wince::EndRunningPrograms();
    Restore();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The first such signal is handed to the loop, which quits; the program
// ends by it once it has quit. Another one ends it at once.
void OnQuitSignal(int signal)
{
    if (g_quit.signal != 0 || g_quit.writer < 0) {
        OnSignal(signal);
        return;
    }
    g_quit.signal = signal;
    const int saved = errno;
    // A program started from this one, which the loop waits for, ends first.
    wince::SignalRunningPrograms(SIGTERM);
    const char quit = 'q';
    (void)::write(g_quit.writer, &quit, 1);
    errno = saved;
}

// Set when the program goes on after a stop, for the front end to draw whole.
volatile sig_atomic_t g_continued = 0;

// Stopped from outside (SIGTSTP): a program started from this one stops too,
// and the terminal is given back as at the end, for the shell that takes it
// meanwhile.
void OnStop(int)
{
    const int error = errno;
    wince::SignalRunningPrograms(SIGSTOP);
    if (g_saved.active) {
        LeaveTerminal();
    }
    ::raise(SIGSTOP);
    errno = error;
}

// Going on after a stop, however it was stopped: the shell had the terminal
// in its own mode, so it is taken back and the screen drawn whole; a program
// started from this one goes on too.
void OnContinue(int)
{
    const int error = errno;
    if (g_saved.active) {
        ::tcsetattr(g_saved.in, TCSADRAIN, &g_saved.raw);
        detail::WriteAll(g_saved.out, kEnter, sizeof kEnter - 1);
    }
    wince::SignalRunningPrograms(SIGCONT);
    g_continued = 1;
    errno = error;
}

void RestoreAtExit()
{
    static const bool registered = std::atexit(Restore) == 0;
    (void)registered;
}

// Whether the two descriptors write to the same terminal.
bool SameTerminal(int a, int b)
{
    struct stat first{};
    struct stat second{};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && S_ISCHR(first.st_mode) &&
           S_ISCHR(second.st_mode) && first.st_rdev == second.st_rdev;
}

bool IsPipe(int fd)
{
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

TerminalMode::TerminalMode(int inFd, int outFd) : m_in(inFd), m_out(outFd)
{
    termios mode{};
    if (!::isatty(inFd) || ::tcgetattr(inFd, &mode) != 0) return;
    m_nested = std::getenv(kNestedVariable) != nullptr;
    m_raw = true;
    // What the program reports would land over the LCD where the terminal
    // is its error output (or the error output of the program that started
    // this one, which shares the terminal and reads its pipe).
    const bool piped = m_nested && std::getenv(kPipedVariable) && IsPipe(STDERR_FILENO);
    if (SameTerminal(STDERR_FILENO, outFd) || piped) PipeErrorOutput();
    // A program sharing the terminal is stopped and goes on with the one
    // that started it: it draws whole again too.
    CatchSignal(SIGCONT, OnContinue);
    if (m_nested) return;

    g_saved.in = inFd;
    g_saved.out = outFd;
    g_saved.original = mode;
    // Keys one by one, unechoed; Ctrl+C comes as a key, which quits.
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN | ISIG);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | BRKINT | INPCK | ISTRIP);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    ::tcsetattr(inFd, TCSAFLUSH, &mode);
    g_saved.raw = mode;
    detail::WriteAll(outFd, kEnter, sizeof kEnter - 1);
    g_saved.active = 1;
    ::setenv(kNestedVariable, "1", 1);
    int quit[2];
    if (::pipe2(quit, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_quit.reader = quit[0];
        g_quit.writer = quit[1];
    }
    CatchEndingSignals();
    CatchSignal(SIGTSTP, OnStop);
    RestoreAtExit();
}

TerminalMode::~TerminalMode()
{
    if (!m_raw) return;
    if (!m_nested) {
        Restore();
        ::unsetenv(kNestedVariable);
    }
    for (int signal = 1; signal < NSIG; ++signal) {
        if (g_saved.taken[signal]) ::sigaction(signal, &g_saved.previous[signal], nullptr);
        g_saved.taken[signal] = false;
    }
    if (m_reports >= 0) {
        GiveBackErrorOutput();
        ::close(m_reports);
        ::close(g_piped.original);
        g_piped = Piped{};
        if (m_outerPipe >= 0) {
            // A front end of the same program holds its own pipe again.
            g_piped.original = m_outerOriginal;
            g_piped.reports = m_outerPipe;
            g_piped.active = 1;
        } else {
            ::unsetenv(kPipedVariable);
        }
    }
    if (!m_nested) EndByTheSignalThatAskedToQuit();
}

int TerminalMode::QuitRequests() const
{
    return m_nested ? -1 : g_quit.reader;
}

// The program has quit, and now ends as that signal ends it, so that whoever
// sent it sees it so (the handlers are the program's first ones again).
void TerminalMode::EndByTheSignalThatAskedToQuit()
{
    const int signal = g_quit.signal;
    if (g_quit.reader >= 0) ::close(g_quit.reader);
    if (g_quit.writer >= 0) ::close(g_quit.writer);
    g_quit = QuitAsked{};
    if (signal != 0) ::raise(signal);
}

// Each signal that would end the program gives the terminal back first; a
// signal the program was started ignoring or handling (SIGHUP under nohup)
// stays as it was.
void TerminalMode::CatchEndingSignals()
{
    for (int signal = 1; signal < NSIG; ++signal) {
        if (EndsTheProgram(signal)) CatchSignal(signal, AsksToQuit(signal) ? OnQuitSignal : OnSignal);
    }
}

// The handler for a signal at its default; one the program was started
// ignoring or handling stays as it was.
void TerminalMode::CatchSignal(int signal, void (*handler)(int))
{
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) return;
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    // A stop or a continue interrupts no write or read of the running program.
    action.sa_flags = SA_RESTART;
    g_saved.taken[signal] = ::sigaction(signal, &action, &g_saved.previous[signal]) == 0;
}

bool TerminalMode::Continued()
{
    const bool continued = g_continued != 0;
    g_continued = 0;
    return continued;
}

void TerminalMode::PipeErrorOutput()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    const int original = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (original < 0 || ::dup2(ends[1], STDERR_FILENO) < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        if (original >= 0) ::close(original);
        return;
    }
    ::close(ends[1]);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    if (g_piped.active) {
        m_outerOriginal = g_piped.original;
        m_outerPipe = g_piped.reports;
    }
    g_piped.original = original;
    g_piped.reports = ends[0];
    g_piped.active = 1;
    m_reports = ends[0];
    ::setenv(kPipedVariable, "1", 1);
    RestoreAtExit();
}

int TerminalMode::Rows() const
{
    winsize size{};
    return ::ioctl(m_out, TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
}

int TerminalMode::Columns() const
{
    winsize size{};
    return ::ioctl(m_out, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

} // namespace console
