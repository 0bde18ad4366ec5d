// The taken files of the spool file: read in the order taken, each once no
// host writes it (as the kernel tells, whatever the host's PID namespace or
// user); only those the server's record names are its own (a user's file at
// a taken name is neither printed nor removed); a store folder made again
// under the server, or events lost, are made good by looking again; and ten
// thousand waiting at a start are no wait for the first.
#include "PrintServerFixture.h"

#include "SpoolRecord.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace print_server_test;

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A job one host closed while another still holds the file open to append
// prints in the order taken: a job taken after it waits until that host has
// closed the file, and prints after.
TEST_F(SpoolFile, AJobTakenFirstPrintsFirstThoughAHostStillHoldsItsFile)
{
    ASSERT_TRUE(StartOnTheSpoolFile());
    const int holder = open(Spool().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(holder, 0);
    Put(holder, Job(1));
    WriteFile(Spool(), O_APPEND, Job(2)); // another host appends its job and closes: the file is taken
    ASSERT_TRUE(Serve([&] { return Taken().size() == 1; })) << Log();
    WriteFile(Spool(), O_TRUNC, Job(3)); // a later job at the name
    ASSERT_TRUE(Serve([&] { return Taken().size() == 2; })) << Log();
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 200ms)) << "none before the first taken";
    Put(holder, Job(4));
    close(holder);
    ASSERT_TRUE(Serve([&] { return printed.size() == 2; })) << Log();
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1) + Job(2) + Job(4), Job(3)}));
}

// The calling thread without a capability while it lives.
class WithoutCapability {
public:
    explicit WithoutCapability(int capability)
    {
        ::syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct less[2] = {m_saved[0], m_saved[1]};
        less[capability / 32].effective &= ~(1u << (capability % 32));
        ::syscall(SYS_capset, &m_header, less);
    }
    ~WithoutCapability() { ::syscall(SYS_capset, &m_header, m_saved); }
    WithoutCapability(const WithoutCapability&) = delete;
    WithoutCapability& operator=(const WithoutCapability&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
};

constexpr uid_t kNobody = 65534;

// A host of another user, in a PID namespace of its own (where the panel
// cannot look up its open files), writes the spool file in two parts, with
// a pause; another host's close takes the file between them. It is read
// once that host has closed it, whole.
TEST_F(SpoolFile, AHostInAnotherPidNamespaceIsWaitedForUntilItCloses)
{
    Files().MakeFile("SD/Store/ktrdata.prn");
    ASSERT_EQ(chmod(Spool().c_str(), 0666), 0);
    int toHost[2];
    int fromHost[2];
    ASSERT_EQ(pipe(toHost), 0);
    ASSERT_EQ(pipe(fromHost), 0);
    const std::string parts[] = {"^XA^FO10,10^A0N,20,20^FDfrom another", " namespace^FS^XZ"};
    const pid_t host = fork();
    if (host == 0) {
        // The writer is the first process of a new PID namespace.
        if (unshare(CLONE_NEWPID) != 0) _exit(2);
        const pid_t writer = fork();
        if (writer == 0) {
            char go = 0;
            const int fd = open(Spool().c_str(), O_WRONLY | O_APPEND);
            if (fd < 0 || setuid(kNobody) != 0) _exit(3);
            Put(fd, parts[0]);
            (void)!write(fromHost[1], "1", 1);
            (void)!read(toHost[0], &go, 1);
            Put(fd, parts[1]);
            close(fd);
            _exit(0);
        }
        int status = 0;
        waitpid(writer, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
    }
    char ready = 0;
    const bool wrote = read(fromHost[0], &ready, 1) == 1;
    if (!wrote) {
        int status = 0;
        waitpid(host, &status, 0);
        GTEST_SKIP() << "no PID namespace of its own here (status " << status << ")";
    }
    ASSERT_TRUE(StartOnTheSpoolFile());
    EXPECT_EQ(Taken(), std::vector<std::string>{"ktrdata.prn.job-000001"}) << Log();
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 300ms)) << "its host still writes it";
    ASSERT_EQ(write(toHost[1], "2", 1), 1);
    int status = 0;
    waitpid(host, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(Serve([&] { return printed.size() == 1; })) << Log();
    EXPECT_EQ(printed, std::vector<std::string>{parts[0] + parts[1]});
    for (const int fd : {toHost[0], toHost[1], fromHost[0], fromHost[1]}) close(fd);
}

// Another user's spool file, and the panel without CAP_LEASE: whether a host
// still writes it cannot be asked of the kernel. It is read once it has not
// changed for the idle time-out (as a silent host port is given up), and the
// log says why once.
TEST_F(SpoolFile, AFileTheKernelGrantsNoLeaseOnIsReadOnceUnchangedForTheIdleTimeOut)
{
    Files().MakeFile("hostports.ini", "idle_timeout = 1\n");
    const WithoutCapability noLease(CAP_LEASE);
    ASSERT_TRUE(StartOnTheSpoolFile());
    for (int n = 1; n <= 2; ++n) {
        Files().MakeFile("SD/Store/next.prn", Job(n));
        ASSERT_EQ(chown((Folder() / "SD/Store/next.prn").c_str(), kNobody, kNobody), 0);
        const auto moved = std::chrono::steady_clock::now();
        fs::rename(Folder() / "SD/Store/next.prn", Spool());
        ASSERT_TRUE(Serve([&] { return printed.size() == static_cast<size_t>(n); })) << Log();
        EXPECT_GE(std::chrono::steady_clock::now() - moved, 1s);
    }
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2)}));
    EXPECT_EQ(Occurrences(Log(), "whether a host still writes a taken file cannot be asked of the kernel "
                                 "(Permission denied"),
              1)
        << Log();
    EXPECT_EQ(Occurrences(Log(), "a taken file is read once it has not changed for 1 s"), 1) << Log();
}

// A file at a taken name that the record does not name is a user's: notes
// at the first taken name, "job-1" beside "job-000001", a sparse file of
// 4 GB, a hundred files at the next names made while the server runs. None
// is printed or removed, each is named once in the log; jobs are taken past
// them, and the host's next write replaces none of the jobs waiting.
TEST_F(SpoolFile, AUsersFileAtATakenNameIsNeverPrintedNorRemoved)
{
    const std::map<std::string, std::string> small = {{"ktrdata.prn.job-000001", "notes: call the supplier\n"},
                                                      {"ktrdata.prn.job-1", Job(91)}};
    for (const auto& [name, bytes] : small) Files().MakeFile("SD/Store/" + name, bytes);
    constexpr off_t kSparse = off_t{4} << 30;
    Files().MakeFile("SD/Store/ktrdata.prn.job-000002");
    ASSERT_EQ(truncate((Folder() / "SD/Store/ktrdata.prn.job-000002").c_str(), kSparse), 0);

    devices::Printer().RaiseCondition(53); // the jobs wait in their files
    ASSERT_TRUE(StartOnTheSpoolFile());
    std::vector<std::string> later;
    for (int n = 3; n <= 102; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "ktrdata.prn.job-%06d", n);
        later.emplace_back(name);
        Files().MakeFile("SD/Store/" + later.back(), "a user's file " + std::to_string(n));
    }
    for (int n = 1; n <= 2; ++n) {
        WriteFile(Spool(), O_TRUNC, Job(n)); // the host writes over the name each time
        ASSERT_TRUE(Serve([&] { return !fs::exists(Spool()); })) << Log();
    }
    devices::Printer().ClearCondition(53);
    ASSERT_TRUE(Serve([&] { return printed.size() == 2; })) << Log();
    EXPECT_FALSE(Serve([&] { return jobs.size() > 2; }, 200ms));
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2)}));

    for (const auto& [name, bytes] : small) EXPECT_EQ(Contents(name), bytes);
    EXPECT_EQ(fs::file_size(Folder() / "SD/Store/ktrdata.prn.job-000002"), static_cast<uintmax_t>(kSparse));
    for (int n = 3; n <= 102; ++n) EXPECT_EQ(Contents(later[n - 3]), "a user's file " + std::to_string(n));
    const std::string log = Log();
    std::vector<std::string> named = later;
    named.insert(named.end(), {"ktrdata.prn.job-000001", "ktrdata.prn.job-1", "ktrdata.prn.job-000002"});
    for (const std::string& name : named) {
        EXPECT_EQ(Occurrences(log, ": " + name + " is no job this printer took; it is left as it is"), 1)
            << name << "\n"
            << log;
    }
}

// A taken file that a power cut left empty (its host never synced it, and
// the server had not read it yet) is named in the log as it goes.
TEST_F(SpoolFile, ATakenFileFoundEmptyAtAStartIsNamedAsItGoes)
{
    Files().MakeFile("SD/Store/ktrdata.prn.taken", jobgate::RecordText({{1, {true}}, {2, {true}}}));
    Files().MakeFile("SD/Store/ktrdata.prn.job-000001");
    Files().MakeFile("SD/Store/ktrdata.prn.job-000002", Job(2));
    ASSERT_TRUE(StartOnTheSpoolFile());
    ASSERT_TRUE(Serve([&] { return printed.size() == 1 && Taken().empty(); })) << Log();
    EXPECT_EQ(printed, std::vector<std::string>{Job(2)});
    EXPECT_NE(Log().find("ktrdata.prn.job-000001 is empty: the job its host wrote did not reach the card before "
                         "the power failed; nothing was printed of it, and it is removed"),
              std::string::npos)
        << Log();
}

// The store folder removed and made again under a running server, then
// replaced by a link, then by a folder again: it is watched again each time
// it is a folder (never through the link), with one log line for each
// change, and every job written there is taken, none lost.
TEST_F(SpoolFile, AStoreFolderMadeAgainIsWatchedAgain)
{
    const fs::path store = Folder() / "SD/Store";
    ASSERT_TRUE(StartOnTheSpoolFile());
    fs::remove_all(store);
    fs::create_directory(store);
    for (int n = 1; n <= 3; ++n) {
        WriteFile(Spool(), O_TRUNC, Job(n)); // written over, unless taken
        ASSERT_TRUE(Serve([&] { return !fs::exists(Spool()); })) << Log();
    }
    ASSERT_TRUE(Serve([&] { return printed.size() == 3; })) << Log();
    EXPECT_EQ(Occurrences(Log(), "its folder was removed, moved or replaced; it is watched again"), 1) << Log();

    // The log lies in the store too: with a link in its place, what the
    // server says goes to the error output.
    fs::remove_all(store);
    fs::create_directory(Folder() / "elsewhere");
    fs::create_directory_symlink(Folder() / "elsewhere", store);
    WriteFile(Folder() / "elsewhere/ktrdata.prn", O_TRUNC, Job(4));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Serve([&] { return printed.size() > 3; }, 300ms)) << "not through the link";
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(told, "replaced by what cannot be watched"), 1) << told;
    EXPECT_EQ(Files().Contents("elsewhere/ktrdata.prn"), Job(4));

    fs::remove(store);
    fs::create_directory(store);
    WriteFile(Spool(), O_TRUNC, Job(5));
    ASSERT_TRUE(Serve([&] { return printed.size() == 4; })) << Log();
    EXPECT_EQ(printed, (std::vector<std::string>{Job(1), Job(2), Job(3), Job(5)}));
    EXPECT_EQ(Occurrences(Log(), "its folder was removed, moved or replaced; it is watched again"), 1) << Log();
}

// More events than the system queues for the folder (a flood of files
// closed there), and then a host's job, whose close is lost with them: the
// folder is looked at again, with one log line, and the job is taken.
TEST_F(SpoolFile, EventsLostAreMadeGoodByLookingAgain)
{
    int queued = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
    ASSERT_TRUE(StartOnTheSpoolFile());
    for (int n = 0; n <= queued; ++n) {
        close(open((Folder() / ("SD/Store/flood-" + std::to_string(n))).c_str(), O_WRONLY | O_CREAT, 0644));
    }
    WriteFile(Spool(), O_TRUNC, Job(1));
    ASSERT_TRUE(Serve([&] { return printed.size() == 1; })) << Log();
    EXPECT_EQ(Occurrences(Log(), "events of its folder were lost"), 1) << Log();
}

// Ten thousand jobs an earlier run took: the server starts and hands the
// first on at once, and the next ones as the job road takes them. (A release
// build takes a fifth of a second; this sanitized one about two on half a
// loaded processor; asking the system about each file's writers, as it once
// did, took a minute.)
TEST_F(SpoolFile, TenThousandJobsWaitingAtAStartHoldNothingBack)
{
    constexpr int kWaiting = 10000;
    std::map<unsigned long, jobgate::RecordedJob> record;
    for (int n = 1; n <= kWaiting; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "SD/Store/ktrdata.prn.job-%06d", n);
        Files().MakeFile(name, Job(n));
        record[static_cast<unsigned long>(n)] = jobgate::RecordedJob{true};
    }
    Files().MakeFile("SD/Store/ktrdata.prn.taken", jobgate::RecordText(record));
    jobRoadRuns = false;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartOnTheSpoolFile());
    ASSERT_TRUE(Serve([&] { return jobs.size() == 1; })) << Log();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 6s);

    constexpr size_t kServed = 50;
    jobRoadRuns = true;
    printAtMost = kServed;
    ASSERT_TRUE(Serve([&] { return printed.size() >= kServed; }, 30s)) << Log();
    for (size_t n = 0; n < kServed; ++n) EXPECT_EQ(printed[n], Job(static_cast<int>(n) + 1));
}

} // namespace
