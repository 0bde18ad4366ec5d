// TovraII: the printer panel's main program.
//
//     TovraII [--device DIR]                         prepares the device folder
//     TovraII [--device DIR] --headless --keys FILE  runs the panel from a key script
#include "console/KeyScript.h"
#include "devices/Devices.h"
#include "wince/DeviceFolder.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

namespace {

struct Options {
    bool headless = false;
    std::optional<std::string> keys;
};

// The options after the device folder's; nullopt, with a message, for one
// that is not known.
std::optional<Options> ReadOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--keys" && i + 1 < argc) {
            options.keys = argv[++i];
        } else if (option.starts_with("--keys=")) {
            options.keys = option.substr(std::strlen("--keys="));
        } else {
            std::cerr << "TovraII: unknown option " << option
                      << "\nusage: TovraII [--device DIR] [--headless --keys FILE]\n";
            return std::nullopt;
        }
    }
    if (options.headless && !options.keys) {
        std::cerr << "TovraII: --headless runs the panel from a key script: --headless --keys FILE\n";
        return std::nullopt;
    }
    return options;
}

// Opens the panel's windows; until the main window exists there is none, and
// the LCD stays empty.
void StartPanel() {}

} // namespace

int main(int argc, char** argv)
{
    wince::ConfigureDeviceFolder(argc, argv);
    const std::optional<Options> options = ReadOptions(argc, argv);
    if (!options) return 2;
    if (!wince::EnsureDeviceFolder()) return 1;
    devices::InstallDevices();
    if (options->keys) return console::RunHeadless(*options->keys, StartPanel, std::cout, std::cerr);
    std::printf("TovraII: device folder %s is ready; the main window is not built yet.\n",
                wince::DeviceFolder().c_str());
    return 0;
}
