// The print server on the spool file: a host's job is taken as the host
// closes the file (moved aside to a name of the server's own), read from
// there, and removed once the job road is done with it; whatever a host does
// at the spool file's name meanwhile is a new job.
#include "PrintServerFixture.h"

#include "testkit/CardWorlds.h"
#include "testkit/Fifos.h"
#include "testkit/PowerCut.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace print_server_test;

TEST_F(SpoolFile, AJobIsTakenAsItsHostClosesItAndGoesOncePrinted)
{
    Files().MakeFile("SD/Store/ktrdata.prn", Job(1)); // spooled before the start
    ASSERT_TRUE(StartOnTheSpoolFile());
    EXPECT_EQ(jobs, std::vector<std::string>{Job(1)});
    EXPECT_FALSE(fs::exists(Spool())) << "moved aside at once";
    EXPECT_EQ(Taken(), std::vector<std::string>{"ktrdata.prn.job-000001"}) << "until the job road has run it";
    ASSERT_TRUE(Serve([&] { return printed.size() == 1; })) << Log();
    EXPECT_EQ(Taken(), std::vector<std::string>{});

    server.SetMaxJobBytes(100);
    Files().MakeFile("SD/Store/KTRDATA.PRN", std::string(200, 'x'));
    Files().MakeFile("SD/Store/other.prn", Job(2));
    Files().ReplaceFile("SD/Store/ktrdata.prn", Job(4));
    ASSERT_TRUE(ServeJobs(2)) << Log();
    EXPECT_EQ(jobs, (std::vector<std::string>{Job(1), Job(4)}));
    EXPECT_NE(Log().find("the job of 200 bytes is larger"), std::string::npos) << Log();
    EXPECT_TRUE(fs::exists(Folder() / "SD/Store/other.prn"));
    EXPECT_EQ(window.codes, (std::vector<WPARAM>{3, 4, 3, 4}));
    ASSERT_TRUE(Serve([&] { return Taken().empty(); })) << Log();
}

// What is no regular file at the spool file's name is neither read nor
// followed: it is set aside with a log line, and the name takes the next job.
TEST_F(SpoolFile, IsTakenOnlyAsARegularFile)
{
    const struct {
        const char* what;
        std::function<void()> make;
        std::string logged;
    } cases[] = {
        {"a link to a file", [&] { fs::create_symlink(Folder() / "job.zpl", Spool()); },
         "a link, which is not followed"},
        {"a link that leads nowhere", [&] { fs::create_symlink("gone.zpl", Spool()); },
         "a link, which is not followed"},
        {"a folder", [&] { fs::create_directories(Spool()); }, "no regular file"},
        {"a pipe", [&] { testkit::MakeFifo(Spool()); }, "no regular file"},
    };
    Files().MakeFile("job.zpl", Job(1));
    Files().MakeFolder("SD/Store");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        bool started = false;
        EXPECT_TRUE(testkit::EndsWithin(5s, [&] { started = StartOnTheSpoolFile(); }, {Spool()}));
        EXPECT_TRUE(started);
        EXPECT_TRUE(jobs.empty());
        EXPECT_NE(Log().find(std::string(c.logged) + "; not printed, ktrdata.prn is no regular file; set aside as"),
                  std::string::npos)
            << Log();
        EXPECT_FALSE(fs::exists(fs::symlink_status(Spool()))) << "set aside";
        EXPECT_EQ(Files().Contents("job.zpl"), Job(1));
        server.StopServer();
        fs::remove_all(Folder() / "SD/Store");
        Files().MakeFolder("SD/Store");
    }
    ASSERT_TRUE(StartOnTheSpoolFile());
    Files().ReplaceFile("SD/Store/ktrdata.prn", Job(2));
    ASSERT_TRUE(ServeJobs(1)) << Log();
    EXPECT_EQ(jobs, std::vector<std::string>{Job(2)});
}

// Jobs spooled while the printer cannot print are taken and wait in their
// files, unread and not begun; each prints once it can, in order.
TEST_F(SpoolFile, JobsWaitInTheirFilesWhileThePrinterCannotPrint)
{
    ASSERT_TRUE(StartOnTheSpoolFile());
    devices::Printer().RaiseCondition(53);
    Files().MakeFile("SD/Store/ktrdata.prn", Job(1));
    ASSERT_TRUE(Serve([&] { return Taken().size() == 1; })) << Log();
    Files().MakeFile("SD/Store/ktrdata.prn", Job(2)); // written over: a new job, the first one kept
    server.HaveFirmwareError(false, 0);                // Return on the media-out dialog
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 100ms));
    EXPECT_EQ(Taken(), (std::vector<std::string>{"ktrdata.prn.job-000001", "ktrdata.prn.job-000002"}));
    EXPECT_TRUE(window.codes.empty()) << "a job waiting in its file has not begun";
    devices::Printer().ClearCondition(53);
    ASSERT_TRUE(Serve([&] { return printed.size() == 2 && window.codes.size() == 4; })) << Log();
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2)}));
    EXPECT_EQ(window.codes, (std::vector<WPARAM>{3, 4, 3, 4}));
    EXPECT_EQ(Taken(), std::vector<std::string>{});
}

// A host that writes the spool file in parts, with pauses, keeps it open:
// another host's close, or a restart of the server, takes the file aside,
// and the host's later parts go into the taken file; it is read once the
// host has closed it, whole.
TEST_F(SpoolFile, ATakenFileIsReadOnlyOnceItsWriterClosedIt)
{
    ASSERT_TRUE(StartOnTheSpoolFile());
    const std::string parts[] = {"^XA^FO10,10^A0N,20,20", "^FDin three parts", "^FS^XZ"};
    const int writer = open(Spool().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, parts[0].data(), parts[0].size()), static_cast<ssize_t>(parts[0].size()));
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 100ms));
    server.StopServer();
    ASSERT_TRUE(StartOnTheSpoolFile());
    EXPECT_EQ(Taken(), std::vector<std::string>{"ktrdata.prn.job-000001"});
    ASSERT_EQ(write(writer, parts[1].data(), parts[1].size()), static_cast<ssize_t>(parts[1].size()));
    const int other = open(Spool().c_str(), O_WRONLY | O_CREAT, 0644); // another host's empty file
    close(other);
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 100ms));

    ASSERT_EQ(write(writer, parts[2].data(), parts[2].size()), static_cast<ssize_t>(parts[2].size()));
    close(writer);
    ASSERT_TRUE(Serve([&] { return !printed.empty(); })) << Log();
    EXPECT_EQ(printed, std::vector<std::string>{parts[0] + parts[1] + parts[2]});
    EXPECT_EQ(Taken(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(Spool()));
}

// A job read from its taken file stays in it until the job road is done
// with it: the file goes once the job ran or was cancelled, or the intake
// refused it; a job the panel did not begin waits again, from memory; one
// the engine failed waits in its file for the next start, named in the log
// with the engine's reason. None is read a second time meanwhile.
TEST_F(SpoolFile, AJobStaysInItsFileUntilTheJobRoadIsDoneWithIt)
{
    using End = YServerInterface::HostJobEnd;
    const struct {
        const char* what;
        std::optional<End> end; // none: the intake refuses it
        bool fileStays;
        std::string logged;
    } cases[] = {
        {"ran", End::Ran, false, ""},
        {"cancelled", End::Cancelled, false, "the panel cancelled the host job"},
        {"not begun", End::NotBegun, true, "the panel did not begin the host job"},
        {"refused by the intake", std::nullopt, false, "the job intake did not take the host job"},
        {"failed by the engine", End::EngineFailed, true,
         "the printer failed the host job of " + std::to_string(Job(1).size()) +
             " bytes after 0 labels (the disk is full (engine error 29)); it waits in ktrdata.prn.job-000005 for "
             "the next start"},
    };
    bool intakeTakes = true;
    YServerInterface::SetHostJobSink([&](const BYTE* data, int length, YServerInterface::HostJobId id,
                                         CString& notTaken) {
        jobs.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        toRun.push_back({jobs.back(), id});
        notTaken = L"no end marker";
        return intakeTakes;
    });
    ASSERT_TRUE(StartOnTheSpoolFile());
    jobRoadRuns = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        jobs.clear();
        toRun.clear();
        intakeTakes = c.end.has_value();
        Files().ReplaceFile("SD/Store/ktrdata.prn", Job(1));
        ASSERT_TRUE(Serve([&] { return jobs.size() == 1; })) << Log();
        EXPECT_FALSE(Serve([&] { return jobs.size() > 1; }, 100ms)) << "read once";
        if (c.end) {
            EXPECT_EQ(Taken().size(), 1u) << "until the job road is done with it";
            const std::string told = server.JobDone(toRun.front().id, *c.end, 0, "the disk is full (engine error 29)");
            EXPECT_TRUE(c.logged.empty() ? told.empty() : told.starts_with(c.logged)) << told;
        }
        EXPECT_EQ(Taken().size(), c.fileStays ? 1u : 0u);
        if (!c.logged.empty()) {
            EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        }
        if (c.end == End::NotBegun) {
            ASSERT_EQ(jobs.size(), 2u) << "handed on again, from memory";
            server.JobDone(toRun.back().id, End::Ran, 1);
            EXPECT_EQ(Taken().size(), 0u);
        }
        EXPECT_FALSE(Serve([&] { return jobs.size() > (c.end == End::NotBegun ? 2u : 1u); }, 100ms))
            << "never again while the server runs";
    }
    server.StopServer();
    ASSERT_TRUE(StartOnTheSpoolFile());
    EXPECT_FALSE(Serve([&] { return jobs.size() > 1; }, 100ms)) << "nor after a restart of the server";
    server.StopServer();
    jobs.clear();
    YServerInterface nextStart;
    nextStart.StartServer(CONNECTION_SPOOL_FILE, kSpoolPort, 0, L"", &window, kScriptMsg, &cutSetting);
    EXPECT_EQ(jobs, std::vector<std::string>{Job(1)}) << "the job the engine failed, read at the next start";
}

// The panel did not begin a spooled job, and the engine, asked why, reports
// the printer able again: the job is still the server's, and its file is not
// read as a second job meanwhile. It prints once.
TEST_F(SpoolFile, AJobNotBegunIsNotReadAgainAsTheEngineReportsItCanPrint)
{
    ASSERT_TRUE(StartOnTheSpoolFile());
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

// The server's end with spooled jobs not done, one under way and one not yet
// read: they wait in their files for the next start, which prints them once,
// oldest first; the server's log names them.
TEST_F(SpoolFile, JobsNotDoneAtTheServersEndWaitInTheirFilesForTheNextStart)
{
    Files().MakeFile("SD/Store/ktrdata.prn", Job(1));
    {
        YServerInterface first;
        first.StartServer(CONNECTION_SPOOL_FILE, kSpoolPort, 0, L"", &window, kScriptMsg, &cutSetting);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_TRUE(first.JobHandedOn());
        Files().MakeFile("SD/Store/ktrdata.prn", Job(2));
        for (int turn = 0; turn < 100 && Taken().size() < 2; ++turn) {
            mfc::RunUntilIdle();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(Taken().size(), 2u);
    }
    EXPECT_EQ(Contents("ktrdata.prn.job-000001"), Job(1));
    EXPECT_EQ(Contents("ktrdata.prn.job-000002"), Job(2));
    EXPECT_NE(Log().find("the print server ended with 2 spool file jobs not printed; they wait in "
                         "ktrdata.prn.job-000001 and ktrdata.prn.job-000002 for the next start"),
              std::string::npos)
        << Log();
    EXPECT_EQ(Log().find("host job that the printer had not taken"), std::string::npos) << Log();
    toRun.clear();
    jobs.clear();

    Files().MakeFile("SD/Store/ktrdata.prn", Job(3)); // spooled while the panel was off
    ASSERT_TRUE(StartOnTheSpoolFile());
    ASSERT_TRUE(Serve([&] { return printed.size() == 3; })) << Log();
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2), Job(3)}));
    EXPECT_EQ(Taken(), std::vector<std::string>{});
    EXPECT_FALSE(Serve([&] { return printed.size() > 3; }, 100ms));
}

// On a real exFAT card (mounted through FUSE over a loop device), taken out
// and put back between two starts, which numbers its files anew: the jobs
// taken and not printed are known by their names, and print once, oldest
// first.
TEST_F(SpoolFile, OnAnExfatCardJobsTakenWaitAcrossATakeOutAndPrintOnceOldestFirst)
{
    fs::remove_all(Folder() / "SD/Store");
    testkit::ExfatCard card(Folder() / "SD/Store");
    if (!card.Mounted()) GTEST_SKIP() << "no exFAT card on this machine: " << card.Why();
    ASSERT_TRUE(StartOnTheSpoolFile()) << Log();
    devices::Printer().RaiseCondition(53);
    for (size_t n = 1; n <= 3; ++n) {
        WriteFile(Spool(), O_APPEND, Job(static_cast<int>(n)));
        ASSERT_TRUE(Serve([&] { return Taken().size() == n; })) << Log();
    }
    server.StopServer();
    ASSERT_TRUE(card.TakeOutAndPutBack()) << card.Why();

    devices::Printer().ClearCondition(53);
    ASSERT_TRUE(StartOnTheSpoolFile());
    ASSERT_TRUE(Serve([&] { return printed.size() == 3 && Taken().empty(); })) << Log();
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2), Job(3)}));
    EXPECT_FALSE(Serve([&] { return printed.size() > 3; }, 200ms));
    server.StopServer();
}

// ---- every way a host writes the spool file ----

// How a host puts its jobs at the spool file's name, one after another:
// each job's bytes a call of write.
using Host = std::function<void(const fs::path& spool, const std::vector<std::string>& jobs)>;

struct Way {
    const char* name;
    Host write;
    // A later job may write over an earlier one the server had not taken
    // yet: the host's own loss, never a job printed twice or out of order.
    bool hostMayOverwrite;
};

// A host that writes each job through a file of its own opened with flags,
// then does after (with the job's index), then pauses 0 to 30 ms ("soon
// after", as hosts send in a burst) or not at all.
Host EachJob(int flags, bool pauses, std::function<void(const fs::path& spool, size_t job)> after = {})
{
    return [=](const fs::path& spool, const std::vector<std::string>& jobs) {
        std::mt19937 random(static_cast<unsigned>(flags) + (after ? 1 : 0));
        for (size_t i = 0; i < jobs.size(); ++i) {
            WriteFile(spool, flags, jobs[i]);
            if (after) after(spool, i);
            if (pauses) {
                std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 30)(random)));
            }
        }
    };
}

const std::vector<Way>& Ways()
{
    static const std::vector<Way> ways = {
        {"Truncate", EachJob(O_TRUNC, true), true},
        {"Append", EachJob(O_APPEND, true), false},
        {"RenameIntoPlace",
         [](const fs::path& spool, const std::vector<std::string>& jobs) {
             const fs::path next = spool.parent_path() / "next.tmp";
             for (const std::string& job : jobs) {
                 WriteFile(next, O_TRUNC, job);
                 fs::rename(next, spool);
                 std::this_thread::sleep_for(10ms);
             }
         },
         true},
        {"PiecesWithPauses",
         [](const fs::path& spool, const std::vector<std::string>& jobs) {
             for (const std::string& job : jobs) {
                 const int fd = open(spool.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
                 const size_t half = job.size() / 2;
                 Put(fd, job.substr(0, half));
                 std::this_thread::sleep_for(20ms);
                 Put(fd, job.substr(half));
                 close(fd);
             }
         },
         false},
        {"KeptOpenAcrossJobs",
         [](const fs::path& spool, const std::vector<std::string>& jobs) {
             const int fd = open(spool.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
             for (const std::string& job : jobs) {
                 Put(fd, job);
                 // Another host's close meanwhile takes the file aside: this
                 // host's later jobs go on into the taken file.
                 if (&job == &jobs[jobs.size() / 2]) close(open(spool.c_str(), O_WRONLY));
                 std::this_thread::sleep_for(10ms);
             }
             close(fd);
         },
         false},
        {"Burst", EachJob(O_APPEND, false), false},
        {"ChmodDuringTheJob",
         EachJob(O_APPEND, true, [](const fs::path& spool, size_t job) { chmod(spool.c_str(), job % 2 ? 0644 : 0600); }),
         false},
        {"LinkDuringTheJob", EachJob(O_APPEND, true,
                                     [](const fs::path& spool, size_t) {
                                         const fs::path kept = spool.parent_path() / "kept.prn";
                                         link(spool.c_str(), kept.c_str());
                                         std::this_thread::sleep_for(5ms);
                                         unlink(kept.c_str());
                                     }),
         false},
    };
    return ways;
}

// A loop that keeps one processor busy, the test's threads beside it on
// that processor alone: the server is preempted as on a loaded machine.
class BusyLoopBeside {
public:
    BusyLoopBeside()
    {
        sched_getaffinity(0, sizeof m_before, &m_before);
        int cpu = 0;
        while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &m_before)) ++cpu;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        m_loop = fork();
        if (m_loop == 0) {
            for (;;) {
                asm volatile("" ::: "memory");
            }
        }
    }
    ~BusyLoopBeside()
    {
        if (m_loop > 0) {
            kill(m_loop, SIGKILL);
            waitpid(m_loop, nullptr, 0);
        }
        sched_setaffinity(0, sizeof m_before, &m_before);
    }
    BusyLoopBeside(const BusyLoopBeside&) = delete;
    BusyLoopBeside& operator=(const BusyLoopBeside&) = delete;

private:
    cpu_set_t m_before{};
    pid_t m_loop = -1;
};

// The numbers of the jobs in what the job road printed, in its order.
std::vector<int> JobNumbers(const std::vector<std::string>& printed)
{
    std::vector<int> numbers;
    const std::string mark = "^FDlabel ";
    for (const std::string& bytes : printed) {
        for (size_t at = bytes.find(mark); at != std::string::npos; at = bytes.find(mark, at + 1)) {
            numbers.push_back(std::atoi(bytes.c_str() + at + mark.size()));
        }
    }
    return numbers;
}

enum class Load { Idle, BusyLoopBeside };

class SpoolFileWritten : public SpoolFile, public ::testing::WithParamInterface<std::tuple<size_t, Load>> {};

TEST_P(SpoolFileWritten, EveryJobReadPrintsOnceInOrderAndNoneTheHostClosedIsLost)
{
    const auto& [wayIndex, load] = GetParam();
    const Way& way = Ways()[wayIndex];
    constexpr int kJobs = 20;
    std::vector<std::string> sent;
    for (int n = 1; n <= kJobs; ++n) sent.push_back(Job(n));
    std::optional<BusyLoopBeside> busy;
    if (load == Load::BusyLoopBeside) busy.emplace();
    ASSERT_TRUE(StartOnTheSpoolFile());

    std::atomic<bool> hostDone{false};
    std::thread host([&] {
        way.write(Spool(), sent);
        hostDone = true;
    });
    // Served until the host is done and the server has taken and printed all
    // it will: the name free, no taken file left.
    const bool served = Serve([&] { return hostDone && !fs::exists(Spool()) && Taken().empty() && toRun.empty(); },
                              60s);
    host.join();
    ASSERT_TRUE(served) << Log();
    EXPECT_FALSE(Serve([&] { return jobs.size() > printed.size(); }, 100ms));

    const std::vector<int> numbers = JobNumbers(printed);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()) &&
                std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end())
        << "each once, in order: " << ::testing::PrintToString(numbers) << "\n"
        << Log();
    EXPECT_EQ(JobNumbers(jobs), numbers) << "every job read printed";
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), kJobs) << "the last job, which nothing wrote over";
    if (!way.hostMayOverwrite) {
        EXPECT_EQ(numbers.size(), static_cast<size_t>(kJobs)) << ::testing::PrintToString(numbers) << ::testing::PrintToString(jobs) << Log();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, SpoolFileWritten,
                         ::testing::Combine(::testing::Range(size_t{0}, Ways().size()),
                                            ::testing::Values(Load::Idle, Load::BusyLoopBeside)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, Load>>& info) {
                             return std::string(Ways()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == Load::Idle ? "_Idle" : "_BusyLoopBeside");
                         });

} // namespace
