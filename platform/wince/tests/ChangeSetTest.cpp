// A change to several files made whole or not at all: committed, every
// change stays; rolled back, or cut short by a kill at any call and settled
// by the next start, the folders are as they were; a file changed after the
// change is never put back over; nothing hidden is left either way.
#include "testkit/TestDeviceFolder.h"
#include "wince/ChangeSet.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/FileChangeHook.h"
#include "wince/Files.h"

#include <gtest/gtest.h>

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

// Every name under the device folder with what it is: a link's target, a
// folder, a small file's contents, a large one's inode and size.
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
                      : st.st_size > 4096   ? "inode " + std::to_string(st.st_ino) + ", " + std::to_string(st.st_size)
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
    return name == ".journal" || name.starts_with(".change-") || name.find(".tmp-") != std::string::npos;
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
    const wince::ChangeReport report =
        wince::ChangeSet::Settle(kJournal, {L"\\SD\\A", L"\\SD\\Boot", L"\\SD\\New"});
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

// A kill at each changing call of the set, the journal's writes and its
// removal among them; the next start settles the card whole, all old or all
// new. Every other run a user writes into a file before that start: it
// stays as the user left it. Every third settling is itself killed at one of
// its calls, and the start after that finishes it.
TEST(ChangeSet, AKillAtAnyCallIsSettledWholeAndNeverOverAChangedFile)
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
            KilledAt(n / 3, [] { wince::ChangeSet::Settle(kJournal, {L"\\SD\\A", L"\\SD\\Boot", L"\\SD\\New"}); });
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

TEST(ChangeSet, AJournalThatCannotBeReadLeavesEverythingAsItIs)
{
    const testkit::TestDeviceFolder device{"changes"};
    device.MakeFile("SD/A/.change-kept-0", "old");
    for (const char* journal : {"not a journal\n", "change journal 1\nchange SD/A x.bin .change-kept-0 -\n",
                                "change journal 1\nchange ../.. x .change-kept-0 -\nend\n"}) {
        SCOPED_TRACE(journal);
        device.MakeFile("SD/.journal", journal);
        const State before = StateOf(device);
        const wince::ChangeReport report = wince::ChangeSet::Settle(kJournal, {L"\\SD\\A"});
        EXPECT_FALSE(report.settled);
        EXPECT_EQ(StateOf(device), before);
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
