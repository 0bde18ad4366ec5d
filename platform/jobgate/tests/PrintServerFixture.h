// The print server under test: hosts are sockets of the test on 127.0.0.1,
// the job sink records what reaches the job road, a small job road runs each
// job as the panel would (its labels to the simulated engine, one unless the
// job asks for more with "^PQn", after those an earlier run printed), and a
// window records the status codes the server posts.
#pragma once

#include "jobgate/YServerInterface.h"

#include "devices/Devices.h"
#include "devices/RasterStream.h"
#include "mfc/CWnd.h"
#include "mfc/MessageLoop.h"
#include "testkit/DeviceFolderTest.h"
#include "wince/Files.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace print_server_test {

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

inline std::string Job(int n)
{
    return "^XA^FO10,10^A0N,20,20^FDlabel " + std::to_string(n) + "^FS^XZ";
}

// A job of so many labels, as the fixture's job road reads it.
inline std::string JobOfLabels(int n, int labels)
{
    return "^XA^PQ" + std::to_string(labels) + "^FO10,10^A0N,20,20^FDlabel " + std::to_string(n) + "^FS^XZ";
}

inline int LabelsOf(const std::string& job)
{
    const size_t quantity = job.find("^PQ");
    return quantity == std::string::npos ? 1 : std::atoi(job.c_str() + quantity + 3);
}

// Whether a condition keeps the engine from printing now.
inline bool PrinterStopped()
{
    const HANDLE engine = CreateFile(L"PRN1:", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    devices::RasterPrintState state;
    DWORD done = 0;
    const bool asked = DeviceIoControl(engine, devices::IOCTL_RASTER_PRINT_STATE, nullptr, 0, &state, sizeof state,
                                       &done, nullptr);
    CloseHandle(engine);
    return asked && state.stoppedBy != 0;
}

// One label to the engine, as the print library sends it, its height the
// label's place in its job (1 the first), so that a test tells the labels of
// a job apart; false when the engine refused it. The engine's number of the
// label in number.
inline bool PrintALabel(DWORD* number = nullptr, DWORD place = 1)
{
    const HANDLE engine = CreateFile(L"PRN1:", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    devices::RasterLabelHeader header;
    header.widthDots = 8;
    header.heightLines = place;
    header.bytesPerLine = 1;
    header.sequence = place;
    const std::vector<BYTE> lines(place, 0xFF);
    DWORD done = 0;
    DWORD printedAs = 0;
    const bool printed =
        DeviceIoControl(engine, devices::IOCTL_RASTER_LABEL_START, &header, sizeof header, nullptr, 0, &done,
                        nullptr) &&
        WriteFile(engine, lines.data(), place, &done, nullptr) &&
        DeviceIoControl(engine, devices::IOCTL_RASTER_LABEL_END, nullptr, 0, &printedAs, sizeof printedAs, &done,
                        nullptr);
    CloseHandle(engine);
    if (number) *number = printedAs;
    return printed;
}

// The labels printed put on the card, as the panel does at a job's end.
inline bool CommitLabels()
{
    const HANDLE engine = CreateFile(L"PRN1:", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD done = 0;
    const bool committed =
        DeviceIoControl(engine, devices::IOCTL_RASTER_COMMIT_LABELS, nullptr, 0, nullptr, 0, &done, nullptr);
    CloseHandle(engine);
    return committed;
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
                                                CString& notTaken) {
            const std::string bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
            if (wholeJobsOnly && !bytes.ends_with("^XZ")) {
                notTaken = L"no end marker";
                return false;
            }
            jobs.push_back(bytes);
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
    // printer cannot print is not begun; one begun prints its labels after
    // those an earlier run printed, each told to the server, put on the card
    // before the job is done, or is cancelled when the engine refuses one;
    // failLabel (counted from 1 in the job) makes the engine fail that one.
    void RunJobRoad()
    {
        using End = YServerInterface::HostJobEnd;
        while (jobRoadRuns && !toRun.empty() && printed.size() < printAtMost) {
            const ToRun next = toRun.front();
            toRun.erase(toRun.begin());
            YServerInterface& server = *roadServer;
            if (PrinterStopped()) {
                server.JobDone(next.id, End::NotBegun);
                continue;
            }
            const long long before = server.LabelsPrintedBefore(next.id);
            long long labels = 0;
            bool refused = false;
            for (long long place = before + 1; place <= LabelsOf(next.job); ++place) {
                if (place == failLabel) {
                    CommitLabels(); // those printed, as the session does at any end
                    server.JobDone(next.id, End::EngineFailed, labels, "the engine did not finish the label");
                    refused = true;
                    break;
                }
                DWORD number = 0;
                if (!PrintALabel(&number, static_cast<DWORD>(place))) break;
                server.LabelPrinted(next.id, number);
                ++labels;
            }
            if (refused) continue;
            const bool allPrinted = before + labels == LabelsOf(next.job) && CommitLabels();
            if (allPrinted) printed.push_back(next.job);
            server.JobDone(next.id, allPrinted ? End::Ran : End::Cancelled, labels);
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
    size_t printAtMost = SIZE_MAX; // jobs the road prints, then waits
    long long failLabel = 0;
    // The server the job road tells what became of its jobs.
    YServerInterface* roadServer = &server;
    // The job intake takes only jobs with an end marker.
    bool wholeJobsOnly = false;
    int cutSetting = 1;
};

// ---- the spool file ----

constexpr const wchar_t* kSpoolPort = L"\\SD\\Store\\ktrdata.prn";

class SpoolFile : public PrintServer {
protected:
    std::filesystem::path Spool() const { return Folder() / "SD/Store/ktrdata.prn"; }
    // The files taken from the spool file and not done with, oldest first.
    std::vector<std::string> Taken() const
    {
        std::vector<std::string> names;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(Folder() / "SD/Store")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("ktrdata.prn.job-")) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Contents(const std::string& taken) { return Files().Contents("SD/Store/" + taken); }
    bool StartOnTheSpoolFile() { return Start(CONNECTION_SPOOL_FILE, kSpoolPort); }
};

inline void Put(int fd, const std::string& bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) return;
        at += static_cast<size_t>(n);
    }
}

inline void WriteFile(const std::filesystem::path& path, int flags, const std::string& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | flags, 0644);
    Put(fd, bytes);
    close(fd);
}

} // namespace print_server_test
