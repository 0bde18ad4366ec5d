// A change to several files made whole or not at all: committed, every
// change stays; rolled back, or cut short by a kill at any call and settled
// by the next start (on the card as it stood, or copied whole meanwhile),
// the folders are as they were; a file with other bytes than the change
// wrote is never put back over; a journal is followed only within what a
// change set changes; nothing hidden is left either way.
#include "testkit/CardWorlds.h"
#include "testkit/PowerCut.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/ChangeSet.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/FileChangeHook.h"
#include "wince/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kJournal = L"\\SD\\.journal";
// What the changes below change: any file of these folders.
const std::vector<wince::ChangeScope> kScope = {{L"\\SD\\A", {}}, {L"\\SD\\Boot", {}}, {L"\\SD\\New", {}}};

// Every name under the device folder with what it is: a link's target, a
// folder, a small file's contents, a large one's size (its bytes are all
// zeros).
using State = std::map<std::string, std::string>;
State StateOf(const testkit::TestDeviceFolder& device)
{
    State state;
    for (const auto& entry : fs::recursive_directory_iterator(device.Root())) {
        const std::string path = entry.path().lexically_relative(device.Root()).string();
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        state[path] = S_ISLNK(st.st_mode)  ? "link to " + fs::read_symlink(entry.path()).string()
                      : S_ISDIR(st.st_mode) ? "(folder)"
                      : st.st_size > 4096   ? "large, " + std::to_string(st.st_size)
                                            : device.Contents(path);
    }
    return state;
}

// The names where two states differ, for a failure's message.
std::string Differences(const State& a, const State& b)
{
    std::string differ;
    for (const auto& [path, what] : a) {
        if (!b.contains(path) || b.at(path) != what) differ += " " + path;
    }
    for (const auto& [path, what] : b) {
        if (!a.contains(path)) differ += " -" + path;
    }
    return differ;
}

// Names a change set leaves only while it is under way.
bool IsWorkingName(const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    return name.starts_with(".journal") || name.starts_with(".change-") || name.find(".tmp-") != std::string::npos;
}

// The syncs taken as done, and each other call answered by answer (by
// default, made): a kill is no power cut, and thousands of syncs would only
// wait on the disk.
void WithoutSyncs(std::function<int(wince::FileChange)> answer = [](wince::FileChange) { return 0; })
{
    wince::SetFileChangeHook([answer = std::move(answer)](wince::FileChange call) {
        const int given = answer(call);
        return given == 0 && call == wince::FileChange::Sync ? wince::kSyncTakenAsDone : given;
    });
}

// Runs change in a child process that a kill ends at its n-th changing file
// call; true when the kill came before the change ran to its end.
bool KilledAt(int n, const std::function<void()>& change)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int calls = 0;
        WithoutSyncs([&](wince::FileChange) {
            if (++calls == n) {
                ::kill(::getpid(), SIGKILL);
            }
            return 0;
        });
        change();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A card with what the changes below find: a file, a file to remove, a link
// and a large sparse file at names they replace, and the new files' sources.
void MakeOldCard(const testkit::TestDeviceFolder& device)
{
    EXPECT_TRUE(wince::EnsureDeviceFolder());
    device.MakeFile("SD/Boot/BOOT.BAT", "old boot");
    device.MakeFile("SD/Boot/upgrade.dat");
    device.MakeFile("SD/A/gone.bin", "to go");
    device.MakeFile("SD/A/large.bin");
    fs::resize_file(device / "SD/A/large.bin", 4ull << 30);
    fs::create_symlink("/etc/hostname", device / "SD/A/link");
    device.MakeFile("new.bin", "new");
    device.MakeFile("newer.bin", "newer");
}

// Changes of every kind, two steps of them: a folder made and filled, a file
// replaced through a name in other letters, a link replaced, a file removed,
// a free name given a file, the boot script backed up as a copy and
// replaced, and, in the second step, a name changed again and a marker moved.
bool ChangeCard(wince::ChangeSet& set)
{
    using Staged = wince::ChangeSet::Staged;
    const auto write = [](const char* text) {
        return [text](const std::wstring& path) { return wince::WriteWholeFile(path, text); };
    };
    return set.Begin() && set.MakeFolder(L"\\SD\\New") &&
           set.CopyIn(L"\\SD\\New", L"x.bin", L"\\new.bin") == Staged::Done &&
           set.CopyIn(L"\\SD\\A", L"LARGE.BIN", L"\\new.bin") == Staged::Done &&
           set.CopyIn(L"\\SD\\A", L"link", L"\\new.bin") == Staged::Done && set.RemoveIn(L"\\SD\\A", L"gone.bin") &&
           set.WriteIn(L"\\SD\\A", L"fresh.bin", write("fresh")) && set.Apply() &&
           set.CopyIn(L"\\SD\\A", L"large.bin", L"\\newer.bin") == Staged::Done &&
           set.CopyIn(L"\\SD\\Boot", L"BOOT.BAT.BAK", L"\\SD\\Boot\\BOOT.BAT") == Staged::Done &&
           set.CopyIn(L"\\SD\\Boot", L"BOOT.BAT", L"\\newer.bin") == Staged::Done &&
           set.CopyIn(L"\\SD\\Boot", L"upgrade.ren", L"\\SD\\Boot\\upgrade.dat") == Staged::Done &&
           set.RemoveIn(L"\\SD\\Boot", L"upgrade.dat") && set.Commit();
}

// What the next start does: the device folder made sure of (what copies
// cut short left swept away), then the change set settled.
State Settled(const testkit::TestDeviceFolder& device)
{
    const testkit::TestDeviceFolder elsewhere{"changes"};
    EXPECT_TRUE(wince::EnsureDeviceFolder());
    wince::SetDeviceFolder(device.Root());
    EXPECT_TRUE(wince::EnsureDeviceFolder());
    const wince::ChangeReport report = wince::ChangeSet::Settle(kJournal, kScope);
    EXPECT_TRUE(report.settled) << (report.problems.empty() ? "" : report.problems.front());
    return StateOf(device);
}

// The card as the changes leave it, undisturbed.
State NewCard()
{
    const testkit::TestDeviceFolder device{"changes"};
    MakeOldCard(device);
    wince::ChangeSet set(kJournal);
    EXPECT_TRUE(ChangeCard(set));
    return Settled(device);
}

TEST(ChangeSet, CommittedEveryChangeStaysRolledBackNone)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        const testkit::TestDeviceFolder device{"changes"};
        MakeOldCard(device);
        const State before = StateOf(device);
        {
            wince::ChangeSet set(kJournal);
            if (commit) {
                ASSERT_TRUE(ChangeCard(set));
            } else {
                ASSERT_TRUE(set.Begin() && set.CopyIn(L"\\SD\\A", L"large.bin", L"\\new.bin") ==
                                               wince::ChangeSet::Staged::Done &&
                            set.RemoveIn(L"\\SD\\A", L"gone.bin") && set.Apply());
                const wince::ChangeReport report = set.RollBack();
                EXPECT_TRUE(report.settled);
                EXPECT_EQ(report.putBack, (std::vector<std::string>{"SD/A/gone.bin", "SD/A/large.bin"}));
            }
        }
        const State after = StateOf(device);
        for (const auto& [path, what] : after) EXPECT_FALSE(IsWorkingName(path)) << path << " left";
        if (!commit) {
            EXPECT_EQ(after, before);
            continue;
        }
        State expected = before;
        expected.erase("SD/A/gone.bin");
        expected.erase("SD/Boot/upgrade.dat");
        const State changed = {{"SD/New", "(folder)"},        {"SD/New/x.bin", "new"},
                               {"SD/A/large.bin", "newer"},    {"SD/A/link", "new"},
                               {"SD/A/fresh.bin", "fresh"},    {"SD/Boot/BOOT.BAT", "newer"},
                               {"SD/Boot/BOOT.BAT.BAK", "old boot"}, {"SD/Boot/upgrade.ren", ""}};
        for (const auto& [path, what] : changed) expected[path] = what;
        EXPECT_EQ(after, expected);
    }
}

// Where the card is between a cut and the next start.
enum class Card { AsItStood, CopiedWhole };

class ChangeSetKilled : public ::testing::TestWithParam<Card> {};

// A kill at each changing call of the set, the journal's writes and its
// removal among them; the next start settles the card whole, all old or all
// new, also when the card was copied whole meanwhile (every file a new
// inode). Every other run a user writes into a file before that start: it
// stays as the user left it. Every third settling is itself killed at one
// of its calls, and the start after that finishes it.
TEST_P(ChangeSetKilled, AKillAtAnyCallIsSettledWholeAndNeverOverAChangedFile)
{
    WithoutSyncs();
    const State newCard = NewCard();
    int n = 1;
    for (; n < 200; ++n) {
        SCOPED_TRACE("killed at call " + std::to_string(n));
        const testkit::TestDeviceFolder device{"changes"};
        MakeOldCard(device);
        const State oldCard = StateOf(device);
        const bool killed = KilledAt(n, [] {
            wince::ChangeSet set(kJournal);
            ChangeCard(set);
        });
        const bool userWrites = n % 2 == 0 && fs::exists(device / "SD/A/large.bin");
        if (userWrites) {
            std::ofstream(device / "SD/A/large.bin", std::ios::in | std::ios::out | std::ios::binary) << "user";
        }
        if (n % 3 == 0) {
            KilledAt(n / 3, [] { wince::ChangeSet::Settle(kJournal, kScope); });
        }
        std::string why;
        if (GetParam() == Card::CopiedWhole) {
            ASSERT_TRUE(testkit::CopyInPlace(device.Root(), why)) << why;
        }
        State settled = Settled(device);
        for (const auto& [path, what] : settled) EXPECT_FALSE(IsWorkingName(path)) << path << " left";
        if (userWrites) {
            std::string head(4, '\0');
            std::ifstream(device / "SD/A/large.bin", std::ios::binary).read(head.data(), 4);
            EXPECT_EQ(head, "user");
            settled.erase("SD/A/large.bin");
        }
        State asOld = oldCard;
        State asNew = newCard;
        if (userWrites) {
            asOld.erase("SD/A/large.bin");
            asNew.erase("SD/A/large.bin");
        }
        EXPECT_TRUE(settled == asOld || settled == asNew) << "a mixed card:" << Differences(settled, asOld);
        if (!killed) {
            EXPECT_EQ(settled, asNew);
            break;
        }
    }
    EXPECT_GT(n, 30) << "the set made too few calls to kill it at";
    EXPECT_LT(n, 200) << "the set was never run to its end";
    wince::SetFileChangeHook({});
}

INSTANTIATE_TEST_SUITE_P(Cards, ChangeSetKilled, ::testing::Values(Card::AsItStood, Card::CopiedWhole),
                         [](const ::testing::TestParamInfo<Card>& card) {
                             return card.param == Card::AsItStood ? "AsItStood" : "CopiedWhole";
                         });

// A power cut at each changing call of the set, on a card that keeps no
// order between a rename and the renamed file's bytes: whatever the cut
// leaves of what was not synced, laid anew as a card mounted again, the
// next start settles it whole, all old or all new, and all new once the set
// said it committed. Every third cut, the settling of one of the cards it
// leaves, in turns, is itself cut at one of its calls, and the start after
// that finishes it.
TEST(ChangeSet, APowerCutAtAnyCallIsSettledWhole)
{
    WithoutSyncs(); // here: in a cut's run, the kit takes every call
    const State newCard = NewCard();
    const auto settle = [] { wince::ChangeSet::Settle(kJournal, kScope); };
    int n = 1;
    for (; n < 200; ++n) {
        SCOPED_TRACE("power cut at call " + std::to_string(n));
        const testkit::TestDeviceFolder device{"changes"};
        MakeOldCard(device);
        const State oldCard = StateOf(device);
        const testkit::PowerCut cut(
            device, n, [] {
                wince::ChangeSet set(kJournal);
                ChangeCard(set);
            },
            testkit::RenameOver::OrdersNothing);
        const auto expectWhole = [&](const State& settled) {
            for (const auto& [path, what] : settled) EXPECT_FALSE(IsWorkingName(path)) << path << " left";
            EXPECT_TRUE(settled == oldCard || settled == newCard) << "a mixed card:" << Differences(settled, oldCard);
            if (!cut.CameBeforeTheEnd()) {
                EXPECT_EQ(settled, newCard) << "a commit lost:" << Differences(settled, newCard);
            }
        };
        const std::vector<testkit::CardAfterCut>& cards = cut.Cards();
        for (size_t i = 0; i < cards.size(); ++i) {
            const testkit::CardAfterCut& card = cards[i];
            SCOPED_TRACE(card.what);
            cut.Lay(card);
            if (n % 3 != 0 || i != static_cast<size_t>(n / 3) % cards.size()) {
                expectWhole(Settled(device));
                continue;
            }
            const testkit::PowerCut settleCut(device, n / 3, settle, testkit::RenameOver::OrdersNothing);
            for (const testkit::CardAfterCut& again : settleCut.Cards()) {
                SCOPED_TRACE("the settling cut at call " + std::to_string(n / 3) + ", " + again.what);
                settleCut.Lay(again);
                expectWhole(Settled(device));
            }
        }
        if (!cut.CameBeforeTheEnd()) break;
    }
    EXPECT_GT(n, 30) << "the set made too few calls to cut it at";
    EXPECT_LT(n, 200) << "the set was never run to its end";
    wince::SetFileChangeHook({});
}

// One call that fails, at each call in turn: the set stops, rolls back and
// leaves the card as it was, or, once the journal is gone, as new; a roll
// back that fails itself is finished by the next start.
TEST(ChangeSet, AFailingCallStopsTheSetWhole)
{
    const State newCard = NewCard();
    for (int n = 1;; ++n) {
        SCOPED_TRACE("call " + std::to_string(n) + " fails");
        const testkit::TestDeviceFolder device{"changes"};
        MakeOldCard(device);
        const State oldCard = StateOf(device);
        int calls = 0;
        WithoutSyncs([&](wince::FileChange) { return ++calls == n ? EIO : 0; });
        bool committed = false;
        {
            wince::ChangeSet set(kJournal);
            committed = ChangeCard(set);
        }
        WithoutSyncs();
        EXPECT_EQ(Settled(device), committed ? newCard : oldCard);
        if (calls < n) {
            EXPECT_TRUE(committed);
            break;
        }
    }
    wince::SetFileChangeHook({});
}

// Runs changes in a child process that ends once they are applied, as a
// kill would end it: the journal stays, naming them, for the next start.
void LeftApplied(const std::function<bool(wince::ChangeSet&)>& changes)
{
    const pid_t child = ::fork();
    if (child == 0) {
        WithoutSyncs();
        wince::ChangeSet set(kJournal);
        ::_exit(set.Begin() && changes(set) && set.Apply() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the changes were not applied";
}

// The bytes of a 1 MB file with a hole in its middle, holes as zeros.
std::string WithAHole()
{
    std::string bytes(1 << 20, '\0');
    bytes.replace(0, 4, "head");
    bytes.replace(bytes.size() - 4, 4, "tail");
    return bytes;
}

// What stands at a name the set put a file at, by the next start: the set's
// file is known by its bytes, whatever its inode or its holes; a file with
// other bytes is the user's, whatever its size, inode or times, and stays.
TEST(ChangeSet, WhatStandsAtANameIsKnownByItsBytes)
{
    const std::string bytes = WithAHole();
    std::string otherBytes = bytes;
    otherBytes.replace(0, 4, "user");
    const auto rewriteInPlace = [&](const fs::path& file) {
        struct stat before {};
        ::stat(file.c_str(), &before);
        std::ofstream(file, std::ios::in | std::ios::out | std::ios::binary) << "user";
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ::utimensat(AT_FDCWD, file.c_str(), times, 0); // as touch -r puts the time back
    };
    const auto makeAnew = [](const std::string& with) {
        return [with](const fs::path& file) {
            fs::remove(file); // a file system may hand the same inode out again at once
            std::ofstream(file, std::ios::binary) << with;
        };
    };
    const struct {
        const char* what;
        std::function<void(const fs::path&)> act;
        bool users;
    } rows[] = {
        {"left as the set put it", [](const fs::path&) {}, false},
        {"the same bytes made anew, the hole written out", makeAnew(bytes), false},
        {"other bytes of the same size written in, the time put back", rewriteInPlace, true},
        {"removed and made anew with other bytes of the same size", makeAnew(otherBytes), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const testkit::TestDeviceFolder device{"changes"};
        device.MakeFile("SD/A/data.bin", "old data");
        device.MakeFile("source.bin", "head");
        fs::resize_file(device / "source.bin", 1 << 20);
        {
            std::fstream tail(device / "source.bin", std::ios::in | std::ios::out | std::ios::binary);
            tail.seekp((1 << 20) - 4);
            tail << "tail";
        }
        LeftApplied([](wince::ChangeSet& set) {
            return set.CopyIn(L"\\SD\\A", L"data.bin", L"\\source.bin") == wince::ChangeSet::Staged::Done &&
                   set.CopyIn(L"\\SD\\A", L"fresh.bin", L"\\source.bin") == wince::ChangeSet::Staged::Done;
        });
        ASSERT_EQ(device.Contents("SD/A/data.bin"), bytes);
        for (const char* name : {"SD/A/data.bin", "SD/A/fresh.bin"}) row.act(device / name);
        const std::string standing = device.Contents("SD/A/data.bin");

        const wince::ChangeReport report = wince::ChangeSet::Settle(kJournal, kScope);
        EXPECT_TRUE(report.settled);
        if (row.users) {
            EXPECT_EQ(report.changedSince, (std::vector<std::string>{"SD/A/fresh.bin", "SD/A/data.bin"}));
            EXPECT_EQ(device.Contents("SD/A/data.bin"), standing);
            EXPECT_EQ(device.Contents("SD/A/fresh.bin"), standing);
        } else {
            EXPECT_EQ(report.changedSince, std::vector<std::string>{});
            EXPECT_EQ(device.Contents("SD/A/data.bin"), "old data");
            EXPECT_FALSE(fs::exists(device / "SD/A/fresh.bin"));
        }
        for (const auto& [path, what] : StateOf(device)) EXPECT_FALSE(IsWorkingName(path)) << path << " left";
    }
}

// A journal that cannot be read, or that names anything a change set does
// not change (a journal a change set did not write as it stands): nothing
// is touched, the report says why, and no change set begins over it.
TEST(ChangeSet, AJournalThatCannotBeReadOrNamesMoreLeavesEverythingAsItIs)
{
    // What an upgrade changes: one name of the store, any file of SD/A.
    const std::vector<wince::ChangeScope> scope = {{L"\\SD\\A", {}}, {L"\\SD\\Store", {L"HiveRegistryBackup"}}};
    const auto copyIn = [](const wchar_t* folder, const wchar_t* name) {
        return [folder, name](wince::ChangeSet& set) {
            return set.CopyIn(folder, name, L"\\new.bin") == wince::ChangeSet::Staged::Done;
        };
    };
    const auto written = [](const std::string& text) {
        return [text](const testkit::TestDeviceFolder& device) { device.MakeFile("SD/.journal", text); };
    };
    const auto left = [](std::function<bool(wince::ChangeSet&)> changes,
                         std::function<std::string(std::string)> edit = {}) {
        return [changes, edit](const testkit::TestDeviceFolder& device) {
            LeftApplied(changes);
            if (edit) device.ReplaceFile("SD/.journal", edit(device.Contents("SD/.journal")));
        };
    };
    // The journal's first word that begins with from, put as to.
    const auto replaced = [](const std::string& from, const std::string& to) {
        return [from, to](std::string text) {
            const size_t at = text.find(" " + from);
            EXPECT_NE(at, std::string::npos) << from << " not in " << text;
            return at == std::string::npos ? text : text.replace(at + 1, text.find(' ', at + 1) - at - 1, to);
        };
    };
    const struct {
        const char* what;
        std::function<void(const testkit::TestDeviceFolder&)> leave;
    } rows[] = {
        {"not a journal", written("not a journal\n")},
        {"cut short", written("change journal 2\nchange SD/A x.bin .change-kept-0 -\n")},
        {"a way out", written("change journal 2\nchange ../.. x .change-kept-0 -\nend\n")},
        {"a form this build does not know", written("change journal 9\nend\n")},
        {"a new file at a name of the store the set does not change",
         left(copyIn(L"\\SD\\Store", L"user2.lbl"))},
        {"a folder the set does not change", left(copyIn(L"\\Hard Disk", L"label.zpl"))},
        {"a standard folder as made by the set",
         left([](wince::ChangeSet& set) {
             fs::remove(wince::DeviceFolder() / "SD/Store/Fonts");
             return set.MakeFolder(L"\\SD\\Store\\Fonts");
         })},
        {"a set-aside name that is no hidden name",
         left(copyIn(L"\\SD\\A", L"x.bin"), replaced(".change-kept-", "user.lbl"))},
        {"a hidden name as the name changed",
         left(copyIn(L"\\SD\\A", L"x.bin"), replaced("x.bin", ".change-kept-7"))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const testkit::TestDeviceFolder device{"changes"};
        ASSERT_TRUE(wince::EnsureDeviceFolder());
        device.MakeFile("new.bin", "new");
        for (const char* file : {"SD/A/x.bin", "SD/A/user.lbl", "SD/Store/user.lbl", "Hard Disk/label.zpl"}) {
            device.MakeFile(file, "the user's");
        }
        device.MakeFile("SD/A/.change-kept-0", "old");
        row.leave(device);
        const State before = StateOf(device);
        const wince::ChangeReport report = wince::ChangeSet::Settle(kJournal, scope);
        EXPECT_FALSE(report.settled);
        EXPECT_NE(report.notFollowed, wince::ChangeReport::NotFollowed::No);
        EXPECT_EQ(report.journal, "SD/.journal");
        EXPECT_FALSE(report.why.empty());
        EXPECT_EQ(StateOf(device), before) << Differences(StateOf(device), before);
        wince::ChangeSet set(kJournal);
        EXPECT_FALSE(set.Begin()) << "a change set over one not settled";
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    }
}

// A 4 GB file with nothing written in it is copied in no time, as a sparse
// file, and its progress told: the holes are skipped, not read.
TEST(ChangeSet, ASparseFileIsCopiedAsItsDataAndHoles)
{
    const testkit::TestDeviceFolder device{"changes"};
    device.MakeFile("big.bin", "head");
    {
        std::fstream file(device / "big.bin", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((2ull << 30) - 2);
        file << "middle";
    }
    fs::resize_file(device / "big.bin", 4ull << 30);
    device.MakeFolder("SD/A");
    wince::ChangeSet set(kJournal);
    std::uint64_t told = 0;
    ASSERT_EQ(set.CopyIn(L"\\SD\\A", L"big.bin", L"\\big.bin", [&](std::uint64_t copied) { told = copied; }),
              wince::ChangeSet::Staged::Done);
    ASSERT_TRUE(set.Commit());
    struct stat st {};
    ASSERT_EQ(::stat((device / "SD/A/big.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 4ll << 30);
    EXPECT_LT(st.st_blocks * 512, 1 << 20) << "holes written out";
    std::ifstream copy(device / "SD/A/big.bin", std::ios::binary);
    std::string head(4, '\0');
    copy.read(head.data(), 4);
    copy.seekg((2ull << 30) - 2);
    std::string middle(6, '\0');
    copy.read(middle.data(), 6);
    EXPECT_EQ(head + middle, "headmiddle");
    EXPECT_GT(told, 0u);
    EXPECT_LT(told, 1u << 20) << "only the data is read";
}

} // namespace
