// TovraII as a user runs it, in a terminal, for tests of a job on each road
// it comes by (the drive, a host port, the spool file): a device folder for
// the road with its logs, jobs whose labels carry their numbers in a bar
// code, the pictures the program draws for a job's screens (as a headless
// run draws them), and the program, whose LCD is compared with them. A wait
// that runs out saves what the test saw (testkit/Waiting.h: the device
// folder, the terminal, the LCD, the processes), with each of the
// program's threads and where it waits.
#pragma once

#include "PageTestSupport.h"
#include "PrintedLabels.h"
#include "RunningTovraII.h"

#include "testkit/LoopbackHost.h"
#include "testkit/ProgramRun.h"
#include "testkit/TerminalScreen.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/Waiting.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace app_test::job_roads {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRows = 40;
constexpr int kColumns = 80;
// The LCD between its title bar and its key-hint bar: no animation runs
// there (the waiting ring turns in the title bar, the hints roll below).
constexpr int kFirstRow = 10;
constexpr int kLastRow = 25;
// Generous, for a loaded machine under the sanitizers.
constexpr auto kLimit = 60s;

// ---- jobs ----

// One label format of labels numbered SN-first on; a prompted field makes
// it ask before its first label.
struct Format {
    int first;
    int count;
    bool prompted;
};

inline std::string NumberedJob(const std::vector<Format>& formats)
{
    std::string job = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KVN-DOCUMENT><LABELS>";
    for (const Format& format : formats) {
        job += "<LABEL HEIGHT=\"1\"><BARCODE POSITION-X=\"0.2\" POSITION-Y=\"0.2\" HEIGHT=\"0.6\" "
               "TYPE=\"CODE 128 A\" DENSITY=\"20\"><DATASOURCE><SEQUENCE START=\"" +
               std::to_string(format.first) + "\" INCREMENT=\"1\" NUMBER-OF-LABELS=\"" +
               std::to_string(format.count) + "\" PREFIX=\"SN-\"/></DATASOURCE></BARCODE>";
        if (format.prompted) {
            job += "<TEXT POSITION-X=\"2.8\" POSITION-Y=\"0.2\"><DATASOURCE><PROMPT-TEXT PROMPT=\"Lot?\" "
                   "DEFAULT=\"L-1\"/></DATASOURCE></TEXT>";
        }
        job += "</LABEL>";
    }
    return job + "</LABELS></KVN-DOCUMENT>\n";
}

inline std::vector<std::string> Numbers(int first, int last)
{
    std::vector<std::string> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back("SN-" + std::to_string(n));
    return numbers;
}

// A host's job of one label, HOST-1.
inline const std::string kHostJob = "^XA^FO50,50^BCN,80,Y,N,N^FDHOST-1^FS^XZ";

// ---- the device folder and its logs ----

enum class Road { Drive, Port, SpoolFile };

inline const char* Name(Road road)
{
    switch (road) {
    case Road::Drive: return "the drive";
    case Road::Port: return "a host port";
    case Road::SpoolFile: return "the spool file";
    }
    return "";
}

inline void PrintTo(Road road, std::ostream* out)
{
    *out << Name(road);
}

// How many times part comes in the text.
inline int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The number that follows each time the prefix comes in the text.
inline std::vector<int> NumbersAfter(const std::string& text, const std::string& prefix)
{
    std::vector<int> numbers;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        numbers.push_back(std::atoi(text.c_str() + at + prefix.size()));
    }
    return numbers;
}

inline constexpr const char* kSpoolFile = "SD/Store/ktrdata.prn";

// A device folder for a road: an engine without a cutter (a cut would end
// the message table's first run), a free host port, or the spool file served.
class RoadDevice : public testkit::TestDeviceFolder {
public:
    explicit RoadDevice(Road road) : TestDeviceFolder("resume"), m_road(road)
    {
        MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n");
        if (road == Road::SpoolFile) {
            MakeFile("registry.txt", "registry 1\n"
                                     "[\"Software\\RHK\\SysSetup\\OnLineSetup\"]\n"
                                     "\"ConnectionType\" = int 2\n"
                                     "end\n");
        } else {
            m_port = testkit::FreeLoopbackPort();
            MakeFile("hostports.ini", "COM3 = " + std::to_string(m_port) + "\n");
        }
    }
    Road GetRoad() const { return m_road; }
    bool HostRoad() const { return m_road != Road::Drive; }
    // A job of the road's host: on the port, or as the spool file.
    bool SendHostJob(const std::string& job) const
    {
        if (m_road == Road::SpoolFile) {
            ReplaceFile(kSpoolFile, job);
            return true;
        }
        return testkit::SendWhenListening(m_port, job, kLimit);
    }
    // A job of the road's host, once the print server has taken it whole:
    // the port closed the connection, or the spool file was moved aside.
    ::testing::AssertionResult SendHostJobTaken(const std::string& job) const
    {
        const bool taken = m_road == Road::SpoolFile ? SpoolAndWaitForTheTake(job) : SendAndWaitForTheClose(job);
        if (taken) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the print server did not take the host job; its log:\n"
                                             << ServerLog();
    }
    // The spool file's jobs the server took and has not done with, oldest
    // first: they wait in their files.
    std::vector<std::string> SpoolJobsWaiting() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(*this / fs::path(kSpoolFile).parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(fs::path(kSpoolFile).filename().string() + ".job-")) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        std::vector<std::string> jobs;
        for (const std::string& name : names) jobs.push_back(Contents(fs::path(kSpoolFile).parent_path() / name));
        return jobs;
    }
    void Conditions(const std::string& lines) const { ReplaceFile("conditions.txt", lines); }
    std::string PanelLog() const { return Contents("SD/Store/Logging/PANEL_LOG.TXT"); }
    std::string ServerLog() const { return Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT"); }
    // The labels that each job cancelled printed, as the panel's log says.
    std::vector<int> PanelCancels() const { return NumbersAfter(PanelLog(), "Print job cancelled after "); }
    // The labels that each host job of so many bytes printed before the
    // panel cancelled it, as the print server's log says.
    std::vector<int> ServerCancels(size_t jobBytes) const
    {
        return NumbersAfter(ServerLog(),
                            "the panel cancelled the host job of " + std::to_string(jobBytes) + " bytes after ");
    }

    int LabelCount() const { return page_test::LabelsPrinted(*this / "Output"); }
    // The values of the labels printed, in their order.
    std::vector<std::string> Printed() const { return app_test::ScanPrintedLabels(*this / "Output"); }

private:
    bool SendAndWaitForTheClose(const std::string& job) const
    {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = testkit::LoopbackAddress(m_port);
        bool closed = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                      send(fd, job.data(), job.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(job.size()) &&
                      shutdown(fd, SHUT_WR) == 0;
        if (closed) {
            // Served one host after another: the server reads this one once the
            // job before it is in, and closes it once it has read it whole.
            pollfd wait{fd, POLLIN, 0};
            char byte = 0;
            closed = poll(&wait, 1, static_cast<int>(std::chrono::milliseconds(kLimit).count())) == 1 &&
                     recv(fd, &byte, 1, 0) == 0;
        }
        if (fd >= 0) close(fd);
        return closed;
    }
    bool SpoolAndWaitForTheTake(const std::string& job) const
    {
        const int notify = inotify_init1(IN_CLOEXEC);
        const fs::path spool = *this / kSpoolFile;
        bool taken = notify >= 0 && inotify_add_watch(notify, spool.parent_path().c_str(), IN_MOVED_FROM) >= 0;
        if (taken) {
            ReplaceFile(kSpoolFile, job);
            taken = testkit::WaitUntil(kLimit, [&] {
                pollfd wait{notify, POLLIN, 0};
                alignas(inotify_event) char events[4096];
                if (poll(&wait, 1, 100) != 1) return false;
                const ssize_t got = ::read(notify, events, sizeof events);
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    if (event->len > 0 && std::string_view(event->name) == spool.filename().string()) return true;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
                return false;
            });
        }
        if (notify >= 0) close(notify);
        return taken;
    }

    Road m_road;
    int m_port = 0;
};

// ---- what the LCD shows ----

inline std::string Trimmed(const std::string& row)
{
    const size_t first = row.find_first_not_of(' ');
    const size_t last = row.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : row.substr(first, last - first + 1);
}

// A job takes one step of a key script before each label: the step after
// the prompt's Return is taken before the job asks its question.
inline constexpr const char* kTheJobsStep = "wait 0.1\n";
// From the status screen of an engine without a cutter to the drive's one
// file, which the last Return prints.
inline constexpr const char* kPrintTheDrivesFile = "menu\ndown\ndown\ndown\ndown\nreturn\nreturn\nreturn\n";
// The step that draws the LCD as a terminal of kRows draws it.
inline const std::string kDraw = "draw " + std::to_string(kRows) + "\n";

// The pictures a headless run draws on a device with the drive's file
// (each "draw" step of the script one, the rows kFirstRow to kLastRow), in
// their order; count of them are expected.
inline std::vector<std::string> DrawnPictures(const std::string& driveFile, const std::string& script, size_t count)
{
    RoadDevice device(Road::Drive);
    device.MakeFile("Hard Disk/job.zpl", driveFile);
    const testkit::ProgramRun run = testkit::RunKeyScript(TOVRA_II_PROGRAM, device, script);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> drawn;
    std::istringstream lines(run.out);
    std::string picture;
    int row = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line == "--") {
            drawn.push_back(picture);
            picture.clear();
            row = 0;
            continue;
        }
        if (++row >= kFirstRow && row <= kLastRow) picture += Trimmed(line) + "\n";
    }
    EXPECT_EQ(drawn.size(), count) << run.out;
    drawn.resize(count);
    return drawn;
}

// The pictures of a job's screens: its prompt, the media-out and ribbon-out
// dialogs, the resume question and "Printing cancelled.".
struct Pictures {
    std::string prompt, mediaOut, ribbonOut, question, cancelled;
};

inline const Pictures& ProgramsPictures()
{
    static const Pictures pictures = [] {
        const std::vector<std::string> drawn = DrawnPictures(
            NumberedJob({{1, 2, true}}),
            kPrintTheDrivesFile + kDraw + "condition 53 on\ncondition 58 on\n" + kDraw + "return\n" + kDraw +
                "return\nreturn\n" + kTheJobsStep + kDraw +
                // Quit, the conditions gone; the job again, and Menu as it prints.
                "menu\ncondition 53 off\ncondition 58 off\n" + kPrintTheDrivesFile + "return\nmenu\n" + kDraw +
                "return\n",
            5);
        return Pictures{drawn[0], drawn[1], drawn[2], drawn[3], drawn[4]};
    }();
    return pictures;
}

// TovraII in a terminal on the device, and what its LCD shows now.
class Panel {
public:
    explicit Panel(const RoadDevice& device) : m_device(device), m_tovra(device, kRows, kColumns) {}

    RunningTovraII& Program() { return m_tovra; }
    std::string Lcd()
    {
        m_screen.Feed(std::string_view(m_tovra.Screen()).substr(m_fed));
        m_fed = m_tovra.Screen().size();
        std::string rows;
        for (int row = kFirstRow; row <= kLastRow; ++row) rows += Trimmed(m_screen.Row(row)) + "\n";
        return rows;
    }
    // Until done holds; once the limit has passed, what the test saw is
    // saved, and the error output says where.
    ::testing::AssertionResult Until(const std::function<bool()>& done)
    {
        if (testkit::WaitUntil(kLimit, done, [this] { m_tovra.Idle(10ms); })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the wait ran out; the LCD, the device folder and the program's "
                                                "state are saved (see \"testkit:\" on the error output)";
    }
    ::testing::AssertionResult Shows(const std::string& picture)
    {
        const ::testing::AssertionResult shown = Until([&] { return Lcd() == picture; });
        if (shown) return shown;
        return ::testing::AssertionFailure() << "the LCD shows\n"
                                             << Lcd() << "in place of\n"
                                             << picture << shown.message();
    }
    void Press(const std::string& key) { m_tovra.Type(key); }
    ::testing::AssertionResult Labels(int count)
    {
        return Until([&] { return m_device.LabelCount() >= count; });
    }
    ::testing::AssertionResult Logged(const std::string& line)
    {
        return Until([&] { return m_device.PanelLog().find(line) != std::string::npos; });
    }
    // The first frame, with the LCD drawn in it: more than its border.
    ::testing::AssertionResult Started()
    {
        const auto drawn = [&] {
            std::string lcd = Lcd();
            for (size_t at = lcd.find(kBorder); at != std::string::npos; at = lcd.find(kBorder, at))
                lcd.erase(at, kBorder.size());
            return lcd.find_first_not_of(" \n") != std::string::npos;
        };
        if (!m_tovra.WaitForScreen("Esc = quit")) return ::testing::AssertionFailure() << "no first frame";
        return Until(drawn);
    }

private:
    // Each thread of the program, its state and where it waits: which of
    // them holds a job up.
    void SaveThreads(const fs::path& into) const
    {
        const fs::path tasks = fs::path("/proc") / std::to_string(m_tovra.Pid()) / "task";
        std::ofstream threads(into / "program-threads.txt");
        std::error_code error;
        for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
            std::string stat, waitsIn;
            std::getline(std::ifstream(task.path() / "stat"), stat);
            std::getline(std::ifstream(task.path() / "wchan"), waitsIn);
            threads << stat << "\n  waits in: " << waitsIn << "\n";
        }
    }

    static constexpr std::string_view kBorder = "│";
    const RoadDevice& m_device;
    RunningTovraII m_tovra;
    testkit::TerminalScreen m_screen{kRows, kColumns};
    size_t m_fed = 0;
    testkit::Witness m_witness{[this](const fs::path& into) { SaveThreads(into); }};
};

} // namespace app_test::job_roads
