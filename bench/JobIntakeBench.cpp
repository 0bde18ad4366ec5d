// Job intake throughput: one large ZPL job handed over in one call, as the
// main program hands a script file, and the same job in 4 KB pieces. The time
// per byte stays flat from 1 MB to 16 MB: gathering grows linearly.
#include "CProcessScriptLanguageData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

constexpr size_t kPiece = 4096;

// A single ZPL job of exactly size bytes, its end marker last.
std::string ZplJob(size_t size)
{
    const std::string field = "^FO10,10^A0N,20,20^FDThe quick brown fox^FS\r\n";
    std::string job = "^XA\r\n";
    while (job.size() + field.size() + 3 <= size) {
        job += field;
    }
    job.append(size - job.size() - 3, ' ');
    return job + "^XZ";
}

const BYTE* Bytes(const std::string& s, size_t at = 0)
{
    return reinterpret_cast<const BYTE*>(s.data() + at);
}

// Without a target window a completed job is freed instead of posted, so the
// loop measures gathering, marker search and handing the record over.
void BM_IntakeOneCall(benchmark::State& state)
{
    const std::string job = ZplJob(static_cast<size_t>(state.range(0)));
    CProcessScriptLanguageData intake(nullptr, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(intake.ProcessIncomingData(Bytes(job), static_cast<int>(job.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * job.size()));
    state.SetComplexityN(state.range(0));
}

void BM_IntakeFourKilobytePieces(benchmark::State& state)
{
    const std::string job = ZplJob(static_cast<size_t>(state.range(0)));
    CProcessScriptLanguageData intake(nullptr, 0);
    for (auto _ : state) {
        for (size_t at = 0; at < job.size(); at += kPiece) {
            const size_t length = std::min(kPiece, job.size() - at);
            benchmark::DoNotOptimize(intake.ProcessIncomingData(Bytes(job, at), static_cast<int>(length)));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * job.size()));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_IntakeOneCall)->RangeMultiplier(4)->Range(1 << 20, 16 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_IntakeFourKilobytePieces)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
