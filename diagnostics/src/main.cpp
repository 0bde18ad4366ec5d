// Tovra2Diagnostics: the printer's diagnostics program, on the LCD that it
// shares with TovraII, which starts it from its diagnostics page.
//
//     Tovra2Diagnostics [--device DIR]                         in the terminal
//     Tovra2Diagnostics [--device DIR] --headless --keys FILE  from a key script
//     Tovra2Diagnostics --help                                 its usage
#include "CDiagnosticsApp.h"

#include "bedrock/CEPrinter.h"
#include "console/KeyScript.h"
#include "console/ProgramOptions.h"
#include "console/TerminalFrontEnd.h"
#include "devices/Devices.h"
#include "mfc/CWnd.h"
#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"

#include <iostream>
#include <optional>
#include <vector>

namespace {

CDiagnosticsApp theApp;

void TellNewDeviceFolder()
{
    std::cerr << "Tovra2Diagnostics: made a new device folder: " << wince::DeviceFolder().string() << '\n';
}
} // namespace

int main(int argc, char** argv)
{
    wince::ConfigureDeviceFolder(argc, argv);
    const std::optional<console::ProgramOptions> options =
        console::ReadProgramOptions(argc, argv, "Tovra2Diagnostics", std::cerr,
                                    console::HeadlessWithoutOptions::OpensAndEnds);
    if (!options) return 2;
    if (options->help) {
        console::PrintUsage(std::cout, "Tovra2Diagnostics",
                            "The printer's diagnostics program: its sensor, USB and keyboard tools, on the LCD\n"
                            "it shares with TovraII, in this terminal.");
        return 0;
    }
    // A script it cannot run leaves nothing made behind.
    std::optional<std::vector<console::KeyStep>> steps;
    if (options->keys && !(steps = console::LoadKeyScript(*options->keys, std::cerr))) return 2;
    // A first run, or a --device name mistyped: the user is told where.
    const bool newFolder = !wince::NameExists(wince::DeviceFolder());
    if (!wince::EnsureDeviceFolder()) return 1;
    devices::InstallDevices();
    // The printer object watches the device folder, so that what a user
    // changes there (a sensor, the port's cable) reaches this program too.
    GetCEPrinter();
    if (steps) {
        if (newFolder) TellNewDeviceFolder();
        return console::RunHeadless(*steps, console::StartApplicationInScriptLoop, std::cout, std::cerr);
    }
    console::TerminalFrontEnd frontEnd;
    if (newFolder) TellNewDeviceFolder(); // on the status line, under the LCD
    return mfc::RunApplication();
}
