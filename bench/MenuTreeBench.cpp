// TovraII's menu tree discarded and built again, as a language change does
// it, with TovraII's main window on the simulated printer: well under 50 ms.
#include "CTovraApp.h"
#include "CTovraMainWnd.h"
#include "CTovraMenu.h"

#include "bedrock/CEPrinter.h"
#include "devices/Devices.h"
#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "wince/DeviceFolder.h"

#include <benchmark/benchmark.h>

#include <cwchar>
#include <filesystem>
#include <fstream>

namespace {

void BM_MenuTreeRebuild(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tovra-menu-tree-bench";
    wince::SetDeviceFolder(folder);
    wince::EnsureDeviceFolder();
    // No host ports: the bench needs no print server.
    std::ofstream(folder / "hostports.ini") << "COM3 = 0\nCOM2 = 0\n";
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    mfc::InstallScreen(&lcd);
    devices::InstallDevices();
    GetCEPrinter();
    {
        CTovraApp app;
        CTovraMainWnd main;
        app.m_pMainWnd = &main;
        main.Create(CTovraMainWnd::IDD);
        mfc::RunUntilIdle();
        CTovraMenu& menu = *main.TovraMenu();
        // The English user-interface font.
        LOGFONTW font{};
        font.lfHeight = 14;
        font.lfWeight = FW_BOLD;
        std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
        for (auto _ : state) {
            menu.ClearMenuTree();
            menu.RebuildMenuTree(&font);
        }
        main.DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    mfc::InstallScreen(nullptr);
}
BENCHMARK(BM_MenuTreeRebuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
