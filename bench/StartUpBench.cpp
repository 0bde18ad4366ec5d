// TovraII from its start to the ready screen and out again, as a user starts
// it, on a new device folder each time (which the start makes) or on the same
// one: the time, the processor time a start takes, and the most it held
// resident (which its idle state stays under).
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
    const bool again = state.range(0) != 0;
    const fs::path root = fs::temp_directory_path() / ("tovra-startup-" + std::to_string(getpid()));
    fs::create_directories(root);
    const fs::path keys = root / "keys.txt";
    std::ofstream(keys) << "print\n";
    if (again && !bench::RunTovraII(root / "device", keys).ended) {
        state.SkipWithError("TovraII did not reach the ready screen");
    }
    long maxResident = 0;
    double processorMs = 0;
    int run = 0;
    for (auto _ : state) {
        const fs::path device = again ? root / "device" : root / std::to_string(run);
        const bench::TovraIIRun start = bench::RunTovraII(device, keys);
        if (!start.ended) {
            state.SkipWithError("TovraII did not reach the ready screen");
            break;
        }
        ++run;
        maxResident = std::max(maxResident, start.residentKb);
        processorMs += start.processorMs;
        if (!again) {
            state.PauseTiming();
            fs::remove_all(device);
            state.ResumeTiming();
        }
    }
    state.counters["resident_MB"] = static_cast<double>(maxResident) / 1024.0;
    state.counters["processor_ms"] = run > 0 ? processorMs / run : 0;
    fs::remove_all(root);
}
BENCHMARK(BM_StartUpToReadyScreen)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
