// A start's sweep of what a killed run left running (wince/Processes.h): one
// program of that run, which shrugs SIGTERM off and so is killed once the
// grace runs out, among others of the machine's processes: the processor
// time the sweep takes, which should not grow with the processes it waits
// beside.
#include "wince/DeviceFolder.h"
#include "wince/Processes.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

long long ProcessorNs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& time) { return time.tv_sec * 1'000'000'000LL + time.tv_usec * 1'000LL; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// Processes that only wait, as the machine's others.
std::vector<pid_t> StartOthers(long count)
{
    std::vector<pid_t> others;
    for (long i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (;;) ::pause();
        }
        if (child > 0) others.push_back(child);
    }
    return others;
}

// A program of the killed run: carries the mark, shrugs SIGTERM off, and is
// no child of this process (its starter is gone). Its id.
pid_t StartMarkedProgram(const std::string& entry)
{
    int ids[2];
    if (::pipe(ids) != 0) return -1;
    const pid_t starter = ::fork();
    if (starter == 0) {
        const pid_t program = ::fork();
        if (program == 0) {
            ::signal(SIGTERM, SIG_IGN);
            ::putenv(const_cast<char*>(entry.c_str()));
            ::execl("/bin/sleep", "sleep", "600", nullptr);
            ::_exit(127);
        }
        (void)!::write(ids[1], &program, sizeof program);
        ::_exit(0);
    }
    ::close(ids[1]);
    pid_t program = -1;
    (void)!::read(ids[0], &program, sizeof program);
    ::close(ids[0]);
    ::waitpid(starter, nullptr, 0);
    // Started once it runs sleep with the mark.
    for (int i = 0; i < 2000; ++i) {
        std::ifstream command("/proc/" + std::to_string(program) + "/cmdline");
        std::string name;
        std::getline(command, name, '\0');
        if (name == "sleep") break;
        ::usleep(1000);
    }
    return program;
}

// Whether the process runs: there, and not ended (a zombie its parent has
// not reaped yet).
bool Running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t end = line.rfind(") ");
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z';
}

void BM_EndWhatAKilledRunLeft(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("tovra-kill-sweep-" + std::to_string(::getpid()));
    fs::create_directories(root);
    wince::SetDeviceFolder(root);
    std::string boot;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
    const std::vector<pid_t> others = StartOthers(state.range(0));
    long long processorNs = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string entry = "TOVRA_RUN_MARK=bench-" + std::to_string(::getpid()) + "-" + std::to_string(run);
        std::ofstream(root / ".programs-of-the-run") << boot << "\n" << entry << "\n";
        const pid_t program = StartMarkedProgram(entry);
        state.ResumeTiming();
        const long long before = ProcessorNs();
        wince::EndWhatAKilledRunLeft();
        processorNs += ProcessorNs() - before;
        ++run;
        if (Running(program)) {
            state.SkipWithError("the killed run's program still runs");
            break;
        }
    }
    state.counters["processor_ms"] = run > 0 ? static_cast<double>(processorNs) / run / 1e6 : 0;
    for (const pid_t other : others) ::kill(other, SIGKILL);
    for (const pid_t other : others) ::waitpid(other, nullptr, 0);
    fs::remove_all(root);
}
BENCHMARK(BM_EndWhatAKilledRunLeft)
    ->ArgName("other_processes")
    ->Arg(0)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
