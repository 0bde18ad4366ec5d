// ZPL parsing throughput: one job of many shipping labels (text, boxes,
// lines, a Code 128 and a QR code on each), parsed as the label session
// parses a job: a new parser on the family's label data, commands handed
// over and freed. A job of 1,000 labels parses in a few milliseconds, and
// the time per label stays flat as the job grows.
#include "CZPLParser.h"
#include "ZPLData.h"

#include "wince/DeviceFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string ShippingLabels(int count)
{
    std::string job;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(100000 + i);
        job += "^XA\r\n"
               "^CF0,30\r\n"
               "^FO50,40^GB700,1100,3^FS\r\n"
               "^FO50,200^GB700,3,3^FS\r\n"
               "^FO70,60^A0N,40,30^FDTOVRA SHIPPING^FS\r\n"
               "^FO70,120^A0N,25,20^FD12 Harbour Road, Dock 4^FS\r\n"
               "^FO70,240^A0N,30,25^FDShip to: Warehouse " + n + "^FS\r\n"
               "^FO50,400^GD700,100,3,B,L^FS\r\n"
               "^BY3,2.5,120\r\n"
               "^FO100,550^BCN,120,Y,N,N^FDPKG" + n + "^FS\r\n"
               "^FO450,800^BQN,2,6^FDQA,HTTPS://TRACK.EXAMPLE/" + n + "^FS\r\n"
               "^PQ1\r\n"
               "^XZ\r\n";
    }
    return job;
}

void BM_ParseLabels(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zpl-bench";
    std::filesystem::create_directories(folder / "SD");
    wince::SetDeviceFolder(folder);

    std::string job = ShippingLabels(static_cast<int>(state.range(0)));
    ZPLData data;
    for (auto _ : state) {
        CZPLParser parser(&data);
        parser.SetParserDPI(203);
        LabelCommandList commands;
        parser.ParseData(reinterpret_cast<unsigned char*>(job.data()), static_cast<int>(job.size()), &commands);
        benchmark::DoNotOptimize(commands.GetData());
        for (LabelCommand* command : commands) {
            delete command;
        }
    }
    state.counters["labels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_ParseLabels)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
