// The settings model's system fonts as start-up loads them: the system faces
// enumerated over the 19 character sets and 30 store fonts registered, each
// run from none registered. Must stay well under a second.
#include "TovraPrinterProperties.h"

#include "mfc/FontResources.h"
#include "wince/DeviceFolder.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

void BM_LoadSystemFontsWith30StoreFonts(benchmark::State& state)
{
    const fs::path device = fs::temp_directory_path() / ("tovra-fonts-bench-" + std::to_string(getpid()));
    wince::SetDeviceFolder(device);
    wince::EnsureDeviceFolder();
    // 30 store fonts of the DejaVu files, each under a name of its own.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kDejaVu)) files.push_back(entry.path());
    std::vector<std::wstring> storeFonts;
    for (int i = 0; i < 30 && !files.empty(); ++i) {
        const std::string name = "Store" + std::to_string(i) + ".ttf";
        fs::copy_file(files[i % files.size()], device / "SD/Store/Fonts" / name, fs::copy_options::overwrite_existing);
        storeFonts.push_back(L"\\SD\\Store\\Fonts\\" + fs::path(name).wstring());
    }
    size_t faces = 0;
    for (auto _ : state) {
        TovraPrinterProperties model;
        model.BuildCharSetList();
        faces = static_cast<size_t>(model.m_FontList.GetCount());
        state.PauseTiming();
        for (const std::wstring& font : storeFonts) RemoveFontResource(font.c_str());
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(faces);
    fs::remove_all(device);
}
BENCHMARK(BM_LoadSystemFontsWith30StoreFonts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
