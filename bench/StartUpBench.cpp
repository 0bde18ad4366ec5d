// TovraII from its start to the ready screen and out again, as a user starts
// it, on a new device folder each time (which the start makes) or on the same
// one, that one also with 100,000 files of the user's on the card
// (SD/Labels/*/*), which a start never looks into: the time, the processor
// time a start takes, and the most it held resident (which its idle state
// stays under).
#include "RunTovraII.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The user's files on the card: in folders of 1,000.
void MakeUsersFiles(const fs::path& device, long count)
{
    for (long i = 0; i < count; ++i) {
        const fs::path folder = device / "SD" / "Labels" / ("set" + std::to_string(i / 1000));
        if (i % 1000 == 0) fs::create_directories(folder);
        std::ofstream(folder / ("label" + std::to_string(i % 1000) + ".zpl")) << "^XA^FO50,50^FDuser^FS^XZ\n";
    }
}

void BM_StartUpToReadyScreen(benchmark::State& state)
{
    const bool again = state.range(0) != 0;
    const fs::path root = fs::temp_directory_path() / ("tovra-startup-" + std::to_string(getpid()));
    fs::create_directories(root);
    MakeUsersFiles(root / "device", state.range(1));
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
BENCHMARK(BM_StartUpToReadyScreen)
    ->ArgNames({"again", "users_files"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 100'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
