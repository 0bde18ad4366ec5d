// The language list of the device folder ("\Windows\languages.ini"): the
// languages whose resource libraries come with the program, which Printer
// Settings > Language offers.
#pragma once

namespace app {

// Writes the list where none is; never over one that is there (a list of
// the user's own stays). False, with a line on stderr, when it could not be
// written.
bool InstallLanguageList();

} // namespace app
