// Fuzz target of the panel as a whole: TovraII's main window, headless on
// the simulated printer, driven by a key script made of the input's bytes
// (keys, typed digits, held keys, waits of virtual time and printer
// conditions set and cleared), with a ZPL label on the USB drive for the
// keys to print. Each input runs on a fresh main window and engine; the
// script ends with a quit. A crash, a sanitizer report, a loop that spins
// without time passing, one that stalls, or one that has not quit within
// the virtual-time budget all abort the run.
#include "CTovraApp.h"
#include "CTovraMainWnd.h"
#include "FuzzDeviceFolder.h"

#include "bedrock/CEPrinter.h"
#include "console/HeadlessFrontEnd.h"
#include "console/KeyScript.h"
#include "console/StepQueue.h"
#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "devices/PrinterConditions.h"
#include "mfc/ExtensionLibrary.h"
#include "mfc/MessageLoop.h"
#include "wince/DeviceFolder.h"
#include "wince/Time.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <system_error>
#include <sstream>
#include <vector>

namespace {

using namespace std::chrono_literals;
using console::KeyStep;

// More steps than this say nothing new, and only slow the campaign.
constexpr size_t kMostSteps = 256;
// What the panel may take after the script's own waits to handle its last
// steps and quit: a whole print job, a standby and the dialogs' timers.
constexpr std::chrono::milliseconds kTimeAfterScript = 2h;

const UINT kKeys[] = {VK_MENU, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, VK_F11, VK_F12};
const std::chrono::milliseconds kWaits[] = {10ms, 100ms, 600ms, 2s, 10s, 65s, 5min, 8min};
// The script's waits together: past this, a wait is left out. Every timer
// tick of the panel costs real time: 16 minutes under a printer message's
// animated dialog took 8 of libFuzzer's 10 seconds under the sanitizers on
// a busy machine, without telling anything new.
constexpr std::chrono::milliseconds kMostScriptTime = 10min;

// One byte a step: 0x00-0x7F a key (seven in eight a plain press, the rest
// held for a while), 0x80-0x9F a digit typed or a wait, 0xA0-0xFF a printer
// condition set (bit 0x10 clear) or cleared.
KeyStep StepOf(uint8_t byte)
{
    if (byte < 0x80) {
        const UINT key = kKeys[byte % std::size(kKeys)];
        if ((byte >> 4) == 7) return KeyStep{.kind = KeyStep::Kind::Hold, .key = key, .duration = 1200ms};
        return KeyStep{.kind = KeyStep::Kind::Key, .key = key};
    }
    if (byte < 0x90) return KeyStep{.kind = KeyStep::Kind::Type, .text = std::wstring(1, L'0' + byte % 10)};
    if (byte < 0xA0) return KeyStep{.kind = KeyStep::Kind::Wait, .duration = kWaits[byte % std::size(kWaits)]};
    const std::span<const devices::PrinterConditionInfo> conditions = devices::PrinterConditionTable();
    return KeyStep{.kind = KeyStep::Kind::Condition,
                   .condition = conditions[(byte & 0x0F) % conditions.size()].code,
                   .on = (byte & 0x10) == 0};
}

std::vector<KeyStep> StepsOf(const uint8_t* data, size_t size)
{
    std::vector<KeyStep> steps;
    std::chrono::milliseconds time{0};
    for (size_t i = 0; i < size && steps.size() < kMostSteps; ++i) {
        KeyStep step = StepOf(data[i]);
        if (time + step.duration > kMostScriptTime) continue;
        time += step.duration;
        steps.push_back(std::move(step));
    }
    return steps;
}

// The panel's settings as a first start finds them, and a label on the drive.
void FreshDeviceFolder()
{
    const std::filesystem::path folder = wince::DeviceFolder();
    std::filesystem::remove(folder / "registry.txt");
    std::ofstream(folder / "hostports.ini") << "COM3 = 0\nCOM2 = 0\n";
    std::filesystem::create_directories(folder / "Hard Disk");
    std::ofstream(folder / "Hard Disk" / "Sample.zpl")
        << "^XA^FO20,20^A0N,30,30^FDFuzz^FS^FO20,60^BCN,40,Y,N,N^FD12345^FS^XZ";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(devices::Printer().OutputFolder(), error))
        std::filesystem::remove(entry.path(), error);
    devices::Printer().ClearConditions();
    devices::Printer().ClearFailures();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseTemporaryDeviceFolder();
    devices::InstallDevices();
    FreshDeviceFolder();
    // TovraControls takes up its language library, as the program's start does.
    mfc::AttachExtensionLibraries();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ClearLogsNowAndThen();
    FreshDeviceFolder();
    const std::vector<KeyStep> steps = StepsOf(data, data ? size : 0);

    mfc::ManualTimeScope time;
    time.Clock().SetLimit(kMostScriptTime + kTimeAfterScript);
    static CTovraApp app;
    {
        console::HeadlessFrontEnd frontEnd;
        GetCEPrinter();
        std::optional<CTovraMainWnd> main;
        main.emplace();
        app.m_pMainWnd = &*main;
        if (!main->Create(CTovraMainWnd::IDD)) std::abort();
        main->ShowWindow(SW_SHOW);

        console::StepQueue queue;
        std::ostringstream texts;
        console::QueueKeyScript(steps, queue, frontEnd, texts, texts);
        // Throws (and so aborts the run) on a loop that spins or stalls or
        // has not quit within the budget.
        while (mfc::RunFor(1h) != mfc::LoopEnd::Quit) {
        }
        if (main->GetSafeHwnd()) main->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    return 0;
}
