// What the print engine and the other devices write, through a power cut
// on a card that does not order a rename over a file after the file's
// bytes: a job's labels, once committed, are whole on every card the cut
// may leave; a label a cut left broken (empty, cut short, a page inside
// lost, another file's bytes) is gone after the next start, each named in
// devices.log; engine.ini is the old one or the new one, whole, and the new
// one once the run returned. A start after a kill commits only labels that
// are on the card, checked whole. The files a first start writes are on the
// card once it is done; each device's own files found empty or cut short
// are named, and written again whole. A job's labels go onto the card a
// batch at a time as it prints, so that its commit waits only for the last
// few.
#include "DeviceTest.h"
#include "PngImage.h"

#include "devices/DisplayDriver.h"
#include "devices/PortDevice.h"
#include "devices/PrinterDriverCodes.h"
#include "devices/RasterStream.h"
#include "testkit/CardWorlds.h"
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

// A job's labels: a cut meets labels written, named, synced and the commit
// (a job longer than a batch synced as it prints is a test of its own).
constexpr int kLabels = 36;
// A label of random dots: an image of about 10 KB that no compression
// shrinks, three pages of the card's, so that one inside may be lost.
constexpr DWORD kWidthDots = 800;
constexpr DWORD kLines = 100;
constexpr DWORD kOldSpeed = 2000;
constexpr DWORD kNewSpeed = 3000;
// The files every start makes when they are missing.
const char* const kStartFiles[] = {"engine.ini", "conditions.txt", "ports.ini", "display.ini"};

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
void StartTheEngine()
{
    devices::Printer().StartAgain();
    Driver().Ask(devices::IOCTL_RASTER_PRINT_STATE);
    devices::Printer().StartAgain(); // saves nothing to the card of the next cut
}

// A start of the program on the card: each device takes it up anew, as the
// panel's start does (the engine, the port at the first look at the
// folder's files, the display at its first escape).
void StartOnTheCard()
{
    devices::Printer().StartAgain();
    devices::Port().StartAgain();
    devices::Display().StartAgain();
    Driver().Ask(devices::IOCTL_RASTER_PRINT_STATE);
    devices::DeviceEventDescriptor();
    devices::Display().State();
    devices::Printer().StartAgain(); // saves nothing to the card of the next cut
}

// The next start, after a cut, to look at the card (the engine's, or every
// device's): its syncs are taken as made, which nothing here can tell, so
// that hundreds of starts do not wait on the disk.
void StartAgain(void (*start)() = StartTheEngine)
{
    wince::SetFileChangeHook([](const wince::FileCall& call) {
        return call.change == wince::FileChange::Sync ? wince::kSyncTakenAsDone : 0;
    });
    start();
    wince::SetFileChangeHook({});
}

// Whether the file was written whole: no zeros in it, its last line ended.
bool WrittenWhole(const std::string& text)
{
    return !text.empty() && text.back() == '\n' && text.find('\0') == std::string::npos;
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
    const int calls = CallsOfTheJob();
    // Early in the job, before a batch is synced, and late, in the batches.
    for (const int kill : {calls / 4, 7 * calls / 8}) {
        SCOPED_TRACE("the job killed before call " + std::to_string(kill));
        MakeTheOldCard();
        const PowerCut killed(Files(), kill, PrintAJobAndSaveASetting, RenameOver::OrdersNothing);
        ASSERT_TRUE(killed.CameBeforeTheEnd());
        const int callsOfTheStart = PowerCut(killed, 0, StartTheEngine, RenameOver::OrdersNothing).Calls();
        for (int n = 1;; n = NextCut(n, callsOfTheStart)) {
            SCOPED_TRACE("the start cut before call " + std::to_string(n));
            const PowerCut cut(killed, n, StartTheEngine, RenameOver::OrdersNothing);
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

// A job longer than a batch of the labels synced as it prints (labels of a
// megabyte, four to a batch), cut at calls through its batches and its
// commit: once committed, every label is whole on every card the cut may
// leave, and the next start leaves none broken.
TEST_F(LabelsOnTheCard, AJobLongerThanABatchIsWholeOnceCommitted)
{
    constexpr int kJob = 5;
    const auto job = [] {
        devices::Printer().StartAgain();
        Driver engine;
        for (int label = 0; label < kJob; ++label) {
            ASSERT_TRUE(engine.PrintLabel(static_cast<unsigned>(label), 1200, 7000));
        }
        ASSERT_TRUE(engine.Ask(devices::IOCTL_RASTER_COMMIT_LABELS));
    };
    fs::remove_all(folder / "Output");
    const PowerCut whole(Files(), 0, job);
    whole.Lay(whole.Cards().back()); // as a kill leaves it: nothing lost
    ASSERT_GT(fs::file_size(folder / "Output" / LabelName(1)), 1000000u);
    const int calls = whole.Calls();
    for (int n = 1;; n = NextCut(n, calls)) {
        SCOPED_TRACE("cut before call " + std::to_string(n));
        fs::remove_all(folder / "Output");
        const PowerCut cut(Files(), n, job, RenameOver::OrdersNothing);
        for (const CardAfterCut& card : cut.Cards()) {
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            if (!cut.CameBeforeTheEnd()) {
                const std::map<DWORD, bool> labels = Labels();
                EXPECT_EQ(labels.size(), static_cast<size_t>(kJob)) << "the job was committed";
                EXPECT_EQ(Broken(labels), std::set<DWORD>{}) << "the job was committed";
            }
            StartAgain();
            EXPECT_EQ(Broken(Labels()), std::set<DWORD>{}) << "a broken label is gone";
        }
        if (!cut.CameBeforeTheEnd()) break;
    }
}

// A first start through a power cut at any call: once it is done, every file
// it wrote is on the card, whole; after a cut before, the next start finds
// each whole, or names the one it finds empty and writes it again.
TEST_F(LabelsOnTheCard, AFirstStartsFilesAreOnTheCardOnceItIsDone)
{
    for (int n = 1;; ++n) {
        SCOPED_TRACE("cut before call " + std::to_string(n));
        for (const char* file : kStartFiles) fs::remove(folder / file);
        fs::remove(folder / "devices.log");
        const PowerCut cut(Files(), n, StartOnTheCard, RenameOver::OrdersNothing);
        for (const CardAfterCut& card : cut.Cards()) {
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            std::set<std::string> empty;
            for (const char* file : kStartFiles) {
                if (!cut.CameBeforeTheEnd()) EXPECT_TRUE(WrittenWhole(ReadFolderFile(file))) << file;
                if (fs::exists(folder / file) && fs::file_size(folder / file) == 0) empty.insert(file);
            }
            StartAgain(StartOnTheCard);
            const std::string log = ReadFolderFile("devices.log");
            for (const char* file : kStartFiles) {
                EXPECT_TRUE(WrittenWhole(ReadFolderFile(file))) << file;
                EXPECT_EQ(log.find(std::string(file) + " is empty") != std::string::npos, empty.contains(file))
                    << log;
            }
        }
        if (!cut.CameBeforeTheEnd()) break;
    }
}

// On a card of the exFAT kind, through FUSE, which has neither a rename
// that keeps what stands at a name nor links, nor takes a sync of its whole
// file system: a first start writes its files all the same, and a job's
// labels are committed.
TEST_F(LabelsOnTheCard, AFirstStartAndAJobOnAnExfatCard)
{
    const testkit::ExfatCard card(folder / "card");
    if (!card.Mounted()) GTEST_SKIP() << card.Why();
    wince::SetDeviceFolder(folder / "card");
    StartOnTheCard();
    for (const char* file : kStartFiles) EXPECT_TRUE(WrittenWhole(Files().Contents(fs::path("card") / file))) << file;
    {
        Driver engine;
        for (int label = 0; label < kLabels; ++label) ASSERT_TRUE(engine.PrintLabel(static_cast<unsigned>(label), 8, 2));
        EXPECT_TRUE(engine.Ask(devices::IOCTL_RASTER_COMMIT_LABELS));
    }
    EXPECT_EQ(Engine().State().committedLabel, static_cast<DWORD>(kLabels));
    EXPECT_EQ(Files().Contents("card/devices.log"), "");
    wince::SetDeviceFolder(folder);
    StartOnTheCard();
}

// Found at a start as a power cut, an earlier program or an editor left it:
// named in devices.log when it is empty, holds zeros or ends in a line cut
// short, its whole lines read and the defaults taken for the rest, and
// written again whole; a last line saved without its end, as many editors
// save, is read like any other.
TEST_F(LabelsOnTheCard, AStateFileFoundEmptyOrCutShortIsNamedBeforeItsDefaultsAreTaken)
{
    const struct {
        const char* what;
        std::string text;
        const char* logged;
        const char* kept; // in engine.ini after the start
    } cases[] = {
        {"empty", "", "engine.ini is empty; the defaults apply", "print_speed = 3000"},
        {"zeros", std::string(40, '\0'), "engine.ini holds nothing but zero bytes (40,", "print_speed = 3000"},
        {"zeros after whole lines", "[engine]\nprint_speed = 2000\n" + std::string(30, '\0'),
         "engine.ini holds bytes lost as zeros from byte 28 of its 58;", "print_speed = 2000"},
        {"a line, then zeros", "[engine]\nprint_speed = 2000\nprint_sp" + std::string(30, '\0'),
         "engine.ini holds bytes lost as zeros from byte 36 of its 66;", "print_speed = 2000"},
        {"a last line half written", "[engine]\nprint_speed = 2000\nprint_spe",
         "engine.ini ends in a line without its end that cannot be read (\"print_spe\")", "print_speed = 2000"},
        {"a last line saved without its end", "[engine]\nprint_speed = 2000\nprint_speed = 1500", nullptr,
         "print_speed = 1500"},
        {"a channel saved without its end", "[channels]\n250 = 143", nullptr, "250 = 143"},
        {"whole", "[engine]\nprint_speed = 2000\n", nullptr, "print_speed = 2000"},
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
        EXPECT_EQ(log.find("power cut"), std::string::npos) << "a user's edit is no power cut";
        const std::string ini = ReadFolderFile("engine.ini");
        EXPECT_NE(ini.find(c.kept), std::string::npos) << ini;
        EXPECT_TRUE(WrittenWhole(ini) || !c.logged) << ini;
    }
}

// Each device's own file found empty or holding zeros at a start is named
// and written again whole, with what it held before the zeros.
TEST_F(LabelsOnTheCard, EveryDevicesFileFoundEmptyOrCutShortIsWrittenAgain)
{
    const struct {
        const char* file;
        const char* prefix;
        std::string wholeLines;
        const char* kept; // of the whole lines, when the file is written again
    } files[] = {
        {"engine.ini", "print engine: ", "[engine]\nprint_speed = 2000\n", "print_speed = 2000"},
        {"conditions.txt", "print engine: ", "# mine\n53\n", "\n53\n"},
        {"ports.ini", "port: ", "[lpt1]\nattached = on\n", "attached = on"},
        {"display.ini", "display: ", "[display]\ncontrast = 40\n", "contrast = 40"},
    };
    int card = 0;
    for (const auto& f : files) {
        for (const std::string& text : {std::string(), f.wholeLines + std::string(20, '\0')}) {
            SCOPED_TRACE(std::string(f.file) + (text.empty() ? ", empty" : ", zeros after its lines"));
            // A card of its own: each device starts on it as the program does.
            const fs::path at = folder / ("card-" + std::to_string(++card));
            Files().MakeFile(at.filename() / f.file, text);
            wince::SetDeviceFolder(at);
            StartOnTheCard();
            const std::string log = Files().Contents(at.filename() / "devices.log");
            EXPECT_NE(log.find(f.prefix + std::string(f.file) + (text.empty() ? " is empty" : " holds bytes lost")),
                      std::string::npos)
                << log;
            const std::string now = Files().Contents(at.filename() / f.file);
            EXPECT_TRUE(WrittenWhole(now)) << now;
            if (!text.empty()) {
                EXPECT_NE(now.find(f.kept), std::string::npos) << now;
            }
        }
    }
    wince::SetDeviceFolder(folder);
    devices::Printer().StartAgain();
    devices::Port().StartAgain();
    devices::Display().StartAgain();
}

// A start finds the labels a killed run left: one its page of zeros, a
// former file's bytes or its end lost left not whole goes, named, however
// whole its start and end chunk are; the whole ones stay, and are committed.
TEST_F(LabelsOnTheCard, AStartChecksEveryChunkOfALabelItDidNotCommit)
{
    {
        Driver engine;
        for (int label = 0; label < 5; ++label) ASSERT_TRUE(engine.PrintLabel(static_cast<unsigned>(label), 64, 200));
    }
    Engine().StartAgain(); // killed before the job's commit
    const fs::path output = folder / "Output";
    const std::string png = Files().Contents("Output/label-000001.png");
    ASSERT_GT(png.size(), 200u);
    const auto spoil = [&](const char* label, size_t at, const std::string& with) {
        std::string bytes = png;
        bytes.replace(at, with.size(), with);
        Files().MakeFile(fs::path("Output") / label, bytes);
    };
    spoil("label-000002.png", png.size() / 2 - 20, std::string(40, '\0'));
    spoil("label-000003.png", png.size() / 2, "a former file's bytes");
    Files().MakeFile("Output/label-000004.png", png.substr(0, png.size() - 30));
    StartAgain();
    EXPECT_EQ(Labels(), (std::map<DWORD, bool>{{1, true}, {5, true}}));
    const std::string log = ReadFolderFile("devices.log");
    for (const DWORD label : {2, 3, 4}) {
        EXPECT_NE(LogLineOf("Output/" + LabelName(label)).find("was not whole"), std::string::npos) << log;
    }
    EXPECT_EQ(Engine().State().committedLabel, 5u);
}

// On a card slower than the labels come, the labels are synced as they
// print, a batch at a time: each label once, and the job's commit syncs the
// last few and the folder, not the job. Only the labels' syncs count, not
// those of engine.ini's saves, a second apart.
TEST_F(LabelsOnTheCard, ALongJobsCommitWaitsOnlyForItsLastFewLabels)
{
    constexpr int kBatch = 512; // labels of a few bytes: a batch of them is that many
    constexpr int kJob = 3 * kBatch + 100;
    std::mutex counting; // syncs come side by side
    std::map<std::string, int> syncsOf;
    int ofTheCommit = 0;
    std::atomic<bool> committing = false;
    wince::SetFileChangeHook([&](const wince::FileCall& call) {
        struct stat st {};
        if (call.change != wince::FileChange::Sync || ::fstat(call.fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
        char path[4096] = {};
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(call.fd)).c_str(), path, sizeof path - 1);
        const std::string name = fs::path(std::string(path, n > 0 ? static_cast<size_t>(n) : 0)).filename();
        if (!name.starts_with("label-")) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // a slow card
        const std::lock_guard lock(counting);
        ++syncsOf[name];
        ofTheCommit += committing ? 1 : 0;
        return wince::kSyncTakenAsDone;
    });
    {
        Driver engine;
        for (int label = 0; label < kJob; ++label) ASSERT_TRUE(engine.PrintLabel(static_cast<unsigned>(label), 8, 2));
        committing = true;
        EXPECT_TRUE(engine.Ask(devices::IOCTL_RASTER_COMMIT_LABELS));
    }
    wince::SetFileChangeHook({});
    EXPECT_EQ(syncsOf.size(), static_cast<size_t>(kJob)) << "every label is on the card";
    for (const auto& [label, syncs] : syncsOf) EXPECT_EQ(syncs, 1) << label << " synced once";
    EXPECT_LT(ofTheCommit, 2 * kBatch) << "the commit waits for two batches at most";
}

} // namespace
