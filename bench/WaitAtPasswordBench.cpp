// A key script's `wait 3600` at Enter Password, where the key-hint bar's
// marquee steps every 150 ms: TovraII run headless from its start to the
// prompt and through 0, 1 or 10 such waits. The time, and the most it held
// resident: a virtual hour should cost little, and none of it may stay.
#include "RunTovraII.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Menu › Tools › Password.
constexpr const char* kToThePassword = "menu\ndown\ndown\ndown\ndown\nreturn\ndown\ndown\nreturn\n";

void BM_WaitAnHourAtEnterPassword(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("tovra-wait-bench-" + std::to_string(getpid()));
    const fs::path device = root / "device";
    fs::create_directories(device);
    // No host ports: the benchmark runs beside other programs.
    std::ofstream(device / "hostports.ini") << "COM3 = 0\nCOM2 = 0\n";
    const fs::path keys = root / "keys.txt";
    {
        std::ofstream script(keys);
        script << kToThePassword;
        for (int i = 0; i < state.range(0); ++i) script << "wait 3600\n";
    }
    long maxResident = 0;
    for (auto _ : state) {
        const bench::TovraIIRun run = bench::RunTovraII(device, keys);
        if (!run.ended) {
            state.SkipWithError("TovraII did not run the script");
            break;
        }
        maxResident = std::max(maxResident, run.residentKb);
    }
    state.counters["resident_MB"] = static_cast<double>(maxResident) / 1024.0;
    fs::remove_all(root);
}
BENCHMARK(BM_WaitAnHourAtEnterPassword)->ArgName("waits")->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
