// Return on Tools > Diagnostics > Info > Last Errors with a 50 MB error log:
// the log read a piece at a time and scanned (its few shown entries at the
// very end), and its dialog shown, with TovraII's main window on the
// simulated printer. Well under a second.
#include "CMenuNodeErrors.h"
#include "MainWindowBench.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr const char* kOtherEntry = "[12/15/2026 - 10:32:51] 87|Something else|head 2\r\n";
constexpr const char* kShownEntry = "[12/15/2026 - 10:32:51] 53|Media out|head 2\r\n";

void BM_LastErrorsOfA50MBLog(benchmark::State& state)
{
    bench::MainWindowBench panel("tovra-error-log-bench");
    {
        std::ofstream log(panel.Folder() / "SD/Store/Error_Log.txt", std::ios::binary);
        const std::string block = [] {
            std::string entries;
            while (entries.size() < (1 << 20)) entries += kOtherEntry;
            return entries;
        }();
        for (int i = 0; i < 50; ++i) log << block;
        for (int i = 0; i < 3; ++i) log << kShownEntry;
    }
    CTovraMainWnd& main = panel.Open();
    main.ShowWindow(SW_SHOW);
    CMenuNodeErrors page(&main, {0, 0, 132, 16}, 0, L"Last Errors", CString(), CTovraMainWnd::UserInterfaceFont());
    for (auto _ : state) {
        // Return ends the dialog once it is shown.
        mfc::PostKeyPress(VK_RETURN);
        page.OpenFile();
    }
    state.counters["MB"] = 50;
}
BENCHMARK(BM_LastErrorsOfA50MBLog)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
