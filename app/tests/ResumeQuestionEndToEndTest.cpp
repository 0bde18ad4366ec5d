// TovraII as a user runs it, in a terminal, on every road a job comes by
// (the drive, a host port, the spool file): media out, or media and ribbon
// out at once, before the job's first label (at its prompt), at the prompt
// of its second label format and while its labels print, answered with
// Resume, Resume while still out, Quit or not at all, with a host's job sent
// while the dialog shows and without. Each label carries its number in a
// bar code, read back: every label prints once, in order, or none after a
// Quit; a host's job sent meanwhile prints after the job, once. The dialogs
// and the question are known on the terminal as the program itself draws
// them in a headless run. Then the host's job that a condition cancels
// before its first label, at several instants: one outcome every time.
#include "JobRoadsEndToEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace resume_question_end_to_end {
namespace {

namespace fs = std::filesystem;
using namespace app_test::job_roads;
using namespace std::chrono_literals;

// ---- the table ----

// When the condition comes: at the job's prompt before its first label, at
// the prompt of its second label format, or while its labels print.
enum class Instant { BeforeTheFirstLabel, AtTheSecondFormat, WhileLabelsPrint };
enum class Answer { Resume, ResumeWhileStillOut, Quit, Nothing };

const char* Name(Instant instant)
{
    switch (instant) {
    case Instant::BeforeTheFirstLabel: return "before the first label";
    case Instant::AtTheSecondFormat: return "at the second format";
    case Instant::WhileLabelsPrint: return "while labels print";
    }
    return "";
}

const char* Name(Answer answer)
{
    switch (answer) {
    case Answer::Resume: return "Resume";
    case Answer::ResumeWhileStillOut: return "Resume while still out";
    case Answer::Quit: return "Quit";
    case Answer::Nothing: return "no answer, the program quit";
    }
    return "";
}

struct Row {
    Instant instant;
    bool ribbonToo;
    Answer answer;
    bool hostJobMeanwhile;
};

std::string Describe(Road road, const Row& row)
{
    return std::string(Name(road)) + ", " + (row.ribbonToo ? "media and ribbon out " : "media out ") +
           Name(row.instant) + ", " + Name(row.answer) + (row.hostJobMeanwhile ? ", a host's job meanwhile" : "");
}

// Every road meets every instant and every answer, the two stops and a
// host's job meanwhile or not.
const Row kRowsOfEachRoad[] = {
    {Instant::BeforeTheFirstLabel, false, Answer::ResumeWhileStillOut, true},
    {Instant::AtTheSecondFormat, true, Answer::Quit, false},
    {Instant::WhileLabelsPrint, false, Answer::Nothing, true},
    {Instant::WhileLabelsPrint, true, Answer::Resume, false},
    {Instant::BeforeTheFirstLabel, true, Answer::Quit, true},
    {Instant::AtTheSecondFormat, false, Answer::ResumeWhileStillOut, false},
};

// A print too long to end before the condition comes, however fast the
// build prints: once it goes on, some more of its labels print, and Menu
// ends it.
constexpr int kEndless = 100000;
constexpr int kLabelsAfterResume = 10;

std::vector<Format> JobOf(Instant instant)
{
    switch (instant) {
    case Instant::BeforeTheFirstLabel: return {{1, 3, true}};
    case Instant::AtTheSecondFormat: return {{1, 2, false}, {3, 2, true}};
    case Instant::WhileLabelsPrint: return {{1, kEndless, false}};
    }
    return {};
}

int LabelsOf(const std::vector<Format>& job)
{
    int labels = 0;
    for (const Format& format : job) labels += format.count;
    return labels;
}

void RunRow(Road road, const Row& row)
{
    SCOPED_TRACE(Describe(road, row));
    const Pictures& pictures = ProgramsPictures();
    const RoadDevice device(road);
    const std::vector<Format> job = JobOf(row.instant);
    const int labels = LabelsOf(job);
    if (road == Road::Drive) device.MakeFile("Hard Disk/job.zpl", NumberedJob(job));
    Panel panel(device);
    ASSERT_TRUE(panel.Started());
    const std::string stop = row.ribbonToo ? "53\n58\n" : "53\n";

    // The job, and the condition at the instant.
    if (road == Road::Drive) {
        panel.Program().PrintTheDrivesFile();
    } else {
        ASSERT_TRUE(device.SendHostJob(NumberedJob(job)));
    }
    if (row.instant == Instant::WhileLabelsPrint) {
        ASSERT_TRUE(panel.Labels(1));
    } else {
        ASSERT_TRUE(panel.Shows(pictures.prompt));
    }
    device.Conditions(stop);
    ASSERT_TRUE(panel.Shows(pictures.mediaOut));
    const int before = device.LabelCount();
    EXPECT_LT(before, labels);

    if (row.hostJobMeanwhile) {
        ASSERT_TRUE(device.SendHostJob(kHostJob));
        if (road != Road::SpoolFile) {
            ASSERT_TRUE(panel.Until([&] { return device.ServerLog().find("waits for the printer") != std::string::npos; }));
        }
        panel.Program().Idle(300ms);
        ASSERT_EQ(panel.Lcd(), pictures.mediaOut) << "the dialog stays";
    }

    // The dialogs, and the job's prompt where it waits at one.
    if (row.answer == Answer::Resume) {
        device.Conditions(""); // the media back closes its dialog
    } else {
        panel.Press(app_test::kReturn);
        if (row.ribbonToo) {
            ASSERT_TRUE(panel.Shows(pictures.ribbonOut));
            panel.Press(app_test::kReturn);
        }
    }
    if (row.instant != Instant::WhileLabelsPrint) {
        ASSERT_TRUE(panel.Shows(pictures.prompt));
        panel.Press(app_test::kReturn);
    }
    ASSERT_TRUE(panel.Shows(pictures.question));

    // The answer.
    switch (row.answer) {
    case Answer::ResumeWhileStillOut:
        panel.Press(app_test::kReturn);
        ASSERT_TRUE(panel.Shows(pictures.mediaOut)) << "the dialog again";
        device.Conditions("");
        ASSERT_TRUE(panel.Shows(pictures.question)) << "the question again";
        [[fallthrough]];
    case Answer::Resume:
        panel.Press(app_test::kReturn);
        break;
    case Answer::Quit:
        panel.Press(app_test::kMenu);
        ASSERT_TRUE(panel.Until([&] { return device.PanelLog().find("Print job cancelled") != std::string::npos; }));
        device.Conditions("");
        break;
    case Answer::Nothing:
        break;
    }
    const bool resumed = row.answer == Answer::Resume || row.answer == Answer::ResumeWhileStillOut;
    const bool endless = row.instant == Instant::WhileLabelsPrint;
    const bool cancelled = !resumed || endless;
    if (resumed && endless) {
        ASSERT_TRUE(panel.Labels(before + kLabelsAfterResume));
        panel.Press(app_test::kMenu);
        ASSERT_TRUE(panel.Shows(pictures.cancelled));
        panel.Press(app_test::kReturn);
        ASSERT_TRUE(panel.Until([&] { return device.PanelLog().find("Print job cancelled") != std::string::npos; }));
    }

    const bool hostJobPrints = row.hostJobMeanwhile && row.answer != Answer::Nothing;
    if (row.answer == Answer::Nothing) {
        EXPECT_EQ(panel.Program().Quit(), 0);
        // The job ended with the program, cancelled as the panel's log says,
        // and the host's job the server took meanwhile and did not print is
        // counted. A spool file sent meanwhile waits in place for the next
        // start.
        const bool meanwhileOnThePort = row.hostJobMeanwhile && road != Road::SpoolFile;
        EXPECT_EQ(device.SpoolJobsWaiting().size(), row.hostJobMeanwhile && road == Road::SpoolFile ? 1u : 0u);
        EXPECT_EQ(Occurrences(device.ServerLog(), "the print server ended with 1 host job"), meanwhileOnThePort ? 1 : 0)
            << device.ServerLog();
    } else {
        // The job's labels as its end counted them: a host's job sent
        // meanwhile may print as soon as the job has ended, before a count
        // of the labels here.
        const std::vector<int> cancels = device.PanelCancels();
        ASSERT_EQ(cancels.size(), cancelled ? 1u : 0u) << device.PanelLog();
        const int jobLabels = cancelled ? cancels.front() : labels;
        ASSERT_TRUE(panel.Labels(jobLabels + (hostJobPrints ? 1 : 0))) << device.PanelLog() << device.ServerLog();
        panel.Program().Idle(500ms); // time for a label too many
    }

    // The job's labels, each once and in order, then the host's job sent
    // meanwhile.
    const std::vector<std::string> printed = device.Printed();
    const int jobLabels = static_cast<int>(std::count_if(printed.begin(), printed.end(),
                                                         [](const std::string& value) { return value.starts_with("SN-"); }));
    std::vector<std::string> expected = Numbers(1, jobLabels);
    if (hostJobPrints) expected.push_back("HOST-1");
    EXPECT_EQ(printed, expected) << device.PanelLog() << device.ServerLog();
    if (!resumed) {
        EXPECT_EQ(jobLabels, before) << "no label after Quit";
    } else if (endless) {
        EXPECT_GE(jobLabels, before + kLabelsAfterResume);
    } else {
        EXPECT_EQ(jobLabels, labels);
    }
    // One outcome in both logs.
    EXPECT_EQ(device.PanelCancels().size(), cancelled ? 1u : 0u) << device.PanelLog();
    if (device.HostRoad()) {
        EXPECT_EQ(device.ServerCancels(NumberedJob(job).size()), device.PanelCancels()) << device.ServerLog();
    }
    if (row.answer != Answer::Nothing) {
        EXPECT_EQ(panel.Program().Quit(), 0);
    }
}

TEST(ResumeQuestionEndToEnd, ADriveJobIsAskedAtEveryInstantAndTheAnswerStands)
{
    for (const Row& row : kRowsOfEachRoad) RunRow(Road::Drive, row);
}

TEST(ResumeQuestionEndToEnd, AHostPortJobIsAskedAtEveryInstantAndTheAnswerStands)
{
    for (const Row& row : kRowsOfEachRoad) RunRow(Road::Port, row);
}

TEST(ResumeQuestionEndToEnd, ASpoolFileJobIsAskedAtEveryInstantAndTheAnswerStands)
{
    for (const Row& row : kRowsOfEachRoad) RunRow(Road::SpoolFile, row);
}

// Media out and back once, so that the next media out cancels the job: a
// host's job of many label formats, and media out as it comes or a little
// later. Whatever the instant, one outcome: a job the panel cancelled (its
// log says so) prints no label after, and the print server's log says it
// was cancelled; a job the panel had not begun waits and prints whole once
// the media is back, as does one the condition came too late for.
TEST(ResumeQuestionEndToEnd, AHostJobAConditionCancelsHasOneOutcomeWhateverTheInstant)
{
    const Pictures& pictures = ProgramsPictures();
    const RoadDevice device(Road::Port);
    Panel panel(device);
    ASSERT_TRUE(panel.Started());
    const auto dialogGone = [&] { return panel.Until([&] { return panel.Lcd() != pictures.mediaOut; }); };
    device.Conditions("53\n");
    ASSERT_TRUE(panel.Shows(pictures.mediaOut));
    device.Conditions("");
    ASSERT_TRUE(dialogGone());

    constexpr int kFormats = 20;
    int run = 0;
    for (const auto delay : {0ms, 5ms, 20ms, 60ms}) {
        SCOPED_TRACE("media out " + std::to_string(delay.count()) + " ms after the job was sent");
        ++run;
        const std::string prefix = "J" + std::to_string(run) + "-";
        std::string job;
        for (int n = 1; n <= kFormats; ++n) job += "^XA^FO50,50^BCN,80,Y,N,N^FD" + prefix + std::to_string(n) + "^FS^XZ";
        const int cancelledBefore = Occurrences(device.PanelLog(), "Print job cancelled");
        const int serverCancelsBefore = Occurrences(device.ServerLog(), "the panel cancelled the host job");
        const int labelsBefore = device.LabelCount();

        ASSERT_TRUE(device.SendHostJob(job));
        std::this_thread::sleep_for(delay);
        device.Conditions("53\n");
        ASSERT_TRUE(panel.Shows(pictures.mediaOut));
        const int atTheDialog = device.LabelCount() - labelsBefore;
        panel.Press(app_test::kReturn);
        device.Conditions("");
        ASSERT_TRUE(dialogGone());
        panel.Program().Idle(1s); // the job's end, or its labels going on
        const bool cancelled = Occurrences(device.PanelLog(), "Print job cancelled") > cancelledBefore;
        if (!cancelled) {
            EXPECT_TRUE(panel.Labels(labelsBefore + kFormats)) << device.ServerLog();
        }
        panel.Program().Idle(1s); // time for a label that should not come
        const std::vector<std::string> printed = device.Printed();
        const std::vector<std::string> ofThisJob(printed.begin() + labelsBefore, printed.end());
        if (cancelled) {
            EXPECT_EQ(static_cast<int>(ofThisJob.size()), atTheDialog) << "nothing of it after the cancel";
            EXPECT_EQ(Occurrences(device.ServerLog(), "the panel cancelled the host job"), serverCancelsBefore + 1)
                << device.ServerLog();
        } else {
            std::vector<std::string> whole;
            for (int n = 1; n <= kFormats; ++n) whole.push_back(prefix + std::to_string(n));
            EXPECT_EQ(ofThisJob, whole);
        }
        EXPECT_EQ(Occurrences(device.ServerLog(), "waits again"), Occurrences(device.ServerLog(), "did not begin"));
    }
    EXPECT_EQ(panel.Program().Quit(), 0);
}

} // namespace
} // namespace resume_question_end_to_end
