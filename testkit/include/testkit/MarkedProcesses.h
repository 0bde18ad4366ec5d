// The processes that carry a mark in their environment, whatever they became
// (a program started, its children, one that left its session): a test marks
// what it starts and asks the process table what is left of it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testkit {

class MarkedProcesses {
public:
    MarkedProcesses();
    // Kills whatever still carries the mark.
    ~MarkedProcesses();
    MarkedProcesses(const MarkedProcesses&) = delete;
    MarkedProcesses& operator=(const MarkedProcesses&) = delete;

    // "NAME=VALUE", for the environment of what the test starts; the name
    // alone, for a script that passes it on.
    const std::string& Variable() const { return m_variable; }
    static const char* Name();
    // The marked processes that still run (an ended one not yet reaped
    // runs no more), by id.
    std::vector<pid_t> Running() const;
    // Until none runs, at most the given seconds: whether none does.
    bool WaitUntilNoneRuns(double seconds) const;
    void KillAll() const;

private:
    std::string m_variable;
};

} // namespace testkit
