// The print server on its host ports and the spool file: hosts are sockets
// of the test on 127.0.0.1, the job sink records what reaches the job road,
// and a window records the status codes the server posts.
#include "jobgate/YServerInterface.h"

#include "mfc/CWnd.h"
#include "mfc/MessageLoop.h"
#include "testkit/DeviceFolderTest.h"
#include "testkit/Fifos.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr UINT kScriptMsg = WM_APP + 7;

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

class PrintServer : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders();
        mfc::ResetWindowSystem();
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 132, 64), nullptr, 0));
        YServerInterface::SetHostJobSink([this](const BYTE* data, int length) {
            jobs.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        });
        Files().MakeFile("hostports.ini", "# test ports\nCOM3 = 0\nCOM2 = 0\n");
    }
    void TearDown() override
    {
        server.StopServer();
        YServerInterface::SetHostJobSink(nullptr);
        mfc::ResetWindowSystem();
        DeviceFolderTest::TearDown();
    }

    bool Start(connection_t connection, const wchar_t* port)
    {
        return server.StartServer(connection, port, 0, L"", &window, kScriptMsg, &cutSetting);
    }

    // Runs the loop, in real time, until done holds; false once limit passed.
    bool Serve(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            mfc::RunUntilIdle();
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

    PostedCodes window;
    YServerInterface server;
    std::vector<std::string> jobs;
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
    // Served in turn, the whole job comes last.
    ASSERT_TRUE(Serve([&] { return !jobs.empty() && window.codes.back() == 4; })) << Log();
    EXPECT_EQ(jobs, std::vector<std::string>{Job(3)});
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
    for (size_t i = 0; i < window.codes.size(); ++i) EXPECT_EQ(window.codes[i], i % 2 ? 4u : 3u) << i;
}

TEST_F(PrintServer, TakesTheSpoolFileOnceWhenAHostClosesIt)
{
    Files().MakeFile("SD/Store/ktrdata.prn", Job(1)); // spooled before the start
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    EXPECT_EQ(jobs, std::vector<std::string>{Job(1)});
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

TEST_F(PrintServer, JobsWaitWhileThePrinterCannotPrintAndAreHandedOnOnceWhenItCan)
{
    ASSERT_TRUE(Start(CONNECTION_USB, L"COM3:"));
    server.SetMaxJobBytes(2 * Job(1).size());
    server.HaveFirmwareError(true, 53); // media out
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

    server.HaveFirmwareError(false, 1024); // another message: the printer still cannot print
    EXPECT_TRUE(jobs.empty());
    server.HaveFirmwareError(false, 0); // media back
    EXPECT_EQ(jobs, (std::vector<std::string>{Job(1), Job(2)}));
    server.HaveFirmwareError(false, 0);
    mfc::RunUntilIdle();
    EXPECT_EQ(jobs.size(), 2u) << "each waiting job is handed on once";
    EXPECT_EQ(window.codes, (std::vector<WPARAM>{3, 3, 3, 4, 4, 4})) << "the refused job ends too";
}

TEST_F(PrintServer, ASpooledJobStaysInItsFileWhileThePrinterCannotPrint)
{
    ASSERT_TRUE(Start(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn"));
    server.HaveFirmwareError(true, 53);
    Files().MakeFile("SD/Store/ktrdata.prn", Job(1));
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 100ms));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "SD/Store/ktrdata.prn"));
    server.HaveFirmwareError(false, 0);
    EXPECT_EQ(jobs, std::vector<std::string>{Job(1)});
    EXPECT_FALSE(std::filesystem::exists(Folder() / "SD/Store/ktrdata.prn"));
}

} // namespace
