// TovraII's key-hint bar: one marquee step with the whole bar drawn and the
// LCD shown in the terminal must stay under 0.2 ms, seven times a second;
// and the idle panel with the bar running, the terminal's drawing thread
// included, must take well under 1% of a core.
#include "CTovraMenuScrollingWnd.h"
#include "TovraSupport.h"

#include "console/LcdView.h"
#include "console/TerminalFrontEnd.h"
#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "wince/DeviceFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <memory>

namespace {

using Bar = CTovraMenuScrollingWnd;

// The main window's stand-in with the bar under it, in the main window's font.
class Panel {
public:
    Panel()
    {
        wince::SetDeviceFolder(std::filesystem::temp_directory_path() / "tovra-hint-bar-bench");
        wince::EnsureDeviceFolder();
        LOGFONTW font{};
        font.lfHeight = 14;
        font.lfWeight = FW_BOLD;
        font.lfCharSet = DEFAULT_CHARSET;
        std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
        TovraSupport::setTovraFont(font);
        m_main.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0);
        m_bar = std::make_unique<Bar>(CRect(0, 48, 132, 64), &m_main);
        mfc::RunUntilIdle();
    }
    ~Panel()
    {
        m_bar.reset();
        m_main.DestroyWindow();
    }
    Bar& KeyHintBar() { return *m_bar; }

private:
    CWnd m_main;
    std::unique_ptr<Bar> m_bar;
};

double Seconds(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_KeyHintBarStep(benchmark::State& state)
{
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    mfc::InstallScreen(&lcd);
    {
        Panel panel;
        console::LcdView view(40, 80);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        for (auto _ : state) {
            panel.KeyHintBar().SendMessage(WM_TIMER, Bar::SCROLL_TIMER_ID);
            const std::string update = view.Update(lcd);
            benchmark::DoNotOptimize(::write(sink, update.data(), update.size()));
        }
        ::close(sink);
    }
    mfc::InstallScreen(nullptr);
}
BENCHMARK(BM_KeyHintBarStep)->Unit(benchmark::kMicrosecond);

// Two seconds of the idle panel in real time: the bar steps seven times a
// second and the terminal (here /dev/null) shows each frame.
void BM_IdlePanelShareOfACore(benchmark::State& state)
{
    int keys[2];
    if (::pipe(keys) != 0) {
        state.SkipWithError("no pipe for the keys");
        return;
    }
    const int terminal = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    {
        console::TerminalFrontEnd frontEnd({.input = keys[0], .output = terminal, .sharedLcd = false});
        Panel panel;
        for (auto _ : state) {
            const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            const double wallStart = Seconds(CLOCK_MONOTONIC);
            mfc::RunFor(std::chrono::seconds(2));
            const double share = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / (Seconds(CLOCK_MONOTONIC) - wallStart);
            state.counters["core_percent"] = 100 * share;
        }
    }
    ::close(terminal);
    ::close(keys[0]);
    ::close(keys[1]);
}
BENCHMARK(BM_IdlePanelShareOfACore)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
