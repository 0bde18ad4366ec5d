// TovraII as a user starts it, in a terminal on a fresh device folder: a
// host job sent to its port, and a job left in the spool file, each print
// once into Output/ with their bar codes scanning.
#include "BarcodeScan.h"

#include "easel/ImageFile.h"
#include "testkit/LoopbackHost.h"
#include "testkit/PseudoTerminal.h"
#include "testkit/TestDeviceFolder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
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

// TovraII on the folder in a terminal of its own.
class RunningTovraII {
public:
    explicit RunningTovraII(const testkit::TestDeviceFolder& device) : m_pty(40, 80)
    {
        m_child = fork();
        if (m_child == 0) {
            dup2(m_pty.Terminal(), 0);
            dup2(m_pty.Terminal(), 1);
            execl(TOVRA_II_PROGRAM, TOVRA_II_PROGRAM, "--device", device.Root().c_str(), nullptr);
            _exit(127);
        }
    }
    ~RunningTovraII()
    {
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }

    // Ctrl+C, as a user ends it; its exit status, -1 when it did not end.
    int Quit()
    {
        m_pty.Type("\x03");
        const auto end = Steady::now() + kLimit;
        int status = 0;
        while (waitpid(m_child, &status, WNOHANG) == 0) {
            if (Steady::now() > end) return -1;
            m_pty.Screen();
        }
        m_child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Keeps the terminal read while waiting, so the program never blocks on it.
    bool WaitFor(const fs::path& file)
    {
        const auto end = Steady::now() + kLimit;
        while (!fs::exists(file) && Steady::now() < end) {
            m_pty.Screen();
            std::this_thread::sleep_for(10ms);
        }
        return fs::exists(file);
    }
    void Idle(std::chrono::milliseconds duration)
    {
        const auto end = Steady::now() + duration;
        while (Steady::now() < end) m_pty.Screen();
    }

private:
    testkit::PseudoTerminal m_pty;
    pid_t m_child = -1;
};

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
