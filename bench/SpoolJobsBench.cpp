// Spool file jobs through TovraII's main window on the simulated printer, in
// one run: 1,000 one-label jobs that an earlier run took (waiting in their
// taken files at the start) against one job of 1,000 labels of the same
// label, to the last label on the card and no taken file left: the time of
// each and their ratio (ratio, at most 3). Then a start with 10,000 taken
// jobs: the time to the first screen (first_screen_ms, within a second).
// The device folder lies in the folder the bench runs in, on its disk.
#include "MainWindowBench.h"

#include "SpoolRecord.h"

#include "devices/PrintEngine.h"
#include "jobgate/YServerInterface.h"
#include "keystore/CRegistryManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLabels = 1000;

// A shipping label: text, a Code 128 and a QR code; quantity labels of it.
std::string ShippingLabel(int quantity)
{
    return "^XA^PQ" + std::to_string(quantity) +
           "^FO50,50^A0N,40,40^FDShipping label^FS^FO50,120^BCN,100,Y,N,N^FD0123456789^FS"
           "^FO50,300^BQN,2,6^FDQA,https://example.com/label^FS^XZ";
}

// The spool folder as an earlier run left it: jobs taken and recorded.
void LayTakenJobs(const fs::path& device, int count, const std::string& job)
{
    const fs::path store = device / "SD" / "Store";
    fs::create_directories(store);
    std::map<unsigned long, jobgate::RecordedJob> record;
    for (int n = 1; n <= count; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "ktrdata.prn.job-%06d", n);
        std::ofstream(store / name) << job;
        record[static_cast<unsigned long>(n)] = jobgate::RecordedJob{true, false, 0, 0};
    }
    std::ofstream(store / jobgate::SpoolRecord::NameFor("ktrdata.prn")) << jobgate::RecordText(record);
}

bool Waiting(const fs::path& device)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(device / "SD" / "Store")) {
        if (entry.path().filename().string().starts_with("ktrdata.prn.job-")) return true;
    }
    return false;
}

// The main window on the spool file, its host jobs going to its job intake
// as the program's entry sends them (the jobs taken before go as it opens);
// nothing is run yet.
void OpenOnTheSpoolFile(bench::MainWindowBench& panel)
{
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\RHK\\SysSetup");
    registry.SetRegistryInt(L"OnLineSetup", L"ConnectionType", 2);
    // No maintenance reminder's dialog holds the loop the bench measures in
    // (the status screen lets the printer's messages show again).
    registry.SetMainKey(L"Software\\TovraII\\Maintenance");
    for (const wchar_t* part : {L"Cutter", L"Printhead", L"Wiper"}) {
        registry.SetRegistryInt(L"Reminders", part, std::numeric_limits<int>::max());
    }
    YServerInterface::SetHostJobSink([](const BYTE* data, int length, YServerInterface::HostJobId id,
                                        CString& notTaken) {
        auto* main = dynamic_cast<CTovraMainWnd*>(AfxGetMainWnd());
        return main && main->TakeHostJob(data, length, id, &notTaken);
    });
    // Shown, as the program's modal loop shows it: drawn on the LCD.
    panel.Open(false).ShowWindow(SW_SHOW);
}

// Seconds from the window's start until the jobs laid have printed, every
// label on the card, and nothing waits; -1 when they did not.
double SecondsToPrint(const std::string& name, int jobs, const std::string& job)
{
    bench::MainWindowBench panel(name);
    LayTakenJobs(panel.Folder(), jobs, job);
    const auto start = Clock::now();
    OpenOnTheSpoolFile(panel);
    const fs::path output = devices::Printer().OutputFolder();
    // The engine's count of labels on the card first: a look at the folders
    // after each message would cost more than a job.
    mfc::RunUntil([&] { return devices::Printer().State().committedLabel >= kLabels && !Waiting(panel.Folder()); },
                  std::chrono::minutes(10));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const bool printed = bench::MainWindowBench::LabelsIn(output) == kLabels && !Waiting(panel.Folder());
    YServerInterface::SetHostJobSink(nullptr);
    return printed ? seconds : -1;
}

void BM_OneLabelJobsAgainstOneJobOfAsManyLabels(benchmark::State& state)
{
    for (auto _ : state) {
        const double jobs = SecondsToPrint("tovra-spool-jobs-bench", kLabels, ShippingLabel(1));
        const double labels = SecondsToPrint("tovra-spool-labels-bench", 1, ShippingLabel(kLabels));
        if (jobs < 0 || labels < 0) {
            state.SkipWithError("the spooled jobs did not print whole");
            break;
        }
        state.counters["one_label_jobs_s"] = jobs;
        state.counters["one_job_s"] = labels;
        state.counters["ratio"] = jobs / labels;
    }
}
BENCHMARK(BM_OneLabelJobsAgainstOneJobOfAsManyLabels)->Iterations(1)->Unit(benchmark::kSecond);

// The LCD drawn at all: the panel's first screen.
bool Drawn(const mfc::Surface& lcd)
{
    for (int y = 0; y < lcd.Height(); ++y) {
        for (int x = 0; x < lcd.Width(); ++x) {
            if (lcd.GetPixel(x, y)) return true;
        }
    }
    return false;
}

void BM_FirstScreenWithTenThousandJobsTaken(benchmark::State& state)
{
    for (auto _ : state) {
        bench::MainWindowBench panel("tovra-spool-start-bench");
        LayTakenJobs(panel.Folder(), 10000, ShippingLabel(1));
        const auto start = Clock::now();
        OpenOnTheSpoolFile(panel);
        mfc::RunUntil([&] { return Drawn(panel.Lcd()); }, std::chrono::seconds(60));
        state.counters["first_screen_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        YServerInterface::SetHostJobSink(nullptr);
    }
}
BENCHMARK(BM_FirstScreenWithTenThousandJobsTaken)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
