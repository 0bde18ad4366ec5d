// Return on a ZPL file of the USB drive until its PNG is in Output/, with
// TovraII's main window on the simulated printer, 20 prints one after the
// other; and the idle panel's resident memory after each. Neither may grow
// from print to print: the counters give the first and the last of both.
#include "MainWindowBench.h"

#include "devices/PrintEngine.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPrints = 20;

// Resident memory of the process, in KiB.
double ResidentKiB()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void BM_ReturnOnAUSBFileToItsPNG(benchmark::State& state)
{
    bench::MainWindowBench panel("tovra-return-to-label-bench");
    fs::create_directories(panel.Folder() / "Hard Disk");
    std::ofstream(panel.Folder() / "Hard Disk" / "sample.zpl")
        << "^XA^FO50,50^A0N,40,40^FDShipping label^FS^FO50,120^BCN,100,Y,N,N^FD0123456789^FS"
           "^FO50,300^BQN,2,6^FDQA,https://example.com/label^FS^XZ";
    CTovraMainWnd& main = panel.Open();
    main.ShowWindow(SW_SHOW);
    mfc::RunUntilIdle();
    const fs::path output = devices::Printer().OutputFolder();

    std::vector<double> millis;
    std::vector<double> resident;
    for (auto _ : state) {
        if (!bench::MainWindowBench::SelectUsbFile(main, L"sample.zpl")) {
            state.SkipWithError("the sample file is not on the USB page");
            break;
        }
        const size_t before = bench::MainWindowBench::LabelsIn(output);
        const auto start = Clock::now();
        main.TovraMenu()->KeyReturnPressed();
        mfc::RunUntil([&] { return bench::MainWindowBench::LabelsIn(output) > before; }, std::chrono::seconds(30));
        const auto end = Clock::now();
        if (bench::MainWindowBench::LabelsIn(output) != before + 1) {
            state.SkipWithError("the file did not print once");
            break;
        }
        mfc::RunUntilIdle();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        millis.push_back(seconds * 1000.0);
        resident.push_back(ResidentKiB());
    }
    if (millis.size() == static_cast<size_t>(kPrints)) {
        state.counters["first_ms"] = millis.front();
        state.counters["last_ms"] = millis.back();
        state.counters["rss_first_KiB"] = resident.front();
        state.counters["rss_last_KiB"] = resident.back();
    }
}
BENCHMARK(BM_ReturnOnAUSBFileToItsPNG)->Iterations(kPrints)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
