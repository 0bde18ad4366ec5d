/*
 * Reads the command line into ProgramOptions, printing any problem to err and returning nothing
 * for it. A help request ends the scan at once. Otherwise --headless and --keys are collected, and
 * the pair is checked to come together. With no arguments while the headless variable is set, the
 * result depends on the caller's HeadlessWithoutOptions choice. PrintUsage writes the synopsis,
 * the caller's description and the option text.
 */
#include "console/ProgramOptions.h"

#include "wince/Processes.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace console {

namespace {

// What follows the program's name in every line of its usage.
constexpr const char* kSynopsis = " [--device DIR] [--headless --keys FILE]";

constexpr const char* kOptions = R"(
  --device DIR   the device folder: the printer's own files (its USB drive in
                 DIR/Hard Disk/, its SD card, its settings). Without it,
                 $TOVRA_DEVICE, else ./device; made with its defaults when
                 missing. Printed labels land in DIR/Output/ as PNG images.
  --headless --keys FILE
                 runs without a terminal, from a key script, on a clock that
                 moves only as the script says. One step a line: a key (menu,
                 up, down, left, right, return, f11, f12, with ctrl+, alt+,
                 shift+), "text" typed, hold KEY SECONDS, wait SECONDS,
                 wait job, condition CODE on|off, snap FILE.png, print,
                 draw ROWS; # starts a comment. Ends with 0 after the last
                 step, 1 when a picture could not be saved, 2 for a script
                 that cannot be read or a line that is no step (nothing runs
                 then). Both options go together: a key script runs without
                 a terminal.
  -h, --help     shows this and ends.

In the terminal the keypad is the arrows, Enter (Return) and F2 (Menu); F11
and Ctrl+Alt+F12 come as they are, other keys type characters, and Esc or
Ctrl+C quits. The LCD needs a terminal of at least 68 columns and 19 rows.
)";

} // namespace

std::optional<ProgramOptions> ReadProgramOptions(int argc, char** argv, const std::string& program,
                                                 std::ostream& err, HeadlessWithoutOptions headlessWithoutOptions)
{
    ProgramOptions options;
    // Applies only with no arguments at all; any option, even --help, skips this check.
    if (argc <= 1 && std::getenv(wince::kHeadlessVariable)) {
        if (headlessWithoutOptions == HeadlessWithoutOptions::Refused) {
            err << program << ": $" << wince::kHeadlessVariable
                << " is set, and a run without a terminal needs a key script: " << program
                << " --headless --keys FILE\n";
            return std::nullopt;
        }
        // Started by a panel that runs headless, with no options of its own:
        // no terminal and no keys, so the program opens and ends.
        options.headless = true;
        // An empty script, so the headless run has no steps and ends.
        options.keys = "/dev/null";
        return options;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Help wins over everything before it and is returned before any later option is looked
        // at, even an unknown one.
        if (option == "--help" || option == "-h") {
            ProgramOptions help;
            help.help = true;
            return help;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--keys" || option.starts_with("--keys=")) {
            // What follows --keys is its file, unless it is the next option.
            const bool joined = option != "--keys";
            // "--keys --headless" takes no file and is refused, while a next word starting with a
            // single dash is taken as the file. "--keys=" gives an empty file and is refused too.
            const bool fileNext = !joined && i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--");
            const std::string file = joined ? option.substr(std::strlen("--keys=")) : fileNext ? argv[++i] : "";
            if (file.empty()) {
                err << program << ": --keys needs the key script's file: --headless --keys FILE\n";
                return std::nullopt;
            }
            options.keys = file;
        } else if (option == "--device" || option.starts_with("--device=")) {
            // Left here only without a folder's name.
            err << program << ": --device needs a folder: --device DIR\n";
            return std::nullopt;
        } else {
            err << program << ": unknown option " << option << "\nusage: " << program << kSynopsis << "\n"
                << program << " --help explains each option.\n";
            return std::nullopt;
        }
    }
    // Headless needs a script: "--headless" alone is refused.
    if (options.headless && !options.keys) {
        err << program << ": --headless runs the panel from a key script: --headless --keys FILE\n";
        return std::nullopt;
    }
    // A key script runs without a terminal: asked for alone, it would show
    // nothing of what a user at the terminal expects to see run.
    if (options.keys && !options.headless) {
        // Keys need headless, so the two options are accepted only together, in either order.
        err << program << ": --keys runs the panel from a key script, without a terminal: --headless --keys FILE\n";
        return std::nullopt;
    }
    return options;
}

// The caller's description sits between the two usage lines and the option text.
void PrintUsage(std::ostream& out, const std::string& program, const std::string& what)
{
    out << "usage: " << program << kSynopsis << "\n       " << program << " --help\n" << what << "\n" << kOptions;
}

} // namespace console
