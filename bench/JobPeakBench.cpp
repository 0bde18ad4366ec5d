// Jobs at the 16 MB a job may hold, each printed from TovraII's USB drive
// page (Return on the file until its label is in Output/): a ZPL job of
// 760,000 boxes and jobs of as many small objects in the other languages,
// and in each language a job of one field that fills the 16 MB, a text
// (printed as far as the label goes) or a bar code (refused: more than any
// symbol holds). A job's peak of resident memory (VmHWM, set back before each
// job) stays within 256 MB whatever the job holds: the counters
// <job>_peak_MB, with the idle panel's resident memory before the jobs
// (idle_MB) and each job's time (<job>_s).
#include "MainWindowBench.h"

#include "devices/PrintEngine.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kJobBytes = 16 * 1024 * 1024 - 4096;

// Head, as many bodies as fit in a job, tail.
std::string Job(const std::string& head, const std::string& body, const std::string& tail)
{
    std::string job = head;
    job.reserve(kJobBytes);
    while (job.size() + body.size() + tail.size() <= kJobBytes) {
        job += body;
    }
    return job + tail;
}

// Head, one field's data filling the job, tail.
std::string Field(const std::string& head, const std::string& tail)
{
    return head + std::string(kJobBytes - head.size() - tail.size(), '7') + tail;
}

struct PeakJob {
    const char* name;
    const wchar_t* file;
    std::string (*text)();
};

const PeakJob kJobs[] = {
    {"zpl_boxes", L"boxes.zpl", [] { return Job("^XA\n", "^FO10,10^GB100,100,3^FS\n", "^XZ\n"); }},
    {"kvn_shapes", L"shapes.kvn",
     [] {
         return Job("STARTKVN\nSTARTLABEL\n",
                    "STARTSHAPE\nSHAPETYPE RECTANGLE\nPOSITION 0.1, 0.1\nWIDTH 1\nHEIGHT 1\nENDSHAPE\n",
                    "ENDLABEL\nENDKVN\n");
     }},
    {"xkvn_lines", L"lines.xml",
     [] {
         return Job("<KVN-DOCUMENT><LABELS><LABEL HEIGHT=\"4\">\n",
                    "<LINE START-X=\"0\" START-Y=\"1\" END-X=\"2\" END-Y=\"1\"/>\n",
                    "</LABEL></LABELS></KVN-DOCUMENT>\n");
     }},
    {"jpl_boxes", L"boxes-jpl.txt",
     [] { return Job("m d\nJ\nS l1;0,0,68,71,400\n", "G 40,100,0;R:300,100\n", ""); }},
    {"dpl_boxes", L"boxes-dpl.txt", [] { return Job("\x02L\nD11\n", "1X1100000200020b0150010000020002\n", "E\n"); }},
    {"zpl_text_field", L"text-field.zpl", [] { return Field("^XA\n^FO50,50^A0N,30,30^FD", "^FS\n^XZ\n"); }},
    {"zpl_code128_field", L"code128-field.zpl", [] { return Field("^XA\n^FO50,50^BCN,100,Y,N,N^FD", "^FS\n^XZ\n"); }},
    {"zpl_qr_field", L"qr-field.zpl", [] { return Field("^XA\n^FO50,50^BQN,2,6^FDQA,", "^FS\n^XZ\n"); }},
    {"dpl_text_field", L"text-field-dpl.txt", [] { return Field("\x02L\n191102000300020", "\nE\n"); }},
    {"dpl_code128_field", L"code128-field-dpl.txt", [] { return Field("\x02L\n1e3205000900020", "\nE\n"); }},
    {"jpl_text_field", L"text-field-jpl.txt",
     [] { return Field("m d\nJ\nS l1;0,0,68,71,100\nT 10,10,0,3,pt12;", "\nA 1\n"); }},
    {"jpl_code128_field", L"code128-field-jpl.txt",
     [] { return Field("m d\nJ\nS l1;0,0,68,71,100\nB 10,10,0,CODE128,100,4,3;", "\nA 1\n"); }},
    {"kvn_text_field", L"text-field.kvn",
     [] { return Field("STARTKVN\nSTARTLABEL\nSTARTTEXT\nPOSITION 0.2, 0.1\nTEXT ", "\nENDTEXT\nENDLABEL\nENDKVN\n"); }},
    {"kvn_code128_field", L"code128-field.kvn",
     [] {
         return Field("STARTKVN\nSTARTLABEL\nSTARTBARCODE\nBARCODETYPE Code 128 Auto\nPOSITION 5, 18\nHEIGHT 10\nDATA ",
                      "\nENDBARCODE\nENDLABEL\nENDKVN\n");
     }},
    {"xkvn_text_field", L"text-field.xml",
     [] {
         return Field("<KVN-DOCUMENT><LABELS><LABEL HEIGHT=\"4\"><TEXT POSITION-X=\"0.2\" POSITION-Y=\"0.2\">"
                      "<DATASOURCE><STATIC-TEXT VALUE=\"",
                      "\"/></DATASOURCE></TEXT></LABEL></LABELS></KVN-DOCUMENT>\n");
     }},
    {"xkvn_code128_field", L"code128-field.xml",
     [] {
         return Field("<KVN-DOCUMENT><LABELS><LABEL HEIGHT=\"4\"><BARCODE POSITION-X=\"0.2\" POSITION-Y=\"0.2\" "
                      "HEIGHT=\"0.5\" TYPE=\"CODE 128 B\"><DATASOURCE><STATIC-TEXT VALUE=\"",
                      "\"/></DATASOURCE></BARCODE></LABEL></LABELS></KVN-DOCUMENT>\n");
     }},
};

// VmHWM or VmRSS of the process, in MB.
double StatusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return 0;
}

// The peak of resident memory starts again from what is resident now, once
// the heap has given back what the job before freed.
bool ResetPeak()
{
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

void BM_SixteenMegabyteJobsPeak(benchmark::State& state)
{
    bench::MainWindowBench panel("tovra-job-peak-bench");
    fs::create_directories(panel.Folder() / "Hard Disk");
    for (const PeakJob& job : kJobs) {
        std::ofstream(panel.Folder() / "Hard Disk" / fs::path(job.file), std::ios::binary) << job.text();
    }
    CTovraMainWnd& main = panel.Open();
    main.ShowWindow(SW_SHOW);
    mfc::RunUntilIdle();
    const fs::path output = devices::Printer().OutputFolder();
    state.counters["idle_MB"] = StatusMegabytes("VmRSS");

    for (auto _ : state) {
        for (const PeakJob& job : kJobs) {
            if (!bench::MainWindowBench::SelectUsbFile(main, job.file)) {
                state.SkipWithError("a job file is not on the USB page");
                return;
            }
            const size_t before = bench::MainWindowBench::LabelsIn(output);
            if (!ResetPeak()) {
                state.SkipWithError("the peak of resident memory cannot be set back");
                return;
            }
            const auto start = Clock::now();
            main.TovraMenu()->KeyReturnPressed();
            mfc::RunUntil([&] { return bench::MainWindowBench::LabelsIn(output) > before; }, std::chrono::minutes(2));
            mfc::RunUntilIdle();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.counters[std::string(job.name) + "_peak_MB"] = StatusMegabytes("VmHWM");
            state.counters[std::string(job.name) + "_s"] = seconds;
            state.counters[std::string(job.name) + "_labels"] = static_cast<double>(bench::MainWindowBench::LabelsIn(output) - before);
        }
    }
}
BENCHMARK(BM_SixteenMegabyteJobsPeak)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
