// Handlers put in place of signals' defaults for a while, and the handlers
// as they were put back afterwards.
#pragma once

#include <csignal>

namespace console::detail {

class CaughtSignals {
public:
    CaughtSignals() = default;
    ~CaughtSignals() { PutBack(); }
    CaughtSignals(const CaughtSignals&) = delete;
    CaughtSignals& operator=(const CaughtSignals&) = delete;

    // The handler for a signal at its default; one the program was started
    // ignoring or handling (SIGHUP under nohup) stays as it was. The signals
    // of alsoBlocked wait while the handler runs.
    void Catch(int signal, void (*handler)(int), const sigset_t* alsoBlocked = nullptr)
    {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0) return;
        if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) return;
        struct sigaction action {};
        action.sa_handler = handler;
        if (alsoBlocked)
            action.sa_mask = *alsoBlocked;
        else
            ::sigemptyset(&action.sa_mask);
        // A stop or a continue interrupts no write or read of the running program.
        action.sa_flags = SA_RESTART;
        m_taken[signal] = ::sigaction(signal, &action, &m_previous[signal]) == 0;
    }

    void PutBack()
    {
        for (int signal = 1; signal < NSIG; ++signal) {
            if (m_taken[signal]) ::sigaction(signal, &m_previous[signal], nullptr);
            m_taken[signal] = false;
        }
    }

private:
    bool m_taken[NSIG]{};
    struct sigaction m_previous[NSIG]{};
};

} // namespace console::detail
