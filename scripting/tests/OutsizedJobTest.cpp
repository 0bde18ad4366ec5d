// Outsized script files along the whole job road, through the print_job
// driver onto the simulated engine: each is refused with a line saying why,
// or prints, and the driver's memory stays bounded whatever the file's size.
#include "DeviceFolderFixture.h"
#include "support/PrintJobRunner.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <string>

namespace outsized_job {
namespace {

namespace fs = std::filesystem;

std::string Repeated(const std::string& text, size_t atLeast)
{
    std::string out;
    out.reserve(atLeast + text.size());
    while (out.size() < atLeast) {
        out += text;
    }
    return out;
}

struct OutsizedCase {
    const char* name;
    std::string (*file)();
    int exitCode;
    size_t labels;
    // Where the reason is told: a log of the device folder, or "" for the
    // driver's output, which holds the drawing library's log.
    const char* log;
    const char* says;
    // The printed label's height in dots, 0 when it is not checked.
    int labelHeight;
};

const OutsizedCase kCases[] = {
    {"job_of_50_megabytes",
     [] { return "^XA\n" + Repeated("^FO10,10^A0N,20,20^FDhello world^FS\n", 50 << 20) + "^XZ\n"; }, 3, 0,
     "ZPL_ERROR_LOG.TXT", "The job is larger than the 16777216 bytes a job may hold: the ZPL job of ", 0},
    {"zpl_line_of_1_megabyte", [] { return "^XA^FO10,10^A0N,20,20^FD" + std::string(1 << 20, 'A') + "^FS^XZ\n"; }, 0,
     1, nullptr, nullptr, 1218},
    {"kvn_line_of_1_megabyte",
     [] {
         return "STARTKVN\nSTARTLABEL\nSTARTTEXT\nTEXT " + std::string(1 << 20, 'A') +
                "\nPOSITION 0.1, 0.1\nENDTEXT\nENDLABEL\nENDKVN\n";
     },
     0, 1, nullptr, nullptr, 1218},
    {"bar_code_of_100_kilobytes",
     [] { return "^XA^FO10,10^BCN,100,Y,N,N^FD" + std::string(100 << 10, '7') + "^FS^XZ\n"; }, 0, 1,
     "SESSIONMANAGER_ERROR_LOG.TXT", "7777...\" (102400 characters) cannot be encoded, no bar code made", 1218},
    // 10 m at 203 dpi prints as long as the engine's longest label.
    {"label_of_10_metres", [] { return std::string("^XA^LL79921^FO10,10^A0N,40,40^FDTEN METRES^FS^XZ\n"); }, 0, 1,
     nullptr, nullptr, 65535},
    // Under the job's limit, but more objects than a label holds: they are
    // left out, and the label prints in time linear in the job's size.
    {"label_of_100000_fields",
     [] { return "^XA\n" + Repeated("^FO10,10^A0N,20,20^FDhello^FS\n", 100000 * 29) + "^XZ\n"; }, 0, 1, "",
     "The label holds 10000 objects, the most it can: the others are left out", 1218},
};

class OutsizedJob : public DeviceFolderFixture, public ::testing::WithParamInterface<OutsizedCase> {};

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The height of a PNG file from its header: a label longer than the image
// reader takes is still measured.
int PngHeight(const fs::path& png)
{
    const std::string bytes = ReadText(png);
    if (bytes.size() < 24) {
        return -1;
    }
    int height = 0;
    for (size_t i = 20; i < 24; ++i) {
        height = height << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return height;
}

// ctest runs each case in a process of its own, so the largest child is the
// driver of this case.
long PeakChildMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}

TEST_P(OutsizedJob, IsRefusedOrPrintsInBoundedMemory)
{
    const OutsizedCase& c = GetParam();
    const fs::path file = m_folder / "job";
    std::ofstream(file, std::ios::binary) << c.file();
    const fs::path device = m_folder / "printer";

    const PrintJobResult result = RunPrintJob(device, file);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    ASSERT_EQ(result.labels.size(), c.labels) << result.output;
    if (c.log) {
        const std::string told = *c.log ? ReadText(device / "SD" / "Store" / "Logging" / c.log) : result.output;
        EXPECT_NE(told.find(c.says), std::string::npos) << told.substr(0, 2000);
    }
    if (c.labelHeight) {
        EXPECT_EQ(PngHeight(result.labels.front()), c.labelHeight);
    }
    // The file itself is read whole; beyond that the road holds a bounded
    // amount (the sanitizers' own bookkeeping included).
    EXPECT_LT(PeakChildMegabytes(), 512);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutsizedJob, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace outsized_job
