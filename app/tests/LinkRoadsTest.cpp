// Every road of TovraII that can meet a link below the device folder, run
// headless from a key script with a link to a file, a link to a folder or a
// dangling link in its way: the road refuses it, shows what it shows for
// nothing usable there, starts no program and changes nothing outside. Where
// strace is at hand each run is traced too, and no call looks through a link
// planted (a path through it, or a look-up, an open or a start that follows
// it); without strace those checks are left out.
#include "FolderContents.h"

#include "testkit/ProgramRun.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace link_roads {
namespace {

namespace fs = std::filesystem;

const std::string kStrace = "/usr/bin/strace";

// From the status screen of an engine without a cutter (the menu opens on
// Status Info) to Tools.
const std::string kToTools = "menu\ndown\ndown\ndown\nreturn\n";

enum class Kind { ToAFile, ToAFolder, Dangling };

struct Road {
    const char* what;
    // Where a link to a file (or nowhere) is planted, and where a link to a
    // folder: a name the road looks for, or a folder it looks in.
    fs::path fileLink;
    fs::path folderLink;
    // The outside file a link to a file leads to; the outside folder a link
    // to a folder leads to holds it too, under the name the road wants.
    std::string outsideName;
    std::string outsideContents;
    std::function<void(const testkit::TestDeviceFolder&)> prepare;
    std::string keys;
    // What the run shows when nothing usable is there.
    std::function<void(const std::string& shown)> check;
};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A program that leaves a mark in the outside folder (@OUTSIDE@) when it runs.
const std::string kProgram = "#!/bin/sh\ntouch '@OUTSIDE@/ran'\n";
// An entry of the printer's error log that Last Errors shows.
const std::string kLogEntry = "[12/15/2026 - 10:32:51] 53|Media out|head 2\r\n";

const Road kRoads[] = {
    {"Copy Error Logs", "Hard Disk/TX77 Error Logs", "Hard Disk/TX77 Error Logs", "KVN_ERROR_LOG.TXT", "outside log\n",
     [](const auto& device) { device.MakeFile("SD/Store/Logging/KVN_ERROR_LOG.TXT", "kvn log\n"); },
     kToTools + "down\ndown\ndown\ndown\nreturn\ndown\nreturn\ndown\nreturn\nprint\n",
     [](const std::string& shown) { EXPECT_TRUE(Has(shown, "Failed to Copy\n")) << shown; }},
    {"Upgrade's installer", "Hard Disk/AppUpgrade/setup.exe", "Hard Disk/AppUpgrade", "setup.exe", kProgram,
     [](const auto& device) {
         device.MakeFile("Hard Disk/BootUpgrade/version.ini", "software = 2.0\nfirmware = 7.1\n");
         device.MakeFile("upgrade.exe", "upgrader");
         device.MakeFile("boot-upgrade.bat", "upgrade boot");
     },
     kToTools + "down\ndown\ndown\nreturn\nreturn\nprint\n",
     [](const std::string& shown) { EXPECT_EQ(shown, "Upgrade from USB\nUpgrade failed\n--\n"); }},
    {"the diagnostics program", "Hard Disk/Diagnostics/Diagnostics.exe", "Hard Disk/Diagnostics", "Diagnostics.exe",
     kProgram, [](const auto&) {},
     kToTools + "down\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\ndown\ndown\nreturn\n"
                "right\nright\ndown\ndown\nright\nright\ndown\ndown\nreturn\ndown\ndown\ndown\nreturn\nprint\n",
     [](const std::string& shown) { EXPECT_TRUE(Has(shown, "USB Diagnostics\n")) << shown; }},
    {"Import", "Hard Disk/linked.ttf", "Hard Disk/linked.ttf", "font.ttf", "outside font",
     [](const auto& device) { device.MakeFile("Hard Disk/own.ttf", "font"); },
     kToTools + "return\ndown\nreturn\nreturn\nprint\n",
     [](const std::string& shown) { EXPECT_EQ(shown, "own.ttf\nSelect = OK\nScroll =\n--\n"); }},
    {"the drive's file list", "Hard Disk/linked.zpl", "Hard Disk/linked.zpl", "label.zpl", "^XA^FDoutside^FS^XZ",
     [](const auto& device) { device.MakeFile("Hard Disk/own.zpl", "^XA^XZ"); },
     "menu\ndown\ndown\ndown\ndown\nreturn\nreturn\nprint\n",
     [](const std::string& shown) { EXPECT_EQ(shown, "own.zpl\nSelect = OK\nScroll =\n--\n"); }},
    {"Last Errors", "SD/Store/Error_Log.txt", "SD/Store/Error_Log.txt", "Error_Log.txt", kLogEntry,
     [](const auto&) {},
     kToTools + "down\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\ndown\nreturn\ndown\ndown\ndown\ndown\nreturn\nprint\n",
     [](const std::string& shown) {
         EXPECT_TRUE(Has(shown, "Failed to load\n")) << shown;
         EXPECT_FALSE(Has(shown, "12/15/26")) << shown;
     }},
    {"the store's fonts", "SD/Store/Fonts/linked.ttf", "SD/Store/Fonts/linked.ttf", "font.ttf", "outside font",
     [](const auto& device) { device.MakeFile("SD/Store/Fonts/own.ttf", "font"); },
     kToTools + "down\nreturn\ndown\nreturn\nprint\n",
     [](const std::string& shown) { EXPECT_EQ(shown, "own.ttf\nSelect = OK\nScroll =\n--\n"); }},
    {"the store's graphics", "SD/Store/Graphics/linked.png", "SD/Store/Graphics/linked.png", "graphic.png",
     "outside graphic", [](const auto& device) { device.MakeFile("SD/Store/Graphics/own.png", "graphic"); },
     kToTools + "down\nreturn\nreturn\nprint\n",
     [](const std::string& shown) { EXPECT_EQ(shown, "own.png\nSelect = OK\nScroll =\n--\n"); }},
};

using app_test::Contents;
using app_test::Everything;

// The paths a line of strace's output names, whole: an absolute one as it
// stands, one relative to a folder descriptor (which -y shows as
// "5</the/folder>") joined to that folder. An empty name (AT_EMPTY_PATH)
// names no path: the call is on the descriptor itself, which -y shows as
// what it is (one opened through a link shows where the link leads).
std::vector<std::string> PathsOf(const std::string& line)
{
    std::vector<std::string> paths;
    for (size_t start = line.find('"'); start != std::string::npos;) {
        size_t end = start + 1;
        while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
        const std::string text = line.substr(start + 1, end - start - 1);
        if (text.empty()) {
            start = end < line.size() ? line.find('"', end + 1) : std::string::npos;
            continue;
        }
        const size_t folderEnd = start >= 3 && line.compare(start - 3, 3, ">, ") == 0 ? start - 3 : std::string::npos;
        const size_t folderStart = folderEnd == std::string::npos ? folderEnd : line.rfind('<', folderEnd);
        if (text.starts_with("/")) {
            paths.push_back(text);
        } else if (folderStart != std::string::npos) {
            paths.push_back(line.substr(folderStart + 1, folderEnd - folderStart - 1) + "/" + text);
        }
        start = end < line.size() ? line.find('"', end + 1) : std::string::npos;
    }
    return paths;
}

// The calls of a trace that look through the link: a path that goes on
// through it, or a call on the link itself that follows it (a look-up
// without AT_SYMLINK_NOFOLLOW, an open without O_NOFOLLOW, a start).
std::vector<std::string> LookingThrough(const std::string& trace, const fs::path& link)
{
    const std::string linkPath = link.string();
    const std::vector<std::string> onItself = {"lstat(", "readlink", "unlink", "rename", "symlink", "mkdir"};
    std::vector<std::string> found;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const bool followsNone = Has(line, "AT_SYMLINK_NOFOLLOW") || Has(line, "O_NOFOLLOW") ||
                                 std::any_of(onItself.begin(), onItself.end(),
                                             [&](const std::string& call) { return Has(line, call); });
        for (const std::string& path : PathsOf(line)) {
            if (path.starts_with(linkPath + "/") || (path == linkPath && !followsNone)) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

void PrintTo(const Road& road, std::ostream* os)
{
    *os << road.what;
}

class LinkRoads : public ::testing::TestWithParam<Road> {};

TEST_P(LinkRoads, NoRoadLooksThroughALinkNorStartsWhatItLeadsTo)
{
    const Road& road = GetParam();
    const bool traced = fs::exists(kStrace);
    if (!traced) {
        std::cout << "strace is not installed: the runs are not traced\n";
    }
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::ToAFile, "a link to a file"}, {Kind::ToAFolder, "a link to a folder"}, {Kind::Dangling, "a dangling link"}};
    for (const auto& [kind, kindName] : kinds) {
        SCOPED_TRACE(kindName);
        // Made first: the device folder made last is the one in use.
        const testkit::TestDeviceFolder outside{"outside"};
        const testkit::TestDeviceFolder device{"links"};
        device.MakeFile("hostports.ini", "COM3 = 0\nCOM2 = 0\n");
        device.MakeFile("engine.ini", "[engine]\ninstalled_options = 0x0\n");
        road.prepare(device);
        std::string contents = road.outsideContents;
        if (const size_t at = contents.find("@OUTSIDE@"); at != std::string::npos) {
            contents.replace(at, 9, outside.Root().string());
        }
        outside.MakeFile(road.outsideName, contents);
        outside.MakeFile("folder/" + road.outsideName, contents);
        fs::permissions(outside / road.outsideName, fs::perms::owner_all);
        fs::permissions(outside / "folder" / road.outsideName, fs::perms::owner_all);
        const fs::path link = device / (kind == Kind::ToAFolder ? road.folderLink : road.fileLink);
        fs::create_directories(link.parent_path());
        switch (kind) {
        case Kind::ToAFile: fs::create_symlink(outside / road.outsideName, link); break;
        case Kind::ToAFolder: fs::create_directory_symlink(outside / "folder", link); break;
        case Kind::Dangling: fs::create_symlink(outside / "gone", link); break;
        }
        const auto before = Everything(outside.Root());

        std::ofstream(device / "keys.txt") << road.keys;
        const fs::path trace = device.Root().string() + ".trace";
        std::vector<std::string> command = {TOVRA_II_PROGRAM, "--device", device.Root().string(), "--headless",
                                            "--keys", (device / "keys.txt").string()};
        if (traced) {
            // The leak check cannot run under a tracer.
            command.insert(command.begin(), {"/usr/bin/env", "LSAN_OPTIONS=detect_leaks=0", kStrace, "-f", "-qq",
                                             "-y", "-s", "4096", "-e", "trace=%file,%process", "-e",
                                             "signal=none", "-o", trace.string()});
        }
        const testkit::ProgramRun run = testkit::RunProgram(command);

        EXPECT_EQ(run.status, 0) << run.err;
        road.check(run.out);
        EXPECT_EQ(Everything(outside.Root()), before) << "nothing outside was written or started";
        EXPECT_TRUE(fs::is_symlink(link)) << "the link itself stays";
        if (traced) {
            EXPECT_EQ(LookingThrough(Contents(trace), link), std::vector<std::string>{});
            fs::remove(trace);
        }
    }
}

// One test a road, so that the roads run side by side.
INSTANTIATE_TEST_SUITE_P(EveryRoad, LinkRoads, ::testing::ValuesIn(kRoads), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.what)) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    }
    return name;
});

} // namespace
} // namespace link_roads
