// Each spool job prints once. A power cut or a kill at any instant of a job
// (longer than the label syncer's batch, from a host that synced its file
// and one that did not) leaves the next start to go on after the job's
// labels on the card, and a job whose labels were committed never prints
// again; the engine failing at any label of a job leaves the rest for the
// next start; a job printed whose file cannot be removed is logged as
// printed, and never printed again.
#include "PrintServerFixture.h"

#include "testkit/AsUser.h"
#include "testkit/PowerCut.h"
#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace spool_job_once {
namespace {

namespace fs = std::filesystem;
using namespace print_server_test;

// The labels whole on the card (a PNG from its signature to its end chunk),
// counted by their place in their job: the fixture's job road prints a job's
// label n n lines high.
std::map<int, int> LabelPlaces(const testkit::TestDeviceFolder& files)
{
    std::map<int, int> places;
    std::error_code none;
    for (const fs::directory_entry& entry : fs::directory_iterator(files.Root() / "Output", none)) {
        const std::string png = files.Contents("Output" / entry.path().filename());
        if (!png.starts_with("\x89PNG") || !png.ends_with(std::string("IEND\xAE\x42\x60\x82", 8))) continue;
        const auto byte = [&](size_t at) { return static_cast<int>(static_cast<unsigned char>(png[at])); };
        ++places[(byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23)];
    }
    return places;
}

bool EveryPlace(const std::map<int, int>& places, int labels)
{
    for (int place = 1; place <= labels; ++place) {
        if (!places.contains(place)) return false;
    }
    return true;
}

class SpoolJobOnce : public SpoolFile {
protected:
    void SetUp() override
    {
        SpoolFile::SetUp();
        wholeJobsOnly = true;
    }
    // A start of the program on the card: the engine takes it up anew, and
    // the server serves the spool file until nothing of it waits.
    bool ServeAStart()
    {
        devices::Printer().StartAgain();
        const bool done =
            StartOnTheSpoolFile() &&
            Serve([&] { return !fs::exists(Spool()) && Taken().empty() && toRun.empty(); }, 20s);
        server.StopServer();
        devices::Printer().StartAgain(); // saves nothing to the card of the next cut
        return done;
    }
    // A host that writes the job at the spool file's name and closes it
    // without a sync (as cp does), through the file layer that the power
    // cut sees.
    void HostWrites(const std::string& job)
    {
        fs::path name;
        const int folder = wince::OpenFolderOf(Spool(), name);
        const int fd = wince::CreateAt(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        wince::WriteAll(fd, job.data(), job.size());
        close(fd);
        close(folder);
    }
};

// A host that synced its spool file (and its folder) before the server's
// run: the card holds it, as it holds all that stood there when the run
// began. One that closed it without a sync writes it in the run.
enum class Host { Synced, DidNotSync };

struct CutRow {
    const char* name;
    int labels;
    Host host;
};

const CutRow kCutRows[] = {
    {"OneLabel_HostSynced", 1, Host::Synced},
    {"LongerThanTheSyncersBatch_HostSynced", 33, Host::Synced},
    {"LongerThanTheSyncersBatch_HostDidNotSync", 33, Host::DidNotSync},
};

// The calls a cut comes before, of a run of so many calls: every one of a
// short run; of a long one every one of its start (the host's file, the
// take, the read and the first label with its record) and of its end (the
// last labels, the commit and the job's end), and between them, where each
// label is written as the one before, a few spread evenly. Every call of a
// long job is as many runs, each laid on every card: minutes a job.
std::vector<int> CutInstants(int calls)
{
    constexpr int kStart = 24;
    constexpr int kEnd = 16;
    constexpr int kBetween = 6;
    std::vector<int> instants;
    for (int n = 1; n <= calls + 1; ++n) {
        const bool between = n > kStart && n <= calls + 1 - kEnd;
        if (!between || (n - kStart) % std::max(1, (calls + 1 - kEnd - kStart) / kBetween) == 0) {
            instants.push_back(n);
        }
    }
    return instants;
}

class SpoolJobCut : public SpoolJobOnce, public ::testing::WithParamInterface<CutRow> {};

// On every card a cut may leave (the last as a kill leaves it), the next
// start prints every label of the job, none more than once beyond what the
// card held before it, and none again once the job's labels were committed
// (the card holds them all whatever it lost). A host that did not sync may
// lose its job to a cut before the server had it on the card: then nothing
// of it printed, and a taken file left empty or short is named in the log.
TEST_P(SpoolJobCut, EachLabelPrintsOnceAndACommittedJobNeverAgain)
{
    const CutRow& row = GetParam();
    const std::string job = JobOfLabels(1, row.labels);
    devices::Printer().StartAgain(); // no thread of the engine's forked into a run
    const auto layTheCard = [&] {
        fs::remove_all(Folder() / "Output");
        fs::remove_all(Folder() / "SD/Store");
        Files().MakeFolder("SD/Store");
        Files().MakeFile("conditions.txt", "");
        if (row.host == Host::Synced) Files().MakeFile("SD/Store/ktrdata.prn", job);
    };
    const auto run = [&] {
        if (row.host == Host::DidNotSync) HostWrites(job);
        ServeAStart();
    };
    layTheCard();
    const int calls = testkit::PowerCut(Files(), 0, run, testkit::RenameOver::OrdersNothing).Calls();
    ASSERT_GT(calls, 0);
    for (const int n : CutInstants(calls)) {
        SCOPED_TRACE("cut before call " + std::to_string(n) + " of " + std::to_string(calls));
        layTheCard();
        const testkit::PowerCut cut(Files(), n, run, testkit::RenameOver::OrdersNothing);
        bool committed = false;
        for (const testkit::CardAfterCut& card : cut.Cards()) {
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            const std::map<int, int> before = LabelPlaces(Files());
            // The worst card holds what was synced: all the job's labels once
            // its commit came.
            if (&card == &cut.Cards().front()) committed = EveryPlace(before, row.labels);
            const bool takenBefore = !Taken().empty();
            fs::remove(Folder() / "SD/Store/Logging/PRINT_SERVER_LOG.TXT");
            ASSERT_TRUE(ServeAStart()) << Log();
            const std::map<int, int> after = LabelPlaces(Files());
            if (EveryPlace(after, row.labels)) {
                for (int place = 1; place <= row.labels; ++place) {
                    const int was = before.contains(place) ? before.at(place) : 0;
                    EXPECT_LE(after.at(place), committed ? 1 : 1 + was) << "label " << place;
                }
            } else {
                EXPECT_EQ(row.host, Host::DidNotSync) << "lost";
                EXPECT_TRUE(before.empty() && after.empty()) << "a job on the card before its first label";
                if (takenBefore) {
                    EXPECT_NE(Log().find("ktrdata.prn.job-"), std::string::npos) << "named: " << Log();
                }
            }
            EXPECT_EQ(after.size(), static_cast<size_t>(EveryPlace(after, row.labels) ? row.labels : 0));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryInstant, SpoolJobCut, ::testing::ValuesIn(kCutRows),
                         [](const ::testing::TestParamInfo<CutRow>& info) { return std::string(info.param.name); });

// The engine fails a job at its first label, at its second, ... at its last:
// the log says how many labels printed and where the rest waits, the
// server's end counts the job as printed in part, and the next start prints
// the rest, each label once.
TEST_F(SpoolJobOnce, TheEngineFailingAtAnyLabelLeavesTheRestForTheNextStart)
{
    constexpr int kLabels = 5;
    const std::string job = JobOfLabels(1, kLabels);
    for (int failing = 1; failing <= kLabels; ++failing) {
        SCOPED_TRACE("failing at label " + std::to_string(failing));
        fs::remove_all(Folder() / "Output");
        fs::remove_all(Folder() / "SD/Store");
        Files().MakeFolder("SD/Store");
        Files().MakeFile("SD/Store/ktrdata.prn", job);
        const int printedFirst = failing - 1;
        {
            YServerInterface first;
            roadServer = &first;
            failLabel = failing;
            ASSERT_TRUE(first.StartServer(CONNECTION_SPOOL_FILE, kSpoolPort, 0, L"", &window, kScriptMsg, &cutSetting));
            ASSERT_TRUE(Serve([&] { return toRun.empty() && !jobs.empty(); })) << Log();
            const std::string rest = failing == 1 ? "prints it" : "goes on from label " + std::to_string(failing);
            EXPECT_NE(Log().find("the printer failed the host job of " + std::to_string(job.size()) + " bytes after " +
                                 std::to_string(printedFirst) + (printedFirst == 1 ? " label" : " labels") +
                                 " (the engine did not finish the label); it waits in ktrdata.prn.job-000001 for "
                                 "the next start, which " +
                                 rest),
                      std::string::npos)
                << Log();
        }
        roadServer = &server;
        failLabel = 0;
        const std::string end = printedFirst == 0
                                    ? "ended with 1 spool file job not printed; it waits in ktrdata.prn.job-000001"
                                    : "ended with 1 spool file job printed in part; it waits in "
                                      "ktrdata.prn.job-000001 (" +
                                          std::to_string(printedFirst) +
                                          (printedFirst == 1 ? " label" : " labels") +
                                          " printed; it goes on from label " + std::to_string(failing) + ")";
        EXPECT_NE(Log().find(end), std::string::npos) << Log();
        EXPECT_EQ(LabelPlaces(Files()).size(), static_cast<size_t>(printedFirst));

        jobs.clear();
        ASSERT_TRUE(StartOnTheSpoolFile());
        ASSERT_TRUE(Serve([&] { return Taken().empty() && toRun.empty(); })) << Log();
        server.StopServer();
        std::map<int, int> once;
        for (int place = 1; place <= kLabels; ++place) once[place] = 1;
        EXPECT_EQ(LabelPlaces(Files()), once);
    }
}

// A job printed whose taken file cannot be removed (a store the panel may
// not change) is logged as printed and its file as left, is counted as no
// job waiting at the server's end, and is never printed again: its file goes
// at a later start that can remove it.
TEST_F(SpoolJobOnce, AJobPrintedWhoseFileStaysIsLoggedAsPrintedAndNeverPrintsAgain)
{
    {
        YServerInterface first;
        roadServer = &first;
        ASSERT_TRUE(first.StartServer(CONNECTION_SPOOL_FILE, kSpoolPort, 0, L"", &window, kScriptMsg, &cutSetting));
        jobRoadRuns = false;
        Files().ReplaceFile("SD/Store/ktrdata.prn", Job(1));
        ASSERT_TRUE(Serve([&] { return jobs.size() == 1; })) << Log();
        ASSERT_EQ(chmod((Folder() / "SD/Store").c_str(), 0555), 0);
        const testkit::AsUser user;
        jobRoadRuns = true;
        ASSERT_TRUE(Serve([&] { return printed.size() == 1; })) << Log();
        EXPECT_FALSE(Serve([&] { return jobs.size() > 1; }, 200ms)) << "not read again";
    }
    roadServer = &server;
    chmod((Folder() / "SD/Store").c_str(), 0755);
    EXPECT_NE(Log().find("spool file ktrdata.prn.job-000001: printed, 1 label; the file cannot be removed "
                         "(Permission denied), and is left as it is, done with: it is not printed again"),
              std::string::npos)
        << Log();
    EXPECT_EQ(Log().find("the print server ended with"), std::string::npos) << "no job waits: " << Log();
    EXPECT_EQ(Taken(), std::vector<std::string>{"ktrdata.prn.job-000001"});

    jobs.clear();
    ASSERT_TRUE(StartOnTheSpoolFile());
    EXPECT_FALSE(Serve([&] { return !jobs.empty(); }, 200ms)) << "done with: not printed at the next start";
    EXPECT_EQ(Taken(), std::vector<std::string>{});
    EXPECT_NE(Log().find("ktrdata.prn.job-000001 was done with before, and its removal had not reached the card; "
                         "it is removed now"),
              std::string::npos)
        << Log();
}

} // namespace
} // namespace spool_job_once
