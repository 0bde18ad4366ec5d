#include "console/TerminalMode.h"

#include "CaughtSignals.h"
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

// What the signal handler and the exit restore; only async-signal-safe
// calls use it.
struct Saved {
    volatile sig_atomic_t active = 0;
    int in = -1;
    int out = -1;
    termios original{};
    termios raw{};
};
Saved g_saved;

// The error output while a pipe stands in for it.
struct Piped {
    volatile sig_atomic_t active = 0;
    int original = -1; // the error output as it was
    int reports = -1;  // the pipe's end the front end reads
};
Piped g_piped;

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

// Set when the terminal is to be drawn whole: it was resized, or the program
// went on after a stop.
volatile sig_atomic_t g_drawWhole = 0;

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
// started from this one goes on too. The raw mode comes last: a program
// sharing the terminal draws again once it sees it (a shell's fg continues
// both at once).
void OnContinue(int)
{
    const int error = errno;
    if (g_saved.active) {
        detail::WriteAll(g_saved.out, kEnter, sizeof kEnter - 1);
        ::tcsetattr(g_saved.in, TCSADRAIN, &g_saved.raw);
    }
    wince::SignalRunningPrograms(SIGCONT);
    g_drawWhole = 1;
    errno = error;
}

void OnResize(int)
{
    g_drawWhole = 1;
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

TerminalMode::TerminalMode(int inFd, int outFd)
    : m_in(inFd), m_out(outFd), m_caught(std::make_unique<detail::CaughtSignals>())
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
    m_caught->Catch(SIGCONT, OnContinue);
    m_caught->Catch(SIGWINCH, OnResize);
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
    m_quit = std::make_unique<QuitSignals>(Restore);
    m_caught->Catch(SIGTSTP, OnStop);
    RestoreAtExit();
}

TerminalMode::~TerminalMode()
{
    if (!m_raw) return;
    if (!m_nested) {
        Restore();
        ::unsetenv(kNestedVariable);
    }
    m_caught->PutBack();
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
    // m_quit, if any, ends the program by the signal that asked it to quit.
}

int TerminalMode::QuitRequests() const
{
    return m_quit ? m_quit->Requests() : -1;
}

bool TerminalMode::DrawWhole()
{
    const bool whole = g_drawWhole != 0;
    g_drawWhole = 0;
    return whole;
}

bool TerminalMode::InItsMode() const
{
    if (!m_raw) return true;
    termios now{};
    return ::tcgetattr(m_in, &now) == 0 && (now.c_lflag & (ICANON | ECHO | ISIG)) == 0;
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
