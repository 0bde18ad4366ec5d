// TovraII run headless on device folders where outside hands put links and
// pipes in place of its files and folders: each run ends within its time,
// what stands in the way is set aside (the link itself, never its target)
// with a line in its log, nothing outside the device folder is written, and
// nothing of it is read into the folder or onto the drive.
#include "FolderContents.h"

#include "testkit/Fifos.h"
#include "testkit/ProgramRun.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace hostile_folders {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Written in every outside file whose format takes a comment.
const std::string kMarker = "# OUTSIDE THE DEVICE FOLDER";

// Tools › Diagnostics › Copy Error Logs › Script Error Log, from the status
// screen of an engine without a cutter (the menu opens on Status Info).
const std::string kToCopyScriptLogs =
    "menu\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\ndown\nreturn\ndown\nreturn\ndown\nreturn\n";

using app_test::Contents;
using app_test::Everything;

// The regular files of the folder (no link followed) that hold the marker.
std::vector<std::string> HoldingTheMarker(const fs::path& folder)
{
    std::vector<std::string> holding;
    for (const auto& [name, contents] : Everything(folder)) {
        if (!contents.starts_with("link to ") && contents.find(kMarker) != std::string::npos) holding.push_back(name);
    }
    return holding;
}

struct Folders {
    const testkit::TestDeviceFolder& device;
    const testkit::TestDeviceFolder& outside;

    // A link at name in the device folder to a new outside file.
    void LinkToOutsideFile(const fs::path& name, const std::string& contents) const
    {
        const fs::path target = outside / name.filename();
        outside.MakeFile(name.filename(), contents);
        fs::create_directories((device / name).parent_path());
        fs::remove(device / name);
        fs::create_symlink(target, device / name);
    }
    fs::path Fifo(const fs::path& name) const
    {
        testkit::MakeFifo(device / name);
        return device / name;
    }
};

struct HostileFolder {
    const char* what;
    // Plants what stands in the way; gives the pipes planted.
    std::function<std::vector<fs::path>(const Folders&)> plant;
    std::string keys;
    std::function<void(const testkit::ProgramRun&, const testkit::TestDeviceFolder&)> check;
};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

const HostileFolder kHostileFolders[] = {
    {"links in place of the device's own files",
     [](const Folders& at) {
         at.LinkToOutsideFile("conditions.txt", kMarker + "\n53\n");
         at.LinkToOutsideFile("hostports.ini", kMarker + "\nCOM3 = 19417\nCOM2 = 19418\n");
         at.LinkToOutsideFile("engine.ini", kMarker + "\n[engine]\nnext_label = 777\n");
         at.LinkToOutsideFile("display.ini", kMarker + "\n[display]\ncontrast = 40\n");
         at.LinkToOutsideFile("ports.ini", kMarker + "\n[lpt1]\nattached = on\n");
         at.LinkToOutsideFile("registry.txt", "registry 1\n[\"Software\\TovraII\\Preferences\\General\"]\n"
                                              "\"Mirror\" = int 1\nend\n");
         at.LinkToOutsideFile(".locks/LockTovraLCD.lock", kMarker + "\n");
         at.LinkToOutsideFile("Windows/languages.ini", kMarker + "\n[Languages]\r\nOutside=EN_\r\n");
         return std::vector<fs::path>{};
     },
     "print\n",
     [](const testkit::ProgramRun& run, const testkit::TestDeviceFolder& device) {
         EXPECT_EQ(run.out, "Ready\nLABEL 4.00 x 6.00\nRIBBON 4.33 BLACK\n--\n") << "no media out from outside";
         const std::string devicesLog = device.Contents("devices.log");
         for (const std::string name : {"conditions.txt", "engine.ini", "display.ini", "ports.ini", "hostports.ini"}) {
             EXPECT_TRUE(Has(devicesLog, name + " is no regular file; set aside as " + name + ".not-a-file"))
                 << devicesLog;
             EXPECT_TRUE(fs::is_symlink(device / (name + ".not-a-file"))) << "the link itself is set aside";
         }
         EXPECT_TRUE(Has(devicesLog, "LockTovraLCD.lock is no regular file; set aside as "
                                     "LockTovraLCD.lock.not-a-file, made anew"))
             << devicesLog;
         EXPECT_TRUE(Has(devicesLog, "languages.ini is no regular file; set aside as languages.ini.not-a-file, "
                                     "made anew"))
             << devicesLog;
         EXPECT_TRUE(Has(device.Contents("Windows/languages.ini"), std::string("E\0n\0g\0l\0i\0s\0h\0", 14)))
             << "the shipped list in its place";
         const std::string serverLog = device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT");
         EXPECT_TRUE(Has(serverLog, "hostports.ini is no regular file; set aside")) << serverLog;
         EXPECT_FALSE(Has(serverLog, "19417")) << serverLog;
         EXPECT_TRUE(Has(device.Contents("SD/Store/Logging/REGISTRY_LOG.TXT"), "is a link, which is not followed"));
         EXPECT_TRUE(Has(device.Contents("registry.txt"), "\"Mirror\" = int 0")) << "the default, not the outside's";
     }},
    {"a pipe in place of the print server's log",
     [](const Folders& at) { return std::vector<fs::path>{at.Fifo("SD/Store/Logging/PRINT_SERVER_LOG.TXT")}; },
     "print\n",
     [](const testkit::ProgramRun& run, const testkit::TestDeviceFolder&) {
         EXPECT_TRUE(Has(run.err, "print server: COM3: listening")) << "the line on the error output: " << run.err;
     }},
    {"a link in place of the print server's log",
     [](const Folders& at) {
         at.LinkToOutsideFile("SD/Store/Logging/PRINT_SERVER_LOG.TXT", kMarker + "\n");
         return std::vector<fs::path>{};
     },
     "print\n",
     [](const testkit::ProgramRun& run, const testkit::TestDeviceFolder&) {
         EXPECT_TRUE(Has(run.err, "print server: COM3: listening")) << run.err;
     }},
    {"the store a link to an outside folder",
     [](const Folders& at) {
         at.outside.MakeFile("Logging/PRINT_SERVER_LOG.TXT", kMarker + "\n");
         at.device.MakeFolder("SD");
         fs::create_directory_symlink(at.outside.Root(), at.device / "SD/Store");
         return std::vector<fs::path>{};
     },
     "print\n",
     [](const testkit::ProgramRun&, const testkit::TestDeviceFolder& device) {
         EXPECT_TRUE(Has(device.Contents("devices.log"), "Store is no folder; set aside as Store.not-a-folder"));
         EXPECT_TRUE(fs::is_directory(fs::symlink_status(device / "SD/Store/Logging")));
         EXPECT_TRUE(Has(device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT"), "COM3: listening"));
     }},
    {"the script error log a link, copied to the drive",
     [](const Folders& at) {
         at.LinkToOutsideFile("SD/Store/Logging/KVN_ERROR_LOG.TXT", kMarker + "\n");
         return std::vector<fs::path>{};
     },
     kToCopyScriptLogs + "print\n",
     [](const testkit::ProgramRun& run, const testkit::TestDeviceFolder& device) {
         EXPECT_TRUE(Has(run.out, "Failed to Copy\n")) << run.out;
         EXPECT_FALSE(fs::exists(fs::symlink_status(device / "Hard Disk/TX77 Error Logs/KVN_ERROR_LOG.TXT")));
     }},
    {"the drive's error-log folder a link to an outside folder",
     [](const Folders& at) {
         at.device.MakeFile("SD/Store/Logging/KVN_ERROR_LOG.TXT", "kvn log\n");
         at.outside.MakeFile("KVN_ERROR_LOG.TXT", kMarker + "\n");
         at.device.MakeFolder("Hard Disk");
         fs::create_directory_symlink(at.outside.Root(), at.device / "Hard Disk/TX77 Error Logs");
         return std::vector<fs::path>{};
     },
     kToCopyScriptLogs + "print\n",
     [](const testkit::ProgramRun& run, const testkit::TestDeviceFolder& device) {
         EXPECT_TRUE(Has(run.out, "Failed to Copy")) << run.out;
         EXPECT_TRUE(fs::is_symlink(device / "Hard Disk/TX77 Error Logs")) << "the link itself stays";
     }},
    {"a file in place of the lock folder",
     [](const Folders& at) {
         at.device.MakeFile(".locks", "not a folder");
         return std::vector<fs::path>{};
     },
     "menu\nprint\n",
     [](const testkit::ProgramRun& run, const testkit::TestDeviceFolder& device) {
         EXPECT_TRUE(Has(run.out, "Select = OK\nScroll =\n")) << "the key-hint bar is drawn: " << run.out;
         EXPECT_TRUE(Has(device.Contents("devices.log"), ".locks is no folder; set aside as .locks.not-a-folder"));
         EXPECT_EQ(device.Contents(".locks.not-a-folder"), "not a folder");
     }},
    {"the lock folder a link to an outside folder",
     [](const Folders& at) {
         fs::create_directory_symlink(at.outside.Root(), at.device / ".locks");
         return std::vector<fs::path>{};
     },
     "menu\nprint\n",
     [](const testkit::ProgramRun& run, const testkit::TestDeviceFolder& device) {
         EXPECT_TRUE(Has(run.out, "Select = OK\nScroll =\n")) << run.out;
         EXPECT_TRUE(fs::is_symlink(device / ".locks.not-a-folder"));
     }},
};

TEST(HostileFolders, EachRunEndsSetsAsideWhatStandsInTheWayAndLeavesTheOutsideAlone)
{
    for (const HostileFolder& c : kHostileFolders) {
        SCOPED_TRACE(c.what);
        // Made first: the device folder made last is the one in use.
        const testkit::TestDeviceFolder outside{"outside"};
        const testkit::TestDeviceFolder device{"hostile"};
        device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
        device.MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n");
        const std::vector<fs::path> fifos = c.plant(Folders{device, outside});
        const auto before = Everything(outside.Root());

        testkit::ProgramRun run;
        if (!testkit::EndsWithin(60s, [&] { run = testkit::RunKeyScript(TOVRA_II_PROGRAM, device, c.keys); }, fifos)) {
            ADD_FAILURE() << "the run waited on a pipe";
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        c.check(run, device);
        EXPECT_EQ(Everything(outside.Root()), before) << "nothing outside was written";
        EXPECT_EQ(HoldingTheMarker(device.Root()), std::vector<std::string>{}) << "nothing outside was read in";
    }
}

// The device files a user's settings live in, each with a setting of its own.
const std::map<std::string, std::string> kSettingFiles = {
    {"engine.ini", "[engine]\nprint_speed = 2000\ninstalled_options = 0x0\n"},
    {"display.ini", "[display]\ncontrast = 40\n"},
    {"conditions.txt", "53\n"},
    {"hostports.ini", "COM3 = 19417\nCOM2 = 19418\n"},
    {"ports.ini", "[lpt1]\nattached = on\n"},
};
const std::string kRegistry = "registry 1\n[\"Software\\TovraII\\Preferences\\Output\"]\n\"PrintSpeed\" = int 2000\nend\n";

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Whether this test can run the program as nobody: as root, with unshare and
// setpriv at hand.
bool CanRunAsNobody()
{
    return ::geteuid() == 0 && fs::exists("/usr/bin/unshare") && fs::exists("/usr/bin/setpriv");
}

// The program on the folder from a key script, as nobody in a network of its
// own (where the print server's ports are no one else's) when asNobody.
testkit::ProgramRun RunKeys(const testkit::TestDeviceFolder& device, const std::string& keys, bool asNobody)
{
    if (!asNobody) return testkit::RunKeyScript(TOVRA_II_PROGRAM, device, keys);
    std::ofstream(device / "keys.txt") << keys;
    return testkit::RunProgram({"/usr/bin/unshare", "--net", "/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                "--clear-groups", TOVRA_II_PROGRAM, "--device", device.Root().string(), "--headless",
                                "--keys", (device / "keys.txt").string()});
}

// A run that unshare or setpriv could not start (no right to a network of
// its own here).
bool CouldNotRunAsNobody(const testkit::ProgramRun& run)
{
    return Has(run.err, "unshare failed") || Has(run.err, "setpriv:");
}

// A user who cannot read the device files (another owner, mode 000): each is
// left as it is, a line in devices.log and on the error output names it and
// why, and the defaults serve the run. Root reads any file, so the program
// runs as nobody, in a network of its own, where the print server's default
// ports are no one else's.
TEST(HostileFolders, DeviceFilesTheUserCannotReadAreLeftAsTheyAre)
{
    if (!CanRunAsNobody()) GTEST_SKIP() << "needs root, unshare and setpriv to run the program as nobody";
    const testkit::TestDeviceFolder device{"unreadable"};
    for (const auto& [name, contents] : kSettingFiles) {
        device.MakeFile(name, contents);
        fs::permissions(device / name, fs::perms::none);
    }
    device.MakeFile("registry.txt", kRegistry);
    fs::permissions(device / "registry.txt", fs::perms::none);
    // Read as a device file and again by the menu's languages: named once.
    const std::string languages = "[Languages]\nEnglish=EN_\n";
    device.MakeFile("Windows/languages.ini", languages);
    fs::permissions(device / "Windows/languages.ini", fs::perms::none);
    for (const fs::path& folder : {device.Root(), device / "Windows"}) {
        fs::permissions(folder, fs::perms::all); // the user's to make the rest in
    }

    const testkit::ProgramRun run = RunKeys(device, "print\n", true);
    if (CouldNotRunAsNobody(run)) GTEST_SKIP() << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Ready\nLABEL 4.00 x 6.00\nRIBBON 4.33 BLACK\n--\n") << "the defaults serve";
    const std::string devicesLog = device.Contents("devices.log");
    for (const auto& [name, contents] : kSettingFiles) {
        SCOPED_TRACE(name);
        EXPECT_EQ(device.Contents(name), contents) << "left as it was";
        EXPECT_EQ(fs::status(device / name).permissions(), fs::perms::none);
        const std::string line = ": " + name + " cannot be read (Permission denied); it is left as it is";
        EXPECT_EQ(Count(devicesLog, line), 1u) << devicesLog;
        EXPECT_EQ(Count(run.err, line), 1u) << run.err;
    }
    EXPECT_EQ(device.Contents("Windows/languages.ini"), languages);
    EXPECT_EQ(Count(devicesLog, "languages.ini cannot be read"), 1u) << devicesLog;
    EXPECT_EQ(Count(run.err, "languages.ini cannot be read"), 1u) << run.err;
    EXPECT_TRUE(Has(device.Contents("SD/Store/Logging/PRINT_SERVER_LOG.TXT"), "hostports.ini cannot be read"));
    EXPECT_EQ(device.Contents("registry.txt"), kRegistry);
    const std::string registryLog = device.Contents("SD/Store/Logging/REGISTRY_LOG.TXT");
    EXPECT_TRUE(Has(registryLog, "cannot be opened: Permission denied; it is kept and not saved over"));
    EXPECT_EQ(Count(registryLog, "Registry not saved"), 1u) << "told once, not at every save: " << registryLog;
}

// The upgrade's version file on the drive, another user's and mode 600: the
// upgrade page finds no version file, and one line in devices.log and on
// the error output names the file and why, though the panel reads it at
// start and again on the page.
TEST(HostileFolders, AVersionFileTheUserCannotReadIsNamedWithTheReason)
{
    if (!CanRunAsNobody()) GTEST_SKIP() << "needs root, unshare and setpriv to run the program as nobody";
    const testkit::TestDeviceFolder device{"unreadable"};
    device.MakeFile("Hard Disk/BootUpgrade/version.ini", "software = 2.0\nfirmware = 7.1\n");
    fs::permissions(device / "Hard Disk/BootUpgrade/version.ini", fs::perms::owner_read | fs::perms::owner_write);
    // Tools, Upgrade from USB; the dialog shown, then ended.
    fs::permissions(device.Root(), fs::perms::all); // the user's to make the rest in

    const testkit::ProgramRun run =
        RunKeys(device, "menu\ndown\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\nreturn\nprint\nreturn\n", true);
    if (CouldNotRunAsNobody(run)) GTEST_SKIP() << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "No file Found")) << run.out;
    const std::string line = "\\Hard Disk\\BootUpgrade\\version.ini cannot be read (Permission denied)";
    EXPECT_EQ(Count(device.Contents("devices.log"), line), 1u) << device.Contents("devices.log");
    EXPECT_EQ(Count(run.err, line), 1u) << run.err;
    EXPECT_EQ(device.Contents("Hard Disk/BootUpgrade/version.ini"), "software = 2.0\nfirmware = 7.1\n");
}

// Output Settings > Mirror Print > On, from the status screen of an engine
// without a cutter; then its value printed.
const std::string kSetMirrorPrintOn = "menu\ndown\nreturn\ndown\ndown\ndown\nreturn\ndown\nreturn\n";
const std::string kToMirrorPrint = "menu\ndown\nreturn\ndown\ndown\ndown\nprint\n";

// Something in place of the registry's lock holds no setting of anyone's: a
// link (to a file, a folder or nowhere), a pipe, a folder or another user's
// file there, Mirror Print set On is On after a restart; the thing is set
// aside (a link itself) with one line in devices.log, and the registry's log
// has nothing to tell. The program runs as nobody where it can, so that a
// file of root's is another user's; elsewhere that row is left out.
TEST(HostileFolders, NothingInPlaceOfTheRegistrysLockLosesASetting)
{
    const bool asNobody = CanRunAsNobody();
    struct Case {
        const char* what;
        std::function<std::vector<fs::path>(const Folders&)> plant;
        const char* aside;
        bool anotherUsersFile;
    };
    const Case cases[] = {
        {"a link to a file",
         [](const Folders& at) {
             at.LinkToOutsideFile("registry.lock", kMarker + "\n");
             return std::vector<fs::path>{};
         },
         "registry.lock.not-a-file", false},
        {"a link to a folder",
         [](const Folders& at) {
             fs::create_directory_symlink(at.outside.Root(), at.device / "registry.lock");
             return std::vector<fs::path>{};
         },
         "registry.lock.not-a-file", false},
        {"a dangling link",
         [](const Folders& at) {
             fs::create_symlink(at.outside / "made-by-the-lock", at.device / "registry.lock");
             return std::vector<fs::path>{};
         },
         "registry.lock.not-a-file", false},
        {"a pipe", [](const Folders& at) { return std::vector<fs::path>{at.Fifo("registry.lock")}; },
         "registry.lock.not-a-file", false},
        {"a folder",
         [](const Folders& at) {
             at.device.MakeFolder("registry.lock");
             return std::vector<fs::path>{};
         },
         "registry.lock.not-a-file", false},
        {"another user's file",
         [](const Folders& at) {
             at.device.MakeFile("registry.lock", "");
             fs::permissions(at.device / "registry.lock", fs::perms::owner_read | fs::perms::owner_write,
                             fs::perm_options::replace);
             return std::vector<fs::path>{};
         },
         "registry.lock.not-usable", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.anotherUsersFile && !asNobody) {
            std::cout << "left out: " << c.what << " needs root, unshare and setpriv\n";
            continue;
        }
        const testkit::TestDeviceFolder outside{"outside"};
        const testkit::TestDeviceFolder device{"hostile"};
        device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
        device.MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n");
        const std::vector<fs::path> fifos = c.plant(Folders{device, outside});
        if (asNobody) fs::permissions(device.Root(), fs::perms::all); // the user's to make the rest in
        const auto before = Everything(outside.Root());

        testkit::ProgramRun set;
        testkit::ProgramRun restarted;
        ASSERT_TRUE(testkit::EndsWithin(120s, [&] {
            set = RunKeys(device, kSetMirrorPrintOn, asNobody);
            restarted = RunKeys(device, kToMirrorPrint, asNobody);
        }, fifos)) << "a run waited on the pipe";
        if (asNobody && CouldNotRunAsNobody(set)) GTEST_SKIP() << set.err;
        EXPECT_EQ(set.status, 0) << set.err;
        EXPECT_EQ(restarted.status, 0) << restarted.err;
        EXPECT_EQ(restarted.out, "Print Speed\n3\nTear/Cut\nJob\nMirror Print\nOn\nSelect = OK\nScroll =\n--\n");
        const std::string devicesLog = device.Contents("devices.log");
        EXPECT_EQ(Count(devicesLog, "registry.lock "), 1u) << "one line: " << devicesLog;
        EXPECT_TRUE(Has(devicesLog, "set aside as " + std::string(c.aside) + ", made anew")) << devicesLog;
        EXPECT_TRUE(fs::exists(fs::symlink_status(device / c.aside))) << "set aside whole";
        EXPECT_FALSE(Has(device.Contents("SD/Store/Logging/REGISTRY_LOG.TXT"), "not saved"));
        EXPECT_EQ(Everything(outside.Root()), before) << "nothing outside was written";
        EXPECT_EQ(HoldingTheMarker(device.Root()), std::vector<std::string>{}) << "nothing outside was read in";
    }
}

// A device file of 100 MB is set aside unread, with one line: the program
// starts and ends about as fast, and in about as much memory, as with none.
TEST(HostileFolders, AnOutsizeDeviceFileIsSetAsideUnread)
{
    const testkit::TestDeviceFolder device{"outsize"};
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    {
        std::ofstream out(device / "conditions.txt", std::ios::binary);
        const std::string lines = [] {
            std::string block;
            while (block.size() < (1 << 20)) block += "no condition here\n";
            return block;
        }();
        for (int i = 0; i < 100; ++i) out << lines;
    }
    const auto size = fs::file_size(device / "conditions.txt");
    const auto timed = [&] {
        const auto start = std::chrono::steady_clock::now();
        const testkit::ProgramRun run = testkit::RunKeyScript(TOVRA_II_PROGRAM, device, "print\n");
        return std::pair{run, std::chrono::steady_clock::now() - start};
    };
    const auto [outsize, outsizeTime] = timed();
    const auto [plain, plainTime] = timed(); // the file set aside by now

    EXPECT_EQ(outsize.status, 0) << outsize.err;
    EXPECT_EQ(fs::file_size(device / "conditions.txt.too-large"), size);
    const std::string devicesLog = device.Contents("devices.log");
    EXPECT_EQ(Count(devicesLog, "\n"), 1u) << devicesLog;
    EXPECT_TRUE(Has(devicesLog, "conditions.txt holds more than 1 MB; set aside as conditions.txt.too-large"));
    EXPECT_LT(outsizeTime, plainTime + 5s);
    EXPECT_LT(outsize.peakKilobytes, plain.peakKilobytes + 64 * 1024);
}

// Every folder below the device folder open to every user, the device
// folder itself too when asked: a run as nobody makes and writes its files.
void OpenToEveryone(const fs::path& root, bool rootToo)
{
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry.path(), fs::perms::all);
    }
    if (rootToo) fs::permissions(root, fs::perms::all);
}

// A store font the user cannot read (another owner's, mode 000) is left out
// with one line in devices.log naming it and why, though the start lists
// the store's fonts twice.
TEST(HostileFolders, AStoreFontTheUserCannotReadIsNamedWithTheReason)
{
    if (!CanRunAsNobody()) GTEST_SKIP() << "needs root, unshare and setpriv to run the program as nobody";
    const testkit::TestDeviceFolder device{"unreadable"};
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    device.MakeFolder("SD/Store/Fonts");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", device / "SD/Store/Fonts/Locked.ttf");
    fs::permissions(device / "SD/Store/Fonts/Locked.ttf", fs::perms::none);
    OpenToEveryone(device.Root(), true);

    const testkit::ProgramRun run = RunKeys(device, "print\n", true);
    if (CouldNotRunAsNobody(run)) GTEST_SKIP() << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string devicesLog = device.Contents("devices.log");
    EXPECT_EQ(Count(devicesLog, "Locked.ttf cannot be read as a font (it cannot be opened: Permission denied)"), 1u)
        << devicesLog;
}

// A device folder the user cannot write in (a card locked read-only): the
// LCD's state cannot be saved, which devices.log tells once a run, not at
// every key that turns the backlight on or off (the menu opened and left).
TEST(HostileFolders, ADisplayStateThatCannotBeSavedIsToldOnceARun)
{
    if (!CanRunAsNobody()) GTEST_SKIP() << "needs root, unshare and setpriv to run the program as nobody";
    const testkit::TestDeviceFolder device{"readonly"};
    device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
    ASSERT_EQ(RunKeys(device, "print\n", false).status, 0); // the folder made
    OpenToEveryone(device.Root(), false);
    for (const auto& entry : fs::recursive_directory_iterator(device.Root())) {
        if (entry.is_regular_file() && !entry.is_symlink()) fs::permissions(entry.path(), fs::perms::all);
    }
    device.MakeFile("devices.log");
    fs::permissions(device / "devices.log", fs::perms::all);
    fs::permissions(device.Root(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    std::string keys;
    for (int i = 0; i < 5; ++i) keys += "menu\nmenu\n";

    const testkit::ProgramRun run = RunKeys(device, keys + "print\n", true);
    if (CouldNotRunAsNobody(run)) GTEST_SKIP() << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string devicesLog = device.Contents("devices.log");
    EXPECT_EQ(Count(devicesLog, "display: cannot write"), 1u) << devicesLog;
}

} // namespace
} // namespace hostile_folders
