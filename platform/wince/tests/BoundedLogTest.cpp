// A log that keeps to its size with one older copy, written through no link,
// and goes on after its last whole line.
#include "testkit/PowerCut.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/BoundedLog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    ASSERT_TRUE(wince::AppendToBoundedLog(log, big + "\n", 100));
    EXPECT_EQ(device.Contents("test.log"), big + "\n");
    EXPECT_EQ(device.Contents("test.log.1"), line + "\n");
    ASSERT_TRUE(wince::AppendToBoundedLog(log, "c\n", 100));
    EXPECT_EQ(device.Contents("test.log"), "c\n");
    EXPECT_EQ(device.Contents("test.log.1"), big + "\n");
}

// A log that a cut left with a half line or zeros at its end, just under
// its limit: what the cut left goes before the log becomes the older copy,
// however far back its last whole line lies.
TEST(BoundedLog, TurnsOverOnlyWholeLines)
{
    const testkit::TestDeviceFolder device("wince");
    const std::string whole = std::string(70, 'w') + "\n";
    const struct {
        const char* what;
        std::string log;
        std::string older; // the older copy after the next line
    } cases[] = {
        {"a half line", whole + "half a li", whole},
        {"zeros", whole + std::string(30, '\0'), whole},
        {"a line, then zeros", whole + "cut\n" + std::string(25, '\0'), whole + "cut\n"},
        {"zeros past a block", whole + std::string(5000, '\0'), whole},
        {"a half line, then zeros", whole + "half" + std::string(20, '\0'), whole},
        {"whole", whole + std::string(20, 'x') + "\n", whole + std::string(20, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device.MakeFile("test.log", c.log);
        std::filesystem::remove(device / "test.log.1");
        ASSERT_TRUE(wince::AppendToBoundedLog(device / "test.log", std::string(30, 'n') + "\n", 100));
        EXPECT_EQ(device.Contents("test.log.1"), c.older);
        EXPECT_EQ(device.Contents("test.log"), std::string(30, 'n') + "\n");
    }
}

// A logged line may hold any byte its message carried (a script's text
// quoted with a NUL in it): the next line goes after it, also when a cut
// left half a line behind it.
TEST(BoundedLog, KeepsALineThatHoldsANulByte)
{
    const testkit::TestDeviceFolder device("wince");
    const std::string line("quoted \0 text\n", 14);
    for (const std::string& log : {line, line + "half a li", line + std::string(20, '\0')}) {
        device.MakeFile("test.log", log);
        ASSERT_TRUE(wince::AppendToBoundedLog(device / "test.log", "next\n"));
        EXPECT_EQ(device.Contents("test.log"), line + "next\n");
    }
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

    const std::string full = std::string(98, 'f') + "\n";
    device.MakeFile("full.log", full);
    fs::create_symlink(outside, device / "full.log.1");
    ASSERT_TRUE(wince::AppendToBoundedLog(device / "full.log", "y\n", 100));
    EXPECT_FALSE(fs::is_symlink(device / "full.log.1"));
    EXPECT_EQ(device.Contents("full.log.1"), full);
    EXPECT_EQ(device.Contents("full.log"), "y\n");

    EXPECT_EQ(device.Contents(outside), "outside\n");
    fs::remove(outside);
}

// A folder (with a file in it) or a pipe in the older copy's place: the log
// still turns over and keeps to its size, nothing waits on the pipe, and
// the folder is set aside with what it holds.
TEST(BoundedLog, WhatStandsAtTheOlderCopyStopsNoTurnOver)
{
    const testkit::TestDeviceFolder device("wince");
    const struct {
        const char* log;
        void (*take)(const fs::path&);
    } takers[] = {
        {"folder.log",
         [](const fs::path& at) {
             fs::create_directory(at);
             std::ofstream(at / "inside") << "kept";
         }},
        {"pipe.log", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    };
    for (const auto& taker : takers) {
        SCOPED_TRACE(taker.log);
        const std::string log = taker.log;
        device.MakeFile(log, std::string(98, 'f') + "\n");
        taker.take(device / (log + ".1"));
        ASSERT_TRUE(wince::AppendToBoundedLog(device / log, "y\n", 100));
        ASSERT_TRUE(wince::AppendToBoundedLog(device / log, std::string(99, 'z'), 100));
        EXPECT_EQ(device.Contents(log), std::string(99, 'z'));
        EXPECT_EQ(device.Contents(log + ".1"), "y\n");
    }
    int kept = 0;
    for (const auto& entry : fs::recursive_directory_iterator(device.Root())) {
        kept += entry.path().filename() == "inside" ? 1 : 0;
    }
    EXPECT_EQ(kept, 1) << "the folder's file is set aside with it";
}

// A power cut at every call of three lines appended, the log's older copy
// made on the way: at the next line, the log goes on after its last whole
// line, whatever the cut left (a line half written, zeros where lines were).
TEST(BoundedLog, GoesOnAfterItsLastWholeLineWhateverAPowerCutLeft)
{
    const testkit::TestDeviceFolder device("wince");
    const std::vector<std::string> lines = {"first line\n", "second line\n", "third line\n"};
    for (int n = 1;; ++n) {
        SCOPED_TRACE("cut before call " + std::to_string(n));
        device.MakeFile("test.log", std::string(30, 'o') + "\n");
        const testkit::PowerCut cut(device, n, [&] {
            for (const std::string& line : lines) wince::AppendToBoundedLog(device / "test.log", line, 50);
        });
        const auto allWhole = [&](const std::string& file) {
            std::istringstream read(device.Contents(file));
            for (std::string line; std::getline(read, line);) {
                EXPECT_TRUE(line == "next" || line == std::string(30, 'o') ||
                            std::find(lines.begin(), lines.end(), line + "\n") != lines.end())
                    << file << ": a whole line: \"" << line << "\"";
            }
        };
        for (const testkit::CardAfterCut& card : cut.Cards()) {
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            ASSERT_TRUE(wince::AppendToBoundedLog(device / "test.log", "next\n", 1000));
            ASSERT_TRUE(device.Contents("test.log").ends_with("next\n")) << device.Contents("test.log");
            allWhole("test.log");
            allWhole("test.log.1");
            // Turned over at the next line instead: the older copy has only
            // whole lines too.
            cut.Lay(card);
            ASSERT_TRUE(wince::AppendToBoundedLog(device / "test.log", "next\n", 5));
            EXPECT_EQ(device.Contents("test.log"), "next\n");
            allWhole("test.log.1");
        }
        if (!cut.CameBeforeTheEnd()) break;
    }
}

} // namespace
