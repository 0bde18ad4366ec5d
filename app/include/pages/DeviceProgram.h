// Running a program of the device folder from a menu page: started by its
// path, with no command line and no shell, and waited for until it ends.
#pragma once

#include "mfc/CString.h"

namespace menu_pages {

// True when a file or folder matches the Windows CE path.
bool PathMatches(const CString& cePath);

// How a program stands to the panel's terminal: apart from it (a process
// group of its own, no input), or taking it while it runs, as a program a
// shell starts in its foreground (its keys, Ctrl+C and Ctrl+Z included).
enum class ProgramTerminal { Apart, Taken };

// Starts the program and blocks until it has ended, however long it runs:
// this thread handles no message meanwhile, but a quit (a signal) ends the
// program. A program reached through a link (a drive's own folder aside) is
// not started. False when it did not start (missing, a folder, not
// executable, or refused).
bool RunProgramToItsEnd(const CString& cePath, ProgramTerminal terminal);

} // namespace menu_pages
