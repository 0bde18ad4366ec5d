// The drive's safe-upgrade folder copied into the safe area, as an upgrade
// from USB does it, against the number of files: onto an empty safe area
// (a first upgrade) and over one that holds as many files already (a later
// upgrade, each old file set aside and dropped once the upgrade is done).
// Each folder is listed once, so the time is linear in the files: 10,000
// take seconds, not minutes.
#include "MainWindowBench.h"
#include "UpgradeChanges.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void SafeUpgrade(benchmark::State& state, bool overEarlierFiles)
{
    bench::MainWindowBench panel("tovra-safe-upgrade-bench");
    const fs::path drive = panel.Folder() / "Hard Disk" / "SafeUpgrade";
    fs::create_directories(drive);
    const fs::path safeArea = panel.Folder() / "SD" / "Safe";
    for (int64_t i = 0; i < state.range(0); ++i) {
        std::ofstream(drive / ("Safe" + std::to_string(i) + ".bin")) << "safe file " << i;
    }
    CTovraMainWnd& main = panel.Open();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(safeArea);
        if (overEarlierFiles) {
            fs::create_directories(safeArea);
            for (int64_t i = 0; i < state.range(0); ++i) {
                std::ofstream(safeArea / ("Safe" + std::to_string(i) + ".bin")) << "earlier file " << i;
            }
        }
        state.ResumeTiming();
        app::UpgradeChanges changes;
        if (!changes.Begin() || !main.SafeUpgrade(changes) || !changes.Commit()) {
            state.SkipWithError("the safe area was not upgraded");
            return;
        }
    }
    state.SetComplexityN(state.range(0));
}

void BM_FirstSafeUpgrade(benchmark::State& state)
{
    SafeUpgrade(state, false);
}
void BM_LaterSafeUpgrade(benchmark::State& state)
{
    SafeUpgrade(state, true);
}
BENCHMARK(BM_FirstSafeUpgrade)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LaterSafeUpgrade)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
