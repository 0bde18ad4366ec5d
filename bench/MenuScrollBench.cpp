// Down on a list of 60 menu rows: the selection moves, the ring of rows
// slides, the visible rows repaint and the LCD frame is shown in the
// terminal. A key must answer well under a millisecond.
#include "DunmarMenu.h"

#include "console/LcdView.h"
#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "wince/DeviceFolder.h"

#include <benchmark/benchmark.h>

#include <cwchar>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Adds only a way to show the menu's own top-level rows, which the benchmark calls once after
// filling them.
class BenchMenu : public DunmarMenu {
public:
    using DunmarMenu::DunmarMenu;
    void ShowTopLevel()
    {
        // The menu becomes its own current node, since every row below is given it as parent.
        m_pCurrentNode = this;
        GoToNextMenuNodeList(true);
    }
};

void BM_MenuDownOnSixtyRows(benchmark::State& state)
{
    wince::SetDeviceFolder(std::filesystem::temp_directory_path() / "tovra-menu-bench");
    wince::EnsureDeviceFolder();
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    mfc::InstallScreen(&lcd);
    CWnd frame;
    frame.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 132, 64), nullptr, 0);
    // Rows 0 to 48 of the 64-pixel frame; the rest stays empty.
    BenchMenu menu(&frame, CRect(0, 0, 132, 48), 0);
    menu.ShowWindow(SW_SHOW);
    LOGFONTW font;
    font.lfHeight = 14;
    font.lfWeight = FW_BOLD;
    std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
    // Row i lies at 16 × i, so row 59 spans 944 to 960, far below the 48-pixel window.
    for (int i = 0; i < 60; ++i) {
        const std::wstring caption = L"Row " + std::to_wstring(i);
        auto* row = new CMenuNode(&menu, CRect(0, 16 * i, 132, 16 * i + 16), 0, CString(caption.c_str()),
                                  CString(L"Value"), font);
        row->setMenuNodeParent(&menu);
        row->setIndex(i);
        row->setIsSubMenuFlag(true);
        row->setRevolving(true);
        menu.AddMenuNode(row);
    }
    menu.setDefIndex(0);
    menu.ShowTopLevel();
    // The first paint ends here, outside the timed loop.
    mfc::RunUntilIdle();

    console::LcdView view(40, 80);
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state) {
        menu.KeyDownPressed();
        // The repaint the key causes is part of each measured step.
        mfc::RunUntilIdle();
        const std::string update = view.Update(lcd);
        benchmark::DoNotOptimize(::write(sink, update.data(), update.size()));
    }
    ::close(sink);
    menu.CleanNodeList();
    mfc::InstallScreen(nullptr);
}
BENCHMARK(BM_MenuDownOnSixtyRows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
