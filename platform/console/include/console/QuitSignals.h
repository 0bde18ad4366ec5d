// The signals that would end the program, caught while an object of this
// class lives, so that the program ends as a quit ends it: a job under way
// cancelled and logged, the print server's jobs not printed logged, the
// programs it started ended.
//
// A signal sent to end the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT,
// SIGUSR1, ...) asks it to quit: the programs it started are asked to end,
// Requests() turns readable, the message loop quits on it, and the program
// ends by that signal once it has (the destructor raises it again). One
// hang-up brings several signals within microseconds (the shell's SIGHUP
// and the kernel's): any quit signal within a second of the first is part
// of the same quit, whichever thread of the program takes it, and even when
// two threads take two at the same moment, and so is any SIGHUP, however
// late the shell sends its own; another that comes later, while the quit
// still goes on, ends the program at once. While it quits, a terminal that is gone stops
// nothing: SIGPIPE, SIGTTOU and SIGTTIN are ignored, and the writes simply
// fail. A fault (SIGSEGV, SIGABRT, ...) cannot quit gracefully: it ends the
// program at once. Ending at once first ends the programs it started and
// calls giveBack, which puts back what the program took (the terminal).
// However the program quits (a key, the reboot, a signal), the destructor
// ends what the programs it started left before it puts the handlers back:
// a signal that comes meanwhile is part of the quit, never an end that
// leaves them running. A signal the program was started ignoring or
// handling stays so.
#pragma once

#include <memory>

namespace console {

namespace detail {
class CaughtSignals;
}

class QuitSignals {
public:
    // giveBack runs in a signal handler: async-signal-safe calls only.
    explicit QuitSignals(void (*giveBack)() = nullptr);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Readable once a signal has asked the program to quit; -1 when no
    // signal can be taken so (the signals then end the program at once).
    int Requests() const;

private:
    std::unique_ptr<detail::CaughtSignals> m_caught;
};

} // namespace console
