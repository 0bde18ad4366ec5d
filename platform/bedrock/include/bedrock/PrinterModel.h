// What this printer is: the model facts the printer object answers and the
// platform flags, with the values of the panel's printer; tests and front
// ends may set others before the system starts.
#pragma once

#include "wince/WinTypes.h"

#include <array>
#include <functional>

namespace bedrock {

struct PrinterModel {
    int type = 63;
    bool partialUi = false;     // the reduced front-panel menu
    bool supportsRdq = false;   // the PC-link service
    bool fullColor = false;
    bool englishSharedControls = false;
    std::array<int, 4> margins{}; // dots: left, top, right, bottom
    std::array<BYTE, 255> ktr{};
    int printheadReminderInches = 25000;
    int cutterReminderCycles = 50000;
    double minLabelLength = 0.25; // inches
    bool velnorFileSystem = false;
    bool velnorRegistry = true;
    bool velnorSleepSettings = false;
};

const PrinterModel& Model();
void SetPrinterModel(const PrinterModel& model);

// What RebootPrinter does; by default the program ends its message loop with
// kRebootExitCode, so that whatever started it can start it again.
constexpr int kRebootExitCode = 3;
void SetRebootHandler(std::function<void()> handler);

} // namespace bedrock
