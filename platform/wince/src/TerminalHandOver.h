// The terminal a program started with kTakesTheTerminal holds while it runs,
// as a shell hands its terminal to the job in its foreground: the program's
// process group made the terminal's foreground one, the terminal in the
// mode the user gave this program; taken back when the program ends. A
// program that stops (Ctrl+Z) stops this one too, as one job; going on in
// the foreground gives it the terminal again, in the mode it left it in.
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
// The program is seen to have ended: the terminal is this program's again,
// where the program's group still had it.
void TakeTheTerminalBack(pid_t program);
// The program is seen stopped: this program stops too, as the terminal's
// suspend key stops a whole job.
void StopWithTheProgram(pid_t program);

} // namespace wince::detail
