// What a start does to files at names like its own: it removes only what a
// record made on this card proves the program's own, and names in a log
// what it leaves at such a name. One table: a user's file at every name
// shape a start's sweeps look for, in the folders they look in, with no
// upgrade journal, with this card's journal of an upgrade killed half-way,
// and with another card's journal copied onto a card that finished the
// same upgrade: each file is kept byte for byte, and named where the
// program would have acted. Then the cases around it: an upgrade killed
// under the build before, whose journal is of the first form, settles
// whole; a card cloned half-way settles whole, and a journal copied alone
// moves nothing; a journal that cannot be read leaves every file, and the
// way out the log gives puts the old files back.
#include "PanelLog.h"
#include "UpgradeChanges.h"
#include "UpgradePlaces.h"

#include "testkit/CardWorlds.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/ChangeSet.h"
#include "wince/DeviceFolder.h"
#include "wince/FileChangeHook.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace app::upgrade_places;

// Each name under the card's SD folder with its contents ("(folder)" for a
// folder), the logs aside.
using Card = std::map<std::string, std::string>;

Card CardOf(const testkit::TestDeviceFolder& device)
{
    Card card;
    for (const auto& entry : fs::recursive_directory_iterator(device / "SD")) {
        const std::string path = entry.path().lexically_relative(device.Root()).string();
        if (path.starts_with("SD/Store/Logging")) continue;
        card[path] = fs::is_symlink(entry.symlink_status()) ? "link"
                     : entry.is_directory()                 ? "(folder)"
                                                            : device.Contents(path);
    }
    return card;
}

// The names an upgrade makes while it runs, anywhere on the card.
std::vector<std::string> UpgradesNamesLeft(const testkit::TestDeviceFolder& device)
{
    std::vector<std::string> left;
    for (const auto& [path, what] : CardOf(device)) {
        const std::string name = fs::path(path).filename().string();
        if (name.starts_with(".upgrade-journal") || name.find(".tmp-") != std::string::npos) left.push_back(path);
    }
    return left;
}

// The card an upgrade finds: the old files, and the new ones on the drive.
void MakeOldCard(const testkit::TestDeviceFolder& device)
{
    ASSERT_TRUE(wince::EnsureDeviceFolder());
    device.MakeFile("SD/Safe/safe.bin", "old safe");
    device.MakeFile("SD/Boot/BOOT.BAT", "old boot");
    device.MakeFile("SD/Boot/upgrade.dat");
    device.MakeFile("SD/Store/HiveRegistryBackup", "old backup");
    device.MakeFile("Hard Disk/SafeUpgrade/safe.bin", "new safe");
    device.MakeFile("Hard Disk/SafeUpgrade/CmdShellLauncher.exe", "launcher");
    device.MakeFile("boot-upgrade.bat", "upgrade boot");
}

// The safe area as an upgrade changes it, on its own journal: the safe file
// replaced and the launcher added.
bool ChangeSafeArea(wince::ChangeSet& set)
{
    using Staged = wince::ChangeSet::Staged;
    return set.Begin() && set.MakeFolder(kSafeArea) &&
           set.CopyIn(kSafeArea, L"safe.bin", L"\\Hard Disk\\SafeUpgrade\\safe.bin") == Staged::Done &&
           set.CopyIn(kSafeArea, kSafeLauncherName, L"\\Hard Disk\\SafeUpgrade\\CmdShellLauncher.exe") ==
               Staged::Done &&
           set.Apply();
}

// Then the boot folder: the boot script replaced and the marker moved.
bool ChangeBootFolder(wince::ChangeSet& set)
{
    using Staged = wince::ChangeSet::Staged;
    return set.CopyIn(kBootFolder, kBootScriptName, L"\\boot-upgrade.bat") == Staged::Done &&
           set.CopyIn(kBootFolder, kUpgradeRenamedMarkerName, L"\\SD\\Boot\\upgrade.dat") == Staged::Done &&
           set.RemoveIn(kBootFolder, kUpgradeMarkerName) && set.Apply();
}

// An upgrade killed once the safe area is new and before the boot folder
// changes: the card part new, part old, the journal naming the safe area.
void KilledHalfWay()
{
    const pid_t child = ::fork();
    if (child == 0) {
        wince::SetFileChangeHook([](wince::FileChange call) {
            return call == wince::FileChange::Sync ? wince::kSyncTakenAsDone : 0;
        });
        wince::ChangeSet set(kJournal);
        ::_exit(ChangeSafeArea(set) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the safe area was not changed";
}

void UpgradedWhole()
{
    wince::ChangeSet set(kJournal);
    ASSERT_TRUE(ChangeSafeArea(set) && ChangeBootFolder(set) && set.Commit());
}

// The lines of the panel's log while it lives.
class PanelLines {
public:
    PanelLines()
    {
        SetPanelLogSink([this](const CString& line) { m_lines.push_back(wince::ToUtf8(line.GetString())); });
    }
    ~PanelLines() { SetPanelLogSink(nullptr); }
    PanelLines(const PanelLines&) = delete;
    PanelLines& operator=(const PanelLines&) = delete;

    // How many lines hold text.
    int Telling(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : m_lines) count += line.find(text) != std::string::npos;
        return count;
    }
    std::string All() const
    {
        std::string all;
        for (const std::string& line : m_lines) all += line + "\n";
        return all;
    }

private:
    std::vector<std::string> m_lines;
};

int LinesTelling(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

// What a start does to the card: the device folder made sure of (its
// working files swept), then what an upgrade left settled.
void Start(const testkit::TestDeviceFolder& device)
{
    const testkit::TestDeviceFolder elsewhere{"elsewhere"};
    ASSERT_TRUE(wince::EnsureDeviceFolder()); // a later one is made sure of anew
    wince::SetDeviceFolder(device.Root());
    ASSERT_TRUE(wince::EnsureDeviceFolder());
    app::UpgradeChanges::SettleLeftByAnEarlierRun();
}

// "\SD\Safe\x" for "SD/Safe/x", as the panel's log names a file.
std::string CePath(std::string path)
{
    for (char& c : path) c = c == '/' ? '\\' : c;
    return "\\" + path;
}

enum class Journal { None, ThisCards, AnotherCards };
enum class NamedIn { Nowhere, DevicesLog, PanelLog };

struct UsersFile {
    std::string path;
    NamedIn named;
};

// A user's file at every name shape a start looks for, in each folder it
// looks in for that shape, and one in a folder it never looks in.
std::vector<UsersFile> UsersFiles()
{
    std::vector<UsersFile> files = {
        // Named like the working files earlier builds' device writers made,
        // where they wrote them, and where they never did.
        {"budget.tmp2024", NamedIn::DevicesLog},
        {"Output/scan.tmp7", NamedIn::DevicesLog},
        {"SD/Store/notes.tmp12", NamedIn::Nowhere},
    };
    // Named like an upgrade's hidden files, of either form, in every folder
    // an upgrade changes; one the upgrade never makes; one of another set.
    for (const char* folder : {"SD/Safe", "SD/Boot", "SD/UPGRADE", "SD/Store"}) {
        for (const char* name : {".change-kept-1", ".change-new-7", ".change-kept-01", ".change-kept-0123456789abcdef-3"}) {
            files.push_back({std::string(folder) + "/" + name, NamedIn::PanelLog});
        }
    }
    files.push_back({"SD/Store/Fonts/.change-new-7", NamedIn::Nowhere});
    return files;
}

TEST(WhatAStartRemoves, AUsersFileAtANameLikeTheProgramsStaysAndIsNamedWhereTheProgramWouldHaveActed)
{
    for (const Journal journal : {Journal::None, Journal::ThisCards, Journal::AnotherCards}) {
        const char* what[] = {"no journal", "this card's journal", "another card's journal"};
        SCOPED_TRACE(what[static_cast<int>(journal)]);
        const testkit::TestDeviceFolder device{"start"};
        MakeOldCard(device);
        const std::vector<UsersFile> files = UsersFiles();
        for (const UsersFile& file : files) device.MakeFile(file.path, "the user's " + file.path);
        if (journal == Journal::ThisCards) {
            KilledHalfWay();
        } else if (journal == Journal::AnotherCards) {
            // The other card killed half-way; this one ran the same upgrade
            // to its end; the other's journal copied onto this one.
            std::string othersJournal;
            {
                const testkit::TestDeviceFolder other{"other"};
                MakeOldCard(other);
                KilledHalfWay();
                othersJournal = other.Contents("SD/.upgrade-journal");
            }
            wince::SetDeviceFolder(device.Root());
            UpgradedWhole();
            device.MakeFile("SD/.upgrade-journal", othersJournal);
        }
        const Card before = CardOf(device);
        PanelLines panel;
        Start(device);

        const std::string devicesLog = device.Contents("devices.log");
        for (const UsersFile& file : files) {
            SCOPED_TRACE(file.path);
            EXPECT_EQ(device.Contents(file.path), "the user's " + file.path);
            EXPECT_EQ(panel.Telling(CePath(file.path) + " "), file.named == NamedIn::PanelLog ? 1 : 0) << panel.All();
            EXPECT_EQ(LinesTelling(devicesLog, file.path + ":"), file.named == NamedIn::DevicesLog ? 1 : 0)
                << devicesLog;
        }
        Card card = CardOf(device);
        if (journal == Journal::ThisCards) {
            // Undone: the safe area as it was, nothing of the upgrade left.
            EXPECT_EQ(card["SD/Safe/safe.bin"], "old safe");
            EXPECT_EQ(card.count("SD/Safe/CmdShellLauncher.exe"), 0u);
            EXPECT_EQ(UpgradesNamesLeft(device), std::vector<std::string>{});
            EXPECT_EQ(panel.Telling("An upgrade cut short was undone: 2 names as they were"), 1) << panel.All();
        } else {
            EXPECT_EQ(card, before);
        }
        if (journal == Journal::AnotherCards) {
            EXPECT_EQ(card["SD/Boot/BOOT.BAT"], "upgrade boot");
            EXPECT_EQ(panel.Telling("none of the files it set aside or wrote is on this card"), 1) << panel.All();
            EXPECT_EQ(panel.Telling("It is not this card's"), 1) << panel.All();
        }
    }
}

// A file's identity as the build before noted it in its journal:
// "device:inode:size:seconds:nanoseconds".
std::string FirstFormIdentity(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + ":" + std::to_string(st.st_mtim.tv_nsec);
}

// The card as the build before left an upgrade it was killed in, while it
// moved the boot folder's files: the safe area new (the old safe file set
// aside, the launcher added), the new boot script written but not yet in
// place, and its journal of the first form naming all of it.
void LeftByTheBuildBefore(const testkit::TestDeviceFolder& device)
{
    device.MakeFile("SD/Safe/safe.bin", "new safe");
    device.MakeFile("SD/Safe/.change-kept-2", "old safe");
    device.MakeFile("SD/Safe/CmdShellLauncher.exe", "launcher");
    device.MakeFile("SD/Boot/.change-new-4", "upgrade boot");
    device.MakeFile("SD/.upgrade-journal",
                    "change journal 1\n"
                    "change SD/Safe safe.bin .change-kept-2 - " + FirstFormIdentity(device / "SD/Safe/safe.bin") + "\n"
                    "change SD/Safe CmdShellLauncher.exe - - " + FirstFormIdentity(device / "SD/Safe/CmdShellLauncher.exe") + "\n"
                    "change SD/Boot BOOT.BAT .change-kept-5 .change-new-4 " + FirstFormIdentity(device / "SD/Boot/.change-new-4") + "\n"
                    "end\n");
}

TEST(WhatAStartRemoves, AnUpgradeKilledUnderTheBuildBeforeSettlesWhole)
{
    for (const bool copied : {false, true}) {
        SCOPED_TRACE(copied ? "the card copied whole" : "the card as it stood");
        const testkit::TestDeviceFolder device{"start"};
        MakeOldCard(device);
        const Card oldCard = CardOf(device);
        LeftByTheBuildBefore(device);
        std::string why;
        if (copied) ASSERT_TRUE(testkit::CopyInPlace(device / "SD", why)) << why;
        PanelLines panel;
        Start(device);
        EXPECT_EQ(CardOf(device), oldCard);
        EXPECT_EQ(panel.Telling("An upgrade cut short was undone: 2 names as they were"), 1) << panel.All();
        wince::ChangeSet next(kJournal);
        EXPECT_TRUE(next.Begin()) << "an upgrade may begin";
    }
}

TEST(WhatAStartRemoves, ACardClonedHalfWaySettlesWholeAndAJournalCopiedAloneMovesNothing)
{
    const testkit::TestDeviceFolder killed{"start"};
    MakeOldCard(killed);
    const Card oldCard = CardOf(killed);
    KilledHalfWay();

    // The whole card copied as cp -a copies it, every file a new inode.
    const testkit::TestDeviceFolder clone{"clone"};
    fs::remove_all(clone / "SD");
    ASSERT_EQ(std::system(("cp -a '" + (killed / "SD").string() + "' '" + clone.Root().string() + "'").c_str()), 0);
    Start(clone);
    EXPECT_EQ(CardOf(clone), oldCard);

    // The journal alone on a card that ran the same upgrade to its end.
    const testkit::TestDeviceFolder finished{"finished"};
    MakeOldCard(finished);
    UpgradedWhole();
    const Card newCard = CardOf(finished);
    finished.MakeFile("SD/.upgrade-journal", killed.Contents("SD/.upgrade-journal"));
    PanelLines panel;
    Start(finished);
    Card card = CardOf(finished);
    card.erase("SD/.upgrade-journal");
    EXPECT_EQ(card, newCard) << "the finished card moved";
    EXPECT_EQ(panel.Telling("Nothing is touched"), 1) << panel.All();
    EXPECT_EQ(panel.Telling("remove \\SD\\.upgrade-journal and \\SD\\.upgrade-journal.copy for an upgrade to begin"),
              1)
        << panel.All();
    {
        wince::ChangeSet refused(kJournal);
        EXPECT_FALSE(refused.Begin());
    }
    // As the log says.
    fs::remove(finished / "SD/.upgrade-journal");
    wince::ChangeSet next(kJournal);
    EXPECT_TRUE(next.Begin());

    // And the card it came from still settles whole.
    wince::SetDeviceFolder(killed.Root());
    Start(killed);
    EXPECT_EQ(CardOf(killed), oldCard);
}

TEST(WhatAStartRemoves, AJournalThatCannotBeReadLeavesEveryFileAndTheWayOutPutsTheOldFilesBack)
{
    const struct {
        const char* what;
        std::function<void(const fs::path& journal)> spoil;
    } rows[] = {
        {"empty", [](const fs::path& journal) { fs::resize_file(journal, 0); }},
        {"cut short", [](const fs::path& journal) { fs::resize_file(journal, fs::file_size(journal) / 2); }},
        {"a link", [](const fs::path& journal) {
             fs::remove(journal);
             fs::create_symlink("/etc/hostname", journal);
         }},
        {"a folder", [](const fs::path& journal) {
             fs::remove(journal);
             fs::create_directory(journal);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const testkit::TestDeviceFolder device{"start"};
        MakeOldCard(device);
        const Card oldCard = CardOf(device);
        KilledHalfWay();
        row.spoil(device / "SD/.upgrade-journal");
        const Card mixed = CardOf(device);
        ASSERT_EQ(mixed.at("SD/Safe/safe.bin"), "new safe");
        {
            PanelLines panel;
            Start(device);
            EXPECT_EQ(CardOf(device), mixed) << "a file was touched";
            EXPECT_EQ(panel.Telling("the card may be part old, part new"), 1) << panel.All();
            EXPECT_EQ(panel.Telling("remove \\SD\\.upgrade-journal (only it): the next start then puts the old files "
                                    "back from \\SD\\.upgrade-journal.copy"),
                      1)
                << panel.All();
            EXPECT_EQ(panel.Telling("the next start tries again"), 0) << panel.All();
            EXPECT_GE(panel.Telling("\\SD\\Safe\\.change-kept-"), 1) << "what was set aside is named";
        }
        fs::remove_all(device / "SD/.upgrade-journal");
        PanelLines panel;
        Start(device);
        EXPECT_EQ(CardOf(device), oldCard);
        EXPECT_EQ(panel.Telling("An upgrade cut short was undone: 2 names as they were"), 1) << panel.All();
    }
}

} // namespace
