// TovraII's menu with its main window on the simulated printer: the tree
// discarded and built again, as a language change does it, well under 50 ms;
// and the Menu key on the ready status screen to the menu drawn on the LCD,
// under a millisecond.
#include "CTovraMenu.h"
#include "MainWindowBench.h"

#include <benchmark/benchmark.h>

#include <cwchar>

namespace {

void BM_MenuTreeRebuild(benchmark::State& state)
{
    bench::MainWindowBench panel("tovra-menu-tree-bench");
    CTovraMenu& menu = *panel.Open().TovraMenu();
    // The English user-interface font.
    LOGFONTW font{};
    font.lfHeight = 14;
    font.lfWeight = FW_BOLD;
    std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
    for (auto _ : state) {
        menu.ClearMenuTree();
        menu.RebuildMenuTree(&font);
    }
}
BENCHMARK(BM_MenuTreeRebuild)->Unit(benchmark::kMillisecond);

void BM_MenuKeyOpensTheMenu(benchmark::State& state)
{
    bench::MainWindowBench panel("tovra-menu-key-bench");
    CTovraMainWnd& main = panel.Open();
    main.ShowWindow(SW_SHOW);
    mfc::RunUntilIdle();
    for (auto _ : state) {
        main.PostMessage(WM_SYSKEYDOWN, VK_MENU, 0);
        mfc::RunUntilIdle();
        state.PauseTiming();
        if (main.Mode() != CTovraMainWnd::MODE_MENU) {
            state.SkipWithError("the menu did not open");
            break;
        }
        main.CloseMenuAndGoIdle();
        mfc::RunUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuKeyOpensTheMenu)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
