// The print server on its host ports and the spool file: hosts are sockets
// of the test on 127.0.0.1, the job sink records what reaches the job road,
// a small job road runs each job as the panel would (one label to the
// simulated engine), and a window records the status codes the server posts.
#include "jobgate/YServerInterface.h"

#include "devices/Devices.h"
#include "devices/RasterStream.h"
#include "mfc/CWnd.h"
#include "mfc/MessageLoop.h"
#include "testkit/DeviceFolderTest.h"
#include "testkit/Fifos.h"
#include "wince/Files.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/socket.h>
#include <malloc.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr UINT kScriptMsg = WM_APP + 7;
const std::string kByteOrderMark = "\xEF\xBB\xBF";

class PostedCodes : public CWnd {
public:
    std::vector<WPARAM> codes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kScriptMsg) codes.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A host on this machine: connects, sends, and closes or breaks off.
class Host {
public:
    explicit Host(int port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Host() { Close(); }
    bool Connected() const { return m_connected; }
    void Send(const std::string& data)
    {
        for (size_t sent = 0; sent < data.size();) {
            const ssize_t n = send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    void Close()
    {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }
    // Done sending; then whether the server closed the connection cleanly
    // (its job taken) rather than resetting it (refused). Asked once the
    // server has ended the connection.
    void FinishSending() { shutdown(m_fd, SHUT_WR); }
    bool ClosedCleanly()
    {
        char byte = 0;
        return recv(m_fd, &byte, 1, MSG_DONTWAIT) == 0;
    }
    // Cut off: the connection is reset, not closed.
    void BreakOff()
    {
        const linger reset{1, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        Close();
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

std::string Job(int n)
{
    return "^XA^FO10,10^A0N,20,20^FDlabel " + std::to_string(n) + "^FS^XZ";
}

// Whether a condition keeps the engine from printing now.
bool PrinterStopped()
{
    const HANDLE engine = CreateFile(L"PRN1:", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    devices::RasterPrintState state;
    DWORD done = 0;
    const bool asked = DeviceIoControl(engine, devices::IOCTL_RASTER_PRINT_STATE, nullptr, 0, &state, sizeof state,
                                       &done, nullptr);
    CloseHandle(engine);
    return asked && state.stoppedBy != 0;
}

// One label of a line to the engine, as the print library sends it; false
// when the engine refused it.
bool PrintALabel()
{
    const HANDLE engine = CreateFile(L"PRN1:", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    devices::RasterLabelHeader header;
    header.widthDots = 8;
    header.heightLines = 1;
    header.bytesPerLine = 1;
    BYTE line = 0xFF;
    DWORD done = 0;
    const bool printed =
        DeviceIoControl(engine, devices::IOCTL_RASTER_LABEL_START, &header, sizeof header, nullptr, 0, &done,
                        nullptr) &&
        WriteFile(engine, &line, 1, &done, nullptr) &&
        DeviceIoControl(engine, devices::IOCTL_RASTER_LABEL_END, nullptr, 0, nullptr, 0, &done, nullptr);
    CloseHandle(engine);
    return printed;
}

class PrintServer : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders();
        mfc::ResetWindowSystem();
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 132, 64), nullptr, 0));
        devices::InstallDevices();
        devices::Printer().ClearConditions();
        YServerInterface::SetHostJobSink([this](const BYTE* data, int length, YServerInterface::HostJobId id,
                                                CString&) {
            jobs.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
            // The job road runs what the intake makes of the job: a
            // byte-order mark left out.
            std::string job = jobs.back();
            if (job.starts_with(kByteOrderMark)) job.erase(0, kByteOrderMark.size());
            toRun.push_back({std::move(job), id});
            return true;
        });
        Files().MakeFile("hostports.ini", "# test ports\nCOM3 = 0\nCOM2 = 0\n");
    }
    void TearDown() override
    {
        server.StopServer();
        devices::Printer().ClearConditions();
        YServerInterface::SetHostJobSink(nullptr);
        mfc::ResetWindowSystem();
        DeviceFolderTest::TearDown();
    }

    bool Start(connection_t connection, const wchar_t* port)
    {
        return server.StartServer(connection, port, 0, L"", &window, kScriptMsg, &cutSetting);
    }

    // The job road, as the panel runs it: a job that comes while the
    // printer cannot print is not begun; one begun prints its label, or is
    // cancelled when the engine refuses it.
    void RunJobRoad()
    {
        using End = YServerInterface::HostJobEnd;
        while (jobRoadRuns && !toRun.empty()) {
            const ToRun next = toRun.front();
            toRun.erase(toRun.begin());
            if (PrinterStopped()) {
                server.JobDone(next.id, End::NotBegun);
                continue;
            }
            const bool labelPrinted = PrintALabel();
            if (labelPrinted) printed.push_back(next.job);
            server.JobDone(next.id, labelPrinted ? End::Ran : End::Cancelled, labelPrinted ? 1 : 0);
        }
    }

    // Runs the loop and the job road, in real time, until done holds; false
    // once limit passed.
    bool Serve(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            mfc::RunUntilIdle();
            RunJobRoad();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
    }
    bool ServeJobs(size_t count)
    {
        return Serve([&] { return jobs.size() >= count && window.codes.size() >= 2 * count; });
    }

    std::string Log() { return Files().Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT"); }

    // Two hosts' jobs: the first handed on and not yet run, the second waiting.
    void HandOnOneJobAndKeepOneWaiting()
    {
        ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
        jobRoadRuns = false;
        Host(server.ListeningPort()).Send(Job(1));
        Host(server.ListeningPort()).Send(Job(2));
        ASSERT_TRUE(Serve([&] { return jobs.size() == 1 && server.WaitingJobs() == 1; })) << Log();
    }

    PostedCodes window;
    YServerInterface server;
    // Handed on to the job road, waiting to run there (with the server's
    // number of the job), and printed.
    struct ToRun {
        std::string job;
        YServerInterface::HostJobId id;
    };
    std::vector<std::string> jobs;
    std::vector<ToRun> toRun;
    std::vector<std::string> printed;
    bool jobRoadRuns = true;
    int cutSetting = 1;
};

TEST_F(PrintServer, StartsOnTheHostPortsOfTheSettings)
{
    struct Case {
        const char* hostports;
        connection_t connection;
        const wchar_t* port;
        bool started;
        const char* logged;
    };
    // A port of this machine that is taken while the server starts.
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    socklen_t length = sizeof address;
    getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string takenPort = std::to_string(ntohs(address.sin_port));

    const std::string inUse = "COM3 = " + takenPort + "\n";
    const Case cases[] = {
        {"COM3 = 0\n", CONNECTION_USB, L"COM3:", true, "COM3: listening on 127.0.0.1:"},
        {"com2=0\n", CONNECTION_SERIAL, L"COM2:", true, "COM2: listening on 127.0.0.1:"},
        {inUse.c_str(), CONNECTION_USB, L"COM3:", false, "cannot listen on 127.0.0.1:"},
        {"COM3 = 0\n", CONNECTION_USB, L"COM7:", false, "\"COM7:\" is no host port"},
        {"COM3 = 70000\nCOM3 = 0\n", CONNECTION_USB, L"COM3:", true, "\"70000\" is no TCP port"},
        {"COM3 = 0\nidle_timeout = 0\n", CONNECTION_USB, L"COM3:", true, "\"0\" is no time-out in seconds"},
        {"COM3 = 0\n# ports\nCOM 2 = 9200\n", CONNECTION_USB, L"COM3:", true,
         "line 3: \"COM 2 = 9200\" names no setting (COM3, COM2, idle_timeout); it is left out"},
        {"COM3 = 0\nidle_timeout: 5\n", CONNECTION_USB, L"COM3:", true, "line 2: \"idle_timeout: 5\" names no setting"},
        {"", CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn", true, nullptr},
        {"", CONNECTION_SPOOL_FILE, L"\\..\\ktrdata.prn", false, "leads out of the device folder"},
    };
    for (const Case& c : cases) {
        Files().MakeFile("hostports.ini", c.hostports);
        std::filesystem::remove(Folder() / "SD/Store/Logging/PRINT_SERVER_LOG.TXT");
        EXPECT_EQ(Start(c.connection, c.port), c.started) << c.hostports << " " << c.port;
        EXPECT_EQ(server.IsStarted(), c.started);
        EXPECT_EQ(server.ListeningPort() > 0, c.started && c.connection != CONNECTION_SPOOL_FILE) << c.hostports;
        if (c.logged) {
            EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        }
        server.StopServer();
    }
    close(taken);
}

TEST_F(PrintServer, HandsEachConnectionOnWholeBetweenCodes3And4)
{
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    EXPECT_EQ(server.CutSetting(), 1);
    {
        Host idle(server.ListeningPort()); // connects and sends nothing: no job
    }
    const std::string job = Job(1) + std::string(200000, ' ') + Job(2);
    {
        Host host(server.ListeningPort());
        ASSERT_TRUE(host.Connected());
        host.Send(job);
    }
    ASSERT_TRUE(ServeJobs(1)) << Log();
    EXPECT_EQ(jobs, std::vector<std::string>{job});
    EXPECT_EQ(window.codes, (std::vector<WPARAM>{3, 4}));
}

TEST_F(PrintServer, ABrokenOrOversizedConnectionLeaksNothingIntoTheNext)
{
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    server.SetMaxJobBytes(1000);
    {
        Host cut(server.ListeningPort());
        cut.Send("^XA^FO10,10^FDhalf a");
        cut.BreakOff();
    }
    {
        Host large(server.ListeningPort());
        large.Send("^XA" + std::string(2000, 'x') + "^XZ");
    }
    {
        Host whole(server.ListeningPort());
        whole.Send(Job(3));
    }
    // Served in turn, the whole job comes last; a dropped job ends as well.
    ASSERT_TRUE(Serve([&] { return !jobs.empty() && window.codes.back() == 4; })) << Log();
    EXPECT_EQ(jobs, std::vector<std::string>{Job(3)});
    EXPECT_EQ(window.codes, (std::vector<WPARAM>{3, 4, 3, 4, 3, 4}));
    EXPECT_NE(Log().find("larger than the 1000 bytes a host job may hold"), std::string::npos) << Log();
}

TEST_F(PrintServer, FiftyHostsAtOnceAreServedOneAfterAnother)
{
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    constexpr int kHosts = 50;
    std::vector<std::string> sent;
    for (int i = 0; i < kHosts; ++i) sent.push_back(Job(i) + std::string(i * 997, ' ') + Job(i));
    std::vector<std::thread> hosts;
    for (int i = 0; i < kHosts; ++i) {
        hosts.emplace_back([&, i] {
            Host host(server.ListeningPort());
            // Each sends in pieces, so that hosts served at once would mix.
            for (size_t at = 0; at < sent[i].size(); at += 4000) host.Send(sent[i].substr(at, 4000));
        });
    }
    const bool served = ServeJobs(kHosts);
    for (std::thread& host : hosts) host.join();
    ASSERT_TRUE(served) << jobs.size() << " jobs\n" << Log();
    std::vector<std::string> taken = jobs;
    std::sort(taken.begin(), taken.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(taken, sent);
    // Each job's 4 after its 3; a job may wait for the one before it.
    int begun = 0;
    for (const WPARAM code : window.codes) {
        begun += code == 3 ? 1 : -1;
        EXPECT_GE(begun, 0);
    }
    EXPECT_EQ(begun, 0);
}

TEST_F(PrintServer, TakesTheSpoolFileOnceWhenAHostClosesIt)
{
    Files().MakeFile("SD/Store/ktrdata.prn", Job(1)); // spooled before the start
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    EXPECT_EQ(jobs, std::vector<std::string>{Job(1)});
    EXPECT_TRUE(std::filesystem::exists(Folder() / "SD/Store/ktrdata.prn")) << "until the job road has run it";
    ASSERT_TRUE(Serve([&] { return printed.size() == 1; })) << Log();
    EXPECT_FALSE(std::filesystem::exists(Folder() / "SD/Store/ktrdata.prn"));

    server.SetMaxJobBytes(100);
    Files().MakeFile("SD/Store/KTRDATA.PRN", std::string(200, 'x'));
    Files().MakeFile("SD/Store/other.prn", Job(2));
    Files().ReplaceFile("SD/Store/ktrdata.prn", Job(4));
    ASSERT_TRUE(ServeJobs(2)) << Log();
    EXPECT_EQ(jobs, (std::vector<std::string>{Job(1), Job(4)}));
    EXPECT_NE(Log().find("the job of 200 bytes is larger"), std::string::npos) << Log();
    EXPECT_TRUE(std::filesystem::exists(Folder() / "SD/Store/other.prn"));
    EXPECT_EQ(window.codes, (std::vector<WPARAM>{3, 4, 3, 4}));
}

// What is no regular file at the spool file's name is neither read nor
// followed: it is set aside with a log line, and the name takes the next job.
TEST_F(PrintServer, TheSpoolFileIsTakenOnlyAsARegularFile)
{
    const std::filesystem::path spool = Folder() / "SD/Store/ktrdata.prn";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string logged;
    } cases[] = {
        {"a link to a file", [&] { std::filesystem::create_symlink(Folder() / "job.zpl", spool); },
         "a link, which is not followed"},
        {"a link that leads nowhere", [&] { std::filesystem::create_symlink("gone.zpl", spool); },
         "a link, which is not followed"},
        {"a folder", [&] { std::filesystem::create_directories(spool); }, "no regular file"},
        {"a pipe", [&] { testkit::MakeFifo(spool); }, "no regular file"},
    };
    Files().MakeFile("job.zpl", Job(1));
    Files().MakeFolder("SD/Store");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        bool started = false;
        EXPECT_TRUE(testkit::EndsWithin(5s, [&] { started = Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"); },
                                        {spool}));
        EXPECT_TRUE(started);
        EXPECT_TRUE(jobs.empty());
        EXPECT_NE(Log().find(std::string(c.logged) + "; not printed, ktrdata.prn is no regular file; set aside as"),
                  std::string::npos)
            << Log();
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(spool))) << "set aside";
        EXPECT_EQ(Files().Contents("job.zpl"), Job(1));
        server.StopServer();
        std::filesystem::remove_all(Folder() / "SD/Store");
        Files().MakeFolder("SD/Store");
    }
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    Files().ReplaceFile("SD/Store/ktrdata.prn", Job(2));
    ASSERT_TRUE(ServeJobs(1)) << Log();
    EXPECT_EQ(jobs, std::vector<std::string>{Job(2)});
}

TEST_F(PrintServer, SuspendedItHoldsJobsBackAndStoppedItServesNothing)
{
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    server.SuspendServer();
    {
        Host host(server.ListeningPort());
        host.Send(Job(1));
    }
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 50ms));
    server.ResumeServer();
    ASSERT_TRUE(ServeJobs(1));

    const int port = server.ListeningPort();
    server.StopServer();
    EXPECT_FALSE(Host(port).Connected());
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:")); // the same object serves again
    Host(server.ListeningPort()).Send(Job(2));
    ASSERT_TRUE(ServeJobs(2));
    EXPECT_EQ(jobs.back(), Job(2));
}

TEST_F(PrintServer, ASilentHostGivesThePortUpAfterTheIdleTimeOut)
{
    Files().MakeFile("hostports.ini", "COM3 = 0\nidle_timeout = 1\n");
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    const auto start = std::chrono::steady_clock::now();
    Host silent(server.ListeningPort());
    Serve([] { return false; }, 50ms); // served first
    Host talker(server.ListeningPort());
    talker.Send(Job(1)); // and stays connected
    Host working(server.ListeningPort());
    working.Send(Job(2));
    working.Close();

    ASSERT_TRUE(Serve([&] { return jobs.size() == 2; })) << Log();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2s) << "each silence lasts its time-out";
    EXPECT_EQ(jobs, (std::vector<std::string>{Job(1), Job(2)})) << "what a host sent before its silence is its job";
    EXPECT_NE(Log().find("COM3: the host sent nothing for 1 s; the connection was closed and the next host is served"),
              std::string::npos)
        << Log();
    EXPECT_NE(Log().find("the " + std::to_string(Job(1).size()) + " bytes it sent are its job"), std::string::npos);
}

// A dialog closed, another host's end: none of it lets a job go while the
// engine still holds media out; its end does, one job after another.
TEST_F(PrintServer, JobsWaitWhileThePrinterCannotPrintAndAreHandedOnOnceWhenItCan)
{
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    server.SetMaxJobBytes(2 * YServerInterface::WaitingJobMemory(Job(1).size()));
    devices::Printer().RaiseCondition(53); // media out
    std::vector<std::unique_ptr<Host>> hosts;
    for (int i = 1; i <= 3; ++i) {
        hosts.push_back(std::make_unique<Host>(server.ListeningPort()));
        hosts.back()->Send(Job(i));
        hosts.back()->FinishSending();
    }
    ASSERT_TRUE(Serve([&] { return Log().find("the job was refused") != std::string::npos; })) << Log();
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(server.WaitingJobs(), 2u);
    EXPECT_TRUE(hosts[0]->ClosedCleanly());
    EXPECT_TRUE(hosts[1]->ClosedCleanly());
    EXPECT_FALSE(hosts[2]->ClosedCleanly()) << "the host sees that its job was not taken";
    // Each job ends as the port has done with it, held or refused, so that
    // the panel does not show a host job under way while jobs wait.
    EXPECT_EQ(window.codes, (std::vector<WPARAM>{3, 4, 3, 4, 3, 4}));

    server.HaveFirmwareError(true, 53);
    server.HaveFirmwareError(false, 0); // the media-out dialog closed, a host job ended
    server.HaveFirmwareError(false, 1024);
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 50ms));
    EXPECT_EQ(server.WaitingJobs(), 2u);

    devices::Printer().ClearCondition(53); // media back
    ASSERT_TRUE(Serve([&] { return printed.size() == 2; })) << Log();
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2)}));
    server.HaveFirmwareError(false, 0);
    Serve([] { return false; }, 50ms);
    EXPECT_EQ(jobs, printed) << "each waiting job is handed on once";
    EXPECT_EQ(window.codes.size(), 6u) << "a job handed on later begins and ends nothing more";
    EXPECT_NE(Log().find("the printer reported condition 53; host jobs wait until it can print again"),
              std::string::npos);
    EXPECT_NE(Log().find("the printer can print again; 2 host jobs waiting are handed on"), std::string::npos);
}

// Media out again before the job road ran the first job let go: the panel
// does not begin it, and the job waits again ahead of the others.
TEST_F(PrintServer, AJobThePanelDidNotBeginWaitsAgainFirstInLine)
{
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    devices::Printer().RaiseCondition(53);
    for (int i = 1; i <= 3; ++i) Host(server.ListeningPort()).Send(Job(i));
    ASSERT_TRUE(Serve([&] { return server.WaitingJobs() == 3; })) << Log();

    jobRoadRuns = false;
    devices::Printer().ClearCondition(53);
    ASSERT_TRUE(Serve([&] { return jobs.size() == 1; }));
    EXPECT_EQ(server.WaitingJobs(), 2u) << "one job at a time";
    devices::Printer().RaiseCondition(53);
    jobRoadRuns = true;
    ASSERT_TRUE(Serve([&] { return server.WaitingJobs() == 3; })) << Log();
    EXPECT_TRUE(printed.empty());
    EXPECT_FALSE(server.JobHandedOn());
    EXPECT_NE(Log().find("the panel did not begin the host job of " + std::to_string(Job(1).size()) +
                         " bytes, as the printer cannot print (condition 53); it waits again, first in line"),
              std::string::npos)
        << Log();

    devices::Printer().ClearCondition(53);
    ASSERT_TRUE(Serve([&] { return printed.size() == 3; })) << Log();
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2), Job(3)}));
    EXPECT_EQ(server.WaitingJobs(), 0u);
    EXPECT_EQ(window.codes, (std::vector<WPARAM>{3, 4, 3, 4, 3, 4})) << "a job that waits again begins nothing";
}

// What became of a job is the panel's to say, whatever the engine made of
// its labels: one that ran is done, one the panel cancelled is never handed
// on again (though no label of it printed), and one the panel did not begin
// is handed on again, first in line; the log says which.
TEST_F(PrintServer, TheJobRoadSaysWhatBecameOfAJob)
{
    using End = YServerInterface::HostJobEnd;
    const struct {
        const char* what;
        End end;
        long long labels;
        bool handedOnAgain;
        std::string logged;
    } cases[] = {
        {"ran", End::Ran, 1, false, ""},
        {"ran without a label", End::Ran, 0, false, ""},
        {"cancelled before its first label", End::Cancelled, 0, false,
         "the panel cancelled the host job of " + std::to_string(Job(1).size()) +
             " bytes after 0 labels; it is not printed again"},
        {"cancelled after a label", End::Cancelled, 1, false, "after 1 label; it is not printed again"},
        {"not begun", End::NotBegun, 0, true,
         "the panel did not begin the host job of " + std::to_string(Job(1).size()) +
             " bytes; it waits again, first in line"},
    };
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    jobRoadRuns = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        jobs.clear();
        toRun.clear();
        std::filesystem::remove(Folder() / "SD/Store/Logging/PRINT_SERVER_LOG.TXT");
        Host(server.ListeningPort()).Send(Job(1));
        ASSERT_TRUE(Serve([&] { return jobs.size() == 1; })) << Log();
        server.JobDone(toRun.front().id, c.end, c.labels);
        EXPECT_EQ(jobs.size(), c.handedOnAgain ? 2u : 1u) << "handed on again at once";
        if (c.logged.empty()) {
            EXPECT_EQ(Log(), "");
        } else {
            EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        }
        if (c.handedOnAgain) server.JobDone(toRun.back().id, End::Ran, 1);
        EXPECT_FALSE(server.JobHandedOn());
        EXPECT_EQ(server.WaitingJobs(), 0u);
    }
}

// A job the intake does not take is logged with why, as the intake says it.
TEST_F(PrintServer, AJobTheIntakeDoesNotTakeIsLoggedWithWhy)
{
    const struct {
        const wchar_t* why;
        std::string logged;
    } cases[] = {
        {L"it could not be handed over for printing", " (it could not be handed over for printing); it was not printed"},
        {L"", " (it gave no reason); it was not printed"},
    };
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    for (const auto& c : cases) {
        YServerInterface::SetHostJobSink([&c](const BYTE*, int, YServerInterface::HostJobId, CString& notTaken) {
            notTaken = c.why;
            return false;
        });
        Host(server.ListeningPort()).Send(Job(1));
        ASSERT_TRUE(Serve([&] { return Log().find(c.logged) != std::string::npos; })) << Log();
        EXPECT_NE(Log().find("the job intake did not take the host job of " + std::to_string(Job(1).size()) +
                             " bytes" + c.logged),
                  std::string::npos);
        EXPECT_FALSE(server.JobHandedOn());
    }
}

// A job of the panel's own (no number) between the hand-on and the host
// job's run tells the server nothing of the host job, and neither does a
// number that is not the host job's.
TEST_F(PrintServer, OnlyTheJobHandedOnCountsForIt)
{
    ASSERT_NO_FATAL_FAILURE(HandOnOneJobAndKeepOneWaiting());
    EXPECT_EQ(window.codes, (std::vector<WPARAM>{3, 4, 3, 4})) << "the job behind the one in flight has ended";

    for (const YServerInterface::HostJobId other : {YServerInterface::kNoHostJob, toRun.front().id + 1}) {
        EXPECT_TRUE(PrintALabel());
        server.JobDone(other, YServerInterface::HostJobEnd::Cancelled);
        EXPECT_TRUE(server.JobHandedOn()) << "the host job has not run yet";
        EXPECT_EQ(jobs.size(), 1u);
    }

    devices::Printer().RaiseCondition(53);
    jobRoadRuns = true;
    ASSERT_TRUE(Serve([&] { return server.WaitingJobs() == 2; })) << Log();
    devices::Printer().ClearCondition(53);
    ASSERT_TRUE(Serve([&] { return printed.size() == 2; })) << Log();
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2)}));
}

// The job road runs a job that begins with a byte-order mark without the
// mark: the server knows the job by its number all the same, and the jobs
// behind it go on.
TEST_F(PrintServer, AJobTheRoadRunsWithOtherBytesIsKnownByItsNumber)
{
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    const std::vector<std::string> sent = {Job(1), kByteOrderMark + Job(2), Job(3)};
    for (const std::string& job : sent) Host(server.ListeningPort()).Send(job);
    ASSERT_TRUE(Serve([&] { return printed.size() == 3; })) << Log();
    EXPECT_EQ(jobs, sent);
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2), Job(3)}));
    EXPECT_FALSE(server.JobHandedOn());
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The heap's bytes in use (under the address sanitizer its own count, which
// leaves out the freed memory it keeps back).
std::size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Tiny jobs waiting for the media hold what the limit counts of them: their
// bytes and their place in the queue, not a read buffer each.
TEST_F(PrintServer, WhatJobsWaitingHoldIsWhatTheLimitCounts)
{
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    devices::Printer().RaiseCondition(53);
    const std::string tiny = "^XA^FO9,9^GB9,9,9^FS^XZ";
    Host(server.ListeningPort()).Send(tiny); // the port's own buffers are made
    ASSERT_TRUE(Serve([&] { return server.WaitingJobs() == 1; })) << Log();
    window.codes.reserve(2 * 3001);
    const std::size_t before = HeapInUse();
    const std::size_t countedBefore = server.WaitingBytes();
    for (std::size_t waiting = 2; waiting <= 3001; ++waiting) {
        Host(server.ListeningPort()).Send(tiny);
        // Taken as they come, so that no host waits on a full backlog.
        if (waiting % 100 == 0) {
            ASSERT_TRUE(Serve([&] { return server.WaitingJobs() == waiting; })) << Log();
        }
    }
    ASSERT_TRUE(Serve([&] { return server.WaitingJobs() == 3001; })) << Log();
    const std::size_t held = HeapInUse() - before;
    const std::size_t counted = server.WaitingBytes() - countedBefore;
    EXPECT_LE(held, counted) << "3,000 jobs of " << tiny.size() << " bytes";
    EXPECT_TRUE(jobs.empty());
}

// Hosts that send while a job is in flight on a printer that can print: once
// the jobs waiting hold the largest job's bytes, the port takes no more until
// they go on, and every job prints in its order, none refused.
TEST_F(PrintServer, JobsWaitingBehindTheOneInFlightHoldThePortOnceTheyHoldTheLargestJob)
{
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    server.SetMaxJobBytes(2 * YServerInterface::WaitingJobMemory(Job(1).size()));
    jobRoadRuns = false;
    std::vector<std::unique_ptr<Host>> hosts;
    for (int i = 1; i <= 5; ++i) {
        hosts.push_back(std::make_unique<Host>(server.ListeningPort()));
        hosts.back()->Send(Job(i));
        hosts.back()->FinishSending();
    }
    ASSERT_TRUE(Serve([&] { return jobs.size() == 1 && server.WaitingJobs() >= 2; })) << Log();
    Serve([] { return false; }, 200ms);
    EXPECT_EQ(server.WaitingJobs(), 2u) << "the port waits";

    jobRoadRuns = true;
    ASSERT_TRUE(Serve([&] { return printed.size() == 5; })) << Log();
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2), Job(3), Job(4), Job(5)}));
    for (const auto& host : hosts) EXPECT_TRUE(host->ClosedCleanly());
    EXPECT_EQ(Log().find("refused"), std::string::npos) << Log();
}

// A quit while a host job prints: the jobs behind it are not begun (each
// would end at once, logged as a job cancelled), but stay counted as waiting.
TEST_F(PrintServer, OnceTheProgramQuitsNoFurtherJobIsHandedOn)
{
    ASSERT_NO_FATAL_FAILURE(HandOnOneJobAndKeepOneWaiting());

    EXPECT_TRUE(PrintALabel());
    PostQuitMessage(0);
    server.JobDone(toRun.front().id, YServerInterface::HostJobEnd::Ran, 1);
    server.HaveFirmwareError(false, 0);
    EXPECT_EQ(jobs.size(), 1u);
    EXPECT_EQ(server.WaitingJobs(), 1u);
}

TEST_F(PrintServer, ASpooledJobStaysInItsFileWhileThePrinterCannotPrint)
{
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    devices::Printer().RaiseCondition(53);
    Files().MakeFile("SD/Store/ktrdata.prn", Job(1));
    server.HaveFirmwareError(false, 0); // Return on the media-out dialog
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 100ms));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "SD/Store/ktrdata.prn"));
    EXPECT_TRUE(window.codes.empty()) << "a job waiting in its file has not begun";
    devices::Printer().ClearCondition(53);
    ASSERT_TRUE(Serve([&] { return !printed.empty(); })) << Log();
    EXPECT_EQ(printed, std::vector<std::string>{Job(1)});
    EXPECT_EQ(window.codes, (std::vector<WPARAM>{3, 4}));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "SD/Store/ktrdata.prn"));
}

// A host that writes the spool file in parts, with pauses, keeps it open:
// the file is not taken before its last part, whichever road would take it
// (the printer able to print again, a restart of the server), only when the
// host closes it.
TEST_F(PrintServer, TheSpoolFileIsTakenOnlyOnceItsWriterClosedIt)
{
    const std::filesystem::path spool = Folder() / "SD/Store/ktrdata.prn";
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    devices::Printer().RaiseCondition(53);
    const std::string parts[] = {"^XA^FO10,10^A0N,20,20", "^FDin three parts", "^FS^XZ"};
    const int writer = open(spool.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, parts[0].data(), parts[0].size()), static_cast<ssize_t>(parts[0].size()));

    devices::Printer().ClearCondition(53); // media back between two parts
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 100ms));
    ASSERT_EQ(write(writer, parts[1].data(), parts[1].size()), static_cast<ssize_t>(parts[1].size()));
    server.StopServer();
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 100ms));
    EXPECT_TRUE(std::filesystem::exists(spool));

    ASSERT_EQ(write(writer, parts[2].data(), parts[2].size()), static_cast<ssize_t>(parts[2].size()));
    close(writer);
    ASSERT_TRUE(Serve([&] { return !printed.empty(); })) << Log();
    EXPECT_EQ(printed, std::vector<std::string>{parts[0] + parts[1] + parts[2]});
    EXPECT_FALSE(std::filesystem::exists(spool));
}

// A job read from the spool file stays in it until the job road is done
// with it: the file goes once the job ran or was cancelled, or the intake
// refused it; a job the panel did not begin waits again, and the file is
// not read a second time meanwhile.
TEST_F(PrintServer, ASpooledJobStaysInItsFileUntilTheJobRoadIsDoneWithIt)
{
    using End = YServerInterface::HostJobEnd;
    const std::filesystem::path spool = Folder() / "SD/Store/ktrdata.prn";
    const struct {
        const char* what;
        std::optional<End> end; // none: the intake refuses it
        bool fileStays;
    } cases[] = {
        {"ran", End::Ran, false},
        {"cancelled", End::Cancelled, false},
        {"not begun", End::NotBegun, true},
        {"refused by the intake", std::nullopt, false},
    };
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    jobRoadRuns = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        jobs.clear();
        toRun.clear();
        if (!c.end) {
            YServerInterface::SetHostJobSink([this](const BYTE* data, int length, YServerInterface::HostJobId,
                                                    CString&) {
                jobs.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
                return false;
            });
        }
        Files().ReplaceFile("SD/Store/ktrdata.prn", Job(1));
        ASSERT_TRUE(Serve([&] { return jobs.size() == 1; })) << Log();
        EXPECT_FALSE(Serve([&] { return jobs.size() > 1; }, 100ms)) << "read once";
        if (c.end) {
            EXPECT_TRUE(std::filesystem::exists(spool)) << "until the job road is done with it";
            server.JobDone(toRun.front().id, *c.end, 0);
        }
        EXPECT_EQ(std::filesystem::exists(spool), c.fileStays);
        if (c.fileStays) {
            ASSERT_EQ(jobs.size(), 2u) << "handed on again, from memory";
            server.JobDone(toRun.back().id, End::Ran, 1);
            EXPECT_FALSE(std::filesystem::exists(spool));
        }
        EXPECT_FALSE(Serve([&] { return jobs.size() > (c.fileStays ? 2u : 1u); }, 100ms)) << "never again";
    }
}

// The panel did not begin a spooled job, and the engine, asked why, reports
// the printer able again: the job is still the server's, and its file is not
// read as a second job meanwhile. It prints once.
TEST_F(PrintServer, ASpooledJobNotBegunIsNotReadAgainAsTheEngineReportsItCanPrint)
{
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    jobRoadRuns = false;
    Files().ReplaceFile("SD/Store/ktrdata.prn", Job(1));
    ASSERT_TRUE(Serve([&] { return jobs.size() == 1; })) << Log();
    Files().ReplaceFile("conditions.txt", "53\n");
    ASSERT_TRUE(PrinterStopped()); // noticed as the engine is asked
    ASSERT_NE(Log().find("reported condition 53"), std::string::npos) << Log();

    // Media back, noticed as the server asks the engine.
    Files().ReplaceFile("conditions.txt", "");
    server.JobDone(toRun.front().id, YServerInterface::HostJobEnd::NotBegun);
    toRun.erase(toRun.begin());
    jobRoadRuns = true;
    ASSERT_TRUE(Serve([&] { return !printed.empty(); })) << Log();
    EXPECT_FALSE(Serve([&] { return printed.size() > 1; }, 200ms)) << Log();
    EXPECT_EQ(printed, std::vector<std::string>{Job(1)}) << Log();
}

// A host's next job put in the spool file's place while the last one is
// under way, as a new file or written into the same one: it is taken as a
// job of its own, and the end of the last one leaves it in place.
TEST_F(PrintServer, TheNextJobPutInTheSpoolFilesPlaceMeanwhileIsNeitherRemovedNorLost)
{
    const std::filesystem::path spool = Folder() / "SD/Store/ktrdata.prn";
    const struct {
        const char* how;
        std::function<void(const std::string&)> put;
    } ways[] = {
        {"a new file moved into place",
         [&](const std::string& job) { Files().ReplaceFile("SD/Store/ktrdata.prn", job); }},
        {"the same file written anew", [&](const std::string& job) {
             const int fd = open(spool.c_str(), O_WRONLY | O_TRUNC);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(write(fd, job.data(), job.size()), static_cast<ssize_t>(job.size()));
             close(fd);
         }},
    };
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        jobs.clear();
        printed.clear();
        jobRoadRuns = false;
        Files().ReplaceFile("SD/Store/ktrdata.prn", Job(1));
        ASSERT_TRUE(Serve([&] { return jobs.size() == 1; })) << Log();
        way.put(Job(2));
        ASSERT_TRUE(Serve([&] { return server.WaitingJobs() == 1; })) << Log();
        jobRoadRuns = true;
        ASSERT_TRUE(Serve([&] { return printed.size() == 2; })) << Log();
        EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2)}));
        EXPECT_FALSE(std::filesystem::exists(spool)) << "the second one's end removes it";
        EXPECT_FALSE(Serve([&] { return printed.size() > 2; }, 100ms)) << "each once";
    }
}

// A host puts its next job in the spool file's place just as the server
// opens the file of the job under way: the file the server holds is that
// one, replaced and no longer at the name. It is not taken as a job again;
// the next one is. (The opening is held by the kernel's permission check,
// where the replacement is made: only where that check can be watched.)
TEST_F(PrintServer, AJobsFileReplacedAsTheServerOpensItIsNotTakenAgain)
{
    const std::filesystem::path spool = Folder() / "SD/Store/ktrdata.prn";
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    jobRoadRuns = false;
    Files().ReplaceFile("SD/Store/ktrdata.prn", Job(1));
    ASSERT_TRUE(Serve([&] { return jobs.size() == 1; })) << Log();

    const int opens = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
    if (opens >= 0 && fanotify_mark(opens, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, spool.c_str()) != 0) {
        close(opens);
        GTEST_SKIP() << "the file's opening cannot be held here";
    }
    if (opens < 0) GTEST_SKIP() << "opening a file cannot be held here (fanotify needs CAP_SYS_ADMIN)";
    std::atomic<bool> done{false};
    std::thread replacer([&] {
        bool replaced = false;
        while (!done) {
            pollfd wait{opens, POLLIN, 0};
            if (poll(&wait, 1, 20) != 1) continue;
            fanotify_event_metadata event{};
            if (read(opens, &event, sizeof event) != static_cast<ssize_t>(sizeof event)) continue;
            if (!replaced) Files().ReplaceFile("SD/Store/ktrdata.prn", Job(2));
            replaced = true;
            const fanotify_response allow{event.fd, FAN_ALLOW};
            EXPECT_EQ(write(opens, &allow, sizeof allow), static_cast<ssize_t>(sizeof allow));
            close(event.fd);
        }
    });
    server.ResumeServer(); // the server looks at the spool file again
    jobRoadRuns = true;
    const bool twoPrinted = Serve([&] { return printed.size() >= 2; });
    EXPECT_FALSE(Serve([&] { return printed.size() > 2; }, 200ms));
    done = true;
    replacer.join();
    close(opens);
    ASSERT_TRUE(twoPrinted) << Log();
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2)})) << Log();
    EXPECT_FALSE(std::filesystem::exists(spool));
}

// The server's end with the spool file's job not done: it waits in the file
// for the next start, which prints it once; a host port's job taken and not
// printed is named as such.
TEST_F(PrintServer, ASpooledJobNotDoneAtTheServersEndWaitsInItsFileForTheNextStart)
{
    const std::filesystem::path spool = Folder() / "SD/Store/ktrdata.prn";
    Files().MakeFile("SD/Store/ktrdata.prn", Job(1));
    {
        YServerInterface first;
        first.StartServer(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn", 0, L"", &window, kScriptMsg,
                          &cutSetting);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_TRUE(first.JobHandedOn());
    }
    EXPECT_TRUE(std::filesystem::exists(spool));
    EXPECT_NE(Log().find("the print server ended with the spool file's job not printed; it waits in the spool file "
                         "for the next start"),
              std::string::npos)
        << Log();
    EXPECT_EQ(Log().find("host job that the printer had not taken"), std::string::npos) << Log();
    toRun.clear();

    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    ASSERT_TRUE(Serve([&] { return printed.size() == 1; })) << Log();
    EXPECT_FALSE(std::filesystem::exists(spool));
    EXPECT_FALSE(Serve([&] { return printed.size() > 1; }, 100ms));
}

} // namespace
