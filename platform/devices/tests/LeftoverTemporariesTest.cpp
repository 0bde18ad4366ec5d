// What a device writer killed mid-write leaves in the device folder goes at
// the next start, before the devices bind to it, under the names the writers
// use, by the writer's lock alone: a user's file, a link and the file a
// writer still holds (the other program on the same folder) stay, whatever
// process ID a working name carries. A file at a name like those the writers
// used before ("NAME.tmpPID") cannot be told from a user's ("budget.tmp2024"):
// it stays, named once in devices.log.
#include "DeviceTest.h"

#include "devices/PrinterDriverCodes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
std::string GoneProcess()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return std::to_string(child);
}

TEST_F(DeviceTest, LeftoversOfAKilledWriterGoAtTheNextStart)
{
    const std::string gone = GoneProcess();
    const std::string running = std::to_string(::getppid());
    const fs::path next = folder / "next";
    fs::create_directories(next / "Output");
    const struct {
        std::string name;
        bool removed;
        bool named = false; // in devices.log
    } cases[] = {
        // The names the writers used before, NAME.tmpPID, and a user's alike.
        {"engine.ini.tmp" + gone, false, true},
        {"conditions.txt.tmp" + gone, false, true},
        {"display.ini.tmp" + gone, false, true},
        {"ports.ini.tmp" + gone, false, true},
        {"Output/label-000007.png.tmp" + gone, false, true},
        {"engine.ini.tmp" + std::to_string(::getpid()), false, true},
        {"engine.ini.tmp" + running, false, true},
        {"Output/label-000008.png.tmp" + running, false, true},
        {"budget.tmp2024", false, true},
        {"Output/scan.tmp7", false, true},
        {"engine.ini.tmp", false},
        {"engine.ini.tmp" + gone + "x", false},
        {"engine.ini.tmp-" + gone, false},
        {"engine.ini.tmp0", false},
        {"Output/label-000009.png", false},
        // The working names the writers use now.
        {".engine.ini.tmp-" + gone + "-0", true},
        {".conditions.txt.tmp-" + gone + "-3", true},
        {"Output/.label-000007.png.tmp-" + gone + "-1", true},
        // The ID of a running process, as a later run may well have: no writer holds it.
        {".engine.ini.tmp-" + running + "-0", true},
    };
    // A finished label is whole: a PNG from its signature to its end chunk.
    const std::string wholePng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(4, '\0') + "IEND\xAE\x42\x60\x82";
    for (const auto& c : cases) {
        std::ofstream(next / c.name) << (c.name.ends_with(".png") ? wholePng : "partial");
    }
    const fs::path aFolder = next / ("display.ini.tmp" + GoneProcess());
    fs::create_directory(aFolder);
    const fs::path outside = folder / "outside.txt";
    std::ofstream(outside) << "a user's file";
    const fs::path aLink = next / ("engine.ini.tmp" + GoneProcess());
    fs::create_symlink(outside, aLink);

    // Working files that their writers still hold, of either form.
    std::vector<int> holders;
    const fs::path heldFiles[] = {next / (".display.ini.tmp-" + running + "-5"), next / ("ports.ini.tmp" + running)};
    for (const fs::path& held : heldFiles) {
        std::ofstream(held) << "being written";
        holders.push_back(::open(held.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(holders.back(), LOCK_EX), 0);
    }

    wince::SetDeviceFolder(next);
    ASSERT_TRUE(wince::EnsureDeviceFolder());
    devices::Printer().State();
    devices::Display().State();
    devices::Port().Attached();

    std::ifstream logFile(next / "devices.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(next / c.name), !c.removed) << c.name;
        EXPECT_EQ(log.find(c.name + ": left as it is") != std::string::npos, c.named) << c.name << "\n" << log;
    }
    for (const fs::path& held : heldFiles) EXPECT_TRUE(fs::exists(held)) << held << ": a file being written stays";
    for (const int holder : holders) ::close(holder);
    EXPECT_TRUE(fs::is_directory(aFolder));
    EXPECT_TRUE(fs::is_symlink(aLink));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(devices::Printer().State().nextLabel, 10u) << "label numbers go on after the highest image";
}

} // namespace
