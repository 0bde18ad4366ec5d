// TovraII: the printer panel's main program.
//
//     TovraII [--device DIR]                         prepares the device folder
//     TovraII [--device DIR] --headless --keys FILE  runs the panel from a key script
#include "DiagnosticsStarter.h"

#include "console/KeyScript.h"
#include "console/ProgramOptions.h"
#include "devices/Devices.h"
#include "wince/DeviceFolder.h"

#include <cstdio>
#include <iostream>
#include <optional>

namespace {

// Opens the panel's windows; until the main window exists there is none, and
// the LCD stays empty.
void StartPanel() {}

} // namespace

int main(int argc, char** argv)
{
    wince::ConfigureDeviceFolder(argc, argv);
    const std::optional<console::ProgramOptions> options =
        console::ReadProgramOptions(argc, argv, "TovraII", std::cerr);
    if (!options) return 2;
    if (!wince::EnsureDeviceFolder()) return 1;
    // The diagnostics page starts the diagnostics program through its starter.
    if (app::InstallDiagnosticsStarter(app::DiagnosticsProgramBeside()) == app::StarterInstall::Failed)
        std::cerr << "TovraII: the diagnostics program's starter cannot be put on the USB drive\n";
    devices::InstallDevices();
    if (options->keys) return console::RunHeadless(*options->keys, StartPanel, std::cout, std::cerr);
    std::printf("TovraII: device folder %s is ready; the main window is not built yet.\n",
                wince::DeviceFolder().c_str());
    return 0;
}
