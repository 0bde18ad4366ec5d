// TovraII as a user starts it, in a terminal on a fresh device folder: a
// host job sent to its port, and a job left in the spool file, each print
// once into Output/ with their bar codes scanning; hosts that leave a label
// unfinished, fall silent or send while the media is out; held jobs that
// nothing but the media's return lets go, while the panel stays ready for
// Menu; a spool file written slowly; a job with a byte-order mark among
// others; the memory that many waiting jobs, or a burst of the largest,
// take.
#include "BarcodeScan.h"
#include "RunningTovraII.h"

#include "easel/ImageFile.h"
#include "testkit/LoopbackHost.h"
#include "testkit/TerminalScreen.h"
#include "testkit/TestDeviceFolder.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tovra_ii_end_to_end {
namespace {

namespace fs = std::filesystem;
using app_test::RunningTovraII;
using namespace std::chrono_literals;

constexpr auto kLimit = 20s;
// The program's terminal: the LCD in 32 rows of cells under the frame's top.
constexpr int kRows = 40;
constexpr int kColumns = 80;

// A free port made the USB host port of the device folder, with further
// lines of hostports.ini.
int GiveHostPort(const testkit::TestDeviceFolder& device, const std::string& more = {})
{
    const int port = testkit::FreeLoopbackPort();
    device.MakeFile("hostports.ini", "COM3 = " + std::to_string(port) + "\n" + more);
    return port;
}

// Sends the job to the port once something listens there; false when
// nothing did within the limit.
bool SendWhenListening(int port, const std::string& job)
{
    return testkit::SendWhenListening(port, job, kLimit);
}

// The print server serves the spool file (connection type 2).
void ServeTheSpoolFile(const testkit::TestDeviceFolder& device)
{
    device.MakeFile("registry.txt", "registry 1\n"
                                    "[\"Software\\RHK\\SysSetup\\OnLineSetup\"]\n"
                                    "\"ConnectionType\" = int 2\n"
                                    "end\n");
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

// The file of the nth label printed.
fs::path Label(const fs::path& output, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "label-%06d.png", n);
    return output / name;
}

TEST(TovraIIEndToEnd, AHostJobOnItsPortPrints)
{
    testkit::TestDeviceFolder device("app");
    const int port = GiveHostPort(device);
    RunningTovraII tovra(device);

    ASSERT_TRUE(SendWhenListening(port, Zpl("E2E-HOST")));
    ASSERT_TRUE(tovra.WaitFor(device / "Output/label-000001.png"));
    EXPECT_EQ(ScanLabel(device / "Output/label-000001.png"), "E2E-HOST");
    EXPECT_EQ(tovra.Quit(), 0);
}

TEST(TovraIIEndToEnd, AJobInTheSpoolFilePrintsOnce)
{
    testkit::TestDeviceFolder device("app");
    ServeTheSpoolFile(device);
    device.MakeFile("SD/Store/ktrdata.prn", Zpl("E2E-SPOOL"));
    RunningTovraII tovra(device);

    ASSERT_TRUE(tovra.WaitFor(device / "Output/label-000001.png"));
    EXPECT_EQ(ScanLabel(device / "Output/label-000001.png"), "E2E-SPOOL");
    tovra.Idle(500ms); // time for a second print, were the file taken twice
    EXPECT_EQ(LabelCount(device / "Output"), 1);
    EXPECT_FALSE(fs::exists(device / "SD/Store/ktrdata.prn"));
    EXPECT_EQ(tovra.Quit(), 0);
}

// The black dots of a printed label; -1 when it cannot be read.
int BlackDots(const fs::path& label)
{
    std::wstring error;
    const auto image = easel::LoadImageFile(label, error);
    return image ? image->CountBlack() : -1;
}

TEST(TovraIIEndToEnd, HostsApartSilentAndDuringMediaOut)
{
    testkit::TestDeviceFolder device("app");
    const int port = GiveHostPort(device, "idle_timeout = 1\n");
    RunningTovraII tovra(device);
    const fs::path output = device / "Output";

    // Host 1 leaves its second label unfinished; host 2 begins without ^XA.
    ASSERT_TRUE(SendWhenListening(port, "^XA^FO20,20^GB10,10,10^FS^XZ^XA^FO60,20^GB10,10,10^FS"));
    ASSERT_TRUE(SendWhenListening(port, "^FO100,20^GB10,10,10^FS^XZ^XA^FO140,20^GB10,10,10^FS^XZ"));
    ASSERT_TRUE(tovra.WaitFor(output / "label-000003.png"));
    // One box on each label: nothing of host 1 on host 2's labels.
    const int oneBox = BlackDots(output / "label-000001.png");
    EXPECT_GT(oneBox, 0);
    EXPECT_EQ(BlackDots(output / "label-000002.png"), oneBox);
    EXPECT_EQ(BlackDots(output / "label-000003.png"), oneBox);

    // A silent host ahead of a working one.
    {
        const int silent = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = testkit::LoopbackAddress(port);
        ASSERT_EQ(connect(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_TRUE(SendWhenListening(port, Zpl("AFTER-SILENCE")));
        ASSERT_TRUE(tovra.WaitFor(output / "label-000004.png"));
        EXPECT_EQ(ScanLabel(output / "label-000004.png"), "AFTER-SILENCE");
        close(silent);
    }
    EXPECT_NE(device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT").find("sent nothing for 1 s"),
              std::string::npos);

    // Media out, a host job, media back: the job prints once.
    device.MakeFile("conditions.txt", "53\n");
    ASSERT_TRUE(tovra.WaitUntil([&] {
        return device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT").find("condition 53") != std::string::npos;
    }));
    ASSERT_TRUE(SendWhenListening(port, Zpl("MEDIA-BACK")));
    ASSERT_TRUE(tovra.WaitUntil([&] {
        return device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT").find("waits for the printer") !=
               std::string::npos;
    }));
    EXPECT_EQ(LabelCount(output), 4);
    device.MakeFile("conditions.txt", "");
    ASSERT_TRUE(tovra.WaitFor(output / "label-000005.png"));
    EXPECT_EQ(ScanLabel(output / "label-000005.png"), "MEDIA-BACK");
    tovra.Idle(500ms);
    EXPECT_EQ(LabelCount(output), 5);
    EXPECT_NE(device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT")
                  .find("the printer can print again; 1 host job waiting is handed on\r\n"),
              std::string::npos);
    EXPECT_EQ(tovra.Quit(), 0);
}

TEST(TovraIIEndToEnd, APortBusyAtStartIsServedOnceTheTearCutChoiceChanges)
{
    testkit::TestDeviceFolder device("app");
    int port = 0;
    const int taken = testkit::ListenOnLoopback(port);
    ASSERT_GE(taken, 0);
    fcntl(taken, F_SETFD, FD_CLOEXEC); // the test's, not the program's
    device.MakeFile("hostports.ini", "COM3 = " + std::to_string(port) + "\n");
    RunningTovraII tovra(device, 40, 80, TOVRA_II_PROGRAM, app_test::ErrorOutput::Terminal);
    ASSERT_TRUE(tovra.WaitUntil([&] {
        return device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT").find("cannot listen") != std::string::npos;
    }));
    ASSERT_TRUE(tovra.WaitForScreen("Esc = quit")) << "the first frame";
    // The user learns it where the panel reports, with the port and the file
    // that names another.
    EXPECT_TRUE(tovra.WaitForScreen("COM3: cannot listen on port " + std::to_string(port)));
    EXPECT_TRUE(tovra.WaitForScreen("hostports.ini"));
    close(taken);

    // Menu, Output Settings, Tear/Cut, the next choice.
    for (const char* key : {"\x1bOQ", "\x1b[B", "\x1b[B", "\r", "\x1b[B", "\x1b[B", "\r", "\x1b[B", "\r"}) {
        tovra.Type(key);
        tovra.Idle(100ms);
    }
    ASSERT_TRUE(SendWhenListening(port, Zpl("RETRIED")));
    ASSERT_TRUE(tovra.WaitFor(device / "Output/label-000001.png"))
        << device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT");
    EXPECT_EQ(ScanLabel(device / "Output/label-000001.png"), "RETRIED");
    EXPECT_EQ(tovra.Quit(), 0);
    const std::string reported = device.Contents("terminal.log");
    EXPECT_EQ(reported.find("cannot listen"), reported.rfind("cannot listen")) << "said more than once: " << reported;
}

// The LCD above the key-hint bar as the program's terminal shows it now (the
// bar scrolls its hints as time passes).
class LcdAboveTheHints {
public:
    explicit LcdAboveTheHints(RunningTovraII& tovra) : m_tovra(tovra) {}
    std::string Now()
    {
        m_screen.Feed(std::string_view(m_tovra.Screen()).substr(m_fed));
        m_fed = m_tovra.Screen().size();
        std::string rows;
        for (int row = 2; row <= 25; ++row) rows += m_screen.Row(row) + "\n";
        return rows;
    }
    // Whether anything shows inside the frame.
    bool Drawn()
    {
        std::string rows = Now();
        for (std::size_t at = rows.find("\u2502"); at != std::string::npos; at = rows.find("\u2502")) {
            rows.erase(at, 3);
        }
        return rows.find_first_not_of(" \n") != std::string::npos;
    }
    // Once it has stayed the same for a fifth of a second.
    std::string Settled()
    {
        std::string last = Now();
        for (int tries = 0; tries < 50; ++tries) {
            m_tovra.Idle(200ms);
            if (std::string now = Now(); now != last) {
                last = std::move(now);
            } else {
                break;
            }
        }
        return last;
    }

private:
    RunningTovraII& m_tovra;
    testkit::TerminalScreen m_screen{kRows, kColumns};
    std::size_t m_fed = 0;
};

// Media out with host jobs waiting: Return on the media-out dialog, another
// host breaking off mid-job and a job over 16 MB each end something, and
// none of them lets the waiting jobs go; the media back does, in order.
// Meanwhile the status screen is ready, as before the jobs came, and Menu
// opens the menu.
TEST(TovraIIEndToEnd, HeldHostJobsPrintOnceInOrderOnlyOnceTheMediaIsBack)
{
    testkit::TestDeviceFolder device("app");
    const int port = GiveHostPort(device);
    RunningTovraII tovra(device, kRows, kColumns);
    const fs::path output = device / "Output";
    const auto logHas = [&](const std::string& text) {
        return device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT").find(text) != std::string::npos;
    };
    ASSERT_TRUE(tovra.WaitForScreen("Esc = quit"));
    // The menu and the status screen, as they show with no job anywhere (the
    // status screen once the menu has been, when its start is long over).
    // On a loaded machine the frame can stand a while before the LCD inside
    // it is drawn, and a key can take longer than the settling time to show.
    LcdAboveTheHints lcd(tovra);
    ASSERT_TRUE(tovra.WaitUntil([&] { return lcd.Drawn(); }));
    const std::string start = lcd.Settled();
    tovra.Press(app_test::kMenu);
    ASSERT_TRUE(tovra.WaitUntil([&] { return lcd.Now() != start; }));
    const std::string menu = lcd.Settled();
    tovra.Press(app_test::kMenu);
    ASSERT_TRUE(tovra.WaitUntil([&] { return lcd.Now() != menu; }));
    const std::string ready = lcd.Settled();
    ASSERT_NE(menu, ready);
    const auto expectReadyForMenu = [&](const char* after) {
        EXPECT_TRUE(tovra.WaitUntil([&] { return lcd.Now() == ready; }))
            << after << ": the status screen is not ready but\n" << lcd.Now();
        tovra.Press(app_test::kMenu);
        EXPECT_TRUE(tovra.WaitUntil([&] { return lcd.Now() == menu; }))
            << after << ": Menu does not open the menu\n" << lcd.Now();
        tovra.Press(app_test::kMenu);
        EXPECT_TRUE(tovra.WaitUntil([&] { return lcd.Now() == ready; })) << after << "\n" << lcd.Now();
    };

    device.MakeFile("conditions.txt", "53\n");
    ASSERT_TRUE(tovra.WaitUntil([&] { return logHas("condition 53"); }));
    ASSERT_TRUE(SendWhenListening(port, Zpl("HELD-1")));
    ASSERT_TRUE(SendWhenListening(port, Zpl("HELD-2")));
    ASSERT_TRUE(tovra.WaitUntil([&] {
        const std::string log = device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT");
        return log.find("waits for the printer") != log.rfind("waits for the printer");
    }));

    tovra.Type("\r"); // Return on the media-out dialog
    expectReadyForMenu("the dialog closed");
    {
        const int host = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = testkit::LoopbackAddress(port);
        ASSERT_EQ(connect(host, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_GT(send(host, "^XA^FO50,50^FDhalf", 18, 0), 0);
        const linger reset{1, 0};
        setsockopt(host, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        close(host);
    }
    ASSERT_TRUE(tovra.WaitUntil([&] { return logHas("the connection broke"); }));
    ASSERT_TRUE(SendWhenListening(port, "^XA" + std::string(16 * 1024 * 1024, ' ') + "^XZ"));
    ASSERT_TRUE(tovra.WaitUntil([&] { return logHas("larger than the 16777216 bytes"); }));
    tovra.Idle(500ms);
    EXPECT_FALSE(fs::exists(output / "label-000001.png")) << "nothing went to an engine that cannot print";
    expectReadyForMenu("a job broken off and one too large");

    device.MakeFile("conditions.txt", "");
    ASSERT_TRUE(tovra.WaitFor(output / "label-000002.png"))
        << device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT");
    EXPECT_EQ(ScanLabel(output / "label-000001.png"), "HELD-1");
    EXPECT_EQ(ScanLabel(output / "label-000002.png"), "HELD-2");
    tovra.Idle(500ms);
    EXPECT_EQ(LabelCount(output), 2);
    EXPECT_TRUE(logHas("the printer can print again; 2 host jobs waiting are handed on"));
    EXPECT_EQ(tovra.Quit(), 0);
}

// However the program is quit (a key, or a signal that asks it to end), the
// host jobs that wait for the printer are not lost without a word: the print
// server's log counts them as not printed.
TEST(TovraIIEndToEnd, HostJobsWaitingWhenTheProgramIsQuitAreLoggedAsNotPrinted)
{
    for (const app_test::QuitWay& c : app_test::QuitWays()) {
        SCOPED_TRACE(c.how);
        testkit::TestDeviceFolder device("app");
        const int port = GiveHostPort(device);
        device.MakeFile("conditions.txt", "53\n");
        RunningTovraII tovra(device);
        const auto log = [&] { return device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT"); };
        ASSERT_TRUE(SendWhenListening(port, Zpl("WAITS-1")));
        ASSERT_TRUE(SendWhenListening(port, Zpl("WAITS-2")));
        ASSERT_TRUE(tovra.WaitUntil([&] {
            const std::string text = log();
            return text.find("waits for the printer") != text.rfind("waits for the printer");
        }));
        c.quit(tovra);
        ASSERT_TRUE(tovra.WaitForEnd()) << "it ended";
        EXPECT_NE(log().find("the print server ended with 2 host jobs that the printer had not taken; they were "
                             "not printed"),
                  std::string::npos)
            << log();
        EXPECT_FALSE(fs::exists(device / "Output/label-000001.png"));
    }
}

// A host writes the spool file in three parts a second apart, the media
// coming back between them: the job prints whole, once, after the last part.
TEST(TovraIIEndToEnd, ASpoolFileWrittenInPartsPrintsWholeOnceItIsClosed)
{
    testkit::TestDeviceFolder device("app");
    ServeTheSpoolFile(device);
    device.MakeFile("conditions.txt", "53\n");
    RunningTovraII tovra(device);
    ASSERT_TRUE(tovra.WaitForScreen("Esc = quit"));
    const fs::path spool = device / "SD/Store/ktrdata.prn";
    const int writer = open(spool.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(writer, 0);
    const std::string job = Zpl("SLOW-SPOOL");
    const std::string parts[] = {job.substr(0, 10), job.substr(10, 15), job.substr(25)};
    for (const std::string& part : parts) {
        ASSERT_EQ(write(writer, part.data(), part.size()), static_cast<ssize_t>(part.size()));
        if (&part == &parts[0]) device.MakeFile("conditions.txt", ""); // the media back
        tovra.Idle(1s);
    }
    EXPECT_FALSE(fs::exists(device / "Output/label-000001.png")) << "nothing before the host closed the file";
    close(writer);
    ASSERT_TRUE(tovra.WaitFor(device / "Output/label-000001.png"))
        << device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT");
    EXPECT_EQ(ScanLabel(device / "Output/label-000001.png"), "SLOW-SPOOL");
    tovra.Idle(500ms);
    EXPECT_EQ(LabelCount(device / "Output"), 1);
    EXPECT_FALSE(fs::exists(spool));
    EXPECT_EQ(tovra.Quit(), 0);
}

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// A job that begins with a UTF-8 byte-order mark, between two plain ones, on
// the port and through the spool file: each prints, in order, the job behind
// it too, and the server ends with no job left that the printer had not taken.
TEST(TovraIIEndToEnd, AJobWithAByteOrderMarkHoldsUpNoJobBehindIt)
{
    const std::string jobs[] = {Zpl("PLAIN-1"), kByteOrderMark + Zpl("MARKED-2"), Zpl("PLAIN-3")};
    for (const bool spool : {false, true}) {
        SCOPED_TRACE(spool ? "the spool file" : "the port");
        testkit::TestDeviceFolder device("app");
        int port = 0;
        if (spool) {
            ServeTheSpoolFile(device);
        } else {
            port = GiveHostPort(device);
        }
        RunningTovraII tovra(device);
        const fs::path output = device / "Output";
        const auto log = [&] { return device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT"); };
        for (int n = 1; n <= 3; ++n) {
            if (spool) {
                device.ReplaceFile("SD/Store/ktrdata.prn", jobs[n - 1]);
                // One file name: the next job once this one has printed.
                ASSERT_TRUE(tovra.WaitFor(Label(output, n))) << log();
            } else {
                ASSERT_TRUE(SendWhenListening(port, jobs[n - 1]));
            }
        }
        ASSERT_TRUE(tovra.WaitFor(Label(output, 3))) << log();
        EXPECT_EQ(ScanLabel(Label(output, 1)), "PLAIN-1");
        EXPECT_EQ(ScanLabel(Label(output, 2)), "MARKED-2");
        EXPECT_EQ(ScanLabel(Label(output, 3)), "PLAIN-3");
        tovra.Idle(300ms);
        EXPECT_EQ(LabelCount(output), 3);
        EXPECT_EQ(tovra.Quit(), 0);
        EXPECT_EQ(log().find("had not taken"), std::string::npos) << log();
    }
}

// Freed memory that the address sanitizer keeps back (up to 256 MB) would
// count as the program's own: a program started meanwhile keeps none back.
class NoSanitizerQuarantine {
public:
    NoSanitizerQuarantine()
    {
        if (const char* options = std::getenv("ASAN_OPTIONS")) m_before = options;
        const std::string options = (m_before ? *m_before + ":" : std::string()) + "quarantine_size_mb=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    ~NoSanitizerQuarantine()
    {
        if (m_before) {
            setenv("ASAN_OPTIONS", m_before->c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
    }
    NoSanitizerQuarantine(const NoSanitizerQuarantine&) = delete;
    NoSanitizerQuarantine& operator=(const NoSanitizerQuarantine&) = delete;

private:
    std::optional<std::string> m_before;
};

// A line of the program's /proc status in megabytes ("VmRSS", "VmHWM"); -1
// when it cannot be read.
double StatusMegabytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return -1;
}

// How often the server's log says a text.
int LogCount(const testkit::TestDeviceFolder& device, const std::string& text)
{
    const std::string log = device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT");
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
    return count;
}

// Until the nth label is printed, as long as labels keep coming (a job of
// 16 MB may take a minute on a loaded machine).
bool WaitForLabelsWhileTheyCome(RunningTovraII& tovra, const fs::path& output, int n)
{
    constexpr int kWaitsWithoutALabel = 4;
    int waitsWithoutALabel = 0;
    for (int printed = LabelCount(output); !fs::exists(Label(output, n));) {
        tovra.WaitUntil([&] { return LabelCount(output) != printed || fs::exists(Label(output, n)); });
        const int before = std::exchange(printed, LabelCount(output));
        waitsWithoutALabel = printed == before ? waitsWithoutALabel + 1 : 0;
        if (waitsWithoutALabel == kWaitsWithoutALabel) return false;
    }
    return true;
}

// 3,000 tiny host jobs while the media is out: the program's memory grows by
// what the jobs hold, not by a read buffer each (3,000 of 64 KB took
// 190 MB), and once the media is back each prints once, in order.
TEST(TovraIIEndToEnd, ThreeThousandTinyJobsWaitInLittleMemoryAndEachPrintsOnceTheMediaIsBack)
{
    constexpr int kJobs = 3000;
    const auto data = [](int n) {
        char digits[12];
        std::snprintf(digits, sizeof digits, "%04d", n);
        return std::string(digits);
    };
    const auto tiny = [&](int n) { return "^XA^FO9,9^BCN,40,N^FD" + data(n) + "^FS^XZ"; };
    const NoSanitizerQuarantine quarantine;
    testkit::TestDeviceFolder device("app");
    const int port = GiveHostPort(device);
    device.MakeFile("conditions.txt", "53\n");
    RunningTovraII tovra(device);
    const fs::path output = device / "Output";
    // The first job waits as the others will: the port and the log are in use.
    ASSERT_TRUE(SendWhenListening(port, tiny(0)));
    ASSERT_TRUE(tovra.WaitUntil([&] { return LogCount(device, "waits for the printer") == 1; }));
    tovra.Idle(200ms);
    const double before = StatusMegabytes(tovra.Pid(), "VmRSS");
    for (int n = 1; n <= kJobs; ++n) {
        ASSERT_TRUE(testkit::SendToLoopback(port, tiny(n)));
        // Taken as they come, so that no host waits on a full backlog.
        if (n % 100 == 0 || n == kJobs) {
            ASSERT_TRUE(tovra.WaitUntil([&] { return LogCount(device, "waits for the printer") == n + 1; }))
                << LogCount(device, "waits for the printer") << " of " << n + 1 << " jobs wait";
        }
    }
    tovra.Idle(200ms);
    const double grown = StatusMegabytes(tovra.Pid(), "VmRSS") - before;
    EXPECT_LT(grown, 20) << "MB more for " << kJobs << " jobs of " << tiny(1).size() << " bytes";
    EXPECT_FALSE(fs::exists(Label(output, 1)));

    device.MakeFile("conditions.txt", "");
    ASSERT_TRUE(WaitForLabelsWhileTheyCome(tovra, output, kJobs + 1)) << LabelCount(output) << " labels";
    for (const int n : {0, 1, kJobs / 2, kJobs}) EXPECT_EQ(ScanLabel(Label(output, n + 1)), data(n));
    tovra.Idle(300ms);
    EXPECT_EQ(LabelCount(output), kJobs + 1);
    EXPECT_EQ(tovra.Quit(), 0);
}

// Twelve hosts send a job of 16 MB each at once: each prints, one after
// another, and the program's peak of memory stays within 256 MB, however
// many jobs wait behind the one printing.
TEST(TovraIIEndToEnd, TwelveJobsOfSixteenMegabytesAtOnceStayWithin256Megabytes)
{
    constexpr int kHosts = 12;
    constexpr std::size_t kJobBytes = 16 * 1024 * 1024;
    const NoSanitizerQuarantine quarantine;
    testkit::TestDeviceFolder device("app");
    const int port = GiveHostPort(device);
    RunningTovraII tovra(device);
    ASSERT_TRUE(tovra.WaitForScreen("Esc = quit"));
    std::vector<std::string> jobs;
    for (int n = 1; n <= kHosts; ++n) {
        const std::string head = "^XA^FO50,50^BCN,80,Y,N,N^FDBIG-" + std::to_string(n) + "^FS";
        jobs.push_back(head + std::string(kJobBytes - head.size() - 3, ' ') + "^XZ");
    }
    std::vector<std::thread> hosts;
    std::vector<char> sent(kHosts, 0);
    for (int n = 0; n < kHosts; ++n) {
        hosts.emplace_back([&, n] { sent[n] = SendWhenListening(port, jobs[n]); });
    }
    const fs::path output = device / "Output";
    const bool printed = WaitForLabelsWhileTheyCome(tovra, output, kHosts);
    for (std::thread& host : hosts) host.join();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 1), kHosts);
    ASSERT_TRUE(printed) << LabelCount(output) << " labels\n"
                         << device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT");
    EXPECT_LE(StatusMegabytes(tovra.Pid(), "VmHWM"), 256);
    EXPECT_EQ(tovra.Quit(), 0);
}

} // namespace
} // namespace tovra_ii_end_to_end
