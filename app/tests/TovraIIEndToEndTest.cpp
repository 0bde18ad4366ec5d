// TovraII as a user starts it, in a terminal on a fresh device folder: a
// host job sent to its port, and a job left in the spool file, each print
// once into Output/ with their bar codes scanning.
#include "BarcodeScan.h"
#include "RunningTovraII.h"

#include "easel/ImageFile.h"
#include "testkit/LoopbackHost.h"
#include "testkit/TestDeviceFolder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using app_test::RunningTovraII;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr auto kLimit = 20s;

// A loopback port that nothing listens on now.
int FreePort()
{
    int port = 0;
    const int fd = testkit::ListenOnLoopback(port);
    if (fd >= 0) close(fd);
    return port;
}

// Sends the job to the port once something listens there; false when
// nothing did within the limit.
bool SendWhenListening(int port, const std::string& job)
{
    const auto end = Steady::now() + kLimit;
    while (Steady::now() < end) {
        if (testkit::SendToLoopback(port, job)) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

std::string Zpl(const std::string& data)
{
    return "^XA^FO50,50^BCN,80,Y,N,N^FD" + data + "^FS^XZ";
}

std::string ScanLabel(const fs::path& label)
{
    std::wstring error;
    const auto image = easel::LoadImageFile(label, error);
    return image ? easel_test::Scan(*image, ZXing::BarcodeFormat::Code128) : std::string();
}

int LabelCount(const fs::path& output)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(output)) count += entry.path().extension() == ".png";
    return count;
}

TEST(TovraIIEndToEnd, AHostJobOnItsPortPrints)
{
    testkit::TestDeviceFolder device("app");
    const int port = FreePort();
    device.MakeFile("hostports.ini", "COM3 = " + std::to_string(port) + "\n");
    RunningTovraII tovra(device);

    ASSERT_TRUE(SendWhenListening(port, Zpl("E2E-HOST")));
    ASSERT_TRUE(tovra.WaitFor(device / "Output/label-000001.png"));
    EXPECT_EQ(ScanLabel(device / "Output/label-000001.png"), "E2E-HOST");
    EXPECT_EQ(tovra.Quit(), 0);
}

TEST(TovraIIEndToEnd, AJobInTheSpoolFilePrintsOnce)
{
    testkit::TestDeviceFolder device("app");
    device.MakeFile("registry.txt", "registry 1\n"
                                    "[\"Software\\RHK\\SysSetup\\OnLineSetup\"]\n"
                                    "\"ConnectionType\" = int 2\n"
                                    "end\n");
    device.MakeFile("SD/Store/ktrdata.prn", Zpl("E2E-SPOOL"));
    RunningTovraII tovra(device);

    ASSERT_TRUE(tovra.WaitFor(device / "Output/label-000001.png"));
    EXPECT_EQ(ScanLabel(device / "Output/label-000001.png"), "E2E-SPOOL");
    tovra.Idle(500ms); // time for a second print, were the file taken twice
    EXPECT_EQ(LabelCount(device / "Output"), 1);
    EXPECT_FALSE(fs::exists(device / "SD/Store/ktrdata.prn"));
    EXPECT_EQ(tovra.Quit(), 0);
}

} // namespace
