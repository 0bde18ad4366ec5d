// The terminal as the front end holds it, for as long as it runs: raw mode
// (keys one by one and unechoed), its own screen without a cursor, and the
// program's error output taken in through a pipe, so that what the program
// reports never lands over the LCD. Everything is put back on exit and
// when a signal ends the program; what was reported and not yet read goes
// to the error output given back. The signals that would end the program
// ask it to quit (QuitSignals, QuitRequests) and end it once it has; a fault
// ends it at once, the terminal given back.
//
// The terminal is the program's only while its process group is the
// terminal's foreground one: stopped, or continued in the background (bg, a
// shell ending its stopped job, a start with &), the program leaves the
// terminal, its mode, screen and keys, to the shell, and takes it back once
// it is in the foreground again. A program it starts that takes the terminal
// (wince's kTakesTheTerminal) has it, as under a shell, until it ends; the
// keys typed meanwhile that it did not read end with it. A
// terminal can also go for good, in the foreground or the background: it
// hangs up (its window closed), or the session it belonged to leaves it (its
// shell ended).
#pragma once

#include "console/QuitSignals.h"

#include <memory>
#include <string_view>

namespace console {

namespace detail {
class CaughtSignals;
}

class TerminalMode {
public:
    // Puts the terminal of inFd/outFd in raw mode. The error output is
    // taken in when it is the same terminal as outFd; one that goes
    // elsewhere (a file) stays as it is. A program let go (wince's
    // kOutliveThisProgram) and one that takes the terminal get the error
    // output as it was. Without a terminal at inFd nothing is changed, and
    // the signals that would end the program still ask it to quit.
    TerminalMode(int inFd, int outFd);
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    // False when inFd is no terminal (nothing was changed).
    bool IsRaw() const { return m_raw; }
    // Rows and columns of the terminal; 0 when unknown.
    int Rows() const;
    int Columns() const;
    // The end of the pipe that the program's error output now writes to,
    // never blocking; -1 when the error output was not taken in.
    int Reports() const { return m_reports; }
    // Readable once a signal has asked the program to quit (the front end
    // then quits the message loop); -1 when signals are not caught here.
    int QuitRequests() const;
    // Whether the screen is to be drawn whole since the last call: the
    // terminal was resized, or was the shell's during a stop.
    static bool DrawWhole();
    // Whether the terminal is in the raw mode this program set, and the
    // program in its foreground: while stopped, in the background, while a
    // program it started holds the terminal, and after a continue until this
    // program has taken the terminal back, it is another's, and nothing is
    // drawn on it.
    bool InItsMode() const;
    // Whether the program may read the terminal's keys: in the background a
    // read would stop it (SIGTTIN), and while a program it started holds the
    // terminal the keys are that program's. True for no terminal.
    bool InForeground() const;
    // Whether the terminal has gone for good (hung up, or left by its
    // session), as a program in the background learns it.
    bool Gone() const;
    // Whether the program was started ignoring hang-ups (nohup): it then
    // runs on without its terminal.
    bool HangUpIgnored() const { return m_hangUpIgnored; }
    // Takes the terminal back from the shell once the program is in the
    // foreground again, as a continue by fg does (a shell's fg of a job that
    // runs in the background brings no continue); while a program it
    // started holds the terminal, hands it back to that program. The
    // drawing calls it. (The terminal is taken back from a program that
    // ended by the thread that saw it end, at once.)
    void TakeBackInForeground();
    // Writes what the drawing thread drew, while the program holds the
    // terminal: never after a stop or the end has given it to the shell.
    void Draw(std::string_view update);

private:
    void PipeErrorOutput();

    int m_in;
    int m_out;
    bool m_raw = false;
    bool m_hangUpIgnored = false;
    int m_reports = -1;
    std::unique_ptr<detail::CaughtSignals> m_caught;
    std::unique_ptr<QuitSignals> m_quit;
};

} // namespace console
