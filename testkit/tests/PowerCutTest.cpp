// The power cut keeps what was synced and may lose anything else: a name
// made, moved or removed since its folder's sync, the bytes written since a
// file's sync (all, or from halfway, or the bytes but not the size); a
// rename over a file keeps the new bytes only on a card that promises it;
// the cut comes just before the n-th call, and bytes written past the file
// layer fail the test.
#include "testkit/PowerCut.h"
#include "testkit/TestDeviceFolder.h"

#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"
#include "wince/ReplacementFile.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testkit::CardAfterCut;
using testkit::PowerCut;
using testkit::RenameOver;
using Sync = wince::ReplacementFile::Sync;

constexpr const char* kNone = "(none)";

void SyncFolder(const fs::path& folder)
{
    const int fd = wince::OpenFolder(folder);
    EXPECT_EQ(wince::SyncToDisk(fd), 0);
    ::close(fd);
}

void Replace(const fs::path& file, const std::string& text, Sync sync)
{
    wince::ReplacementFile replacement(file);
    EXPECT_TRUE(replacement.Write(text) && replacement.Commit(sync));
}

// A file's bytes, or kNone where there is none.
std::string BytesAt(const testkit::TestDeviceFolder& device, const fs::path& file)
{
    return fs::exists(device / file) ? device.Contents(file) : kNone;
}

// What the file holds on each card the cut leaves, in the cut's order.
std::vector<std::string> OnEachCard(const testkit::TestDeviceFolder& device, const PowerCut& cut, const fs::path& file)
{
    std::vector<std::string> found;
    for (const CardAfterCut& card : cut.Cards()) {
        cut.Lay(card);
        found.push_back(BytesAt(device, file));
    }
    return found;
}

TEST(PowerCut, ANewFileIsThereWhenItAndItsFolderWereSyncedAndAnyOfWhatWasWrittenElse)
{
    const testkit::TestDeviceFolder device{"powercut"};
    device.MakeFile("old.txt", "old");
    device.MakeFolder("A");
    const PowerCut cut(device, 0, [&] {
        Replace(device / "A/synced.txt", "synced", Sync::Data);
        SyncFolder(device / "A");
        Replace(device / "A/unsynced.txt", "unsynced", Sync::None);
    });
    EXPECT_FALSE(cut.CameBeforeTheEnd());
    EXPECT_EQ(OnEachCard(device, cut, "A/unsynced.txt"),
              (std::vector<std::string>{kNone, "", "unsy", std::string(8, '\0'), "unsynced"}));
    for (const CardAfterCut& card : cut.Cards()) {
        SCOPED_TRACE(card.what);
        cut.Lay(card);
        EXPECT_EQ(device.Contents("A/synced.txt"), "synced");
        EXPECT_EQ(device.Contents("old.txt"), "old");
    }
}

// A file written beside its target, unsynced, and renamed over it: the name
// lasts once its folder is synced, the bytes only where the card orders them
// before the rename.
TEST(PowerCut, ARenameOverAFileKeepsTheNewBytesOnlyOnACardThatOrdersThem)
{
    struct Row {
        RenameOver renameOver;
        bool folderSynced;
        std::set<std::string> found;
    };
    const std::string zeros(3, '\0');
    const Row rows[] = {
        {RenameOver::OrdersData, true, {"new"}},
        {RenameOver::OrdersNothing, true, {"", "ne", zeros, "new"}},
        {RenameOver::OrdersData, false, {"old", "new"}},
        {RenameOver::OrdersNothing, false, {"old", "", "ne", zeros, "new"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.renameOver == RenameOver::OrdersData ? "ordered" : "unordered") +
                     (row.folderSynced ? ", folder synced" : ""));
        const testkit::TestDeviceFolder device{"powercut"};
        device.MakeFile("t.txt", "old");
        const PowerCut cut(
            device, 0,
            [&] {
                Replace(device / "t.txt", "new", Sync::None);
                if (row.folderSynced) SyncFolder(device.Root());
            },
            row.renameOver);
        const std::vector<std::string> found = OnEachCard(device, cut, "t.txt");
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), row.found);
    }
}

TEST(PowerCut, BytesAppendedAreCutAnywhereBetweenTheSyncAndTheEnd)
{
    for (const bool synced : {false, true}) {
        SCOPED_TRACE(synced ? "synced" : "not synced");
        const testkit::TestDeviceFolder device{"powercut"};
        device.MakeFile("log.txt", "head");
        const PowerCut cut(device, 0, [&] {
            const int fd = wince::OpenWithoutLinks(device / "log.txt", O_WRONLY | O_APPEND);
            EXPECT_TRUE(wince::WriteAll(fd, "tail", 4));
            if (synced) wince::SyncToDisk(fd);
            ::close(fd);
        });
        const std::vector<std::string> anywhere = {"head", "head", "headta", std::string("head\0\0\0\0", 8),
                                                   "headtail"};
        EXPECT_EQ(OnEachCard(device, cut, "log.txt"), synced ? std::vector<std::string>{"headtail"} : anywhere);
    }
}

TEST(PowerCut, ARemovalOrAMoveIsUndoneUntilItsFolderIsSynced)
{
    for (const bool synced : {false, true}) {
        SCOPED_TRACE(synced ? "synced" : "not synced");
        const testkit::TestDeviceFolder device{"powercut"};
        device.MakeFile("A/gone.txt", "gone");
        device.MakeFile("A/moved.txt", "moved");
        const PowerCut cut(device, 0, [&] {
            const int folder = wince::OpenFolder(device / "A");
            EXPECT_EQ(wince::RemoveAt(folder, "gone.txt", 0), 0);
            EXPECT_EQ(wince::RenameAt(folder, "moved.txt", folder, "there.txt"), 0);
            if (synced) wince::SyncToDisk(folder);
            ::close(folder);
        });
        for (const CardAfterCut& card : cut.Cards()) {
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            const bool undone = !synced && card.names == CardAfterCut::Names::AsSynced;
            EXPECT_EQ(BytesAt(device, "A/gone.txt"), undone ? "gone" : kNone);
            EXPECT_EQ(BytesAt(device, "A/moved.txt"), undone ? "moved" : kNone);
            EXPECT_EQ(BytesAt(device, "A/there.txt"), undone ? kNone : "moved");
        }
    }
}

// Each folder's names are kept or lost on their own, as a card without a
// journal writes each folder's entries apart.
TEST(PowerCut, TheNamesOfEachFolderAreKeptOrLostOnTheirOwn)
{
    const testkit::TestDeviceFolder device{"powercut"};
    device.MakeFolder("A");
    device.MakeFolder("B");
    // Its bytes synced and its name not: a replacement synced whole puts its
    // folder's names on the card too.
    const auto bytesSynced = [](const fs::path& file, const std::string& text) {
        wince::ReplacementFile replacement(file);
        EXPECT_TRUE(replacement.Write(text) && wince::SyncToDisk(replacement.fd()) == 0 &&
                    replacement.Commit(Sync::None));
    };
    const PowerCut cut(device, 0, [&] {
        bytesSynced(device / "A/x.txt", "x");
        bytesSynced(device / "B/y.txt", "y");
    });
    std::set<std::pair<std::string, std::string>> found;
    for (const CardAfterCut& card : cut.Cards()) {
        cut.Lay(card);
        found.emplace(BytesAt(device, "A/x.txt"), BytesAt(device, "B/y.txt"));
    }
    EXPECT_EQ(found, (std::set<std::pair<std::string, std::string>>{
                         {kNone, kNone}, {"x", kNone}, {kNone, "y"}, {"x", "y"}}));
}

// Three files, each made, written and synced with its folder: four calls
// each. Cut at the n-th, the calls before it are made and no other.
TEST(PowerCut, TheCutComesJustBeforeTheNthCall)
{
    constexpr int kCalls = 12;
    for (int n = 1; n <= kCalls + 1; ++n) {
        SCOPED_TRACE("cut at call " + std::to_string(n));
        const testkit::TestDeviceFolder device{"powercut"};
        const PowerCut cut(device, n, [&] {
            const int folder = wince::OpenFolder(device.Root());
            for (const char* name : {"1", "2", "3"}) {
                const int fd = wince::CreateAt(folder, name, O_WRONLY | O_CREAT | O_EXCL, 0644);
                wince::WriteAll(fd, name, 1);
                wince::SyncToDisk(fd);
                wince::SyncToDisk(folder);
                ::close(fd);
            }
            ::close(folder);
        });
        EXPECT_EQ(cut.CameBeforeTheEnd(), n <= kCalls);
        EXPECT_EQ(cut.Calls(), n - 1);
        cut.Lay(cut.Cards().back()); // nothing lost
        for (int file = 1; file <= 3; ++file) {
            const int made = 4 * (file - 1) + 1;
            const std::string name = std::to_string(file);
            EXPECT_EQ(BytesAt(device, name), n <= made ? kNone : n <= made + 1 ? "" : name) << name;
        }
        cut.Lay(cut.Cards().front()); // only what was synced
        for (int file = 1; file <= 3; ++file) {
            const std::string name = std::to_string(file);
            EXPECT_EQ(BytesAt(device, name), n <= 4 * file ? kNone : name) << name;
        }
    }
}

// A file changed, or one made with bytes, past the file layer.
TEST(PowerCut, BytesWrittenPastTheFileLayerFailTheTestUnlessOverlooked)
{
    for (const char* name : {"old.txt", "new.txt"}) {
        SCOPED_TRACE(name);
        const testkit::TestDeviceFolder device{"powercut"};
        device.MakeFile("old.txt", "old");
        const auto writePast = [&] { std::ofstream(device / name) << "written"; };
        EXPECT_NONFATAL_FAILURE(PowerCut(device, 0, writePast), std::string(name) + ": bytes written past the file layer");
        device.MakeFile("old.txt", "old");
        PowerCut(device, 0, writePast, RenameOver::OrdersData, [&](const fs::path& file) { return file == name; });
    }
}

} // namespace
