// The power cut keeps what was synced and may lose anything else: a name
// made, moved or removed since its folder's sync (the first few of a
// folder's changes kept, in order), the bytes written since a file's sync
// (all, or from halfway, or the bytes but not the size, a page inside the
// file, a former file's bytes on a card without order), each file its own
// way; a rename over a file keeps the new bytes only on a card that promises
// it; after a kill, what the killed run never synced may still be lost at
// the next start's cut; the cut comes just before the n-th call, and bytes
// written past the file layer fail the test.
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

#include <algorithm>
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

// What look finds on each card the cut leaves, in the cut's order.
template <class Look>
auto OnEachCard(const PowerCut& cut, const Look& look)
{
    std::vector<decltype(look())> found;
    for (const CardAfterCut& card : cut.Cards()) {
        cut.Lay(card);
        found.push_back(look());
    }
    return found;
}

std::vector<std::string> OnEachCard(const testkit::TestDeviceFolder& device, const PowerCut& cut, const fs::path& file)
{
    return OnEachCard(cut, [&] { return BytesAt(device, file); });
}

template <class T>
std::set<T> Set(const std::vector<T>& found)
{
    return {found.begin(), found.end()};
}

void RemoveFile(const testkit::TestDeviceFolder& device, const char* name)
{
    const int folder = wince::OpenFolder(device.Root());
    EXPECT_EQ(wince::RemoveAt(folder, name, 0), 0);
    ::close(folder);
}

// A new file of the name, written with the text, its bytes synced or not,
// its folder not.
void WriteNew(const fs::path& file, const std::string& text, bool synced = false)
{
    const int fd = wince::OpenWithoutLinks(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_TRUE(wince::WriteAll(fd, text.data(), text.size()));
    if (synced) EXPECT_EQ(wince::SyncToDisk(fd), 0);
    ::close(fd);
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
    const std::vector<std::string> found = OnEachCard(device, cut, "A/unsynced.txt");
    ASSERT_GE(found.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + 4),
              (std::vector<std::string>{kNone, "", "unsy", std::string(8, '\0')}));
    EXPECT_EQ(found.back(), "unsynced");
    EXPECT_EQ(Set(found), (std::set<std::string>{kNone, "", "unsy", std::string(8, '\0'), "unsynced"}));
    for (const CardAfterCut& card : cut.Cards()) {
        SCOPED_TRACE(card.what);
        cut.Lay(card);
        EXPECT_EQ(device.Contents("A/synced.txt"), "synced");
        EXPECT_EQ(device.Contents("old.txt"), "old");
    }
}

// A file written beside its target, unsynced, and renamed over it: the name
// lasts once its folder is synced, the bytes only where the card orders them
// before the rename; a card without order may show the replaced file's bytes
// in the room the new one got.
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
        {RenameOver::OrdersNothing, true, {"", "ne", zeros, "old", "new"}},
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
        EXPECT_EQ(Set(OnEachCard(device, cut, "t.txt")), row.found);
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

// Undone in the order they were made: the move never kept without the
// removal before it.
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
        const auto look = [&] {
            return BytesAt(device, "A/gone.txt") + " " + BytesAt(device, "A/moved.txt") + " " +
                   BytesAt(device, "A/there.txt");
        };
        const std::set<std::string> all = {"gone moved (none)", "(none) moved (none)", "(none) (none) moved"};
        EXPECT_EQ(Set(OnEachCard(cut, look)), synced ? std::set<std::string>{"(none) (none) moved"} : all);
    }
}

// Files made one after another in a folder never synced: a card keeps the
// first few, never a later one without those before it.
TEST(PowerCut, AFoldersChangesAreKeptAsTheFirstFewInOrder)
{
    const testkit::TestDeviceFolder device{"powercut"};
    device.MakeFolder("A");
    const PowerCut cut(device, 0, [&] {
        for (const char* name : {"1", "2", "3", "4"}) {
            const int fd = wince::OpenWithoutLinks(device / "A" / name, O_WRONLY | O_CREAT | O_EXCL, 0644);
            EXPECT_EQ(wince::SyncToDisk(fd), 0);
            ::close(fd);
        }
    });
    const std::set<std::string> found = Set(OnEachCard(cut, [&] {
        std::string names;
        for (const auto& entry : fs::directory_iterator(device / "A")) names += entry.path().filename().string();
        std::sort(names.begin(), names.end());
        return names;
    }));
    EXPECT_TRUE(found.contains("12")) << "the first half kept";
    for (const std::string& names : found) {
        EXPECT_TRUE(std::string("1234").starts_with(names)) << names;
    }
}

// Each folder's names are kept or lost on their own, as a card without a
// journal writes each folder's entries apart.
TEST(PowerCut, TheNamesOfEachFolderAreKeptOrLostOnTheirOwn)
{
    const testkit::TestDeviceFolder device{"powercut"};
    device.MakeFolder("A");
    device.MakeFolder("B");
    const PowerCut cut(device, 0, [&] {
        WriteNew(device / "A/x.txt", "x", true);
        WriteNew(device / "B/y.txt", "y", true);
    });
    std::set<std::pair<std::string, std::string>> found;
    for (const CardAfterCut& card : cut.Cards()) {
        cut.Lay(card);
        found.emplace(BytesAt(device, "A/x.txt"), BytesAt(device, "B/y.txt"));
    }
    EXPECT_EQ(found, (std::set<std::pair<std::string, std::string>>{
                         {kNone, kNone}, {"x", kNone}, {kNone, "y"}, {"x", "y"}}));
}

// Pages written back out of order: one inside a file lost while its first
// and last are whole, holding what the card held there before (the old
// bytes of a file written over, zeros in a new one, or, on a card without
// order, the bytes of a file removed before).
TEST(PowerCut, APageInsideAFileMayBeLostWhileItsHeadAndTailAreWhole)
{
    constexpr size_t kPage = 4096;
    const std::string written(3 * kPage, 'w');
    const std::string former(3 * kPage, 'f');
    struct Row {
        const char* what;
        bool fileBefore;
        RenameOver renameOver;
        char lostPageHolds;
    };
    const Row rows[] = {
        {"written over", true, RenameOver::OrdersData, 'o'},
        {"new", false, RenameOver::OrdersData, '\0'},
        {"new on a card without order", false, RenameOver::OrdersNothing, 'f'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const testkit::TestDeviceFolder device{"powercut"};
        device.MakeFile("former.bin", former);
        if (row.fileBefore) device.MakeFile("big.bin", std::string(3 * kPage, 'o'));
        const PowerCut cut(
            device, 0,
            [&] {
                RemoveFile(device, "former.bin");
                WriteNew(device / "big.bin", written);
            },
            row.renameOver);
        std::string pageLost = written;
        std::fill_n(pageLost.begin() + kPage, kPage, row.lostPageHolds);
        EXPECT_TRUE(Set(OnEachCard(device, cut, "big.bin")).contains(pageLost));
    }
}

// A file that got room but not its bytes: a card without order shows a
// former file's bytes there (the one removed last, at the same places, or a
// pattern for one the kit never saw); an ordered card shows zeros.
TEST(PowerCut, AFileThatGotRoomButNotItsBytesShowsAFormerFilesOnACardWithoutOrder)
{
    const struct {
        const char* what;
        bool removesAFile;
        RenameOver renameOver;
        std::string stale; // what the appended bytes' room holds
    } rows[] = {
        {"a file removed", true, RenameOver::OrdersNothing, "4567"},
        {"none removed", false, RenameOver::OrdersNothing, "\xA5\x5A\xA5\x5A"},
        {"an ordered card", true, RenameOver::OrdersData, std::string(4, '\0')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const testkit::TestDeviceFolder device{"powercut"};
        device.MakeFile("log.txt", "head");
        device.MakeFile("former.txt", "0123456789");
        const PowerCut cut(
            device, 0,
            [&] {
                if (row.removesAFile) RemoveFile(device, "former.txt");
                const int fd = wince::OpenWithoutLinks(device / "log.txt", O_WRONLY | O_APPEND);
                EXPECT_TRUE(wince::WriteAll(fd, "tail", 4));
                ::close(fd);
            },
            row.renameOver);
        const std::set<std::string> found = Set(OnEachCard(device, cut, "log.txt"));
        EXPECT_TRUE(found.contains("head" + row.stale));
        EXPECT_EQ(found.size(), row.renameOver == RenameOver::OrdersData ? 4u : 5u) << "lost, cut short, zeros, whole";
    }
}

// Two files written the same way: on some card one is laid one way and the
// other another.
TEST(PowerCut, EachFilesBytesGoTheirOwnWay)
{
    const testkit::TestDeviceFolder device{"powercut"};
    device.MakeFile("x.txt", "old");
    device.MakeFile("y.txt", "old");
    const PowerCut cut(device, 0, [&] {
        WriteNew(device / "x.txt", "new bytes");
        WriteNew(device / "y.txt", "new bytes");
    });
    const std::vector<std::pair<std::string, std::string>> found =
        OnEachCard(cut, [&] { return std::pair(BytesAt(device, "x.txt"), BytesAt(device, "y.txt")); });
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const auto& xy) { return xy.first != xy.second; }));
}

// A run killed, then a start on the card it left, cut: what the killed run
// wrote and never synced may still be lost, unless the start synced it.
TEST(PowerCut, AfterAKillWhatTheKilledRunNeverSyncedMayBeLostAtTheNextStartsCut)
{
    for (const bool startSyncs : {false, true}) {
        SCOPED_TRACE(startSyncs ? "the start syncs it" : "the start syncs only its own");
        const testkit::TestDeviceFolder device{"powercut"};
        const PowerCut killed(device, 0, [&] { WriteNew(device / "x.txt", "x"); });
        const PowerCut cut(killed, 0, [&] {
            const int fd = wince::OpenWithoutLinks(device / (startSyncs ? "x.txt" : "y.txt"), O_WRONLY | O_CREAT);
            EXPECT_EQ(wince::SyncToDisk(fd), 0);
            ::close(fd);
            SyncFolder(device.Root());
        });
        const std::set<std::string> found = Set(OnEachCard(device, cut, "x.txt"));
        const std::set<std::string> lost = {"", std::string(1, '\0'), "x"};
        const std::set<std::string> expected = startSyncs ? std::set<std::string>{"x"} : lost;
        EXPECT_EQ(found, expected);
    }
}

// However many folders and files a run changes, a cut lays a bounded number
// of cards, the same ones each time it is made.
TEST(PowerCut, ACutLaysABoundedNumberOfCardsTheSameEachTime)
{
    const auto cardsOf = [](int folders) {
        const testkit::TestDeviceFolder device{"powercut"};
        const auto run = [&] {
            for (int i = 0; i < folders; ++i) WriteNew(device / std::to_string(i) / "file", std::string(10000, 'x'));
        };
        const auto makeFolders = [&] {
            for (int i = 0; i < folders; ++i) device.MakeFolder(std::to_string(i));
        };
        makeFolders();
        const PowerCut once(device, 0, run);
        makeFolders();
        const PowerCut again(device, 0, run);
        std::vector<std::string> what;
        for (const CardAfterCut& card : once.Cards()) what.push_back(card.what);
        for (size_t i = 0; i < again.Cards().size(); ++i) EXPECT_EQ(again.Cards()[i].what, what.at(i));
        return what.size();
    };
    EXPECT_EQ(cardsOf(20), cardsOf(5));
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
