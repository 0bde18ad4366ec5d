#include "console/ProgramOptions.h"

#include "wince/Processes.h"

#include <cstdlib>
#include <cstring>

namespace console {

std::optional<ProgramOptions> ReadProgramOptions(int argc, char** argv, const std::string& program,
                                                 std::ostream& err)
{
    ProgramOptions options;
    // Started by a panel that runs headless, with no options of its own: no
    // terminal and no keys, so the program opens and ends.
    if (argc <= 1 && std::getenv(wince::kHeadlessVariable)) {
        options.headless = true;
        options.keys = "/dev/null";
        return options;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--keys" && i + 1 < argc) {
            options.keys = argv[++i];
        } else if (option.starts_with("--keys=")) {
            options.keys = option.substr(std::strlen("--keys="));
        } else if (option == "--device" || option.starts_with("--device=")) {
            // Left here only without a folder's name.
            err << program << ": --device needs a folder: --device DIR\n";
            return std::nullopt;
        } else {
            err << program << ": unknown option " << option << "\nusage: " << program
                << " [--device DIR] [--headless --keys FILE]\n";
            return std::nullopt;
        }
    }
    if (options.headless && !options.keys) {
        err << program << ": --headless runs the panel from a key script: --headless --keys FILE\n";
        return std::nullopt;
    }
    return options;
}

} // namespace console
