// Jobs of 200 labels through the whole road, as print_job prints a script
// file: the intake, the parser, the label session, the renderer and the
// simulated print engine, which writes each label to Output/ as a PNG file.
// The sample job is the sample 4 x 6 inch label in KVN (a title, a serial
// number as text and as a Code 128, a QR code, a DataMatrix, a frame, a rule
// and a graphic); the serial counts through the 200 labels, so each is drawn
// anew. The dense job is a ZPL file of 200 formats of a full parcel label (a
// framed sender block, ten text fields in two fonts, rules, a Code 128 with
// its interpretation line and a PDF417), each with its own tracking number.
// The time per label is the counter to read (ms_per_label, which the report
// shows with an "s"): at most 1 ms in a release build.
#include "PrintJobDriver.h"

#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "easel/ImageFile.h"
#include "easel/Raster.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kLabels = 200;

const char kSampleJob[] = "STARTKVN\n"
                          "LABELWIDTH 6\n"
                          "STARTLABEL\n"
                          "STARTTEXT\nTEXT TOVRA SAMPLE\nPOSITION 0.25, 0.25\nFONTTYPE FREEFORM 24\n"
                          "STYLES B\nENDTEXT\n"
                          "STARTTEXT\nGETSERIAL 0001,1,200,SN ,\nPOSITION 0.25, 4\nFONTTYPE FREEFORM 12\nENDTEXT\n"
                          "STARTBARCODE\nBARCODETYPE Code 128 Auto\nGETSERIAL 0001,1,200,TOVRA-,\n"
                          "POSITION 0.25, 1\nHEIGHT 0.75\nDENSITY 20\nENDBARCODE\n"
                          "STARTBARCODE\nBARCODETYPE QRCode\nDATA HTTPS://TOVRA.EXAMPLE/LABEL?ID=42\n"
                          "POSITION 0.25, 2.25\nHEIGHT 1\nDENSITY 20\nENDBARCODE\n"
                          "STARTBARCODE\nBARCODETYPE Datamatrix\nDATA DM 4X6 SAMPLE\n"
                          "POSITION 2.25, 2.25\nHEIGHT 1\nDENSITY 30\nENDBARCODE\n"
                          "STARTSHAPE\nSHAPETYPE RECTANGLE\nPOSITION 0.1, 0.1\nWIDTH 3.8\nHEIGHT 5.8\n"
                          "LINETHICKNESS 2\nENDSHAPE\n"
                          "STARTLINE\nSTARTPOINT 0.1, 3.75\nENDPOINT 3.9, 3.75\nLINETHICKNESS 3\nENDLINE\n"
                          "STARTGRAPHICS\nIMAGENAME LOGO.PNG\nPOSITION 2.5, 4\nWIDTH 0.5\nHEIGHT 0.5\nENDGRAPHICS\n"
                          "ENDLABEL\n"
                          "ENDKVN\n";

// The tracking number appears in the Code 128, the PDF417 and a text field;
// everything else is the same on every format. The label is laid out for
// 203 dpi and scaled, dot measures rounded, for another resolution.
std::string DenseParcelJob(int dpi)
{
    const auto d = [dpi](int dots203) { return std::to_string(std::lround(dots203 * dpi / 203.0)); };
    const auto at = [&](int x, int y) { return "^FO" + d(x) + "," + d(y); };
    const auto rule = [&](int y) { return at(20, y) + "^GB" + d(772) + "," + d(3) + "," + d(3) + "^FS\n"; };
    const auto text = [&](int y, const std::string& font, int h, int w, const std::string& data) {
        return at(35, y) + "^A" + font + "N," + d(h) + "," + d(w) + "^FD" + data + "^FS\n";
    };
    std::ostringstream job;
    for (int i = 0; i < kLabels; ++i) {
        const std::string tracking = "TVR" + std::to_string(4700300000LL + i * 7);
        job << "^XA\n^FX Dense parcel label\n"
            << at(20, 20) << "^GB" << d(772) << "," << d(230) << "," << d(3) << "^FS\n"
            << text(35, "0", 40, 32, "TOVRA FREIGHT SERVICES") << text(85, "B", 24, 14, "12 Harbour Road, Dock 4")
            << text(115, "B", 24, 14, "Portmere PM4 7QX")
            << text(150, "0", 24, 20, "SENDER REF: ORD-558213 / ACCT 40127") << rule(262)
            << text(275, "0", 28, 22, "SHIP TO:") << text(308, "0", 44, 36, "MARA OKAFOR")
            << text(362, "B", 28, 16, "88 Linden Street, Flat 3") << text(397, "B", 28, 16, "Ashby AB1 2CD")
            << rule(437) << text(452, "0", 26, 22, "WEIGHT 4.2 KG    PKG 1 OF 1    NEXT DAY") << rule(494)
            << "^BY" << d(3) << ",3," << d(140) << "\n"
            << at(60, 515) << "^BCN," << d(140) << ",Y,N,N^FD" << tracking << "^FS\n"
            << rule(722) << at(40, 745) << "^B7N," << d(300) << "," << d(5) << ",8,,N^FD" << tracking
            << "/MARA OKAFOR/88 LINDEN STREET FLAT 3/ASHBY/AB1 2CD/4.2KG/NEXT DAY^FS\n"
            << rule(1075) << text(1095, "B", 28, 16, "TRACKING " + tracking) << "^XZ\n";
    }
    return job.str();
}

// The driver reports every label on standard output; the benchmark's own
// report goes there too, so the driver's lines go to /dev/null meanwhile.
class QuietStdout {
public:
    QuietStdout()
    {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved = -1;
};

// One device folder for the whole run, removed at its end: the drawing
// library finds its fonts once, in the first device folder it is given.
const fs::path& BenchFolder()
{
    static const fs::path folder = fs::temp_directory_path() / ("print-job-bench-" + std::to_string(::getpid()));
    return folder;
}

void PrintTwoHundredLabels(benchmark::State& state, const std::string& job, const char* fileName,
                           bool engineProfile = false)
{
    const fs::path graphics = BenchFolder() / "device" / "SD" / "Store" / "Graphics";
    fs::create_directories(graphics);
    easel::Raster logo(40, 40);
    logo.FillRect(0, 0, 40, 8);
    logo.FillRect(16, 8, 24, 40);
    easel::WritePng(logo, graphics / "LOGO.PNG");
    PrintJobOptions options;
    options.deviceFolder = BenchFolder() / "device";
    options.file = BenchFolder() / fileName;
    options.engineProfile = engineProfile;
    std::ofstream(options.file) << job;

    size_t printed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(options.deviceFolder / "Output");
        state.ResumeTiming();
        int status = 0;
        {
            QuietStdout quiet;
            status = DrivePrintJob(options);
        }
        state.PauseTiming();
        printed = static_cast<size_t>(std::distance(fs::directory_iterator(options.deviceFolder / "Output"),
                                                     fs::directory_iterator()));
        state.ResumeTiming();
        if (status != PRINT_JOB_DONE || printed != kLabels) {
            state.SkipWithError(("the job printed " + std::to_string(printed) + " labels").c_str());
            break;
        }
    }
    state.counters["labels"] = double(printed);
    state.counters["ms_per_label"] =
        benchmark::Counter(double(state.iterations()) * kLabels * 1e-3, benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
}

void BM_PrintTwoHundredSampleLabels(benchmark::State& state)
{
    PrintTwoHundredLabels(state, kSampleJob, "sample.kvn");
}

// On the drawing library's own printer, 203 dpi, as print_job prints.
void BM_PrintTwoHundredDenseLabels(benchmark::State& state)
{
    PrintTwoHundredLabels(state, DenseParcelJob(203), "dense.zpl");
}

// On the engine's printer, 300 dpi and a 1200 x 1800 dot label, as the
// panel prints.
void BM_PrintTwoHundredDenseLabelsAt300Dpi(benchmark::State& state)
{
    PrintTwoHundredLabels(state, DenseParcelJob(300), "dense300.zpl", true);
}

} // namespace

BENCHMARK(BM_PrintTwoHundredSampleLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PrintTwoHundredDenseLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PrintTwoHundredDenseLabelsAt300Dpi)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The engine's counts saved now, so that nothing is written into the
    // folder as it goes.
    devices::Printer().UpdateState([](devices::EngineState&) {});
    fs::remove_all(BenchFolder());
    return 0;
}
