// TovraII from its start to the ready screen and out again, on a fresh
// device folder each time, as a user starts it: the time, and the most it
// held resident (which its idle state stays under).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// One run; the most it held resident in kilobytes, -1 when it failed.
long RunToReady(const fs::path& device, const fs::path& keys)
{
    const pid_t child = fork();
    if (child == 0) {
        const std::string folder = device.string();
        const std::string script = keys.string();
        std::freopen("/dev/null", "w", stdout);
        execl(TOVRA_II_PROGRAM, "TovraII", "--device", folder.c_str(), "--headless", "--keys", script.c_str(),
              static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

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
        const long resident = RunToReady(device, keys);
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
