// The print engine's share of printing a label: a 4 x 6 inch label at 300 dpi
// streamed line by line to "PRN1:" and written to Output/ as a PNG.
#include "devices/Devices.h"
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

void StreamLabelToPng(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("engine-bench-" + std::to_string(::getpid()));
    wince::SetDeviceFolder(folder);
    devices::InstallDevices();
    HANDLE printer = CreateFile(L"PRN1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const std::vector<BYTE> raster = LabelRaster();
    devices::RasterLabelHeader header;
    header.widthDots = kWidth;
    header.heightLines = kHeight;
    header.bytesPerLine = kBytesPerLine;
    header.dpi = 300;
    DWORD returned = 0;
    for (auto _ : state) {
        DeviceIoControl(printer, devices::IOCTL_RASTER_LABEL_START, &header, sizeof header, nullptr, 0, &returned,
                        nullptr);
        for (DWORD y = 0; y < kHeight; ++y) {
            WriteFile(printer, raster.data() + y * kBytesPerLine, kBytesPerLine, &returned, nullptr);
        }
        if (!DeviceIoControl(printer, devices::IOCTL_RASTER_LABEL_END, nullptr, 0, nullptr, 0, &returned, nullptr)) {
            state.SkipWithError(("the label did not print: error " + std::to_string(GetLastError())).c_str());
            break;
        }
    }
    CloseHandle(printer);
    std::filesystem::remove_all(folder);
}

BENCHMARK(StreamLabelToPng)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
