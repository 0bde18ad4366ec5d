// The options that the panel's programs share after the device folder's
// ("--device DIR", which wince::ConfigureDeviceFolder takes out first):
//
//     PROGRAM [--device DIR]                         in the terminal
//     PROGRAM [--device DIR] --headless --keys FILE  from a key script
//     PROGRAM --help                                 the usage, each option explained
//
// A program started by a headless run ($TOVRA_HEADLESS set, wince/Processes.h)
// with no options of its own runs headless with no keys: it opens and ends,
// unless it is one that a panel never starts so.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace console {

struct ProgramOptions {
    bool headless = false;
    std::optional<std::string> keys;
    // --help or -h: the program shows its usage (PrintUsage) and ends with 0.
    bool help = false;
};

// What $TOVRA_HEADLESS without options does: the program opens and ends (one
// the panel starts, the diagnostics program), or it is refused, with why.
enum class HeadlessWithoutOptions { OpensAndEnds, Refused };

// nullopt, with the program's name and its usage on err, for an option that
// is not known, for --headless or --keys without the other, for --keys
// without its file, and for $TOVRA_HEADLESS without options when Refused.
std::optional<ProgramOptions> ReadProgramOptions(int argc, char** argv, const std::string& program,
                                                 std::ostream& err, HeadlessWithoutOptions headlessWithoutOptions);

// The usage with each option explained, under a line of what the program is.
void PrintUsage(std::ostream& out, const std::string& program, const std::string& what);

} // namespace console
