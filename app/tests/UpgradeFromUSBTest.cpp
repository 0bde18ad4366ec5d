// The upgrade from a USB flash drive, from the Tools menu's row to the
// reboot: the dialogs, what lands in the safe area and the boot folder, the
// boot loader's markers, the registry backup, the installer run to its end,
// and a device left as it was by every early exit. TovraII run from a key
// script shows the question and leaves it on Menu.
#include "MenuTestFixture.h"
#include "RunningTovraII.h"

#include "CMenuNodeUSBFlashDrive.h"
#include "CTovraErrMessageDlg.h"
#include "TovraSupport.h"

#include "bedrock/PrinterModel.h"
#include "devices/PrinterConditions.h"
#include "jobgate/YServerInterface.h"
#include "mfc/SurfacePng.h"
#include "testkit/ProgramRun.h"
#include "wince/DeviceFolder.h"
#include "wince/Processes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace menu_test {
namespace upgrade_from_usb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVersions = "software = 2.0\nfirmware = 7.1\n";
// The installer notes that it ran.
constexpr const char* kInstaller = "#!/bin/sh\ntouch \"$TOVRA_DEVICE/SD/ran\"\n";

// The files under a folder and their contents, by path in the device folder.
using FileContents = std::map<std::string, std::string>;

// Runs of blanks as one blank.
std::string Collapsed(const std::string& text)
{
    std::string collapsed;
    for (char c : text) {
        if (c != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed += c;
    }
    return collapsed;
}

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class UpgradeFromUSB : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        bedrock::SetRebootHandler([this] { ++m_reboots; });
        Open();
        ShowMenu();
    }
    void TearDown() override
    {
        bedrock::SetRebootHandler(nullptr);
        MenuTest::TearDown();
    }

    // What the device and the drive hold before the upgrade.
    struct Device {
        const char* drive = "Hard Disk";    // nullptr: none
        const char* versionIni = kVersions; // nullptr: no version file
        const char* bootFolder = "SD/Boot"; // nullptr: none
        // Also in the boot folder: "upgrade.dat", "upgrade.ren", "BOOT.BAT.BAK".
        std::vector<const char*> bootFiles = {};
        bool safeFolder = true;
        bool appFolder = true;
        const char* installer = kInstaller; // nullptr: the folder has none
        bool installerRuns = true;          // false: not executable
        bool upgradeBootScript = true;      // "boot-upgrade.bat" in the root
    };
    void Prepare(const Device& d)
    {
        for (const char* made : {"Hard Disk", "Hard Disk2", "SD/Safe", "SD/Boot", "SD/BOOT", "SD/UPGRADE", "SD/ran"}) {
            fs::remove_all(Folder() / made);
        }
        Files().MakeFile("upgrade.exe", "upgrader");
        fs::remove(Folder() / "boot-upgrade.bat");
        if (d.upgradeBootScript) Files().MakeFile("boot-upgrade.bat", "upgrade boot");
        Files().MakeFile("SD/Store/HiveRegistryBackup", "old backup");
        if (d.bootFolder) {
            Files().MakeFile(fs::path(d.bootFolder) / "BOOT.BAT", "normal boot");
            for (const char* name : d.bootFiles) Files().MakeFile(fs::path(d.bootFolder) / name, "earlier");
        }
        if (!d.drive) return;
        const fs::path drive = d.drive;
        Files().MakeFolder(drive / "BootUpgrade");
        if (d.versionIni) Files().MakeFile(drive / "BootUpgrade/version.ini", d.versionIni);
        if (d.safeFolder) {
            Files().MakeFile(drive / "SafeUpgrade/safe.bin", "safe");
            Files().MakeFile(drive / "SafeUpgrade/Boot.bat", "safe boot");
            Files().MakeFile(drive / "SafeUpgrade/CmdShellLauncher.exe", "launcher");
            Files().MakeFolder(drive / "SafeUpgrade/folder");
        }
        if (d.appFolder) {
            Files().MakeFolder(drive / "AppUpgrade");
            if (d.installer) {
                Files().MakeFile(drive / "AppUpgrade/setup.exe", d.installer);
                fs::permissions(Folder() / drive / "AppUpgrade/setup.exe",
                                d.installerRuns ? fs::perms::owner_all : fs::perms::owner_read);
            }
        }
    }
    FileContents FilesUnder(const fs::path& relative)
    {
        FileContents files;
        if (!fs::is_directory(Folder() / relative)) return files;
        for (const auto& entry : fs::recursive_directory_iterator(Folder() / relative)) {
            // The system fonts are links to the machine's own.
            if (entry.is_regular_file() && !entry.is_symlink()) {
                const fs::path path = entry.path().lexically_relative(Folder());
                files[path.string()] = Files().Contents(path);
            }
        }
        return files;
    }
    // The file's contents, its name matched without regard to case as the
    // panel's file system matches it; "" when there is none.
    std::string ContentsNoCase(const fs::path& relative)
    {
        for (const auto& entry : fs::directory_iterator(Folder() / relative.parent_path())) {
            if (Lower(entry.path().filename().string()) == Lower(relative.filename().string())) {
                return Files().Contents(relative.parent_path() / entry.path().filename());
            }
        }
        return "";
    }
    // The message of the dialog on the LCD, its lines joined.
    std::string DialogMessage()
    {
        std::string message;
        for (const mfc::JournalText& drawn : Texts()) {
            auto* dialog = dynamic_cast<CTovraErrMessageDlg*>(CWnd::FromHandlePermanent(drawn.window));
            if (!dialog || !message.empty()) continue;
            for (const CString& line : dialog->getMessageLines()) message += wince::ToUtf8(line.GetString()) + " ";
        }
        return Collapsed(message);
    }
    // Return on Tools > Upgrade from USB, its first dialog answered with the
    // key; the dialog's message. When a second dialog is asked for, its
    // message goes there and OK ends it.
    std::string RunUpgrade(UINT answer, std::string* second = nullptr)
    {
        Menu().ResetToRoot();
        RunUntilIdle();
        Enter({L"Tools"});
        Select(L"Upgrade from USB");
        std::string message;
        Then([&] { message = DialogMessage(); });
        ThenPress(answer);
        if (second) {
            Then([&] { *second = DialogMessage(); });
            ThenPress(VK_RETURN);
        }
        Menu().KeyReturnPressed();
        RunUntilIdle();
        EXPECT_TRUE(StepsDone()) << "no dialog";
        return message;
    }

    // The files and folders of the SD card, but for the logs and what the
    // installer notes: a folder as "(folder)".
    FileContents CardState()
    {
        FileContents state;
        for (const auto& entry : fs::recursive_directory_iterator(Folder() / "SD")) {
            const std::string path = entry.path().lexically_relative(Folder()).string();
            if (path.starts_with("SD/Store/Logging") || path == "SD/ran") continue;
            state[path] = entry.is_directory() ? "(folder)" : Files().Contents(path);
        }
        return state;
    }

    // The panel's log lines so far, one a line.
    std::string PanelLogText() const
    {
        std::string text;
        for (const CString& line : LogLines()) text += wince::ToUtf8(line.GetString()) + "\n";
        return text;
    }

    int m_reboots = 0;
};

// Each kind of device → the dialog, then what the upgrade put in place.
TEST_F(UpgradeFromUSB, OneTableOfDevices)
{
    const std::string installed = wince::ToUtf8(
        (TovraSupport::GetSoftwareVersion(TovraSupport::SOFTWARE_VERSION) + L" / " +
         TovraSupport::GetSoftwareVersion(TovraSupport::FIRMWARE_VERSION))
            .GetString());
    const std::string question = "From: " + installed + " To: 2.0 / 7.1 Menu = Quit ";
    const std::string noVersions = "No file Found Version.ini ";
    struct Case {
        const char* what;
        Device device;
        UINT answer;
        std::string dialog;
        bool installs;
        std::string markers; // the markers in the boot folder afterwards
        std::string backup;  // BOOT.BAT.BAK afterwards; "" for none
    };
    const Case cases[] = {
        {"no drive", {.drive = nullptr}, VK_RETURN, "No USB Drive Detected ", false, "", ""},
        {"no version file", {.versionIni = nullptr}, VK_RETURN, noVersions, false, "", ""},
        {"an empty firmware", {.versionIni = "software = 2.0\nfirmware =\n"}, VK_RETURN, noVersions, false, "", ""},
        {"both empty", {.versionIni = "software =\nfirmware =\n"}, VK_RETURN, noVersions, false, "", ""},
        {"Menu on the question", {}, VK_MENU, question, false, "", ""},
        {"version texts that look like a format", {.versionIni = "software = %s%n\nfirmware = 100%\n"}, VK_MENU,
         "From: " + installed + " To: %s%n / 100% Menu = Quit ", false, "", ""},
        {"a first upgrade", {}, VK_RETURN, question, true, "upgrade.dat", ""},
        {"only on the second drive", {.drive = "Hard Disk2"}, VK_RETURN, question, true, "upgrade.dat", ""},
        {"a second upgrade", {.bootFiles = {"upgrade.dat"}}, VK_RETURN, question, true, "upgrade.ren", "safe boot"},
        {"a third upgrade", {.bootFiles = {"upgrade.ren"}}, VK_RETURN, question, true, "upgrade.dat", ""},
        {"a fourth upgrade, with the backup of the second", {.bootFiles = {"upgrade.dat", "BOOT.BAT.BAK"}}, VK_RETURN,
         question, true, "upgrade.ren", "safe boot"},
        {"no boot folder", {.bootFolder = nullptr}, VK_RETURN, question, true, "upgrade.dat", ""},
        {"no safe and no application folder",
         {.bootFiles = {"upgrade.dat"}, .safeFolder = false, .appFolder = false}, VK_RETURN, question, true,
         "upgrade.ren", "normal boot"},
        {"the boot folder in capitals", {.bootFolder = "SD/BOOT", .bootFiles = {"upgrade.dat"}}, VK_RETURN, question,
         true, "upgrade.ren", "safe boot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.device);
        const FileContents before = FilesUnder("");
        const unsigned long programsEnded = wince::EndedPrograms();
        m_reboots = 0;

        EXPECT_EQ(RunUpgrade(c.answer), c.dialog);
        EXPECT_EQ(m_reboots, c.installs ? 1 : 0);
        if (!c.installs) {
            EXPECT_EQ(FilesUnder(""), before) << "the device changed";
            EXPECT_EQ(m_main->Mode(), CTovraMainWnd::MODE_MENU);
            EXPECT_TRUE(Menu().IsWindowVisible());
            continue;
        }
        const bool safe = c.device.safeFolder;
        FileContents safeArea;
        if (safe) {
            safeArea = {{"SD/Safe/safe.bin", "safe"},
                        {"SD/Safe/Boot.bat", "safe boot"},
                        {"SD/Safe/CmdShellLauncher.exe", "launcher"}};
        }
        EXPECT_EQ(FilesUnder("SD/Safe"), safeArea);
        // One boot folder, in the letter case it had.
        const fs::path boot = c.device.bootFolder ? c.device.bootFolder : "SD/Boot";
        int bootFolders = 0;
        for (const auto& entry : fs::directory_iterator(Folder() / "SD")) {
            bootFolders += Lower(entry.path().filename().string()) == "boot";
        }
        EXPECT_EQ(bootFolders, 1);
        std::string markers;
        for (const char* marker : {"upgrade.dat", "upgrade.ren"}) {
            if (fs::exists(Folder() / boot / marker)) markers += (markers.empty() ? "" : " ") + std::string(marker);
        }
        EXPECT_EQ(markers, c.markers);
        EXPECT_EQ(ContentsNoCase(boot / "BOOT.BAT"), "upgrade boot");
        EXPECT_EQ(ContentsNoCase(boot / "BOOT.BAT.BAK"), c.backup);
        EXPECT_EQ(fs::exists(Folder() / boot / "CmdShellLauncher.exe"), safe);
        EXPECT_EQ(Files().Contents("SD/UPGRADE/upgrade.exe"), "upgrader");
        const std::string registry = Files().Contents("SD/Store/HiveRegistryBackup");
        EXPECT_NE(registry.find("Software"), std::string::npos) << registry;
        // The installer ran to its end before the reboot.
        EXPECT_EQ(fs::exists(Folder() / "SD/ran"), c.device.appFolder);
        EXPECT_EQ(wince::EndedPrograms() - programsEnded, c.device.appFolder ? 1u : 0u);
        EXPECT_EQ(wince::RunningPrograms(), 0);
    }
}

// An upgrade that cannot finish stops with a message before the markers are
// armed, and no reboot: the SD card as it was, the safe area, the boot
// folder, the upgrade program and the registry backup included.
TEST_F(UpgradeFromUSB, AStepThatFailsStopsBeforeTheMarkers)
{
    struct Case {
        const char* what;
        Device device;
        std::function<void()> also = [] {};
    };
    // What an earlier upgrade left: files the new one would replace, and
    // one it has no new file for.
    const auto earlierUpgrade = [this] {
        Files().MakeFile("SD/Safe/safe.bin", "earlier safe");
        Files().MakeFile("SD/Safe/Boot.bat", "earlier safe boot");
        Files().MakeFile("SD/Safe/other.bin", "earlier other");
        Files().MakeFile("SD/Boot/CmdShellLauncher.exe", "earlier launcher");
        Files().MakeFile("SD/UPGRADE/upgrade.exe", "earlier upgrader");
    };
    const Case cases[] = {
        {"no upgrade boot script", {.bootFiles = {"upgrade.dat"}, .upgradeBootScript = false}},
        {"no upgrade boot script, a first upgrade", {.upgradeBootScript = false}},
        {"no installer in the folder", {.bootFiles = {"upgrade.dat"}, .installer = nullptr}},
        {"an installer that cannot run", {.installerRuns = false}},
        {"an installer that fails", {.bootFiles = {"upgrade.ren"}, .installer = "#!/bin/sh\nexit 3\n"}},
        {"an installer killed", {.installer = "#!/bin/sh\nkill -9 $$\n"}},
        {"an installer that is no program", {.installer = "\x7f" "ELF broken"}},
        {"an installer that fails, after an earlier upgrade", {.installer = "#!/bin/sh\nexit 3\n"}, earlierUpgrade},
        {"no upgrade boot script, after an earlier upgrade", {.upgradeBootScript = false}, earlierUpgrade},
        {"a marker that cannot be renamed", {.bootFiles = {"upgrade.dat", "BOOT.BAT.BAK"}},
         [this] { Files().MakeFolder("SD/Boot/upgrade.ren"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.device);
        c.also();
        const FileContents before = CardState();
        m_reboots = 0;
        std::string failure;
        RunUpgrade(VK_RETURN, &failure);
        EXPECT_EQ(failure, "Upgrade failed ");
        EXPECT_EQ(m_reboots, 0);
        EXPECT_EQ(CardState(), before) << "the SD card as it was";
        EXPECT_EQ(wince::RunningPrograms(), 0);
    }
    const std::string log = PanelLogText();
    EXPECT_NE(log.find("ended with 137"), std::string::npos) << log;
    EXPECT_NE(log.find("no boot script to upgrade with"), std::string::npos) << log;
}

// Each road that reads from the drive or writes into the device folder, with
// a link in its way to a folder outside: no file appears, changes or goes
// there, and what was refused is logged.
TEST_F(UpgradeFromUSB, ALinkOnAnyRoadLeadsNowhereOutside)
{
    using namespace std::chrono_literals;
    struct Road {
        const char* what;
        Device device;
        const char* link; // made to lead to the outside folder
        std::function<void()> run;
        const char* log;  // in the device folder; null: the panel's log
        std::string logged; // empty: the pop-ups say it
    };
    const auto upgrade = [this] { RunUpgrade(VK_RETURN); };
    const auto failedUpgrade = [this] {
        std::string failure;
        RunUpgrade(VK_RETURN, &failure);
        EXPECT_EQ(failure, "Upgrade failed ");
    };
    const char* const panelLog = nullptr;
    const Road roads[] = {
        {"the drive's source folder", {.safeFolder = false}, "Hard Disk/SafeUpgrade", upgrade, panelLog,
         "\\Hard Disk\\SafeUpgrade\\ is a link, which is not followed"},
        {"the safe area", {}, "SD/Safe", failedUpgrade, panelLog, "\\SD\\Safe\\ cannot be made a folder"},
        {"the boot folder", {.bootFolder = nullptr}, "SD/Boot", failedUpgrade, panelLog,
         "\\SD\\Boot\\ cannot be made a folder"},
        {"the spool file", {}, "SD/Store/ktrdata.prn",
         [this] {
             YServerInterface server;
             int cut = 0;
             server.StartServer(CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn", 0, L"", m_main.get(),
                                TovraMainWndScriptMsgId, &cut);
             RunUntilIdle();
             server.StopServer();
         },
         "SD/Store/Logging/PRINT_SERVER_LOG.TXT", "a link, which is not followed; not printed"},
        {"the drive's log folder", {}, "Hard Disk/TX77 Error Logs",
         [this] {
             Files().MakeFile("SD/Store/Logging/KVN_ERROR_LOG.TXT", "kvn");
             Files().MakeFile("SD/Store/Logging/SESSIONMANAGER_ERROR_LOG.TXT", "session");
             auto* page = dynamic_cast<CMenuNodeUSBFlashDrive*>(
                 Find({L"Tools", L"Diagnostics", L"Copy Error Logs", L"Script Error Log"}));
             ASSERT_NE(page, nullptr);
             ThenWait(3s); // each pop-up closes after 2.25 s
             ThenWait(3s);
             EXPECT_FALSE(page->CopyErrorLogs(CMenuNodeUSBFlashDrive::SCRIPT_ERROR_LOGS));
             RunSteps();
         },
         nullptr, ""},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        Prepare(road.device);
        fs::remove(Folder() / "SD/Store/ktrdata.prn");
        testkit::TestDeviceFolder outside{"outside"};
        wince::SetDeviceFolder(Folder()); // the outside folder is not the device's
        outside.MakeFile("job.zpl", "^XA^FDoutside^FS^XZ");
        outside.MakeFile("BOOT.BAT", "outside boot");
        outside.MakeFile("KVN_ERROR_LOG.TXT", "outside log");
        const fs::path link = Folder() / road.link;
        fs::create_directories(link.parent_path());
        if (fs::path(road.link).extension() == ".prn") {
            fs::create_symlink(outside / "job.zpl", link);
        } else {
            fs::create_directory_symlink(outside.Root(), link);
        }
        const auto outsideFiles = [&] {
            FileContents files;
            for (const auto& entry : fs::recursive_directory_iterator(outside.Root())) {
                const fs::path name = entry.path().lexically_relative(outside.Root());
                files[name.string()] = entry.is_regular_file() ? outside.Contents(name) : "(no file)";
            }
            return files;
        };
        const FileContents before = outsideFiles();
        road.run();
        EXPECT_EQ(outsideFiles(), before) << "a file outside appeared, changed or went";
        const std::string log = road.log ? Files().Contents(road.log) : PanelLogText();
        if (!road.logged.empty()) {
            EXPECT_NE(log.find(road.logged), std::string::npos) << log;
        }
    }
}

// Media out while the question is up: its dialog shows over the question,
// and when the media is back only that dialog closes; the question still
// takes its keys.
TEST_F(UpgradeFromUSB, MediaOutShowsOverTheQuestionAndClosesAlone)
{
    Prepare({});
    const FileContents before = FilesUnder("");
    Menu().ResetToRoot();
    RunUntilIdle();
    Enter({L"Tools"});
    Select(L"Upgrade from USB");
    std::vector<std::string> seen;
    Then([&] {
        seen.push_back(DialogMessage());
        SetCondition(devices::SensorMediaOut, true);
    });
    Then([&] {
        seen.push_back(Shows(L"Unable to Print-53") ? "media out" : "no media-out dialog");
        SetCondition(devices::SensorMediaOut, false);
    });
    Then([&] { seen.push_back(Shows(L"Unable to Print-53") ? "media out" : DialogMessage()); });
    ThenPress(VK_MENU);
    Menu().KeyReturnPressed();
    RunUntilIdle();
    EXPECT_TRUE(StepsDone());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].find("Menu = Quit"), std::string::npos) << seen[0];
    EXPECT_EQ(seen[1], "media out");
    EXPECT_EQ(seen[2], seen[0]) << "the question is up again";
    EXPECT_EQ(m_reboots, 0);
    // The print server notes the condition in its log; nothing else changes.
    FileContents after = FilesUnder("");
    const std::string serverLog = "SD/Store/Logging/PRINT_SERVER_LOG.TXT";
    EXPECT_NE(after[serverLog].find("condition 53"), std::string::npos);
    after[serverLog] = before.at(serverLog);
    EXPECT_EQ(after, before);
    EXPECT_EQ(m_main->Mode(), CTovraMainWnd::MODE_MENU);
    EXPECT_TRUE(Menu().IsWindowVisible());
}

// TovraII from a key script: Menu, Tools (the fifth row), Upgrade from USB
// (its fourth): the question on the LCD, and Menu leaves the menu and the
// device as they were.
TEST(UpgradeFromUSBRun, TheQuestionShowsAndMenuLeavesEverythingAsItWas)
{
    testkit::TestDeviceFolder device{"app"};
    device.MakeFile("Hard Disk/BootUpgrade/version.ini", kVersions);
    device.MakeFile("Hard Disk/SafeUpgrade/safe.bin", "safe");
    const fs::path lcd = device / "question.png";
    const testkit::ProgramRun run = testkit::RunKeyScript(
        TOVRA_II_PROGRAM, device,
        "menu\ndown\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\nreturn\nsnap " + lcd.string() +
            "\nprint\nmenu\nprint\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The question under its title, then the Tools list as it was.
    EXPECT_EQ(run.out, "Upgrade from USB\nFrom: 2.10.0  /\n1.04.07 To: 2.0  /  7.1\nMenu = Quit\n--\n"
                       "Delete\nPassword\nUpgrade from USB\nSelect = OK\nScroll =\n--\n");
    const auto shown = mfc::LoadPng(lcd);
    const auto expected = mfc::LoadPng(testkit::TestDataFolder() / "upgrade-question.png");
    ASSERT_TRUE(shown);
    if (!(expected && *shown == *expected)) {
        // The device folder goes with the test: the picture is kept for a look.
        const fs::path kept = fs::temp_directory_path() / "upgrade-question.png";
        std::error_code error;
        fs::copy_file(lcd, kept, fs::copy_options::overwrite_existing, error);
        ADD_FAILURE() << "the question, saved as " << kept << ", differs from the tests' picture";
    }
    EXPECT_FALSE(fs::exists(device / "SD/Safe"));
    EXPECT_FALSE(fs::exists(device / "SD/UPGRADE"));
}

// From a key script the installer runs headless, as every program the panel
// starts then does: it gets none of the run's input, writes nothing into the
// run's output, and the upgrade goes on to the reboot (status 3).
TEST(UpgradeFromUSBRun, TheInstallerOfAKeyScriptRunTakesNoInputAndLeavesTheOutputAlone)
{
    testkit::TestDeviceFolder device{"app"};
    device.MakeFile("Hard Disk/BootUpgrade/version.ini", kVersions);
    device.MakeFile("Hard Disk/AppUpgrade/setup.exe",
                    "#!/bin/sh\ncat > \"$TOVRA_DEVICE/SD/input.txt\"\necho installing\n");
    fs::permissions(device / "Hard Disk/AppUpgrade/setup.exe", fs::perms::owner_all);
    device.MakeFile("upgrade.exe", "upgrader");
    device.MakeFile("boot-upgrade.bat", "upgrade boot");
    const std::optional<testkit::ProgramRun> run = app_test::RunKeyScriptOnOpenInput(
        device, "menu\ndown\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\nreturn\nreturn\n");
    ASSERT_TRUE(run) << "the run did not end";
    EXPECT_EQ(run->status, 3) << run->err;
    EXPECT_EQ(run->out, "");
    EXPECT_NE(run->err.find("installing\n"), std::string::npos) << run->err;
    EXPECT_EQ(device.Contents("SD/input.txt"), "");
    EXPECT_EQ(device.Contents("SD/Boot/BOOT.BAT"), "upgrade boot");
}

// SIGTERM to TovraII in a terminal while the installer runs: the installer
// and what it started (a copy going on in the background, here a sleep that
// shrugs SIGTERM off) end with TovraII, and the upgrade goes no further.
TEST(UpgradeFromUSBRun, TheInstallersOwnChildrenEndWithTovraII)
{
    testkit::TestDeviceFolder device{"app"};
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    device.MakeFile("Hard Disk/BootUpgrade/version.ini", kVersions);
    device.MakeFile("Hard Disk/AppUpgrade/setup.exe",
                    "#!/bin/sh\n(trap '' TERM; sleep 60) &\necho $! > \"$TOVRA_DEVICE/child.tmp\"\n"
                    "mv \"$TOVRA_DEVICE/child.tmp\" \"$TOVRA_DEVICE/child.pid\"\nwait\n");
    fs::permissions(device / "Hard Disk/AppUpgrade/setup.exe", fs::perms::owner_all);
    device.MakeFile("upgrade.exe", "upgrader");
    device.MakeFile("boot-upgrade.bat", "upgrade boot");
    app_test::RunningTovraII tovra(device, 24, 80);
    ASSERT_TRUE(tovra.WaitForScreen("Esc = quit")) << "the first frame";
    using namespace app_test::terminal_keys;
    GoToUpgradeFromUsb(tovra);
    Press(tovra, kReturn);
    // On a loaded machine the question comes later than a tenth of a second.
    ASSERT_TRUE(app_test::WaitForUpgradeQuestion(tovra, device)) << "no upgrade question";
    Press(tovra, kReturn); // OK to the question
    ASSERT_TRUE(tovra.WaitFor(device / "child.pid")) << "the installer did not run";
    const pid_t child = std::stoi(device.Contents("child.pid"));

    tovra.Signal(SIGTERM);
    const std::optional<int> status = tovra.WaitForEnd();
    ASSERT_TRUE(status) << "TovraII did not end";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    const bool left = !tovra.WaitUntil([&] { return app_test::ProcessEnded(child); });
    if (left) ::kill(child, SIGKILL);
    EXPECT_FALSE(left) << "the installer's child runs on";
    EXPECT_FALSE(fs::exists(device / "SD/Boot/upgrade.dat")) << "the upgrade went on";
}

// A folder that nothing can be added to, removed from or renamed in, not
// even by root, while the guard lives; ok() false where the file system or
// the user cannot make one.
class UnchangeableFolder {
public:
    explicit UnchangeableFolder(const fs::path& folder) : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY))
    {
        m_set = m_fd >= 0 && SetFlag(true);
    }
    ~UnchangeableFolder()
    {
        if (m_set) SetFlag(false);
        if (m_fd >= 0) ::close(m_fd);
    }
    UnchangeableFolder(const UnchangeableFolder&) = delete;
    UnchangeableFolder& operator=(const UnchangeableFolder&) = delete;
    bool ok() const { return m_set; }

private:
    bool SetFlag(bool on)
    {
        int flags = 0;
        if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0) return false;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    int m_fd;
    bool m_set = false;
};

// Everything under the folder, no link followed: a small file by its
// contents, a large one by its inode and size (the same file, not a copy),
// a folder and a link as such.
FileContents Snapshot(const fs::path& folder)
{
    FileContents state;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().lexically_relative(folder).string();
        if (path.starts_with("Store/Logging")) continue;
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        if (S_ISLNK(st.st_mode)) {
            state[path] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            state[path] = "(folder)";
        } else if (st.st_size > (1 << 20)) {
            state[path] = "inode " + std::to_string(st.st_ino) + ", " + std::to_string(st.st_size) + " bytes";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            state[path] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return state;
}

// TovraII from a key script, each upgrade with its address space capped at
// 3 GB, the boot script or a file of the safe area it replaces small or of
// 4 GB (sparse): one that ends well reboots (status 3) with every new file
// in place, the old ones gone; one that fails says "Upgrade failed" and
// leaves the SD card as it was, the large file the same file again; one cut
// short by a kill is put back by the next start. No run holds the large
// file in memory.
TEST(UpgradeFromUSBRun, AnyFileSizeIsReplacedOrPutBackWhole)
{
    enum class Large { BootScript, SafeFile };
    enum class Ending { Installed, InstallerFails, BootScriptNotInPlace, CannotSetAside, Killed };
    const char* const largeNames[] = {"the boot script", "a file of the safe area"};
    const char* const endingNames[] = {"installed", "the installer fails", "the boot script cannot be put in place",
                                       "the old file cannot be set aside", "TovraII killed during the installer"};
    const std::string keys = "menu\ndown\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\nreturn\nreturn\nprint\nreturn\n";
    std::map<std::string, long> smallPeaks;
    std::string skipped;
    for (const Large large : {Large::BootScript, Large::SafeFile}) {
        for (const bool huge : {false, true}) {
            for (const Ending ending : {Ending::Installed, Ending::InstallerFails, Ending::BootScriptNotInPlace,
                                        Ending::CannotSetAside, Ending::Killed}) {
                const std::string row = std::string(largeNames[static_cast<int>(large)]) + ", " +
                                        endingNames[static_cast<int>(ending)];
                SCOPED_TRACE(row + (huge ? ", 4 GB" : ", small"));
                testkit::TestDeviceFolder device{"upgrade"};
                device.MakeFile("Hard Disk/BootUpgrade/version.ini", kVersions);
                device.MakeFile("Hard Disk/SafeUpgrade/safe.bin", "new safe");
                device.MakeFile("Hard Disk/SafeUpgrade/Boot.bat", "safe boot");
                device.MakeFile("Hard Disk/SafeUpgrade/CmdShellLauncher.exe", "launcher");
                const char* installer = ending == Ending::InstallerFails ? "#!/bin/sh\nexit 3\n"
                                        : ending == Ending::Killed      ? "#!/bin/sh\nkill -9 $PPID\n"
                                                                        : "#!/bin/sh\nexit 0\n";
                device.MakeFile("Hard Disk/AppUpgrade/setup.exe", installer);
                fs::permissions(device / "Hard Disk/AppUpgrade/setup.exe", fs::perms::owner_all);
                device.MakeFile("upgrade.exe", "upgrader");
                if (ending == Ending::BootScriptNotInPlace) {
                    device.MakeFolder("boot-upgrade.bat"); // no file to copy
                } else {
                    device.MakeFile("boot-upgrade.bat", "upgrade boot");
                }
                // A second upgrade: the boot script is backed up, the marker renamed.
                device.MakeFile("SD/Boot/upgrade.dat");
                device.MakeFile("SD/Boot/BOOT.BAT", "normal boot");
                device.MakeFile("SD/Safe/safe.bin", "earlier safe");
                for (const char* folder : {"SD/Store/Fonts", "SD/Store/Graphics"}) device.MakeFolder(folder);
                const fs::path largeFile = device / (large == Large::BootScript ? "SD/Boot/BOOT.BAT" : "SD/Safe/safe.bin");
                if (huge) fs::resize_file(largeFile, 4ull << 30);
                const FileContents before = Snapshot(device / "SD");

                std::optional<UnchangeableFolder> unchangeable;
                if (ending == Ending::CannotSetAside) {
                    unchangeable.emplace(largeFile.parent_path());
                    if (!unchangeable->ok()) {
                        skipped += row + "; ";
                        continue;
                    }
                }
                device.MakeFile("keys.txt", keys);
                const testkit::ProgramRun run = testkit::RunProgram(testkit::WithAddressSpaceCap(
                    {TOVRA_II_PROGRAM, "--device", device.Root().string(), "--headless", "--keys",
                     (device / "keys.txt").string()},
                    3ull << 30));
                unchangeable.reset();
                EXPECT_EQ(run.err.find("bad_alloc"), std::string::npos) << run.err;
                if (!huge) {
                    smallPeaks[row] = run.peakKilobytes;
                } else {
                    EXPECT_LT(run.peakKilobytes, smallPeaks[row] + 32 * 1024) << smallPeaks[row];
                }
                if (ending == Ending::Installed) {
                    EXPECT_EQ(run.status, 3) << run.err;
                    EXPECT_EQ(run.out, "");
                    const FileContents after = Snapshot(device / "SD");
                    EXPECT_EQ(after.at("Boot/BOOT.BAT"), "upgrade boot");
                    EXPECT_EQ(after.at("Boot/BOOT.BAT.BAK"), "safe boot");
                    EXPECT_EQ(after.at("Safe/safe.bin"), "new safe");
                    EXPECT_EQ(after.count("Boot/upgrade.dat"), 0u);
                    EXPECT_EQ(after.count("Boot/upgrade.ren"), 1u);
                    for (const auto& [path, contents] : after) {
                        EXPECT_FALSE(fs::path(path).filename().string().starts_with(".")) << path << " left";
                        EXPECT_FALSE(contents.starts_with("inode")) << path << ": the old file stays";
                    }
                    continue;
                }
                if (ending == Ending::Killed) {
                    EXPECT_EQ(run.status, -1) << "killed: " << run.err;
                    EXPECT_NE(Snapshot(device / "SD"), before) << "the upgrade was under way";
                    const testkit::ProgramRun next = testkit::RunKeyScript(TOVRA_II_PROGRAM, device, "print\n");
                    EXPECT_EQ(next.status, 0) << next.err;
                    EXPECT_NE(next.err.find("An upgrade cut short was undone"), std::string::npos) << next.err;
                } else {
                    EXPECT_EQ(run.status, 0) << run.err;
                    EXPECT_NE(run.out.find("Upgrade failed"), std::string::npos) << run.out;
                }
                EXPECT_EQ(Snapshot(device / "SD"), before) << "the SD card as it was";
            }
        }
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << "needs root on a file system whose folders can be made unchangeable: " << skipped;
    }
}

// A card that takes no hard link (FAT, exFAT; here strace makes every link
// fail with EPERM): a second upgrade replaces the safe file, the registry
// backup and the boot script as on any other card, and reboots.
TEST(UpgradeFromUSBRun, ACardThatRefusesLinksIsUpgradedAsAnyOther)
{
    const std::string strace = "/usr/bin/strace";
    if (!fs::exists(strace)) GTEST_SKIP() << "strace is not installed";
    testkit::TestDeviceFolder device{"upgrade"};
    device.MakeFile("Hard Disk/BootUpgrade/version.ini", kVersions);
    device.MakeFile("Hard Disk/SafeUpgrade/safe.bin", "new safe");
    device.MakeFile("Hard Disk/SafeUpgrade/Boot.bat", "safe boot");
    device.MakeFile("upgrade.exe", "upgrader");
    device.MakeFile("boot-upgrade.bat", "upgrade boot");
    device.MakeFile("SD/Boot/upgrade.dat");
    device.MakeFile("SD/Boot/BOOT.BAT", "normal boot");
    device.MakeFile("SD/Safe/safe.bin", "earlier safe");
    device.MakeFile("SD/Store/HiveRegistryBackup", "earlier backup");
    device.MakeFile("keys.txt", "menu\ndown\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\nreturn\nreturn\n");
    // The leak check cannot run under a tracer.
    const testkit::ProgramRun run = testkit::RunProgram(
        {"/usr/bin/env", "LSAN_OPTIONS=detect_leaks=0", strace, "-f", "-qq", "-o", "/dev/null", "-e",
         "trace=link,linkat", "-e", "inject=link,linkat:error=EPERM", TOVRA_II_PROGRAM, "--device",
         device.Root().string(), "--headless", "--keys", (device / "keys.txt").string()});
    if (run.status != 3 && run.err.find("strace: ") != std::string::npos) {
        GTEST_SKIP() << "strace cannot trace here: " << run.err;
    }
    EXPECT_EQ(run.status, 3) << run.err;
    const FileContents after = Snapshot(device / "SD");
    EXPECT_EQ(after.at("Safe/safe.bin"), "new safe");
    EXPECT_NE(after.at("Store/HiveRegistryBackup").find("Software"), std::string::npos);
    EXPECT_EQ(after.at("Boot/BOOT.BAT"), "upgrade boot");
    EXPECT_EQ(after.at("Boot/BOOT.BAT.BAK"), "safe boot");
    EXPECT_EQ(after.count("Boot/upgrade.dat"), 0u);
    EXPECT_EQ(after.count("Boot/upgrade.ren"), 1u);
    for (const auto& [path, contents] : after) {
        EXPECT_FALSE(fs::path(path).filename().string().starts_with(".")) << path << " left";
    }
}

} // namespace
} // namespace upgrade_from_usb
} // namespace menu_test
