// What the simulated devices leave on the card, through a power cut at every
// file call on a card that does not order a rename over a file after the
// file's bytes: a job's labels, once committed, are whole on every card the
// cut may leave; a label a cut left broken is gone after the next start,
// each named in devices.log, and a start commits only labels it put on the
// card itself; engine.ini is the old one or the new one, whole; the files a
// first start writes are on the card once it is done. Each device's own
// files found empty or cut short are named, and written again whole. A job's
// labels go onto the card a batch at a time as it prints, so that its
// commit waits only for the last few.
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
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testkit::CardAfterCut;
using testkit::PowerCut;
using testkit::RenameOver;

constexpr int kLabels = 3;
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
    // A label of height lines of bytesPerLine x 8 dots, speckled so that its
    // image does not pack into a few bytes.
    bool PrintLabel(DWORD height = 2, DWORD bytesPerLine = 1)
    {
        devices::RasterLabelHeader header;
        header.widthDots = bytesPerLine * 8;
        header.heightLines = height;
        header.bytesPerLine = bytesPerLine;
        std::vector<BYTE> lines(static_cast<size_t>(height) * bytesPerLine);
        std::uint32_t speckle = 12345;
        for (BYTE& byte : lines) byte = static_cast<BYTE>((speckle = speckle * 1103515245 + 12345) >> 24);
        DWORD written = 0;
        return Ask(devices::IOCTL_RASTER_LABEL_START, &header, sizeof header) &&
               WriteFile(m_printer, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) &&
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
    for (int label = 0; label < kLabels; ++label) ASSERT_TRUE(engine.PrintLabel());
    ASSERT_TRUE(engine.Ask(devices::IOCTL_RASTER_COMMIT_LABELS));
    ASSERT_TRUE(engine.Ask(IOCTL_PRN_SET_PRINT_SPEED, &kNewSpeed, sizeof kNewSpeed));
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
}

// The next start, after a cut: its syncs are taken as made, which no test
// here can tell, so that hundreds of starts do not wait on the disk.
void StartAgain()
{
    wince::SetFileChangeHook([](const wince::FileCall& call) {
        return call.change == wince::FileChange::Sync ? wince::kSyncTakenAsDone : 0;
    });
    StartOnTheCard();
    wince::SetFileChangeHook({});
    devices::Printer().StartAgain(); // saves nothing to the card of the next cut
}

// Whether the file was written whole: no zeros in it, its last line ended.
bool WrittenWhole(const std::string& text)
{
    return !text.empty() && text.back() == '\n' && text.find('\0') == std::string::npos;
}

// The number after "key = " in an ini text; 0 when there is none.
unsigned long long IniNumber(const std::string& text, const std::string& key)
{
    const size_t at = text.find("\n" + key + " = ");
    return at == std::string::npos ? 0 : std::stoull(text.substr(at + key.size() + 4));
}

class LabelsOnTheCard : public DeviceTest {
protected:
    std::set<std::string> Labels(bool whole) const
    {
        std::set<std::string> labels;
        std::error_code none;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "Output", none)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("label-") && ReadPng(entry.path()).valid == whole) labels.insert(name);
        }
        return labels;
    }
    // The names of broken labels said to be committed by engine.ini.
    std::set<std::string> BrokenButCommitted()
    {
        const unsigned long long committed = IniNumber(Files().Contents("engine.ini"), "committed_label");
        std::set<std::string> broken;
        for (const std::string& label : Labels(false)) {
            if (std::stoull(label.substr(6)) <= committed) broken.insert(label);
        }
        return broken;
    }
};

// The next call a cut comes before: each near the start of a run and near
// its end, where its commit lies, and every few between, through the
// batches synced as the job prints.
int NextCut(int n, int calls)
{
    constexpr int kNearAnEnd = 30;
    constexpr int kBetween = 4;
    return n < kNearAnEnd / 2 || n >= calls - kNearAnEnd ? n + 1 : n + kBetween;
}

TEST_F(LabelsOnTheCard, ACommittedJobIsWholeAndWhatACutLeftBrokenGoesAtTheNextStart)
{
    devices::Printer().StartAgain(); // no thread of the engine's forked into a run
    const auto fresh = [&] {
        fs::remove_all(folder / "Output");
        Files().MakeFile("engine.ini", "[engine]\nprint_speed = " + std::to_string(kOldSpeed) + "\n");
        Files().MakeFile("conditions.txt", "");
    };
    fresh();
    const int calls = PowerCut(Files(), 0, PrintAJobAndSaveASetting).Calls();
    for (int n = 1;; n = NextCut(n, calls)) {
        SCOPED_TRACE("cut before call " + std::to_string(n));
        fresh();
        const PowerCut cut(Files(), n, PrintAJobAndSaveASetting, RenameOver::OrdersNothing);
        for (const CardAfterCut& card : cut.Cards()) {
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            const std::set<std::string> broken = Labels(false);
            StartAgain();
            EXPECT_EQ(Labels(false), std::set<std::string>{}) << "a broken label is gone";
            if (!cut.CameBeforeTheEnd()) {
                EXPECT_EQ(Labels(true).size(), static_cast<size_t>(kLabels)) << "the job was committed";
            }
            const std::string log = ReadFolderFile("devices.log");
            for (const std::string& label : broken) {
                EXPECT_NE(log.find("Output/" + label + " was not whole as it was written"), std::string::npos) << log;
            }
            EXPECT_EQ(log.find("engine.ini holds"), std::string::npos) << "never lost as zeros: " << log;
            EXPECT_EQ(log.find("engine.ini ends"), std::string::npos) << "never cut short: " << log;
            const std::string ini = ReadFolderFile("engine.ini");
            EXPECT_TRUE(ini.find("print_speed = " + std::to_string(kOldSpeed)) != std::string::npos ||
                        ini.find("print_speed = " + std::to_string(kNewSpeed)) != std::string::npos)
                << ini;
        }
        if (!cut.CameBeforeTheEnd()) break;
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
        for (int label = 0; label < kJob; ++label) ASSERT_TRUE(engine.PrintLabel(7000, 150));
        ASSERT_TRUE(engine.Ask(devices::IOCTL_RASTER_COMMIT_LABELS));
    };
    devices::Printer().StartAgain();
    fs::remove_all(folder / "Output");
    const PowerCut whole(Files(), 0, job);
    whole.Lay(whole.Cards().back()); // as a kill leaves it: nothing lost
    const std::string label = Files().Contents("Output/label-000001.png");
    ASSERT_GT(label.size(), 1000000u);
    // Every label of the job is the same picture: one whole is that one.
    const auto labels = [&](bool whole) {
        std::set<std::string> found;
        std::error_code none;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "Output", none)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("label-") && (Files().Contents("Output" / entry.path().filename()) == label) == whole) {
                found.insert(name);
            }
        }
        return found;
    };
    const int calls = PowerCut(Files(), 0, job).Calls();
    for (int n = 1;; n = NextCut(n, calls)) {
        SCOPED_TRACE("cut before call " + std::to_string(n));
        fs::remove_all(folder / "Output");
        const PowerCut cut(Files(), n, job, RenameOver::OrdersNothing);
        for (const CardAfterCut& card : cut.Cards()) {
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            if (!cut.CameBeforeTheEnd()) {
                EXPECT_EQ(labels(true).size(), static_cast<size_t>(kJob)) << "the job was committed";
            }
            StartAgain();
            EXPECT_EQ(labels(false), std::set<std::string>{}) << "a broken label is gone";
        }
        if (!cut.CameBeforeTheEnd()) break;
    }
}

// A job killed before its commit (its labels only on their way to the card),
// then a start, and the power cut at any call of that start: no card the cut
// may leave holds a broken label that engine.ini counts as committed, and
// the next start leaves none broken.
TEST_F(LabelsOnTheCard, AStartCommitsOnlyLabelsItPutOnTheCard)
{
    constexpr int kJob = 12;
    const auto killedJob = [] {
        devices::Printer().StartAgain();
        Driver engine;
        for (int label = 0; label < kJob; ++label) ASSERT_TRUE(engine.PrintLabel());
        devices::Printer().StartAgain(); // killed: nothing of the job committed
    };
    const auto fresh = [&] {
        fs::remove_all(folder / "Output");
        Files().MakeFile("engine.ini", "[engine]\ncommitted_label = 0\nnext_label = 1\n");
    };
    devices::Printer().StartAgain();
    fresh();
    // The cuts of the start: those of the job before are the first test's.
    const int jobCalls = PowerCut(Files(), 0, killedJob).Calls();
    for (int n = std::max(1, jobCalls - 10);; ++n) {
        SCOPED_TRACE("cut before call " + std::to_string(n));
        fresh();
        const PowerCut cut(
            Files(), n,
            [&] {
                killedJob();
                StartOnTheCard();
            },
            RenameOver::OrdersNothing);
        for (const CardAfterCut& card : cut.Cards()) {
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            EXPECT_EQ(BrokenButCommitted(), std::set<std::string>{}) << Files().Contents("engine.ini");
            StartAgain();
            EXPECT_EQ(Labels(false), std::set<std::string>{});
            if (!cut.CameBeforeTheEnd()) {
                EXPECT_EQ(Labels(true).size(), static_cast<size_t>(kJob)) << "the start put them all on the card";
            }
        }
        if (!cut.CameBeforeTheEnd()) break;
    }
}

// A first start through a power cut at any call: once it is done, every file
// it wrote is on the card, whole; after a cut before, the next start finds
// each whole, or names the one it finds empty and writes it again.
TEST_F(LabelsOnTheCard, AFirstStartsFilesAreOnTheCardOnceItIsDone)
{
    devices::Printer().StartAgain();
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
            StartAgain();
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
        for (int label = 0; label < kLabels; ++label) ASSERT_TRUE(engine.PrintLabel());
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
        for (int label = 0; label < 5; ++label) ASSERT_TRUE(engine.PrintLabel(200, 8));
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
    EXPECT_EQ(Labels(true), (std::set<std::string>{"label-000001.png", "label-000005.png"}));
    EXPECT_EQ(Labels(false), std::set<std::string>{});
    const std::string log = ReadFolderFile("devices.log");
    for (const char* label : {"label-000002.png", "label-000003.png", "label-000004.png"}) {
        EXPECT_NE(log.find(std::string("Output/") + label + " was not whole"), std::string::npos) << log;
    }
    EXPECT_EQ(Engine().State().committedLabel, 5u);
}

// On a card slower than the labels come, the labels are synced as they
// print, a batch at a time: the job's commit syncs the last few and the
// folder, not the job. Only the labels' syncs count, not those of
// engine.ini's saves, a second apart.
TEST_F(LabelsOnTheCard, ALongJobsCommitWaitsOnlyForItsLastFewLabels)
{
    constexpr int kBatch = 512; // labels of a few bytes: a batch of them is that many
    constexpr int kJob = 3 * kBatch + 100;
    std::mutex seen; // syncs come side by side
    std::set<std::string> synced;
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
        const std::lock_guard lock(seen);
        synced.insert(name);
        ofTheCommit += committing ? 1 : 0;
        return wince::kSyncTakenAsDone;
    });
    {
        Driver engine;
        for (int label = 0; label < kJob; ++label) ASSERT_TRUE(engine.PrintLabel());
        committing = true;
        EXPECT_TRUE(engine.Ask(devices::IOCTL_RASTER_COMMIT_LABELS));
    }
    wince::SetFileChangeHook({});
    EXPECT_EQ(synced.size(), static_cast<size_t>(kJob)) << "every label is on the card";
    EXPECT_LT(ofTheCommit, 2 * kBatch) << "the commit waits for two batches at most";
}

} // namespace
