#include "console/TerminalMode.h"

#include "CaughtSignals.h"
#include "WriteAll.h"

#include "wince/Processes.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace console {

namespace {

constexpr const char kEnter[] = "\x1b[?1049h\x1b[?25l"; // own screen, no cursor
constexpr const char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// Who has the terminal: nobody here (it was never taken, or it was given
// back for good); the shell for now (in the background), or for good until
// the program goes on (stopped); the program, in its mode and on its own
// screen, or about to be (taking it back). A stop never meets a half-taken
// terminal: it waits for the taking to end, so that nothing of it is done
// after the stop gave the terminal to the shell.
enum Holder : int { kNotTaken, kAway, kStopped, kTaking, kHeld };

// What the signal handlers, the drawing thread and the exit share; only
// async-signal-safe calls use it.
struct Saved {
    std::atomic<int> holder{kNotTaken};
    // Whether the terminal was the controlling terminal of this program's
    // session when the program took it.
    volatile sig_atomic_t controlling = 0;
    int in = -1;
    int out = -1;
    termios original{};
    termios raw{};
};
static_assert(std::atomic<int>::is_always_lock_free, "the terminal's holder changes in signal handlers");
Saved g_saved;

// Changes the holder from what it is (not while another thread takes the
// terminal back, which is over in a moment) to what next makes of it;
// answers what it was.
template <typename Next>
int ChangeHolder(Next next)
{
    const timespec moment{0, 1'000'000};
    for (int waits = 0;; ++waits) {
        int was = g_saved.holder.load();
        // A second at most, should the taking ever hang.
        if (was == kTaking && waits < 1000) {
            ::nanosleep(&moment, nullptr);
            continue;
        }
        if (g_saved.holder.compare_exchange_strong(was, next(was))) return was;
    }
}

bool Held(int holder)
{
    return holder == kHeld || holder == kTaking;
}

// Set while the drawing thread writes to the terminal. A stop or the end
// that gives the terminal back waits for the write under way; a write that
// starts after them finds the terminal no more the program's.
std::atomic<int> g_drawing{0};

void WaitForTheDrawing()
{
    const timespec moment{0, 1'000'000};
    // A second at most, should the terminal ever stop taking output.
    for (int waits = 0; g_drawing.load() != 0 && waits < 1000; ++waits) ::nanosleep(&moment, nullptr);
}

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
    wince::SetStartingErrorOutput(-1);
    ::dup2(g_piped.original, STDERR_FILENO);
    char buffer[512];
    ssize_t count = 0;
    while ((count = ::read(g_piped.reports, buffer, sizeof buffer)) > 0)
        detail::WriteAll(STDERR_FILENO, buffer, static_cast<size_t>(count));
}

// Who the terminal is for, as it tells: this program (its process group is
// the terminal's foreground one), another process group (the shell's, while
// this program runs in the background), or nobody any more: it hung up (its
// window closed), or the session it was the controlling terminal of has left
// it (its shell ended). One that never was a controlling terminal (a
// test's) knows no job control and is used as it is.
enum class TerminalFor { ThisProgram, Others, Nobody };

TerminalFor WhoHas(int terminal)
{
    const int error = errno;
    const pid_t owner = ::tcgetpgrp(terminal);
    const int why = errno;
    errno = error;
    if (owner >= 0) return owner == ::getpgrp() ? TerminalFor::ThisProgram : TerminalFor::Others;
    if (why == ENOTTY) return g_saved.controlling ? TerminalFor::Nobody : TerminalFor::ThisProgram;
    // EIO: hung up. Any other failure tells nothing: not this program's now.
    return why == EIO ? TerminalFor::Nobody : TerminalFor::Others;
}

// Whether the terminal is this program's to use: in its foreground, and not
// handed to a program it started.
bool InForegroundOn(int terminal)
{
    return WhoHas(terminal) == TerminalFor::ThisProgram && !wince::AProgramHoldsTheTerminal();
}

// Whether this program's process group is the terminal's foreground one,
// a program it started holding the terminal or not.
bool InTheForeground()
{
    return WhoHas(g_saved.in) == TerminalFor::ThisProgram;
}

// The terminal's mode and screen as they were before the program took it.
// Not in the background: the terminal is the shell's there, in the shell's
// own mode, and its screen shows the shell. (TCSAFLUSH drops the keys typed
// for this program and not read.)
void LeaveTerminal(int when = TCSAFLUSH)
{
    if (!InTheForeground()) return;
    ::tcsetattr(g_saved.in, when, &g_saved.original);
    detail::WriteAll(g_saved.out, kLeave, sizeof kLeave - 1);
}

void Restore()
{
    const int was = ChangeHolder([](int) { return kNotTaken; });
    WaitForTheDrawing();
    if (Held(was)) {
        LeaveTerminal();
    } else if (was == kAway && InForegroundOn(g_saved.in)) {
        // Taken back from a program that held it: its mode may be the one
        // that program left (killed, it put nothing back).
        ::tcsetattr(g_saved.in, TCSAFLUSH, &g_saved.original);
    }
    GiveBackErrorOutput();
}

// Before a program takes the terminal, as a shell hands it over: the user's
// mode, and the shell's screen, which the program writes on. The keys typed
// ahead are the program's. Once the program has ended the terminal is taken
// back (TakeBackFromItsProgram).
void StepAside()
{
    const int was = ChangeHolder([](int holder) { return holder == kNotTaken ? kNotTaken : kAway; });
    WaitForTheDrawing();
    if (Held(was)) LeaveTerminal(TCSADRAIN);
}

// Set when the terminal is to be drawn whole: it was resized, or the program
// took it back after a stop.
volatile sig_atomic_t g_drawWhole = 0;

// The terminal taken in this program's mode and screen, where it was away.
// (TCSAFLUSH drops what was typed before.)
void Take(int when)
{
    int away = kAway;
    if (!g_saved.holder.compare_exchange_strong(away, kTaking)) return;
    detail::WriteAll(g_saved.out, kEnter, sizeof kEnter - 1);
    ::tcsetattr(g_saved.in, when, &g_saved.raw);
    int taking = kTaking;
    g_saved.holder.compare_exchange_strong(taking, kHeld);
    g_drawWhole = 1;
}

// The terminal taken back from the shell once the program is in the
// foreground again, and not handed to a program it started. (At the start,
// TCSAFLUSH drops the keys typed ahead of it.)
void TakeBack(int when = TCSADRAIN)
{
    if (InForegroundOn(g_saved.in)) Take(when);
}

// The stop and the continue wait for each other's handler on a thread, so
// that neither breaks into the other's taking or giving back there.
sigset_t JobControlSignals()
{
    sigset_t signals;
    ::sigemptyset(&signals);
    ::sigaddset(&signals, SIGTSTP);
    ::sigaddset(&signals, SIGCONT);
    return signals;
}

// A stop waits for a taking on this thread to end: it must not break into it.
template <typename Work>
void WithoutJobControl(Work work)
{
    const sigset_t jobControl = JobControlSignals();
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &jobControl, &before);
    work();
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Once a program that held the terminal has ended, on the thread that saw it
// end, before this program goes on: its mode and screen back at once, so
// that no key meanwhile is echoed or read a line at a time. What was typed
// and not read was the program's, and ends with it. Where the shell has the
// terminal (this program continued in the background meanwhile), fg brings
// it back.
void TakeBackFromItsProgram()
{
    WithoutJobControl([] {
        if (WhoHas(g_saved.in) == TerminalFor::ThisProgram) Take(TCSAFLUSH);
    });
}

// Stopped from outside (SIGTSTP): a program started from this one stops too,
// and the terminal is given back as at the end, for the shell that takes it
// meanwhile.
void OnStop(int)
{
    const int error = errno;
    // A program that holds the terminal is stopped as the suspend key stops
    // it; this program stops with it once it has.
    if (wince::ForwardStopToTheTerminalsProgram()) {
        errno = error;
        return;
    }
    wince::SignalRunningPrograms(SIGSTOP);
    const bool held = Held(ChangeHolder([](int holder) { return holder == kNotTaken ? kNotTaken : kStopped; }));
    WaitForTheDrawing();
    if (held) LeaveTerminal();
    ::raise(SIGSTOP);
    errno = error;
}

// Going on after a stop, however it was stopped: a program started from this
// one goes on too. The terminal is taken back only in the foreground (after
// fg); continued in the background (bg, or a shell that ends its stopped
// job), the program leaves it to the shell, whose mode a change of the
// background's would stop the program again, and takes it back once a later
// fg gives it the foreground (TerminalMode::TakeBackInForeground).
void OnContinue(int)
{
    const int error = errno;
    int stopped = kStopped;
    g_saved.holder.compare_exchange_strong(stopped, kAway);
    // A program that held the terminal at the stop has it again.
    if (!wince::GoOnWithTheTerminalsProgram()) TakeBack();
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

} // namespace

TerminalMode::TerminalMode(int inFd, int outFd)
    : m_in(inFd), m_out(outFd), m_caught(std::make_unique<detail::CaughtSignals>())
{
    termios mode{};
    if (!::isatty(inFd) || ::tcgetattr(inFd, &mode) != 0) {
        // No terminal for its keys (nohup, a start with </dev/null): the
        // program runs on until a signal asks it to quit.
        m_quit = std::make_unique<QuitSignals>(Restore);
        return;
    }
    m_raw = true;
    g_saved.controlling = ::tcgetsid(inFd) >= 0;

    // A hang-up the program was started ignoring (nohup) leaves it running
    // without its terminal.
    struct sigaction hangUp {};
    m_hangUpIgnored = ::sigaction(SIGHUP, nullptr, &hangUp) == 0 && !(hangUp.sa_flags & SA_SIGINFO) &&
                      hangUp.sa_handler == SIG_IGN;
    // What the program reports would land over the LCD where the terminal is
    // its error output.
    if (SameTerminal(STDERR_FILENO, outFd)) PipeErrorOutput();
    const sigset_t jobControl = JobControlSignals();
    m_caught->Catch(SIGCONT, OnContinue, &jobControl);
    m_caught->Catch(SIGWINCH, OnResize);

    g_saved.in = inFd;
    g_saved.out = outFd;
    g_saved.original = mode;
    // Keys one by one, unechoed; Ctrl+C comes as a key, which quits.
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN | ISIG);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | BRKINT | INPCK | ISTRIP);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    g_saved.raw = mode;
    // Started in the background (`TovraII &`), the program takes the
    // terminal once fg gives it the foreground.
    g_saved.holder = kAway;
    TakeBack(TCSAFLUSH);
    wince::SetTerminalOfPrograms(inFd, StepAside, TakeBackFromItsProgram);
    m_quit = std::make_unique<QuitSignals>(Restore);
    m_caught->Catch(SIGTSTP, OnStop, &jobControl);
    RestoreAtExit();
}

TerminalMode::~TerminalMode()
{
    if (!m_raw) return;
    wince::SetTerminalOfPrograms(-1, nullptr, nullptr);
    Restore();
    m_caught->PutBack();
    if (m_reports >= 0) {
        GiveBackErrorOutput();
        ::close(m_reports);
        ::close(g_piped.original);
        g_piped = Piped{};
    }
    // m_quit ends what the programs left and, if a signal asked the program
    // to quit, the program by that signal.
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
    return InForegroundOn(m_in) && ::tcgetattr(m_in, &now) == 0 && (now.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

bool TerminalMode::InForeground() const
{
    return !m_raw || InForegroundOn(m_in);
}

bool TerminalMode::Gone() const
{
    return m_raw && WhoHas(m_in) == TerminalFor::Nobody;
}

void TerminalMode::Draw(std::string_view update)
{
    g_drawing = 1;
    // No terminal: written as the caller found it.
    if (!m_raw || g_saved.holder == kHeld) detail::WriteAll(m_out, update.data(), update.size());
    g_drawing = 0;
}

void TerminalMode::TakeBackInForeground()
{
    if (!m_raw || g_saved.holder != kAway || wince::GiveTheTerminalBackToItsProgram()) return;
    WithoutJobControl([] { TakeBack(); });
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
    g_piped.original = original;
    g_piped.reports = ends[0];
    g_piped.active = 1;
    m_reports = ends[0];
    // A program let go goes on after this one, and with it the pipe's reader.
    wince::SetStartingErrorOutput(original);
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
