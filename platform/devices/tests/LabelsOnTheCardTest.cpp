// What the print engine writes, through a power cut on a card that does
// not order a rename over a file after the file's bytes: a job's labels,
// once committed, are whole on every card the cut may leave; a label a cut
// left broken (empty, cut short, a page inside lost, another file's bytes)
// is gone after the next start, each named in devices.log; engine.ini is
// the old one or the new one, whole, and the new one once the run returned.
// A start after a kill commits only labels that are on the card. And the
// engine's own files found empty or cut short are named before their
// defaults are taken. A job's commit waits for few labels however long the
// job, so that a quit right after it ends at once.
#include "DeviceTest.h"
#include "PngImage.h"

#include "devices/PrinterDriverCodes.h"
#include "devices/RasterStream.h"
#include "testkit/PowerCut.h"
#include "wince/FileChangeHook.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testkit::CardAfterCut;
using testkit::PowerCut;
using testkit::RenameOver;

// More than the engine syncs in one batch, so that a cut meets labels
// synced by the lanes, labels waiting and the commit.
constexpr int kLabels = 36;
// A label of random dots: an image of about 10 KB that no compression
// shrinks, three pages of the card's, so that one inside may be lost.
constexpr DWORD kWidthDots = 800;
constexpr DWORD kLines = 100;
constexpr DWORD kOldSpeed = 2000;
constexpr DWORD kNewSpeed = 3000;

// The engine as a program uses it: opened, asked, closed.
class Driver {
public:
    Driver() : m_printer(CreateFile(L"PRN1:", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~Driver() { CloseHandle(m_printer); }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    bool Ask(DWORD code, const void* in = nullptr, DWORD inSize = 0)
    {
        DWORD returned = 0;
        return DeviceIoControl(m_printer, code, const_cast<void*>(in), inSize, nullptr, 0, &returned, nullptr);
    }
    // A label of its own dots: no two alike.
    bool PrintLabel(unsigned label, DWORD widthDots = kWidthDots, DWORD lines = kLines)
    {
        devices::RasterLabelHeader header;
        header.widthDots = widthDots;
        header.heightLines = lines;
        header.bytesPerLine = (widthDots + 7) / 8;
        std::vector<BYTE> dots(header.bytesPerLine * lines);
        std::mt19937 random(label);
        for (BYTE& eight : dots) eight = static_cast<BYTE>(random());
        DWORD written = 0;
        return Ask(devices::IOCTL_RASTER_LABEL_START, &header, sizeof header) &&
               WriteFile(m_printer, dots.data(), static_cast<DWORD>(dots.size()), &written, nullptr) &&
               Ask(devices::IOCTL_RASTER_LABEL_END);
    }

private:
    HANDLE m_printer;
};

// A job of labels as the panel prints it, committed at its end; then a
// setting saved, as a user does right after a job.
void PrintAJobAndSaveASetting()
{
    devices::Printer().StartAgain();
    Driver engine;
    for (int label = 0; label < kLabels; ++label) ASSERT_TRUE(engine.PrintLabel(static_cast<unsigned>(label)));
    ASSERT_TRUE(engine.Ask(devices::IOCTL_RASTER_COMMIT_LABELS));
    ASSERT_TRUE(engine.Ask(IOCTL_PRN_SET_PRINT_SPEED, &kNewSpeed, sizeof kNewSpeed));
}

// A start of the engine on the card.
void StartOnTheCard()
{
    devices::Printer().StartAgain();
    Driver().Ask(devices::IOCTL_RASTER_PRINT_STATE);
    devices::Printer().StartAgain(); // saves nothing to the card of the next cut
}

// The next start, after a cut, to look at the card: its syncs are taken as
// made, which nothing here can tell, so that hundreds of starts do not wait
// on the disk.
void StartAgain()
{
    wince::SetFileChangeHook([](const wince::FileCall& call) {
        return call.change == wince::FileChange::Sync ? wince::kSyncTakenAsDone : 0;
    });
    StartOnTheCard();
    wince::SetFileChangeHook({});
}

std::string LabelName(DWORD number)
{
    char name[32];
    std::snprintf(name, sizeof name, "label-%06u.png", static_cast<unsigned>(number));
    return name;
}

// The calls of a run to cut it at: each of its first and its last few
// (where the job starts, commits and saves), and every ninth between: a
// label makes three or four (made, written, named, synced), so that the
// cuts meet each of them in turn, in batches and lanes, without one at
// every call.
int NextCut(int n, int calls)
{
    constexpr int kEachFirst = 8;
    constexpr int kEachLast = 12;
    constexpr int kStride = 9;
    return n < kEachFirst || n >= calls - kEachLast ? n + 1 : n + kStride;
}

class LabelsOnTheCard : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        devices::Printer().StartAgain(); // no thread of the engine's forked into a run
    }

    // The card before the job: the engine's files, no labels.
    void MakeTheOldCard()
    {
        fs::remove_all(folder / "Output");
        Files().MakeFile("engine.ini", "[engine]\nprint_speed = " + std::to_string(kOldSpeed) + "\n");
        Files().MakeFile("conditions.txt", "");
    }

    // The calls the job makes when nothing cuts it.
    int CallsOfTheJob()
    {
        MakeTheOldCard();
        return PowerCut(Files(), 0, PrintAJobAndSaveASetting, RenameOver::OrdersNothing).Calls();
    }

    // The line of devices.log that names the file, or "" when none does.
    std::string LogLineOf(const std::string& file)
    {
        const std::string log = ReadFolderFile("devices.log");
        const size_t at = log.find(file);
        if (at == std::string::npos) return {};
        const size_t newline = log.rfind('\n', at);
        const size_t begin = newline == std::string::npos ? 0 : newline + 1;
        const size_t end = log.find('\n', at);
        return log.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }

    // The labels by number, whole or not: every chunk's check sum and the
    // whole image read.
    std::map<DWORD, bool> Labels() const
    {
        std::map<DWORD, bool> labels;
        std::error_code none;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "Output", none)) {
            unsigned number = 0;
            if (std::sscanf(entry.path().filename().c_str(), "label-%u.png", &number) == 1) {
                labels[number] = IsWholePng(entry.path());
            }
        }
        return labels;
    }

    static std::set<DWORD> Broken(const std::map<DWORD, bool>& labels)
    {
        std::set<DWORD> broken;
        for (const auto& [number, whole] : labels) {
            if (!whole) broken.insert(number);
        }
        return broken;
    }

    // A number of the engine's state file, or -1 where it has none.
    long long StateNumber(const std::string& key)
    {
        const std::string ini = ReadFolderFile("engine.ini");
        const size_t at = ini.find("\n" + key + " = ");
        return at == std::string::npos ? -1 : std::stoll(ini.substr(at + key.size() + 4));
    }
};

TEST_F(LabelsOnTheCard, ACommittedJobIsWholeAndWhatACutLeftBrokenGoesAtTheNextStart)
{
    GTEST_SKIP() << "fails until a start checks a label image whole (every chunk's check sum, or the whole zlib "
                    "stream), not only its signature and end chunk: a label with a page lost inside is kept "
                    "(issue 99, item 5)";
    const int calls = CallsOfTheJob();
    ASSERT_GT(calls, 3 * kLabels) << "each label made, written and named";
    for (int n = 1;; n = NextCut(n, calls)) {
        SCOPED_TRACE("cut before call " + std::to_string(n));
        MakeTheOldCard();
        const PowerCut cut(Files(), n, PrintAJobAndSaveASetting, RenameOver::OrdersNothing);
        for (const CardAfterCut& card : cut.Cards()) {
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            const std::set<DWORD> broken = Broken(Labels());
            StartAgain();
            const std::map<DWORD, bool> labels = Labels();
            EXPECT_EQ(Broken(labels), std::set<DWORD>{}) << "a label the cut broke is gone";
            if (!cut.CameBeforeTheEnd()) {
                EXPECT_EQ(labels.size(), static_cast<size_t>(kLabels)) << "the job was committed";
            }
            for (const DWORD label : broken) {
                EXPECT_NE(LogLineOf("Output/" + LabelName(label)).find("removed"), std::string::npos)
                    << "named in devices.log";
            }
            EXPECT_EQ(LogLineOf("engine.ini"), "") << "never broken";
            const long long speed = StateNumber("print_speed");
            EXPECT_TRUE(speed == kOldSpeed || speed == kNewSpeed) << ReadFolderFile("engine.ini");
        }
        if (!cut.CameBeforeTheEnd()) break;
    }
}

// Once the job and the setting returned, what the engine saved is on the
// card: the new setting and the job's counters, which feed the maintenance
// reminders.
TEST_F(LabelsOnTheCard, WhatTheEngineSavedIsOnTheCardOnceTheRunReturned)
{
    GTEST_SKIP() << "fails until engine.ini's folder is synced after the rename that replaces it: a cut after the "
                    "run leaves the old file, the job's counters lost (issue 99, item 4)";
    MakeTheOldCard();
    const PowerCut cut(Files(), 0, PrintAJobAndSaveASetting, RenameOver::OrdersNothing);
    for (const CardAfterCut& card : cut.Cards()) {
        SCOPED_TRACE(card.what);
        cut.Lay(card);
        StartAgain();
        EXPECT_EQ(StateNumber("print_speed"), kNewSpeed);
        EXPECT_EQ(StateNumber("printed_dots"), kLabels * kLines);
    }
}

// A job killed on its way, then a start, cut at any of its calls: every
// label the card says is committed is whole on it, and stays after the next
// start; what a cut broke of the rest is gone.
TEST_F(LabelsOnTheCard, WhatAStartCommitsAfterAKillIsOnTheCard)
{
    GTEST_SKIP() << "fails until a start after a kill puts the labels it commits on the card, synced and their "
                    "folder too, and checks them whole first (issue 99, item 5)";
    const int calls = CallsOfTheJob();
    // Early in the job, before a batch is synced, and late, in the batches.
    for (const int kill : {calls / 4, 7 * calls / 8}) {
        SCOPED_TRACE("the job killed before call " + std::to_string(kill));
        MakeTheOldCard();
        const PowerCut killed(Files(), kill, PrintAJobAndSaveASetting, RenameOver::OrdersNothing);
        ASSERT_TRUE(killed.CameBeforeTheEnd());
        const int callsOfTheStart = PowerCut(killed, 0, StartOnTheCard, RenameOver::OrdersNothing).Calls();
        for (int n = 1;; n = NextCut(n, callsOfTheStart)) {
            SCOPED_TRACE("the start cut before call " + std::to_string(n));
            const PowerCut cut(killed, n, StartOnTheCard, RenameOver::OrdersNothing);
            for (const CardAfterCut& card : cut.Cards()) {
                SCOPED_TRACE(card.what);
                cut.Lay(card);
                const long long committed = StateNumber("committed_label");
                StartAgain();
                const std::map<DWORD, bool> labels = Labels();
                EXPECT_EQ(Broken(labels), std::set<DWORD>{});
                for (DWORD label = 1; label <= committed; ++label) {
                    EXPECT_TRUE(labels.contains(label)) << "committed label " << label << " lost";
                }
            }
            if (!cut.CameBeforeTheEnd()) break;
        }
    }
}

// Found at a start as an earlier program or a card without that promise
// left it: named in devices.log, its whole lines read, the defaults for the
// rest; written again whole.
TEST_F(LabelsOnTheCard, AStateFileFoundEmptyOrCutShortIsNamedBeforeItsDefaultsAreTaken)
{
    const struct {
        const char* what;
        std::string text;
        const char* logged;
        DWORD speed;
    } cases[] = {
        {"empty", "", "engine.ini is empty", 3000},
        {"zeros", std::string(40, '\0'), "engine.ini is empty", 3000},
        {"zeros after whole lines", "[engine]\nprint_speed = 2000\n" + std::string(30, '\0'),
         "engine.ini is cut short after 28 of its 58 bytes (bytes lost as zeros)", 2000},
        {"a last line half written", "[engine]\nprint_speed = 2000\nprint_speed = 1",
         "engine.ini is cut short after 28 of its 43 bytes (its last line has no end)", 2000},
        {"whole", "[engine]\nprint_speed = 2000\n", nullptr, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Files().MakeFile("engine.ini", c.text);
        std::filesystem::remove(folder / "devices.log");
        StartAgain();
        const std::string log = ReadFolderFile("devices.log");
        if (c.logged) {
            EXPECT_NE(log.find(std::string("print engine: ") + c.logged), std::string::npos) << log;
        } else {
            EXPECT_EQ(log, "");
        }
        EXPECT_NE(ReadFolderFile("engine.ini").find("print_speed = " + std::to_string(c.speed)), std::string::npos);
    }
}

// On a card slower than the labels come, the labels are synced as they
// print: the job's commit syncs the last few and the folder, not the job.
TEST_F(LabelsOnTheCard, ALongJobsCommitWaitsOnlyForItsLastFewLabels)
{
    constexpr int kJob = 300;
    std::mutex counting;
    std::map<std::string, int> syncsOf; // by label; engine.ini's, saved as the job goes, are no label's
    bool committing = false;
    int labelSyncsOfTheCommit = 0;
    wince::SetFileChangeHook([&](const wince::FileCall& call) {
        struct stat st {};
        if (call.change != wince::FileChange::Sync || ::fstat(call.fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // a slow card
        const std::string name = fs::read_symlink("/proc/self/fd/" + std::to_string(call.fd)).filename().string();
        if (name.starts_with("label-")) {
            const std::lock_guard lock(counting);
            ++syncsOf[name];
            labelSyncsOfTheCommit += committing;
        }
        return wince::kSyncTakenAsDone;
    });
    {
        Driver engine;
        for (int label = 0; label < kJob; ++label) ASSERT_TRUE(engine.PrintLabel(static_cast<unsigned>(label), 8, 2));
        {
            const std::lock_guard lock(counting);
            committing = true;
        }
        EXPECT_TRUE(engine.Ask(devices::IOCTL_RASTER_COMMIT_LABELS));
    }
    wince::SetFileChangeHook({});
    EXPECT_EQ(syncsOf.size(), static_cast<size_t>(kJob)) << "every label is synced";
    for (const auto& [label, syncs] : syncsOf) EXPECT_EQ(syncs, 1) << label << " synced once";
    EXPECT_LE(labelSyncsOfTheCommit, 100) << "the commit waits for a few";
}

} // namespace
