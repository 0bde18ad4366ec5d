// Return on Tools > Delete > Delete Graphics with a full graphics store: the
// store listed and sorted, a row made for each file and the list shown, with
// TovraII's main window on the simulated printer. Linear in the number of
// files up to 16,000, and well under a second for 2,000.
#include "CTovraMenu.h"
#include "MainWindowBench.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// Down until the row of caption is selected, then Return; false when the
// list on screen has no such row.
bool Enter(CTovraMenu& menu, const wchar_t* caption)
{
    for (int i = 0; i < 50 && menu.CurrentNode()->GetCaption() != caption; ++i) menu.KeyDownPressed();
    if (menu.CurrentNode()->GetCaption() != caption) return false;
    menu.KeyReturnPressed();
    return true;
}

void BM_ReturnOnDeleteGraphics(benchmark::State& state)
{
    bench::MainWindowBench panel("tovra-store-list-bench");
    const char* kinds[] = {".bmp", ".jpg", ".gif", ".png", ".ico", ".wmf"};
    for (int64_t i = 0; i < state.range(0); ++i) {
        std::ofstream(panel.Folder() / "SD/Store/Graphics" / ("graphic" + std::to_string(i) + kinds[i % 6])) << "x";
    }
    CTovraMainWnd& main = panel.Open();
    main.ShowWindow(SW_SHOW);
    CTovraMenu& menu = *main.TovraMenu();
    menu.ShowWindow(SW_SHOW);
    mfc::RunUntilIdle();
    if (!Enter(menu, L"Tools") || !Enter(menu, L"Delete")) {
        state.SkipWithError("no Tools > Delete in the menu");
    }
    size_t rows = 0;
    for (auto _ : state) {
        if (!Enter(menu, L"Delete Graphics")) {
            state.SkipWithError("no Delete Graphics row");
            break;
        }
        mfc::RunUntilIdle();
        state.PauseTiming();
        rows = static_cast<size_t>(menu.CurrentList()->GetCount());
        menu.KeyLeftPressed();
        mfc::RunUntilIdle();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReturnOnDeleteGraphics)->RangeMultiplier(2)->Range(250, 16000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
