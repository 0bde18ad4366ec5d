// Return on a ZPL file of the USB drive until its PNG is in Output/, with
// TovraII's main window on the simulated printer, 20 prints one after the
// other; and the idle panel's resident memory after each. Neither may grow
// from print to print: the counters give the first and the last of both.
#include "CTovraMenu.h"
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

size_t LabelsIn(const fs::path& folder)
{
    size_t count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) count += entry.path().extension() == ".png";
    return count;
}

// From the status screen down the menu to the drive's file.
bool SelectTheFile(CTovraMainWnd& main)
{
    main.ShowMenu();
    CTovraMenu& menu = *main.TovraMenu();
    menu.ResetToRoot();
    mfc::RunUntilIdle();
    const wchar_t* const path[] = {L"USB Flash Drive", L"USB Drive 1", L"sample.zpl"};
    for (const wchar_t* caption : path) {
        for (int i = 0; i < 20 && menu.CurrentNode()->GetCaption() != caption; ++i) menu.KeyDownPressed();
        if (menu.CurrentNode()->GetCaption() != caption) return false;
        // Into the drive list and the drive; the file's own Return is timed.
        if (caption != path[2]) menu.KeyReturnPressed();
        mfc::RunUntilIdle();
    }
    return true;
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
        if (!SelectTheFile(main)) {
            state.SkipWithError("the sample file is not on the USB page");
            break;
        }
        const size_t before = LabelsIn(output);
        const auto start = Clock::now();
        main.TovraMenu()->KeyReturnPressed();
        mfc::RunUntil([&] { return LabelsIn(output) > before; }, std::chrono::seconds(30));
        const auto end = Clock::now();
        if (LabelsIn(output) != before + 1) {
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
