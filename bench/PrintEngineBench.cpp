// The print engine's share of printing a label: a 4 x 6 inch label at 300 dpi
// streamed line by line to "PRN1:" and written to Output/ as a PNG; and jobs
// of such labels put on the card as a job ends (the images and their folder
// synced), against the same jobs left to the file system, in labels a second.
// The device folder lies in the folder the bench runs in, on its disk.
#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "devices/RasterStream.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/Files.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWidth = 1200;
constexpr DWORD kHeight = 1800;
constexpr DWORD kBytesPerLine = kWidth / 8;

// White with a few dense blocks, as bar codes and text leave a label.
std::vector<BYTE> LabelRaster()
{
    std::vector<BYTE> raster(static_cast<size_t>(kBytesPerLine) * kHeight, 0);
    std::mt19937 random(42);
    for (DWORD y = 100; y < 700; ++y) {
        for (DWORD x = 10; x < 90; ++x) {
            raster[y * kBytesPerLine + x] = static_cast<BYTE>(random());
        }
    }
    for (DWORD y = 900; y < 1100; ++y) {
        for (DWORD x = 0; x < kBytesPerLine; x += 3) {
            raster[y * kBytesPerLine + x] = 0xF0;
        }
    }
    return raster;
}

class Engine {
public:
    explicit Engine(const std::filesystem::path& folder) : m_folder(folder)
    {
        wince::SetDeviceFolder(folder);
        devices::InstallDevices();
        m_printer = CreateFile(L"PRN1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        m_header.widthDots = kWidth;
        m_header.heightLines = kHeight;
        m_header.bytesPerLine = kBytesPerLine;
        m_header.dpi = 300;
    }
    ~Engine()
    {
        CloseHandle(m_printer);
        devices::Printer().StartAgain(); // no counters saved into the folder as it goes
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // False, with why, when the engine did not print it.
    bool PrintLabel(benchmark::State& state)
    {
        DWORD returned = 0;
        DeviceIoControl(m_printer, devices::IOCTL_RASTER_LABEL_START, &m_header, sizeof m_header, nullptr, 0,
                        &returned, nullptr);
        for (DWORD y = 0; y < kHeight; ++y) {
            WriteFile(m_printer, m_raster.data() + y * kBytesPerLine, kBytesPerLine, &returned, nullptr);
        }
        return Answered(state, devices::IOCTL_RASTER_LABEL_END, "the label did not print");
    }
    bool Commit(benchmark::State& state)
    {
        return Answered(state, devices::IOCTL_RASTER_COMMIT_LABELS, "the labels were not committed");
    }

private:
    bool Answered(benchmark::State& state, DWORD code, const char* what)
    {
        DWORD returned = 0;
        if (DeviceIoControl(m_printer, code, nullptr, 0, nullptr, 0, &returned, nullptr)) return true;
        state.SkipWithError((std::string(what) + ": error " + std::to_string(GetLastError())).c_str());
        return false;
    }

    std::filesystem::path m_folder;
    HANDLE m_printer;
    devices::RasterLabelHeader m_header;
    const std::vector<BYTE> m_raster = LabelRaster();
};

// A folder of its own for each run, which the engine takes up afresh.
std::filesystem::path BenchFolder()
{
    static int runs = 0;
    return std::filesystem::current_path() /
           ("engine-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
}

void StreamLabelToPng(benchmark::State& state)
{
    Engine engine(BenchFolder());
    for (auto _ : state) {
        if (!engine.PrintLabel(state)) break;
    }
}

// A job of range(0) labels; range(1) 1: committed at its end, 0: left to
// the file system, as every job was before labels were put on the card.
void JobOfLabels(benchmark::State& state)
{
    Engine engine(BenchFolder());
    const auto labels = static_cast<int>(state.range(0));
    const bool committed = state.range(1) != 0;
    for (auto _ : state) {
        for (int label = 0; label < labels; ++label) {
            if (!engine.PrintLabel(state)) return;
        }
        if (committed && !engine.Commit(state)) return;
    }
    state.SetItemsProcessed(state.iterations() * labels);
}

BENCHMARK(StreamLabelToPng)->Unit(benchmark::kMillisecond);
BENCHMARK(JobOfLabels)
    ->ArgNames({"labels", "committed"})
    ->ArgsProduct({{1, 20, 200}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
