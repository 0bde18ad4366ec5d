// What the print engine writes, through a power cut at every file call on a
// card that does not order a rename over a file after the file's bytes: a
// job's labels, once committed, are whole on every card the cut may leave;
// a label a cut left empty or cut short is gone after the next start, each
// named in devices.log; engine.ini is the old one or the new one, whole. And
// the engine's own files found empty or cut short are named before their
// defaults are taken. A job's commit waits for few labels however long the
// job, so that a quit right after it ends at once.
#include "DeviceTest.h"
#include "PngImage.h"

#include "devices/PrinterDriverCodes.h"
#include "devices/RasterStream.h"
#include "testkit/PowerCut.h"
#include "wince/FileChangeHook.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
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
    bool PrintLabel()
    {
        devices::RasterLabelHeader header;
        header.widthDots = 8;
        header.heightLines = 2;
        header.bytesPerLine = 1;
        const BYTE lines[] = {0xF0, 0x0F};
        DWORD written = 0;
        return Ask(devices::IOCTL_RASTER_LABEL_START, &header, sizeof header) &&
               WriteFile(m_printer, lines, sizeof lines, &written, nullptr) && Ask(devices::IOCTL_RASTER_LABEL_END);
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

// The next start of the engine on the card.
void StartAgain()
{
    devices::Printer().StartAgain();
    Driver().Ask(devices::IOCTL_RASTER_PRINT_STATE);
    devices::Printer().StartAgain(); // saves nothing to the card of the next cut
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
};

TEST_F(LabelsOnTheCard, ACommittedJobIsWholeAndWhatACutLeftBrokenGoesAtTheNextStart)
{
    devices::Printer().StartAgain(); // no thread of the engine's forked into a run
    for (int n = 1;; ++n) {
        SCOPED_TRACE("cut before call " + std::to_string(n));
        fs::remove_all(folder / "Output");
        Files().MakeFile("engine.ini", "[engine]\nprint_speed = " + std::to_string(kOldSpeed) + "\n");
        Files().MakeFile("conditions.txt", "");
        const PowerCut cut(Files(), n, PrintAJobAndSaveASetting, RenameOver::OrdersNothing);
        for (const CardAfterCut& card : cut.Cards()) {
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            const std::set<std::string> broken = Labels(false);
            StartAgain();
            EXPECT_EQ(Labels(false), std::set<std::string>{}) << "a label cut short is gone";
            if (!cut.CameBeforeTheEnd()) {
                EXPECT_EQ(Labels(true).size(), static_cast<size_t>(kLabels)) << "the job was committed";
            }
            const std::string log = ReadFolderFile("devices.log");
            for (const std::string& label : broken) {
                EXPECT_NE(log.find("Output/" + label + " was cut short as it was written"), std::string::npos) << log;
            }
            EXPECT_EQ(log.find("engine.ini is"), std::string::npos) << "never empty nor cut short: " << log;
            const std::string ini = ReadFolderFile("engine.ini");
            EXPECT_TRUE(ini.find("print_speed = " + std::to_string(kOldSpeed)) != std::string::npos ||
                        ini.find("print_speed = " + std::to_string(kNewSpeed)) != std::string::npos)
                << ini;
        }
        if (!cut.CameBeforeTheEnd()) break;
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
    std::atomic<int> labelSyncs = 0;
    std::atomic<bool> committing = false;
    std::atomic<int> labelSyncsOfTheCommit = 0;
    wince::SetFileChangeHook([&](const wince::FileCall& call) {
        struct stat st {};
        if (call.change != wince::FileChange::Sync || ::fstat(call.fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // a slow card
        ++labelSyncs;
        labelSyncsOfTheCommit += committing;
        return wince::kSyncTakenAsDone;
    });
    {
        Driver engine;
        for (int label = 0; label < kJob; ++label) ASSERT_TRUE(engine.PrintLabel());
        committing = true;
        EXPECT_TRUE(engine.Ask(devices::IOCTL_RASTER_COMMIT_LABELS));
    }
    wince::SetFileChangeHook({});
    EXPECT_EQ(labelSyncs, kJob) << "every label is synced once";
    EXPECT_LE(labelSyncsOfTheCommit, 100) << "the commit waits for a few";
}

} // namespace
