// The print server on its host ports: hosts are sockets of the test on
// 127.0.0.1 (PrintServerFixture.h). The spool file's tests are in
// SpoolFileTest.cpp.
#include "PrintServerFixture.h"

#include <fcntl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace print_server_test;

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
        {"COM3 = 0\ncom3 = 9200\n", CONNECTION_USB, L"COM3:", true,
         "line 2: \"com3 = 9200\" sets COM3 again; line 1 set it first; it is left out"},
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
// on again (though no label of it printed), one the engine failed is not
// printed (a port job has no file to wait in), and one the panel did not
// begin is handed on again, first in line; the log says which.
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
        {"failed by the engine", End::EngineFailed, 1, false,
         "the printer failed the host job of " + std::to_string(Job(1).size()) +
             " bytes after 1 label (the disk is full (engine error 29)); the rest of it was not printed"},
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
        server.JobDone(toRun.front().id, c.end, c.labels, "the disk is full (engine error 29)");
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

} // namespace
