// Jobs an attacker or a careless user might send, parsed as the label session
// parses a job: a DPL polygon record of ever more corners, and jobs of
// nothing but faults (ZPL segments that are no command, XKVN tags out of
// place). The time and the peak of the heap grow in step with the job, and
// the log holds a bounded number of lines: 1 MB of faults parses in under a
// second and under 100 MB (peak_heap_MB).
#include "CParserFactory.h"
#include "ScriptLanguage.h"

#include "wince/DeviceFolder.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

// The heap in use and its peak, counted by every allocation of the program.
namespace {

std::atomic<size_t> g_heapInUse{0};
std::atomic<size_t> g_heapPeak{0};

void* Counted(void* block)
{
    if (!block) {
        throw std::bad_alloc();
    }
    const size_t now = g_heapInUse += malloc_usable_size(block);
    size_t peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void Uncounted(void* block)
{
    if (block) {
        g_heapInUse -= malloc_usable_size(block);
        std::free(block);
    }
}

} // namespace

void* operator new(size_t size)
{
    return Counted(std::malloc(size));
}
void* operator new[](size_t size)
{
    return Counted(std::malloc(size));
}
void operator delete(void* block) noexcept
{
    Uncounted(block);
}
void operator delete[](void* block) noexcept
{
    Uncounted(block);
}
void operator delete(void* block, size_t) noexcept
{
    Uncounted(block);
}
void operator delete[](void* block, size_t) noexcept
{
    Uncounted(block);
}

namespace {

namespace fs = std::filesystem;

// A DPL label of one polygon record of about size bytes.
std::string DplPolygon(size_t size)
{
    std::string job = "\x02L\r\n1X1100001000100P00000000";
    for (int corner = 0; job.size() + 12 < size; ++corner) {
        char pair[9];
        std::snprintf(pair, sizeof pair, "%04d%04d", corner % 400, (corner * 7) % 400);
        job += pair;
    }
    return job + "\r\nE\r\n";
}

// A ZPL label whose body is nothing but "^", each one an unsupported
// segment.
std::string ZplFaults(size_t size)
{
    return "^XA" + std::string(size, '^') + "^XZ";
}

// An XKVN document whose labels are full of label tags in the wrong place.
std::string XkvnFaults(size_t size)
{
    std::string job = "<KVN-DOCUMENT><LABELS><LABEL HEIGHT=\"1\">";
    while (job.size() < size) {
        job += "<DEFAULTS/>";
    }
    return job + "</LABEL></LABELS></KVN-DOCUMENT>";
}

void Parse(benchmark::State& state, int language, std::string (*make)(size_t))
{
    const fs::path folder = fs::temp_directory_path() / ("hostile-bench-" + std::to_string(::getpid()));
    wince::SetDeviceFolder(folder);
    std::string job = make(static_cast<size_t>(state.range(0)));
    CParserFactory factory;
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = g_heapInUse;
        g_heapPeak = before;
        auto parser = factory.GetParser(language);
        LabelCommandList commands;
        parser->ParseData(reinterpret_cast<unsigned char*>(job.data()), static_cast<int>(job.size()), &commands);
        for (LabelCommand* command : commands) {
            delete command;
        }
        peak = std::max(peak, g_heapPeak - before);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * job.size()));
    state.SetComplexityN(state.range(0));
    state.counters["peak_heap_MB"] = double(peak) / (1024 * 1024);
    state.counters["peak_per_job_byte"] = double(peak) / double(job.size());
    fs::remove_all(folder);
}

void BM_DplPolygon(benchmark::State& state)
{
    Parse(state, SCRIPT_LANGUAGE_DPL, DplPolygon);
}

void BM_ZplFaults(benchmark::State& state)
{
    Parse(state, SCRIPT_LANGUAGE_ZPL, ZplFaults);
}

void BM_XkvnFaults(benchmark::State& state)
{
    Parse(state, SCRIPT_LANGUAGE_XKVN, XkvnFaults);
}

} // namespace

BENCHMARK(BM_DplPolygon)->RangeMultiplier(4)->Range(1 << 20, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ZplFaults)->RangeMultiplier(4)->Range(1 << 20, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_XkvnFaults)->RangeMultiplier(4)->Range(1 << 20, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_MAIN();
