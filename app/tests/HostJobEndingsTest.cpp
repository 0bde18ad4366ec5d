// Every way a host job the panel has begun can end, on a host port and from
// the spool file, before its first label (at its prompt) and after some of
// its labels: Quit at the resume question, a condition that cancels it, and
// each way of quitting the program (Esc, Ctrl+C and the quit signals), with
// a second host's job taken meanwhile. The panel's log and the print
// server's agree, once, on how many labels the job printed; every host job
// prints once or is named once as not printed; a spool file not printed
// waits in its file for the next start. A job the engine fails is named in
// both logs with the engine's reason.
#include "JobRoadsEndToEnd.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace host_job_endings {
namespace {

namespace fs = std::filesystem;
using app_test::RunningTovraII;
using namespace app_test::job_roads;
using namespace std::chrono_literals;

// ---- how the job ends ----

enum class EndingKind { QuitAtTheQuestion, CancellingCondition, ProgramQuits };

struct Ending {
    const char* name;
    EndingKind kind;
    std::function<void(RunningTovraII&)> quit; // for ProgramQuits
};

const std::vector<Ending>& Endings()
{
    const auto signal = [](int number) { return [number](RunningTovraII& tovra) { tovra.Signal(number); }; };
    static const std::vector<Ending> endings = {
        {"QuitAtTheQuestion", EndingKind::QuitAtTheQuestion, nullptr},
        {"CoverOpened", EndingKind::CancellingCondition, nullptr},
        {"Esc", EndingKind::ProgramQuits, [](RunningTovraII& tovra) { tovra.Type("\x1b"); }},
        {"CtrlC", EndingKind::ProgramQuits, [](RunningTovraII& tovra) { tovra.Type("\x03"); }},
        {"SIGTERM", EndingKind::ProgramQuits, signal(SIGTERM)},
        {"SIGHUP", EndingKind::ProgramQuits, signal(SIGHUP)},
        {"SIGINT", EndingKind::ProgramQuits, signal(SIGINT)},
        {"SIGQUIT", EndingKind::ProgramQuits, signal(SIGQUIT)},
        {"SIGUSR1", EndingKind::ProgramQuits, signal(SIGUSR1)},
    };
    return endings;
}

enum class Instant { BeforeTheFirstLabel, AfterSomeLabels };

void PrintTo(Instant instant, std::ostream* out)
{
    *out << (instant == Instant::BeforeTheFirstLabel ? "before the first label" : "after some labels");
}

// A print too long to end before the ending comes, however fast the build
// prints.
constexpr int kEndless = 100000;
constexpr int kSomeLabels = 3;

// The cover opened while a job prints: a condition that ends the job.
constexpr const char* kCoverOpen = "16\n";

// The cover-open dialog, as a headless run draws it over a job's prompt.
const std::string& CoverOpenPicture()
{
    static const std::string picture =
        DrawnPictures(NumberedJob({{1, 2, true}}), kPrintTheDrivesFile + std::string("condition 16 on\n") + kDraw +
                                                       "return\nreturn\n",
                      1)
            .front();
    return picture;
}

// ---- the table ----

using Row = std::tuple<size_t, Road, Instant>;

std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    const auto& [ending, road, instant] = info.param;
    return std::string(Endings()[ending].name) + (road == Road::Port ? "_Port_" : "_SpoolFile_") +
           (instant == Instant::BeforeTheFirstLabel ? "BeforeTheFirstLabel" : "AfterSomeLabels");
}

class HostJobEndings : public ::testing::TestWithParam<Row> {
protected:
    // The job ended at the panel: the resume question answered with Quit,
    // or the cover opened; then the printer can print again.
    void EndAtThePanel(Panel& panel, const RoadDevice& device, EndingKind kind, Instant instant)
    {
        const Pictures& pictures = ProgramsPictures();
        const bool atThePrompt = instant == Instant::BeforeTheFirstLabel;
        if (kind == EndingKind::QuitAtTheQuestion) {
            device.Conditions("53\n");
            ASSERT_TRUE(panel.Shows(pictures.mediaOut));
        } else {
            device.Conditions(kCoverOpen);
            ASSERT_TRUE(panel.Shows(CoverOpenPicture()));
        }
        panel.Press(app_test::kReturn);
        if (atThePrompt) {
            ASSERT_TRUE(panel.Shows(pictures.prompt));
            panel.Press(app_test::kReturn);
        }
        if (kind == EndingKind::QuitAtTheQuestion) {
            ASSERT_TRUE(panel.Shows(pictures.question));
            panel.Press(app_test::kMenu);
        }
        ASSERT_TRUE(panel.Logged("Print job cancelled after"));
        device.Conditions("");
    }
};

TEST_P(HostJobEndings, BothLogsAgreeAndEveryHostJobPrintsOnceOrIsNamedOnceAsNotPrinted)
{
    const auto& [endingIndex, road, instant] = GetParam();
    const Ending& ending = Endings()[endingIndex];
    const RoadDevice device(road);
    const bool beforeTheFirstLabel = instant == Instant::BeforeTheFirstLabel;
    const std::string job =
        NumberedJob(beforeTheFirstLabel ? std::vector<Format>{{1, 3, true}}
                                        : std::vector<Format>{{1, kEndless, false}});
    Panel panel(device);
    ASSERT_TRUE(panel.Started());

    ASSERT_TRUE(device.SendHostJobTaken(job));
    if (beforeTheFirstLabel) {
        ASSERT_TRUE(panel.Shows(ProgramsPictures().prompt));
    } else {
        ASSERT_TRUE(panel.Labels(kSomeLabels));
    }
    // A second host's job, taken while the first is under way.
    ASSERT_TRUE(device.SendHostJobTaken(kHostJob));

    const bool programQuits = ending.kind == EndingKind::ProgramQuits;
    if (programQuits) {
        ending.quit(panel.Program());
        ASSERT_TRUE(panel.Program().WaitForEnd()) << "it ended";
    } else {
        ASSERT_NO_FATAL_FAILURE(EndAtThePanel(panel, device, ending.kind, instant));
        ASSERT_EQ(device.PanelCancels().size(), 1u) << device.PanelLog();
        ASSERT_TRUE(panel.Labels(device.PanelCancels().front() + 1))
            << "the second host's job prints once the first has ended";
        panel.Program().Idle(500ms); // time for a label too many
        EXPECT_EQ(panel.Program().Quit(), 0);
    }

    // The first job: one line in each log, the same labels, and those labels
    // printed, in order.
    const std::vector<int> panelCancels = device.PanelCancels();
    ASSERT_EQ(panelCancels.size(), 1u) << device.PanelLog() << device.ServerLog();
    EXPECT_EQ(device.ServerCancels(job.size()), panelCancels) << device.ServerLog();
    const int labels = panelCancels.front();
    EXPECT_EQ(labels == 0, beforeTheFirstLabel) << device.PanelLog();
    std::vector<std::string> expected = Numbers(1, labels);
    if (!programQuits) expected.push_back("HOST-1");
    EXPECT_EQ(device.Printed(), expected) << device.PanelLog() << device.ServerLog();

    // The second job: printed above, or named once as not printed; from the
    // spool file, it waits there.
    const std::string serverLog = device.ServerLog();
    const bool spooled = road == Road::SpoolFile;
    EXPECT_EQ(Occurrences(serverLog, "the print server ended with 1 host job that the printer had not taken"),
              programQuits && !spooled ? 1 : 0)
        << serverLog;
    EXPECT_EQ(Occurrences(serverLog, "the print server ended with 1 spool file job not printed; it waits in "
                                     "ktrdata.prn.job-000002 for the next start"),
              programQuits && spooled ? 1 : 0)
        << serverLog;
    EXPECT_EQ(Occurrences(serverLog, "the print server ended with"), programQuits ? 1 : 0) << serverLog;
    EXPECT_EQ(device.SpoolJobsWaiting(), programQuits && spooled ? std::vector<std::string>{kHostJob}
                                                                 : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryEnding, HostJobEndings,
                         ::testing::Combine(::testing::Range(size_t{0}, Endings().size()),
                                            ::testing::Values(Road::Port, Road::SpoolFile),
                                            ::testing::Values(Instant::BeforeTheFirstLabel, Instant::AfterSomeLabels)),
                         RowName);

// A spool file put in place while a job from the drive prints, then a quit:
// the server had read it, and the job is not lost. It waits in its file,
// and the next start prints it once.
TEST(HostJobEndingsAtAQuit, ASpoolFileTakenWhileADriveJobPrintsWaitsForTheNextStart)
{
    const RoadDevice device(Road::SpoolFile);
    device.MakeFile("Hard Disk/job.zpl", NumberedJob({{1, kEndless, false}}));
    int driveLabels = 0;
    {
        Panel panel(device);
        ASSERT_TRUE(panel.Started());
        panel.Program().PrintTheDrivesFile();
        ASSERT_TRUE(panel.Labels(1));
        ASSERT_TRUE(device.SendHostJobTaken(kHostJob));
        panel.Program().Signal(SIGTERM);
        const std::optional<int> status = panel.Program().WaitForEnd();
        ASSERT_TRUE(status) << "it ended";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
        const std::vector<int> cancels = device.PanelCancels();
        ASSERT_EQ(cancels.size(), 1u) << device.PanelLog();
        driveLabels = cancels.front();
    }
    EXPECT_EQ(device.SpoolJobsWaiting(), std::vector<std::string>{kHostJob});
    EXPECT_NE(device.ServerLog().find("the print server ended with 1 spool file job not printed; it waits in "
                                      "ktrdata.prn.job-000001 for the next start"),
              std::string::npos)
        << device.ServerLog();
    EXPECT_EQ(device.ServerLog().find("that the printer had not taken"), std::string::npos) << device.ServerLog();

    Panel again(device);
    ASSERT_TRUE(again.Started());
    ASSERT_TRUE(again.Labels(driveLabels + 1));
    ASSERT_TRUE(again.Until([&] { return device.SpoolJobsWaiting().empty(); })) << "gone once printed";
    EXPECT_EQ(again.Program().Quit(), 0);
    std::vector<std::string> expected = Numbers(1, driveLabels);
    expected.push_back("HOST-1");
    EXPECT_EQ(device.Printed(), expected);
    EXPECT_EQ(Occurrences(device.ServerLog(), "the print server ended with"), 1) << "the first run's line only";
}

// ---- a kill part-way ----

// TovraII killed (SIGKILL: nothing of its end runs) part-way through a spool
// file's job, while its second format asks for its field: the next start goes
// on after the labels the job left on the card, and says so in the server's
// log. Each label prints once, in order. (The question holds the job, so
// the kill comes part-way however fast the build prints.)
TEST(HostJobKilled, GoesOnAtTheNextStartFromTheLabelAfterTheLastOnTheCard)
{
    const RoadDevice device(Road::SpoolFile);
    constexpr int kBeforeTheQuestion = 40;
    const std::string job =
        NumberedJob({{1, kBeforeTheQuestion, false}, {kBeforeTheQuestion + 1, kBeforeTheQuestion, true}});
    {
        Panel panel(device);
        ASSERT_TRUE(panel.Started());
        ASSERT_TRUE(device.SendHostJobTaken(job));
        ASSERT_TRUE(panel.Shows(ProgramsPictures().prompt));
        panel.Program().Signal(SIGKILL);
        ASSERT_TRUE(panel.Program().WaitForEnd()) << "it ended";
    }
    ASSERT_EQ(device.LabelCount(), kBeforeTheQuestion) << "killed part-way";

    Panel again(device);
    ASSERT_TRUE(again.Started());
    ASSERT_TRUE(again.Shows(ProgramsPictures().prompt)) << device.ServerLog();
    again.Press(app_test::kReturn);
    ASSERT_TRUE(again.Until([&] { return device.SpoolJobsWaiting().empty(); })) << device.ServerLog();
    again.Program().Idle(500ms); // time for a label too many
    EXPECT_EQ(again.Program().Quit(), 0);
    EXPECT_EQ(device.Printed(), Numbers(1, 2 * kBeforeTheQuestion)) << device.ServerLog();
    EXPECT_NE(device.ServerLog().find("ktrdata.prn.job-000001 printed " + std::to_string(kBeforeTheQuestion) +
                                      " labels before it was cut off; it goes on from label " +
                                      std::to_string(kBeforeTheQuestion + 1)),
              std::string::npos)
        << device.ServerLog();
}

// ---- a job the engine fails ----

// The engine fails the host job's first label (its request refused with the
// error a full card gives, or another): the job is neither run nor lost.
// Both logs name it with the engine's reason; a spool file's job waits in
// its file, not read again while the panel runs, and the next start prints
// it once; a port's job is named as not printed.
struct EngineFailure {
    const char* name;
    const char* conditions; // the engine's requests made to fail
    const char* reason;
};

const EngineFailure kEngineFailures[] = {
    {"LabelEndRefused", "fail 0x18A404 29\n", "the engine did not finish the label (engine error 29)"},
    {"LabelStartRefused", "fail 0x18A400 31\n", "the engine refused the label (engine error 31)"},
};

using FailureRow = std::tuple<size_t, Road>;

class HostJobEngineFailures : public ::testing::TestWithParam<FailureRow> {};

TEST_P(HostJobEngineFailures, AreNamedInBothLogsAndASpooledJobWaitsForTheNextStart)
{
    const auto& [failureIndex, road] = GetParam();
    const EngineFailure& failure = kEngineFailures[failureIndex];
    const RoadDevice device(road);
    const bool spooled = road == Road::SpoolFile;
    const std::string job = NumberedJob({{1, 2, false}});
    device.Conditions(failure.conditions);
    {
        Panel panel(device);
        ASSERT_TRUE(panel.Started());
        ASSERT_TRUE(device.SendHostJobTaken(job));
        const std::string named = "the printer failed the host job of " + std::to_string(job.size()) +
                                  " bytes after 0 labels (" + failure.reason + "); " +
                                  (spooled ? "it waits in ktrdata.prn.job-000001 for the next start"
                                           : "it was not printed");
        ASSERT_TRUE(panel.Until([&] { return device.ServerLog().find(named) != std::string::npos; }))
            << device.ServerLog();
        ASSERT_TRUE(panel.Logged("Host job: " + named)) << device.PanelLog();
        EXPECT_EQ(Occurrences(device.PanelLog(), failure.reason), 2) << "the print's end and the job's"
                                                                      << device.PanelLog();
        EXPECT_EQ(device.SpoolJobsWaiting(), spooled ? std::vector<std::string>{job} : std::vector<std::string>{});

        device.Conditions(""); // the engine takes labels again: the job is not read again meanwhile
        panel.Program().Idle(500ms);
        EXPECT_EQ(device.LabelCount(), 0);
        EXPECT_EQ(panel.Program().Quit(), 0);
    }
    EXPECT_EQ(Occurrences(device.ServerLog(), "the print server ended with 1 spool file job not printed"),
              spooled ? 1 : 0)
        << device.ServerLog();

    Panel again(device);
    ASSERT_TRUE(again.Started());
    if (spooled) {
        ASSERT_TRUE(again.Labels(2));
        ASSERT_TRUE(again.Until([&] { return device.SpoolJobsWaiting().empty(); })) << "gone once printed";
    }
    again.Program().Idle(500ms);
    EXPECT_EQ(again.Program().Quit(), 0);
    EXPECT_EQ(device.Printed(), spooled ? Numbers(1, 2) : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, HostJobEngineFailures,
                         ::testing::Combine(::testing::Range(size_t{0}, std::size(kEngineFailures)),
                                            ::testing::Values(Road::Port, Road::SpoolFile)),
                         [](const ::testing::TestParamInfo<FailureRow>& info) {
                             return std::string(kEngineFailures[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == Road::Port ? "_Port" : "_SpoolFile");
                         });

} // namespace
} // namespace host_job_endings
