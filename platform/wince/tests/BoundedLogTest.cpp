// A log that keeps to its size with one older copy, written through no link.
#include "testkit/TestDeviceFolder.h"
#include "wince/BoundedLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(BoundedLog, KeepsToItsLimitWithOneOlderCopy)
{
    const testkit::TestDeviceFolder device("wince");
    const fs::path log = device / "test.log";
    const std::string line(40, 'a');
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(wince::AppendToBoundedLog(log, line + "\n", 100));
    // Two lines a file: the third would take it past 100 bytes.
    EXPECT_EQ(device.Contents("test.log"), line + "\n");
    EXPECT_EQ(device.Contents("test.log.1"), line + "\n" + line + "\n");

    // A line larger than the limit still goes in, into a log of its own.
    const std::string big(150, 'b');
    ASSERT_TRUE(wince::AppendToBoundedLog(log, big, 100));
    EXPECT_EQ(device.Contents("test.log"), big);
    EXPECT_EQ(device.Contents("test.log.1"), line + "\n");
    ASSERT_TRUE(wince::AppendToBoundedLog(log, "c", 100));
    EXPECT_EQ(device.Contents("test.log"), "c");
    EXPECT_EQ(device.Contents("test.log.1"), big);
}

// A link in the log's place is not written through; a link in the older
// copy's place is replaced, not followed.
TEST(BoundedLog, FollowsNoLink)
{
    const testkit::TestDeviceFolder device("wince");
    const fs::path outside = device.Root().string() + "-outside";
    std::ofstream(outside) << "outside\n";

    fs::create_symlink(outside, device / "linked.log");
    EXPECT_FALSE(wince::AppendToBoundedLog(device / "linked.log", "x\n", 100));

    device.MakeFile("full.log", std::string(99, 'f'));
    fs::create_symlink(outside, device / "full.log.1");
    ASSERT_TRUE(wince::AppendToBoundedLog(device / "full.log", "y\n", 100));
    EXPECT_FALSE(fs::is_symlink(device / "full.log.1"));
    EXPECT_EQ(device.Contents("full.log.1"), std::string(99, 'f'));
    EXPECT_EQ(device.Contents("full.log"), "y\n");

    EXPECT_EQ(device.Contents(outside), "outside\n");
    fs::remove(outside);
}

} // namespace
