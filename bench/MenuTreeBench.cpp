// TovraII's menu tree discarded and built again, as a language change does
// it, with TovraII's main window on the simulated printer: well under 50 ms.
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

} // namespace

BENCHMARK_MAIN();
