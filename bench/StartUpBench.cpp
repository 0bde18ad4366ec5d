// TovraII from its start to the ready screen and out again, as a user starts
// it, on a new device folder each time (which the start makes) or on the same
// one, that one also with 100,000 files of the user's on the card
// (SD/Labels/*/*), which a start never looks into: the time, the processor
// time a start takes, and the most it held resident (which its idle state
// stays under). Then the same start on a device folder with many or large
// fonts, beside one with an empty font store: the median processor time of
// its starts.
#include "RunTovraII.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The user's files on the card: in folders of 1,000.
void MakeUsersFiles(const fs::path& device, long count)
{
    for (long i = 0; i < count; ++i) {
        const fs::path folder = device / "SD" / "Labels" / ("set" + std::to_string(i / 1000));
        if (i % 1000 == 0) fs::create_directories(folder);
        std::ofstream(folder / ("label" + std::to_string(i % 1000) + ".zpl")) << "^XA^FO50,50^FDuser^FS^XZ\n";
    }
}

void BM_StartUpToReadyScreen(benchmark::State& state)
{
    const bool again = state.range(0) != 0;
    const fs::path root = fs::temp_directory_path() / ("tovra-startup-" + std::to_string(getpid()));
    fs::create_directories(root);
    MakeUsersFiles(root / "device", state.range(1));
    const fs::path keys = root / "keys.txt";
    std::ofstream(keys) << "print\n";
    if (again && !bench::RunTovraII(root / "device", keys).ended) {
        state.SkipWithError("TovraII did not reach the ready screen");
    }
    long maxResident = 0;
    double processorMs = 0;
    int run = 0;
    for (auto _ : state) {
        const fs::path device = again ? root / "device" : root / std::to_string(run);
        const bench::TovraIIRun start = bench::RunTovraII(device, keys);
        if (!start.ended) {
            state.SkipWithError("TovraII did not reach the ready screen");
            break;
        }
        ++run;
        maxResident = std::max(maxResident, start.residentKb);
        processorMs += start.processorMs;
        if (!again) {
            state.PauseTiming();
            fs::remove_all(device);
            state.ResumeTiming();
        }
    }
    state.counters["resident_MB"] = static_cast<double>(maxResident) / 1024.0;
    state.counters["processor_ms"] = run > 0 ? processorMs / run : 0;
    fs::remove_all(root);
}
BENCHMARK(BM_StartUpToReadyScreen)
    ->ArgNames({"again", "users_files"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 100'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The fonts a device folder is given before its starts are timed.
enum class Fonts { None, Store300, System300, Store10Of30MB };

void AddFonts(const fs::path& device, Fonts fonts)
{
    const fs::path dejaVu = "/usr/share/fonts/truetype/dejavu";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dejaVu)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const bool many = fonts == Fonts::Store300 || fonts == Fonts::System300;
    const fs::path folder = device / (fonts == Fonts::System300 ? "Windows/Fonts" : "SD/Store/Fonts");
    for (int i = 0; i < (many ? 300 : fonts == Fonts::Store10Of30MB ? 10 : 0) && !files.empty(); ++i) {
        const fs::path font = folder / ("Font" + std::to_string(i) + ".ttf");
        fs::copy_file(files[static_cast<size_t>(i) % files.size()], font, fs::copy_options::overwrite_existing);
        // Its tables, then what no glyph reaches (a large Unicode face's
        // glyphs), written out: no hole the file system would skip.
        if (fonts == Fonts::Store10Of30MB) {
            std::ofstream out(font, std::ios::binary | std::ios::app);
            const std::string block(1 << 20, 'x');
            while (fs::file_size(font) < (std::uintmax_t{30} << 20)) out.write(block.data(), block.size()), out.flush();
        }
    }
}

void BM_StartUpWithFonts(benchmark::State& state)
{
    const auto fonts = static_cast<Fonts>(state.range(0));
    const fs::path root = fs::temp_directory_path() / ("tovra-startup-fonts-" + std::to_string(getpid()));
    fs::create_directories(root);
    const fs::path keys = root / "keys.txt";
    std::ofstream(keys) << "print\n";
    const fs::path device = root / "device";
    if (!bench::RunTovraII(device, keys).ended) {
        state.SkipWithError("TovraII did not reach the ready screen");
    }
    AddFonts(device, fonts);
    bench::RunTovraII(device, keys); // the fonts in the page cache, as on a card read before
    std::vector<double> processorMs;
    for (auto _ : state) {
        const bench::TovraIIRun start = bench::RunTovraII(device, keys);
        if (!start.ended) {
            state.SkipWithError("TovraII did not reach the ready screen");
            break;
        }
        processorMs.push_back(start.processorMs);
    }
    std::sort(processorMs.begin(), processorMs.end());
    state.counters["processor_ms_median"] = processorMs.empty() ? 0 : processorMs[processorMs.size() / 2];
    fs::remove_all(root);
}
// 0: an empty font store; 1: 300 store fonts; 2: 300 fonts in Windows/Fonts;
// 3: ten store fonts of 30 MB each, never drawn.
BENCHMARK(BM_StartUpWithFonts)->ArgName("fonts")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
