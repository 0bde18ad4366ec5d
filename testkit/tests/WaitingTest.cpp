// A wait that runs out keeps what the test saw then: each living witness's
// part, the device folder's logs and settings, and the processes the test
// started, in a folder of its own named after the test.
#include "testkit/TestDeviceFolder.h"
#include "testkit/Waiting.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads the whole file into a string, giving an empty string when the file cannot be opened.
std::string Contents(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(Waiting, AWaitThatRunsOutKeepsWhatTheTestSaw)
{
    // The variable points failure saving at this folder and overwrites any earlier value.
    testkit::TestDeviceFolder failures("failures");
    ::setenv("TOVRA_TEST_FAILURES", failures.Root().c_str(), 1);
    testkit::TestDeviceFolder device("waiting");
    device.MakeFile("SD/Store/Logging/PANEL_LOG.TXT", "panel: the last line\n");
    device.MakeFile("Output/label-000001.png", "not kept, listed");
    // The child sleeps 30 s so that it is still alive and listed when the wait runs out; if exec
    // fails, it exits with 127.
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sleep", "sleep", "30", nullptr);
        ::_exit(127);
    }
    {
        // The witness lives only within this block, so it writes screen.txt for the wait that
        // fails here and not for the later one.
        const testkit::Witness screen([](const fs::path& into) { std::ofstream(into / "screen.txt") << "Ready\n"; });
        // The predicate is never true, so after 20 ms the wait returns false and saves a folder.
        EXPECT_FALSE(testkit::WaitUntil(20ms, [] { return false; }));
    }
    EXPECT_TRUE(testkit::WaitUntil(20ms, [] { return true; })) << "a wait that is met saves nothing";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::unsetenv("TOVRA_TEST_FAILURES");

    // The met wait saved nothing, so exactly one folder should be found.
    std::vector<fs::path> saved;
    for (const fs::directory_entry& entry : fs::directory_iterator(failures.Root())) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    const fs::path folder = saved.front();
    EXPECT_TRUE(folder.filename().string().starts_with("Waiting.AWaitThatRunsOutKeepsWhatTheTestSaw-")) << folder;
    EXPECT_EQ(Contents(folder / "screen.txt"), "Ready\n");
    // The device copy is named device- followed by the test folder's own name.
    const fs::path copy = folder / ("device-" + device.Root().filename().string());
    EXPECT_EQ(Contents(copy / "SD/Store/Logging/PANEL_LOG.TXT"), "panel: the last line\n");
    EXPECT_FALSE(fs::exists(copy / "Output/label-000001.png")) << "labels are listed, not kept";
    const std::string listing = Contents(copy.string() + ".list");
    // Sixteen is the byte length of "not kept, listed", so files that are only listed keep their
    // size in the listing.
    EXPECT_NE(listing.find("Output/label-000001.png 16\n"), std::string::npos) << listing;
    const std::string processes = Contents(folder / "processes.txt");
    // The child's pid is followed by its parent's pid, the test process.
    EXPECT_NE(processes.find(std::to_string(child) + " " + std::to_string(::getpid())), std::string::npos) << processes;
    EXPECT_NE(processes.find("sleep 30"), std::string::npos) << processes;
}

} // namespace
