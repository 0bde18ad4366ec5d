// What one run of TovraII leaves for the next: a quit, Ctrl+C or SIGTERM
// leaves the terminal as it was and the registry file whole; a panel killed
// holding the LCD lock never blocks the next start; a second panel on the
// folder is refused while one runs; a later run keeps the drive's samples,
// the user's files and the settings changed before; a first run lists the
// languages that come with the program; a later start that changes nothing
// writes no file.
#include "DriveSamples.h"
#include "RunningTovraII.h"

#include "testkit/Fifos.h"
#include "testkit/MutexHolder.h"
#include "testkit/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace panel_runs {
namespace {

namespace fs = std::filesystem;
using app_test::RunningTovraII;

const std::string kReady = "Ready\nLABEL 4.00 x 6.00\nRIBBON 4.33 BLACK\n--\n";
// Output Settings > Mirror Print, its value printed, from the status screen.
const std::string kToMirrorPrint = "menu\ndown\nreturn\ndown\ndown\ndown\nprint\n";
// What that prints with Mirror Print On: the rows, then the key-hint bar.
const std::string kMirrorPrintOn = "Print Speed\n3\nTear/Cut\nJob\nMirror Print\nOn\nSelect = OK\nScroll =\n--\n";

// Every file of the device folder but the logs, which each start adds to,
// the LCD that a terminal run draws on and the locks its drawing takes (each
// holder writes its id into the lock's file), and the test's key script: its
// inode (a file replaced gets another), size and time of last change.
using FileStamp = std::tuple<ino_t, off_t, long long>;
std::map<std::string, FileStamp> DeviceFileStamps(const fs::path& root)
{
    std::map<std::string, FileStamp> stamps;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        struct stat st {};
        const bool left = name.starts_with("SD/Store/Logging/") || name == ".lcd" ||
                          name.starts_with(".locks/") || name == "keys.txt";
        if (left || lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            continue;
        }
        stamps[name] = {st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return stamps;
}

class PanelRuns : public ::testing::Test {
protected:
    // An engine without a cutter: the menu opens on Status Info.
    void SetUp() override { m_device.MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n"); }
    testkit::ProgramRun RunKeys(const std::string& script)
    {
        return testkit::RunKeyScript(TOVRA_II_PROGRAM, m_device, script);
    }
    bool RegistryWhole() const { return app_test::RegistryWhole(m_device); }

    testkit::TestDeviceFolder m_device{"runs"};
};

TEST_F(PanelRuns, QuitCtrlCAndSigtermLeaveTheTerminalAsItWasAndTheRegistryWhole)
{
    for (const app_test::QuitWay& c : app_test::QuitWays()) {
        SCOPED_TRACE(c.how);
        RunningTovraII tovra(m_device, 24, 80);
        ASSERT_TRUE(tovra.WaitForScreen("Esc = quit")) << "the first frame";
        // Mirror Print set to On, so that the registry has just been saved.
        for (const char* key : {"\x1bOQ", "\x1b[B", "\r", "\x1b[B", "\x1b[B", "\x1b[B", "\r", "\x1b[B", "\r"}) {
            tovra.Type(key);
            tovra.Idle(std::chrono::milliseconds(100));
        }
        c.quit(tovra);
        const std::optional<int> status = tovra.WaitForEnd();
        ASSERT_TRUE(status) << "it ended";
        EXPECT_TRUE(tovra.TerminalAsBefore());
        EXPECT_NE(tovra.Screen().find("\x1b[?25h\x1b[?1049l"), std::string::npos)
            << "the cursor shown and the terminal's own screen back";
        EXPECT_TRUE(RegistryWhole()) << m_device.Contents("registry.txt");
    }
    const testkit::ProgramRun next = RunKeys(kToMirrorPrint);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out, kMirrorPrintOn);
}

TEST_F(PanelRuns, APanelKilledHoldingTheLcdLockNeverBlocksTheNextStart)
{
    {
        RunningTovraII tovra(m_device);
        ASSERT_TRUE(tovra.WaitForScreen("Esc = quit"));
        tovra.Signal(SIGKILL);
        ASSERT_TRUE(tovra.WaitForEnd());
    }
    testkit::MutexHolder killed(L"LockTovraLCD");
    ASSERT_TRUE(killed.Holding());
    killed.Kill();
    const testkit::ProgramRun next = RunKeys("print\n");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out, kReady);
}

// One TovraII to a device folder: a second one, in a terminal or from a key
// script, is refused while the first runs, whatever is done meanwhile to the
// files in the folder, and the diagnostics program runs beside; once the
// first is gone, even killed, the next one starts.
TEST_F(PanelRuns, ASecondPanelOnTheFolderIsRefusedWhileTheFirstRuns)
{
    const std::string refusal = "TovraII: another TovraII runs on the device folder " + m_device.Root().string();
    RunningTovraII first(m_device, 24, 80);
    ASSERT_TRUE(first.WaitForScreen("Esc = quit"));

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the lock folder removed", [&] { fs::remove_all(m_device / ".locks"); }},
        {"a file in the lock folder's place",
         [&] {
             fs::remove_all(m_device / ".locks");
             m_device.MakeFile(".locks", "file");
         }},
        {"everything in the folder removed",
         [&] {
             for (const auto& entry : fs::directory_iterator(m_device.Root())) fs::remove_all(entry.path());
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        const testkit::ProgramRun second = RunKeys("print\n");
        EXPECT_EQ(second.status, 4);
        EXPECT_TRUE(second.err.starts_with(refusal)) << second.err;
        EXPECT_EQ(second.out, "");
    }
    {
        RunningTovraII inTerminal(m_device, 24, 80);
        const std::optional<int> status = inTerminal.WaitForEnd();
        ASSERT_TRUE(status) << "the second one ran on";
        EXPECT_EQ(WEXITSTATUS(*status), 4);
        EXPECT_TRUE(inTerminal.TerminalAsBefore());
    }
    const testkit::ProgramRun diagnostics = testkit::RunKeyScript(TOVRA_DIAGNOSTICS_PROGRAM, m_device, "print\n");
    EXPECT_EQ(diagnostics.status, 0) << diagnostics.err;

    first.Signal(SIGKILL);
    ASSERT_TRUE(first.WaitForEnd());
    const testkit::ProgramRun next = RunKeys("print\n");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out, kReady);
}

TEST_F(PanelRuns, ALaterRunKeepsTheSamplesTheUsersFilesAndChangedSettings)
{
    const testkit::ProgramRun first = RunKeys("menu\ndown\nreturn\ndown\ndown\ndown\nreturn\ndown\nreturn\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string sample = app::DriveSamples()[0].name;
    ASSERT_EQ(m_device.Contents("Hard Disk/" + sample), app::DriveSamples()[0].contents);

    // The user changes the sample and puts a file of theirs there: a later
    // run brings no sample back over them.
    m_device.MakeFile("Hard Disk/" + sample, "^XA^FDmine^FS^XZ");
    m_device.MakeFile("Hard Disk/mine.zpl", "^XA^XZ");
    const testkit::ProgramRun later = RunKeys(kToMirrorPrint);
    EXPECT_EQ(later.status, 0) << later.err;
    EXPECT_EQ(later.out, kMirrorPrintOn) << "Mirror Print still On";
    EXPECT_EQ(m_device.Contents("Hard Disk/" + sample), "^XA^FDmine^FS^XZ");
    EXPECT_EQ(m_device.Contents("Hard Disk/mine.zpl"), "^XA^XZ");

    // A deleted sample stays deleted.
    fs::remove(m_device / "Hard Disk" / sample);
    EXPECT_EQ(RunKeys("print\n").status, 0);
    EXPECT_FALSE(fs::exists(m_device / "Hard Disk" / sample));

    // Put in place again on purpose, the copy goes only where no file is.
    m_device.MakeFile("Hard Disk/" + sample, "mine");
    EXPECT_TRUE(app::InstallDriveSamples());
    EXPECT_EQ(m_device.Contents("Hard Disk/" + sample), "mine");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_device / "Hard Disk")) ++files;
    EXPECT_EQ(files, 3) << "the sample, mine.zpl and the diagnostics folder; no copy left half-way";
}

TEST_F(PanelRuns, AFirstRunListsTheShippedLanguagesAndKeepsAListThatIsThere)
{
    // Printer Settings > Language, entered.
    const std::string toLanguages = "menu\ndown\ndown\nreturn\nreturn\nprint\n";
    const testkit::ProgramRun first = RunKeys(toLanguages);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(first.out.starts_with("English\n")) << first.out;
    EXPECT_TRUE(m_device.Contents("Windows/languages.ini").starts_with(std::string("\xFF\xFE[\0L\0", 6))) << "UTF-16LE, as the system's";

    const std::string own = "[Languages]\r\nEnglish=EN_\r\nKlingon=EN_\r\n";
    m_device.MakeFile("Windows/languages.ini", own);
    const testkit::ProgramRun later = RunKeys(toLanguages);
    EXPECT_EQ(later.status, 0) << later.err;
    EXPECT_EQ(m_device.Contents("Windows/languages.ini"), own);
    EXPECT_NE(later.out.find("Klingon\n"), std::string::npos) << later.out;
}

// A start sends the engine and the display every setting they keep, as they
// keep it: on a folder used before, neither a key script nor a terminal run,
// however it is ended, writes their files, the registry or the language list.
TEST_F(PanelRuns, ALaterStartLeavesTheDeviceFilesAndTheLanguageListAsTheyWere)
{
    const testkit::ProgramRun first = RunKeys("print\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::map<std::string, FileStamp> before = DeviceFileStamps(m_device.Root());
    ASSERT_TRUE(before.contains("engine.ini") && before.contains("display.ini") &&
                before.contains("Windows/languages.ini"));

    const testkit::ProgramRun again = RunKeys("print\n");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, kReady);
    EXPECT_EQ(DeviceFileStamps(m_device.Root()), before) << "a key script";
    for (const app_test::QuitWay& c : app_test::QuitWays()) {
        SCOPED_TRACE(c.how);
        RunningTovraII tovra(m_device, 24, 80);
        ASSERT_TRUE(tovra.WaitForScreen("Esc = quit")) << "the first frame";
        c.quit(tovra);
        ASSERT_TRUE(tovra.WaitForEnd()) << "it ended";
        EXPECT_EQ(DeviceFileStamps(m_device.Root()), before);
    }
}

TEST_F(PanelRuns, NothingOnTheDriveLeadsOutOfTheDeviceFolder)
{
    // Links on the drive to a label outside the device folder and to a
    // folder outside it: the drive lists the sample only.
    testkit::TestDeviceFolder outside{"outside"};
    outside.MakeFile("label.zpl", "^XA^FO50,50^FDOUTSIDE^FS^XZ");
    const testkit::ProgramRun first = RunKeys("print\n"); // puts the sample on the drive
    ASSERT_EQ(first.status, 0) << first.err;
    fs::create_symlink(outside / "label.zpl", m_device / "Hard Disk" / "link.zpl");
    fs::create_symlink(outside.Root(), m_device / "Hard Disk" / "outside");
    const testkit::ProgramRun run = RunKeys("menu\ndown\ndown\ndown\ndown\nreturn\nreturn\nprint\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "sample.zpl\nSelect = OK\nScroll =\n--\n");
}

// Pipes in place of the device files hold no start: each is set aside with a
// line in its log and its defaults apply; a pipe on the drive is no row.
TEST_F(PanelRuns, PipesInPlaceOfItsFilesHoldNothing)
{
    using namespace std::chrono_literals;
    fs::remove(m_device / "engine.ini");
    std::vector<fs::path> fifos;
    for (const char* name : {"conditions.txt", "engine.ini", "display.ini", "ports.ini", "hostports.ini"}) {
        fifos.push_back(m_device / name);
        testkit::MakeFifo(fifos.back());
    }
    testkit::ProgramRun run;
    ASSERT_TRUE(testkit::EndsWithin(60s, [&] { run = RunKeys("print\n"); }, fifos)) << "the start waited on a pipe";
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string devicesLog = m_device.Contents("devices.log");
    for (const char* name : {"conditions.txt", "engine.ini", "display.ini", "ports.ini", "hostports.ini"}) {
        EXPECT_NE(devicesLog.find(std::string(name) + " is no regular file; set aside as " + name + ".not-a-file"),
                  std::string::npos)
            << devicesLog;
    }
    const std::string serverLog = m_device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT");
    EXPECT_NE(serverLog.find("hostports.ini is no regular file; set aside"), std::string::npos) << serverLog;

    // The drive lists its sample, not the pipe beside it.
    m_device.MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n");
    const fs::path onDrive = m_device / "Hard Disk/a.zpl";
    testkit::MakeFifo(onDrive);
    ASSERT_TRUE(testkit::EndsWithin(
        60s, [&] { run = RunKeys("menu\ndown\ndown\ndown\ndown\nreturn\nreturn\nprint\n"); }, {onDrive}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "sample.zpl\nSelect = OK\nScroll =\n--\n");
}

} // namespace
} // namespace panel_runs
