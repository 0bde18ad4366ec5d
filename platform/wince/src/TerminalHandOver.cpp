#include "TerminalHandOver.h"

#include "ProcessTable.h"

#include "wince/Processes.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<int> g_terminal{-1};
std::atomic<void (*)()> g_stepAside{nullptr};
std::atomic<void (*)()> g_takeBack{nullptr};
// The program that holds the terminal (its process id), or none, or one about
// to, or one that has ended and whose terminal is being taken back.
constexpr pid_t kNone = 0;
constexpr pid_t kAboutTo = -1;
constexpr pid_t kEnded = -2;
std::atomic<pid_t> g_holder{kNone};
static_assert(std::atomic<pid_t>::is_always_lock_free);
// The terminal's mode as the program left it at its stop.
termios g_mode{};
volatile sig_atomic_t g_modeKept = 0;
// Set while this program stops because the program stopped.
volatile sig_atomic_t g_stoppingWithTheProgram = 0;

// The terminal's foreground given to the process group, from wherever this
// program stands (a background process is stopped by SIGTTOU otherwise).
void GiveForeground(int terminal, pid_t group)
{
    sigset_t ttou;
    sigset_t before;
    ::sigemptyset(&ttou);
    ::sigaddset(&ttou, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &ttou, &before);
    ::tcsetpgrp(terminal, group);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

} // namespace

namespace wince::detail {

int TerminalToTake()
{
    return g_terminal;
}

void StepAsideForAProgram()
{
    g_holder = kAboutTo;
    g_modeKept = 0;
    if (void (*stepAside)() = g_stepAside.load()) stepAside();
}

void NoteTheTerminalTaken(pid_t program)
{
    g_holder = program;
    // A start that failed after the new process took the terminal leaves it
    // to a group that is gone.
    const int terminal = g_terminal;
    if (program != 0 || terminal < 0) return;
    const pid_t foreground = ::tcgetpgrp(terminal);
    if (foreground != ::getpgrp() && GroupGone(foreground)) GiveForeground(terminal, ::getpgrp());
}

bool TheTerminalsProgramEnded(pid_t program)
{
    pid_t holder = program;
    if (!g_holder.compare_exchange_strong(holder, kEnded)) return false;
    if (g_terminal >= 0) return true;
    g_holder = kNone;
    return false;
}

pid_t TerminalForeground()
{
    const int terminal = g_terminal;
    return terminal >= 0 ? ::tcgetpgrp(terminal) : -1;
}

void TakeTheTerminalBack(bool fromTheProgram)
{
    const int terminal = g_terminal;
    if (terminal >= 0 && fromTheProgram) GiveForeground(terminal, ::getpgrp());
    if (void (*takeBack)() = g_takeBack.load()) takeBack();
    g_holder = kNone;
}

void StopWithTheProgram(pid_t program)
{
    const int terminal = g_terminal;
    // Without a terminal there is no job to stop.
    if (terminal < 0 || g_holder != program) return;
    if (::tcgetattr(terminal, &g_mode) == 0) g_modeKept = 1;
    g_stoppingWithTheProgram = 1;
    ::kill(0, SIGTSTP);
}

} // namespace wince::detail

void wince::SetTerminalOfPrograms(int fd, void (*stepAside)(), void (*takeBack)())
{
    g_terminal = fd;
    g_stepAside = stepAside;
    g_takeBack = takeBack;
}

bool wince::AProgramHoldsTheTerminal()
{
    return g_holder != kNone;
}

bool wince::ForwardStopToTheTerminalsProgram()
{
    const pid_t holder = g_holder;
    if (holder <= 0 || g_stoppingWithTheProgram) return false;
    ::kill(-holder, SIGTSTP);
    return true;
}

bool wince::GiveTheTerminalBackToItsProgram()
{
    const pid_t holder = g_holder;
    if (holder == kNone) return false;
    if (g_stoppingWithTheProgram) return true;
    const int terminal = g_terminal;
    if (holder > 0 && terminal >= 0 && ::tcgetpgrp(terminal) == ::getpgrp()) {
        if (g_modeKept) ::tcsetattr(terminal, TCSADRAIN, &g_mode);
        ::tcsetpgrp(terminal, holder);
    }
    return true;
}

bool wince::GoOnWithTheTerminalsProgram()
{
    g_stoppingWithTheProgram = 0;
    return GiveTheTerminalBackToItsProgram();
}
