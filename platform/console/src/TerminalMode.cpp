#include "console/TerminalMode.h"

#include "WriteAll.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace console {

namespace {

// Set for the programs a front end starts, which share its terminal.
constexpr const char* kNestedVariable = "TOVRA_TERMINAL_IN_USE";
constexpr const char kEnter[] = "\x1b[?1049h\x1b[?25l"; // own screen, no cursor
constexpr const char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handler restores; only async-signal-safe calls use it.
struct Saved {
    volatile sig_atomic_t active = 0;
    int in = -1;
    int out = -1;
    termios original{};
    struct sigaction previous[sizeof(kSignals) / sizeof(kSignals[0])]{};
};
Saved g_saved;

void Restore()
{
    if (!g_saved.active) return;
    g_saved.active = 0;
    ::tcsetattr(g_saved.in, TCSAFLUSH, &g_saved.original);
    detail::WriteAll(g_saved.out, kLeave, sizeof kLeave - 1);
}

void OnSignal(int signal)
{
    Restore();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

TerminalMode::TerminalMode(int inFd, int outFd) : m_in(inFd), m_out(outFd)
{
    termios mode{};
    if (!::isatty(inFd) || ::tcgetattr(inFd, &mode) != 0) return;
    m_nested = std::getenv(kNestedVariable) != nullptr;
    m_raw = true;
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
    detail::WriteAll(outFd, kEnter, sizeof kEnter - 1);
    g_saved.active = 1;
    ::setenv(kNestedVariable, "1", 1);

    struct sigaction action {};
    action.sa_handler = OnSignal;
    ::sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &g_saved.previous[i]);
    static const bool restoresAtExit = std::atexit(Restore) == 0;
    (void)restoresAtExit;
}

TerminalMode::~TerminalMode()
{
    if (!m_raw || m_nested) return;
    Restore();
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &g_saved.previous[i], nullptr);
    ::unsetenv(kNestedVariable);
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
