// Printer messages and copies with progress: a million codes with no
// resetting code among them take the same time a code as a thousand, and the
// history stays bounded; a 64 MB copy that shows its progress in a pop-up
// against a plain copy of the same file.
#include "CTovraErrMsgHandler.h"
#include "CTovraPopupMsgDlg.h"
#include "TovraSupport.h"

#include "devices/Devices.h"
#include "mfc/Resources.h"
#include "wince/DeviceFolder.h"
#include "wince/Files.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr size_t kCopyBytes = size_t{64} << 20;

// A device folder of the benchmark's own, with the devices and the English
// texts, dialogs and font of the panel.
class BenchFolder {
public:
    BenchFolder() : m_folder(std::filesystem::temp_directory_path() / ("messages-bench-" + std::to_string(::getpid())))
    {
        wince::SetDeviceFolder(m_folder);
        wince::EnsureDeviceFolder();
        devices::InstallDevices();
        m_language = AfxLoadLibrary(L"EN_TovraControls.dll");
        LOGFONTW font{};
        font.lfHeight = 14;
        font.lfWeight = 700;
        std::wcscpy(font.lfFaceName, L"Arial");
        TovraSupport::setTovraFont(font);
    }
    ~BenchFolder()
    {
        if (m_language) {
            AfxFreeLibrary(m_language);
        }
        std::filesystem::remove_all(m_folder);
    }
    const std::filesystem::path& Path() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    HINSTANCE m_language = nullptr;
};

BenchFolder& Folder()
{
    static BenchFolder folder;
    return folder;
}

void HandleCodesWithoutReset(benchmark::State& state)
{
    Folder();
    CTovraErrMsgHandler handler;
    // Media out opens the history; none of these resets it.
    const COrbelPrinter::AppMessage_t codes[] = {devices::SensorRibbonOut, devices::PrintingStarted,
                                                 devices::PrintheadCleaningNotification, devices::PEBCoverClosed,
                                                 devices::SwitchDoorOpenWhilePrinting, devices::SupplyChanged};
    for (auto _ : state) {
        handler.clearErrMsgCodeElementHistory();
        handler.HandlePrinterMsg(devices::SensorMediaOut);
        for (int64_t i = 0; i < state.range(0); ++i) {
            benchmark::DoNotOptimize(handler.HandlePrinterMsg(codes[i % std::size(codes)]));
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["history"] = static_cast<double>(handler.getErrMsgCodeElementHistory().GetCount());
}
BENCHMARK(HandleCodesWithoutReset)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

const wchar_t* CopySource()
{
    const auto file = Folder().Path() / "Hard Disk" / "big.bin";
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (size_t written = 0; written < kCopyBytes; written += block.size()) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    return L"\\Hard Disk\\big.bin";
}

void PlainCopy(benchmark::State& state)
{
    const wchar_t* source = CopySource();
    for (auto _ : state) {
        if (!CopyFile(source, L"\\SD\\Store\\big.bin", FALSE)) {
            state.SkipWithError("the copy failed");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyWithProgress(benchmark::State& state)
{
    CArray<CString> paths;
    paths.Add(CopySource());
    CString store = L"\\SD\\Store";
    CTovraPopupMsgDlgOwner popup = std::make_unique<CTovraPopupMsgDlg>(nullptr, L"Copying big.bin", true);
    for (auto _ : state) {
        if (TovraSupport::CopyFiles(paths, store, popup.get()) != 1) {
            state.SkipWithError("the copy failed");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(CopyWithProgress)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
