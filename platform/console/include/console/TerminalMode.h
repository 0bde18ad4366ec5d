// The terminal in raw mode for as long as the front end runs: keys arrive one
// by one and unechoed, the cursor is hidden, and everything is put back on
// exit and when a signal ends the program.
#pragma once

namespace console {

class TerminalMode {
public:
    // Puts the terminal of inFd/outFd in raw mode; a program started from
    // one that already did (the diagnostics program) shares that mode and
    // leaves the restoring to it.
    TerminalMode(int inFd, int outFd);
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    // False when inFd is no terminal (nothing was changed).
    bool IsRaw() const { return m_raw; }
    bool IsNested() const { return m_nested; }
    // Rows and columns of the terminal; 0 when unknown.
    int Rows() const;
    int Columns() const;

private:
    int m_in;
    int m_out;
    bool m_raw = false;
    bool m_nested = false;
};

} // namespace console
