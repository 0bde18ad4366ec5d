// The terminal a program started with kTakesTheTerminal holds while it runs,
// as a shell hands its terminal to the job in its foreground: the program's
// process group made the terminal's foreground one, the terminal in the
// mode the user gave this program; taken back when the program ends, once
// what it left on the terminal has been ended. A program that stops (Ctrl+Z)
// stops this one too, as one job; going on in the foreground gives it the
// terminal again, in the mode it left it in.
#pragma once

#include <sys/types.h>

namespace wince::detail {

// The terminal for the new process to take; -1 when there is none.
int TerminalToTake();
// Before such a program starts: the holder steps aside (the terminal in
// the user's mode, its own screen put away), and nothing takes the terminal
// back until NoteTheTerminalTaken.
void StepAsideForAProgram();
// The program that took it (its process group's leader); 0 when it did not
// start.
void NoteTheTerminalTaken(pid_t program);
// The program is seen to have ended: nothing hands it the terminal any more.
// True when it held a terminal, which TakeTheTerminalBack then takes back.
bool TheTerminalsProgramEnded(pid_t program);
// The process group in the terminal's foreground now; -1 for none.
pid_t TerminalForeground();
// The terminal this program's again: its foreground, where the group that
// has it is the program's doing (fromTheProgram; never the shell's, which
// has it while this program runs in the background), and at once this
// program's mode.
void TakeTheTerminalBack(bool fromTheProgram);
// The program is seen stopped: this program stops too, as the terminal's
// suspend key stops a whole job.
void StopWithTheProgram(pid_t program);

} // namespace wince::detail
