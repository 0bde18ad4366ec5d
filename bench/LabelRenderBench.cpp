// Rendering the sample 4 x 6 inch label (text, serial, Code 128, QR code,
// DataMatrix, box, line, graphic) at 203 dpi and writing it as a PNG file,
// one label after another as a job prints them. In a release build on one
// core the two together take at most 1 ms, and the file (png_bytes) is about
// 4 KB: what the compression costs must not bring it far above that.
#include "SampleLabel.h"
#include "TestSupport.h"
#include "easel/LabelRenderer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void BM_RenderAndWriteSampleLabel(benchmark::State& state)
{
    easel_test::UseMachineFonts();
    const fs::path folder = fs::temp_directory_path() / ("easel-bench-" + std::to_string(::getpid()));
    wince::SetDeviceFolder(folder);
    YInterface yi;
    easel_test::SampleLabel::Build(yi);
    // Each label in a file of its own, as the print engine writes them.
    const fs::path output = folder / "Output";
    fs::create_directories(output);
    fs::path png;
    easel::Raster raster;
    easel::Raster::ResetPeak();
    const size_t before = easel::Raster::LiveBytes();
    int serial = 0;
    for (auto _ : state) {
        easel::FieldContext context;
        context.serialIndex = serial++;
        context.firstOfJob = context.serialIndex == 0;
        yi.Renderer().Render(yi.CurrentLabel(), yi.GetPrinterProfile(), {}, context, raster);
        png = output / ("label-" + std::to_string(serial) + ".png");
        if (!easel::WritePng(raster, png, 203)) {
            state.SkipWithError("the PNG file could not be written");
            break;
        }
    }
    const double labelBytes = double(raster.Stride()) * raster.Height();
    state.counters["label_rasters_held"] = double(easel::Raster::PeakBytes() - before) / labelBytes;
    state.counters["png_bytes"] = double(fs::file_size(png));
    fs::remove_all(folder);
}

// The rendering alone, without the file.
void BM_RenderSampleLabel(benchmark::State& state)
{
    easel_test::UseMachineFonts();
    const fs::path folder = fs::temp_directory_path() / ("easel-bench-" + std::to_string(::getpid()));
    wince::SetDeviceFolder(folder);
    YInterface yi;
    easel_test::SampleLabel::Build(yi);
    easel::Raster raster;
    int serial = 0;
    for (auto _ : state) {
        easel::FieldContext context;
        context.serialIndex = serial++;
        context.firstOfJob = context.serialIndex == 0;
        yi.Renderer().Render(yi.CurrentLabel(), yi.GetPrinterProfile(), {}, context, raster);
        benchmark::DoNotOptimize(raster.Row(0));
    }
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_RenderSampleLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderAndWriteSampleLabel)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
