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
#include "PageTestSupport.h"
#include "PrintedLabels.h"
#include "RunningTovraII.h"

#include "testkit/LoopbackHost.h"
#include "testkit/ProgramRun.h"
#include "testkit/TerminalScreen.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using app_test::RunningTovraII;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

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

std::string NumberedJob(const std::vector<Format>& formats)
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

std::vector<std::string> Numbers(int first, int last)
{
    std::vector<std::string> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back("SN-" + std::to_string(n));
    return numbers;
}

const std::string kHostJob = "^XA^FO50,50^BCN,80,Y,N,N^FDHOST-1^FS^XZ";

// ---- the device folder and its logs ----

enum class Road { Drive, Port, SpoolFile };

const char* Name(Road road)
{
    switch (road) {
    case Road::Drive: return "the drive";
    case Road::Port: return "a host port";
    case Road::SpoolFile: return "the spool file";
    }
    return "";
}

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
            ReplaceFile("SD/Store/ktrdata.prn", job);
            return true;
        }
        return testkit::SendWhenListening(m_port, job, kLimit);
    }
    void Conditions(const std::string& lines) const { ReplaceFile("conditions.txt", lines); }
    std::string PanelLog() const { return Contents("SD/Store/Logging/PANEL_LOG.TXT"); }
    std::string ServerLog() const { return Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT"); }

    int LabelCount() const { return page_test::LabelsPrinted(*this / "Output"); }
    // The values of the labels printed, in their order.
    std::vector<std::string> Printed() const { return app_test::ScanPrintedLabels(*this / "Output"); }

private:
    Road m_road;
    int m_port = 0;
};

// ---- what the LCD shows ----

std::string Trimmed(const std::string& row)
{
    const size_t first = row.find_first_not_of(' ');
    const size_t last = row.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : row.substr(first, last - first + 1);
}

// The pictures the program draws: a job's prompt, the media-out and
// ribbon-out dialogs, the resume question and "Printing cancelled.", each
// the rows kFirstRow to kLastRow of a terminal of kRows, as a headless run
// draws them.
struct Pictures {
    std::string prompt, mediaOut, ribbonOut, question, cancelled;
};

// A job takes one step of a key script before each label: the step after
// the prompt's Return is taken before the job asks its question.
constexpr const char* kTheJobsStep = "wait 0.1\n";
// From the status screen of an engine without a cutter to the drive's one
// file, which the last Return prints.
constexpr const char* kPrintTheDrivesFile = "menu\ndown\ndown\ndown\ndown\nreturn\nreturn\nreturn\n";

const Pictures& ProgramsPictures()
{
    static const Pictures pictures = [] {
        RoadDevice device(Road::Drive);
        device.MakeFile("Hard Disk/job.zpl", NumberedJob({{1, 2, true}}));
        const std::string draw = "draw " + std::to_string(kRows) + "\n";
        const testkit::ProgramRun run = testkit::RunKeyScript(
            TOVRA_II_PROGRAM, device,
            kPrintTheDrivesFile + draw + "condition 53 on\ncondition 58 on\n" +
                draw + "return\n" + draw + "return\nreturn\n" + kTheJobsStep + draw +
                // Quit, the conditions gone; the job again, and Menu as it prints.
                "menu\ncondition 53 off\ncondition 58 off\n" + kPrintTheDrivesFile + "return\nmenu\n" + draw +
                "return\n");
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
        EXPECT_EQ(drawn.size(), 5u) << run.out;
        drawn.resize(5);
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
    bool Until(const std::function<bool()>& done)
    {
        return testkit::WaitUntil(kLimit, done, [this] { m_tovra.Idle(10ms); });
    }
    ::testing::AssertionResult Shows(const std::string& picture)
    {
        if (Until([&] { return Lcd() == picture; })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the LCD shows\n" << Lcd() << "in place of\n" << picture;
    }
    void Press(const std::string& key) { m_tovra.Type(key); }
    bool Labels(int count)
    {
        return Until([&] { return m_device.LabelCount() >= count; });
    }
    // The first frame, with the LCD drawn in it: more than its border.
    bool Started()
    {
        const auto drawn = [&] {
            std::string lcd = Lcd();
            for (size_t at = lcd.find(kBorder); at != std::string::npos; at = lcd.find(kBorder, at)) lcd.erase(at, kBorder.size());
            return lcd.find_first_not_of(" \n") != std::string::npos;
        };
        return m_tovra.WaitForScreen("Esc = quit") && Until(drawn);
    }

private:
    static constexpr std::string_view kBorder = "│";
    const RoadDevice& m_device;
    RunningTovraII m_tovra;
    testkit::TerminalScreen m_screen{kRows, kColumns};
    size_t m_fed = 0;
};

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
        // The job ended with the program, and the host's jobs the server took
        // and did not print are counted: the one sent meanwhile, and the job
        // itself when no label of it printed. A spool file sent meanwhile
        // waits in place for the next start.
        const bool meanwhileOnThePort = row.hostJobMeanwhile && road != Road::SpoolFile;
        const int notPrinted = (meanwhileOnThePort ? 1 : 0) + (device.HostRoad() && before == 0 ? 1 : 0);
        EXPECT_EQ(fs::exists(device / "SD/Store/ktrdata.prn"), row.hostJobMeanwhile && road == Road::SpoolFile);
        if (notPrinted > 0) {
            EXPECT_NE(device.ServerLog().find("the print server ended with " + std::to_string(notPrinted) + " host job"),
                      std::string::npos)
                << device.ServerLog();
        }
    } else {
        const int jobLabels = resumed && !endless ? labels : device.LabelCount();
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
    const bool cancelled = !resumed || endless;
    EXPECT_EQ(device.PanelLog().find("Print job cancelled after") != std::string::npos, cancelled)
        << device.PanelLog();
    if (device.HostRoad() && cancelled && row.answer != Answer::Nothing) {
        EXPECT_NE(device.ServerLog().find("the panel cancelled the host job"), std::string::npos)
            << device.ServerLog();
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
    const auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    int run = 0;
    for (const auto delay : {0ms, 5ms, 20ms, 60ms}) {
        SCOPED_TRACE("media out " + std::to_string(delay.count()) + " ms after the job was sent");
        ++run;
        const std::string prefix = "J" + std::to_string(run) + "-";
        std::string job;
        for (int n = 1; n <= kFormats; ++n) job += "^XA^FO50,50^BCN,80,Y,N,N^FD" + prefix + std::to_string(n) + "^FS^XZ";
        const int cancelledBefore = count(device.PanelLog(), "Print job cancelled");
        const int serverCancelsBefore = count(device.ServerLog(), "the panel cancelled the host job");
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
        const bool cancelled = count(device.PanelLog(), "Print job cancelled") > cancelledBefore;
        if (!cancelled) {
            EXPECT_TRUE(panel.Labels(labelsBefore + kFormats)) << device.ServerLog();
        }
        panel.Program().Idle(1s); // time for a label that should not come
        const std::vector<std::string> printed = device.Printed();
        const std::vector<std::string> ofThisJob(printed.begin() + labelsBefore, printed.end());
        if (cancelled) {
            EXPECT_EQ(static_cast<int>(ofThisJob.size()), atTheDialog) << "nothing of it after the cancel";
            EXPECT_EQ(count(device.ServerLog(), "the panel cancelled the host job"), serverCancelsBefore + 1)
                << device.ServerLog();
        } else {
            std::vector<std::string> whole;
            for (int n = 1; n <= kFormats; ++n) whole.push_back(prefix + std::to_string(n));
            EXPECT_EQ(ofThisJob, whole);
        }
        EXPECT_EQ(count(device.ServerLog(), "waits again"), count(device.ServerLog(), "did not begin"));
    }
    EXPECT_EQ(panel.Program().Quit(), 0);
}

} // namespace
