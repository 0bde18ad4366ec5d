// Return on "USB Flash Drive" with a drive full of script files: the drives
// found, the files of the five patterns listed and sorted, a row made for each
// and the drive list shown, with TovraII's main window on the simulated
// printer. Linear in the number of files, and well under a second for 2,000.
// Then Return on "USB Drive 1": its list of rows shown and painted, linear up
// to 16,000 files.
#include "CTovraMenu.h"
#include "MainWindowBench.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// The menu of a panel whose drive holds count script files, on its "USB
// Flash Drive" row; null when the menu has none.
CTovraMenu* OnUSBFlashDrive(bench::MainWindowBench& panel, int64_t count)
{
    const char* kinds[] = {".txt", ".zpl", ".kvn", ".xml", ".lbl"};
    for (int64_t i = 0; i < count; ++i) {
        // Not in name order, as a stick gives them.
        const int64_t n = (i * 7919) % count;
        std::ofstream(panel.Folder() / "Hard Disk" / ("Label" + std::to_string(n) + kinds[i % 5])) << "^XA^XZ";
    }
    CTovraMainWnd& main = panel.Open();
    main.ShowWindow(SW_SHOW);
    CTovraMenu& menu = *main.TovraMenu();
    menu.ShowWindow(SW_SHOW);
    mfc::RunUntilIdle();
    for (int i = 0; i < 10 && menu.CurrentNode()->GetCaption() != L"USB Flash Drive"; ++i) menu.KeyDownPressed();
    return menu.CurrentNode()->GetCaption() == L"USB Flash Drive" ? &menu : nullptr;
}

void BM_ReturnOnUSBFlashDrive(benchmark::State& state)
{
    bench::MainWindowBench panel("tovra-usb-list-bench");
    CTovraMenu* found = OnUSBFlashDrive(panel, state.range(0));
    if (!found) {
        state.SkipWithError("no USB Flash Drive in the menu");
        return;
    }
    CTovraMenu& menu = *found;
    size_t files = 0;
    for (auto _ : state) {
        menu.KeyReturnPressed();
        mfc::RunUntilIdle();
        state.PauseTiming();
        files = static_cast<size_t>(menu.CurrentNode()->GetMenuList()->GetCount());
        menu.KeyLeftPressed();
        mfc::RunUntilIdle();
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(files);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReturnOnUSBFlashDrive)->RangeMultiplier(2)->Range(250, 2000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ReturnOnUSBDrive(benchmark::State& state)
{
    bench::MainWindowBench panel("tovra-usb-drive-bench");
    CTovraMenu* menu = OnUSBFlashDrive(panel, state.range(0));
    if (!menu) {
        state.SkipWithError("no USB Flash Drive in the menu");
        return;
    }
    menu->KeyReturnPressed();
    mfc::RunUntilIdle();
    for (auto _ : state) {
        menu->KeyReturnPressed();
        mfc::RunUntilIdle();
        state.PauseTiming();
        menu->KeyLeftPressed();
        mfc::RunUntilIdle();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReturnOnUSBDrive)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
