// The diagnostics program's list window: one step of a row's move (the list
// and its scroll bar drawn, the key-hint bar stepped and drawn, the LCD shown
// in the terminal) must take well under a millisecond, eight of them making
// a move of about 200 ms.
#include "CListMenuItems.h"
#include "CTovraMenuScrollingWnd.h"
#include "DiagnosticsResources.h"
#include "MenuLists.h"

#include "console/LcdView.h"
#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "wince/DeviceFolder.h"
#include "wince/Time.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace {

// The main list, run modeless so that the benchmark moves it step by step.
class BenchList : public CListMenuItems {
public:
    BenchList()
        : CListMenuItems(nullptr, diagnostics::KeyboardSetupList().data(),
                         static_cast<int>(diagnostics::KeyboardSetupList().size()), nullptr)
    {
        Create(diagnostics::IDD_LIST_MENU);
    }
    // One step of a move down and back up: highlight and offset move, the
    // list paints at once and the bar takes its step.
    void Step(int step)
    {
        const int k = step % 16 < 8 ? step % 8 + 1 : 8 - step % 8;
        m_nHighlight = 2 * k;
        m_nOffset = k * m_nScrollRange / (m_nCount - 1) / 8;
        PaintNow();
        m_pBar->SendMessage(WM_TIMER, CTovraMenuScrollingWnd::MARQUEE_TIMER_ID);
    }
};

void BM_ListMoveStep(benchmark::State& state)
{
    wince::SetDeviceFolder(std::filesystem::temp_directory_path() / "tovra-diagnostics-bench");
    wince::EnsureDeviceFolder();
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    mfc::InstallScreen(&lcd);
    {
        mfc::ManualTimeScope time;
        BenchList list;
        mfc::RunUntilIdle();
        console::LcdView view(40, 80);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        int step = 0;
        for (auto _ : state) {
            // A bar step is due with every move step.
            time.Clock().Advance(std::chrono::milliseconds(CTovraMenuScrollingWnd::MARQUEE_PERIOD_MS));
            list.Step(step++);
            const std::string update = view.Update(lcd);
            benchmark::DoNotOptimize(::write(sink, update.data(), update.size()));
        }
        ::close(sink);
        list.DestroyWindow();
    }
    mfc::InstallScreen(nullptr);
}
BENCHMARK(BM_ListMoveStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
