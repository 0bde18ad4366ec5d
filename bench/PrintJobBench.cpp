// Jobs of 200 labels through the whole road, as print_job prints a script
// file: the intake, the parser, the label session, the renderer and the
// simulated print engine, which writes each label to Output/ as a PNG file.
// The sample job is the sample 4 x 6 inch label in KVN (a title, a serial
// number as text and as a Code 128, a QR code, a DataMatrix, a frame, a rule
// and a graphic); the serial counts through the 200 labels, so each is drawn
// anew. The dense job is a ZPL file of 200 formats of a full parcel label (a
// framed sender block, ten text fields in two fonts, rules, a Code 128 with
// its interpretation line and a PDF417), each with its own tracking number.
// The time per label is the counter to read: at most 1 ms in a release build.
#include "PrintJobDriver.h"

#include "easel/ImageFile.h"
#include "easel/Raster.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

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
// everything else is the same on every format.
std::string DenseParcelJob()
{
    std::ostringstream job;
    for (int i = 0; i < kLabels; ++i) {
        const std::string tracking = "TVR" + std::to_string(4700300000LL + i * 7);
        job << "^XA\n"
               "^FX Dense parcel label\n"
               "^FO20,20^GB772,230,3^FS\n"
               "^FO35,35^A0N,40,32^FDTOVRA FREIGHT SERVICES^FS\n"
               "^FO35,85^ABN,24,14^FD12 Harbour Road, Dock 4^FS\n"
               "^FO35,115^ABN,24,14^FDPortmere PM4 7QX^FS\n"
               "^FO35,150^A0N,24,20^FDSENDER REF: ORD-558213 / ACCT 40127^FS\n"
               "^FO20,262^GB772,3,3^FS\n"
               "^FO35,275^A0N,28,22^FDSHIP TO:^FS\n"
               "^FO35,308^A0N,44,36^FDMARA OKAFOR^FS\n"
               "^FO35,362^ABN,28,16^FD88 Linden Street, Flat 3^FS\n"
               "^FO35,397^ABN,28,16^FDAshby AB1 2CD^FS\n"
               "^FO20,437^GB772,3,3^FS\n"
               "^FO35,452^A0N,26,22^FDWEIGHT 4.2 KG    PKG 1 OF 1    NEXT DAY^FS\n"
               "^FO20,494^GB772,3,3^FS\n"
               "^BY3,3,140\n"
               "^FO60,515^BCN,140,Y,N,N^FD"
            << tracking
            << "^FS\n"
               "^FO20,722^GB772,3,3^FS\n"
               "^FO40,745^B7N,300,5,8,,N^FD"
            << tracking
            << "/MARA OKAFOR/88 LINDEN STREET FLAT 3/ASHBY/AB1 2CD/4.2KG/NEXT DAY^FS\n"
               "^FO20,1075^GB772,3,3^FS\n"
               "^FO35,1095^ABN,28,16^FDTRACKING "
            << tracking
            << "^FS\n"
               "^XZ\n";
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

void PrintTwoHundredLabels(benchmark::State& state, const std::string& job, const char* fileName)
{
    const fs::path folder = fs::temp_directory_path() / ("print-job-bench-" + std::to_string(::getpid()));
    const fs::path graphics = folder / "device" / "SD" / "Store" / "Graphics";
    fs::create_directories(graphics);
    easel::Raster logo(40, 40);
    logo.FillRect(0, 0, 40, 8);
    logo.FillRect(16, 8, 24, 40);
    easel::WritePng(logo, graphics / "LOGO.PNG");
    PrintJobOptions options;
    options.deviceFolder = folder / "device";
    options.file = folder / fileName;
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
    fs::remove_all(folder);
}

void BM_PrintTwoHundredSampleLabels(benchmark::State& state)
{
    PrintTwoHundredLabels(state, kSampleJob, "sample.kvn");
}

void BM_PrintTwoHundredDenseLabels(benchmark::State& state)
{
    PrintTwoHundredLabels(state, DenseParcelJob(), "dense.zpl");
}

} // namespace

BENCHMARK(BM_PrintTwoHundredSampleLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PrintTwoHundredDenseLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK_MAIN();
