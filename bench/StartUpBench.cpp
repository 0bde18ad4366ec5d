// TovraII from its start to the ready screen and out again, on a fresh
// device folder each time, as a user starts it: the time, and the most it
// held resident (which its idle state stays under).
#include "RunTovraII.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void BM_StartUpToReadyScreen(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("tovra-startup-" + std::to_string(getpid()));
    fs::create_directories(root);
    const fs::path keys = root / "keys.txt";
    std::ofstream(keys) << "print\n";
    long maxResident = 0;
    int run = 0;
    for (auto _ : state) {
        const fs::path device = root / std::to_string(run++);
        const long resident = bench::RunTovraII(device, keys);
        if (resident < 0) {
            state.SkipWithError("TovraII did not reach the ready screen");
            break;
        }
        maxResident = std::max(maxResident, resident);
        state.PauseTiming();
        fs::remove_all(device);
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = static_cast<double>(maxResident) / 1024.0;
    fs::remove_all(root);
}
BENCHMARK(BM_StartUpToReadyScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
