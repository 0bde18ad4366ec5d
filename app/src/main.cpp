// TovraII: the printer panel's main program.
//
//     TovraII [--device DIR]                         runs the panel in the terminal
//     TovraII [--device DIR] --headless --keys FILE  runs the panel from a key script
//     TovraII --help                                 its usage, each option explained
#include "CTovraApp.h"
#include "CTovraMainWnd.h"
#include "DeviceFolderLock.h"
#include "DiagnosticsStarter.h"
#include "DriveSamples.h"
#include "LanguageList.h"
#include "PanelLog.h"

#include "console/KeyScript.h"
#include "console/ProgramOptions.h"
#include "console/TerminalFrontEnd.h"
#include "devices/Devices.h"
#include "easel/Log.h"
#include "jobgate/YServerInterface.h"
#include "mfc/CWnd.h"
#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"

#include <iostream>
#include <optional>
#include <vector>

namespace {

CTovraApp theApp;

// Host jobs go from the print server to the main window's job intake.
void ConnectHostJobs()
{
    YServerInterface::SetHostJobSink(
        [](const BYTE* data, int length, YServerInterface::HostJobId job, CString& notTaken) {
            auto* mainWnd = dynamic_cast<CTovraMainWnd*>(AfxGetMainWnd());
            if (!mainWnd) notTaken = L"the panel's window is gone";
            return mainWnd && mainWnd->TakeHostJob(data, length, job, &notTaken);
        });
}
// What the drawing and print libraries report (a label the engine did not
// print among it) goes to the panel's log, not only to the terminal.
void ConnectLibraryLog()
{
    easel::SetLogSink([](std::wstring_view line) { PanelLog(CString(line)); });
}

// Exit status of a TovraII refused because another one runs on its folder.
constexpr int kFolderInUse = 4;

// The device folder for this run alone; otherwise the exit status, with the
// reason on err.
std::optional<int> TakeDeviceFolder(std::ostream& err)
{
    const std::string folder = wince::DeviceFolder().string();
    switch (app::LockDeviceFolder()) {
    case app::DeviceFolderLock::Taken: return std::nullopt;
    case app::DeviceFolderLock::HeldElsewhere:
        err << "TovraII: another TovraII runs on the device folder " << folder
            << "; quit it first, or start this one on another folder (--device DIR)\n";
        return kFolderInUse;
    case app::DeviceFolderLock::Failed: break;
    }
    err << "TovraII: the device folder " << folder << " cannot be locked for this run\n";
    return 1;
}

void TellNewDeviceFolder()
{
    std::cerr << "TovraII: made a new device folder: " << wince::DeviceFolder().string() << '\n';
}
} // namespace

int main(int argc, char** argv)
{
    wince::ConfigureDeviceFolder(argc, argv);
    const std::optional<console::ProgramOptions> options =
        console::ReadProgramOptions(argc, argv, "TovraII", std::cerr, console::HeadlessWithoutOptions::Refused);
    if (!options) return 2;
    if (options->help) {
        console::PrintUsage(std::cout, "TovraII",
                            "The printer's front panel: its LCD and keypad in this terminal, printing label\n"
                            "script files from its USB drive and host jobs from its ports.");
        return 0;
    }
    // A script it cannot run leaves nothing made behind.
    std::optional<std::vector<console::KeyStep>> steps;
    if (options->keys && !(steps = console::LoadKeyScript(*options->keys, std::cerr))) return 2;
    const bool newDrive = app::DriveIsNew();
    // A first run, or a --device name mistyped: the user is told where.
    const bool newFolder = !wince::NameExists(wince::DeviceFolder());
    if (!wince::EnsureDeviceFolder()) return 1;
    if (const std::optional<int> refused = TakeDeviceFolder(std::cerr)) return *refused;
    if (newDrive) app::InstallDriveSamples();
    app::InstallLanguageList();
    // The diagnostics page starts the diagnostics program through its starter.
    if (app::InstallDiagnosticsStarter(app::DiagnosticsProgramBeside()) == app::StarterInstall::Failed)
        std::cerr << "TovraII: the diagnostics program's starter cannot be put on the USB drive\n";
    devices::InstallDevices();
    ConnectHostJobs();
    ConnectLibraryLog();
    if (steps) {
        if (newFolder) TellNewDeviceFolder();
        return console::RunHeadless(*steps, console::StartApplicationInScriptLoop, std::cout, std::cerr);
    }
    console::TerminalFrontEnd frontEnd;
    if (newFolder) TellNewDeviceFolder(); // on the status line, under the LCD
    return mfc::RunApplication();
}
