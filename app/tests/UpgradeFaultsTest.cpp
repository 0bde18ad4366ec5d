// The upgrade from USB in an unkind world, one table: the upgrade killed at
// each of its file calls in turn (the journal's writes and its removal, the
// moment the upgrade is done, among them), with the old boot script and safe
// file of 0 bytes, 1 MB or 4 GB (sparse); killed so and the card copied
// whole before the next start (every file a new inode), or on a real exFAT
// card taken out and put back; a power cut at each call, on a card that
// keeps no order between a rename and the renamed file's bytes, the card
// then laid as the cut may leave it and mounted again; the card full from
// one call on, or one call failing, at each call in turn, the sizes taking
// turns. Before the next
// start a user changes a file the upgrade changes, in turns: saves a
// registry backup of their own, writes other bytes into it in place with
// its time put back, or removes the safe file and makes it anew with other
// bytes of the same size. Every other pair of runs is on a card that refuses
// hard links (as FAT and exFAT do). After that start the card is all old or
// all new, markers and all, no journal or hidden file is left anywhere, and
// the user's file is as the user left it. An upgrade that fails says so and
// leaves the card old; one that reboots leaves it new.
#include "MenuTestFixture.h"

#include "UpgradeChanges.h"

#include "bedrock/PrinterModel.h"
#include "testkit/CardWorlds.h"
#include "testkit/PowerCut.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"
#include "wince/FileChangeHook.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace menu_test {
namespace {

namespace fs = std::filesystem;

enum class World { Killed, KilledCardCopied, KilledOnExfat, PowerCut, CardFull, CallFails };
struct OldFileSize {
    const char* what;
    std::uintmax_t bytes;
    bool sparse;
};
struct Row {
    World world;
    std::vector<OldFileSize> sizes; // taking turns from one call to the next
};

void PrintTo(const Row& row, std::ostream* os)
{
    const char* worlds[] = {"killed", "killed, the card copied whole", "killed on an exFAT card taken out and put back",
                            "a power cut", "card full", "a call fails"};
    *os << worlds[static_cast<int>(row.world)];
    for (const OldFileSize& size : row.sizes) *os << ", " << size.what;
}

// From here on, this process and its children are refused every hard link
// with EPERM, as by a card that takes none.
bool RefuseLinks()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_link
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 2, 0),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Each name of the SD card, a folder as such, a file by its contents, or, for
// one too large to read, by its size and whether it is one of the old files.
using Card = std::map<std::string, std::string>;

// How an upgrade ended.
enum class Ending { Rebooted, FailedShown, Killed, Otherwise };

// What the card is before and after an upgrade of old files of one size.
struct Reference {
    OldFileSize size;
    int calls = 0;
    std::map<std::string, std::string> oldCard;
    std::map<std::string, std::string> newCard;
};

class UpgradeFaults : public MenuTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A count the child keeps and the test reads.
        void* shared = ::mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(shared, MAP_FAILED);
        m_calls = static_cast<int*>(shared);
        bedrock::SetRebootHandler([this] { ++m_reboots; });
        Open();
        ShowMenu();
        Enter({L"Tools"});
        Select(L"Upgrade from USB");
        m_elsewhere.emplace("elsewhere");
        wince::SetDeviceFolder(Folder());
    }
    void TearDown() override
    {
        if (m_calls) ::munmap(m_calls, sizeof(int));
        bedrock::SetRebootHandler(nullptr);
        MenuTest::TearDown();
    }

    // A second upgrade: the boot script is backed up (a copy of the old
    // one, as the drive brings no safe boot script) and the marker moved;
    // the safe file, the registry backup and the upgrade program replaced.
    void MakeOldCard(const OldFileSize& size)
    {
        for (const char* made : {"Hard Disk", "SD/Safe", "SD/Boot", "SD/UPGRADE"}) fs::remove_all(Folder() / made);
        Files().MakeFile("Hard Disk/BootUpgrade/version.ini", "software = 2.0\nfirmware = 7.1\n");
        Files().MakeFile("Hard Disk/SafeUpgrade/safe.bin", "new safe");
        Files().MakeFile("Hard Disk/SafeUpgrade/CmdShellLauncher.exe", "launcher");
        Files().MakeFile("upgrade.exe", "upgrader");
        Files().MakeFile("boot-upgrade.bat", "upgrade boot");
        Files().MakeFile("SD/Boot/upgrade.dat");
        Files().MakeFile("SD/Store/HiveRegistryBackup", "old backup");
        Files().MakeFile("SD/UPGRADE/upgrade.exe", "earlier upgrader");
        for (const char* old : {"SD/Boot/BOOT.BAT", "SD/Safe/safe.bin"}) {
            std::string bytes;
            for (std::uintmax_t i = 0; !size.sparse && i < size.bytes; ++i) bytes += static_cast<char>('a' + i % 26);
            Files().MakeFile(old, bytes);
            fs::resize_file(Folder() / old, size.bytes);
        }
    }

    Card CardNow()
    {
        Card card;
        for (const auto& entry : fs::recursive_directory_iterator(Folder() / "SD")) {
            const std::string path = entry.path().lexically_relative(Folder()).string();
            if (path.starts_with("SD/Store/Logging")) continue;
            struct stat st {};
            ::lstat(entry.path().c_str(), &st);
            if (S_ISDIR(st.st_mode)) {
                card[path] = "(folder)";
            } else if (st.st_size <= (4 << 20)) {
                card[path] = Files().Contents(path);
            } else {
                // Too large to read: only a sparse file, all holes, is made so.
                const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
                const bool holes = fd >= 0 && ::lseek(fd, 0, SEEK_DATA) < 0 && errno == ENXIO;
                if (fd >= 0) ::close(fd);
                card[path] = (holes ? "holes of " : "data of ") + std::to_string(st.st_size) + " bytes";
            }
        }
        return card;
    }

    // The names an upgrade under way leaves, anywhere in the device folder.
    std::vector<std::string> WorkingNamesLeft()
    {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".upgrade-journal") || name.starts_with(".change-") || name.find(".tmp-") != std::string::npos) {
                left.push_back(entry.path().lexically_relative(Folder()).string());
            }
        }
        return left;
    }

    // Return on the row and OK to the question, the file calls from then on
    // counted in m_calls and shown to answer (the count so far and the call)
    // as the hook, unless there is none (a power cut holds the hook);
    // "Upgrade failed" is answered when it shows.
    Ending Upgrade(const std::function<int(int n, wince::FileChange)>& answer)
    {
        bool failedShown = false;
        ThenPress(VK_RETURN);
        Then([&] {
            if (Shows(L"Upgrade failed")) {
                failedShown = true;
                Press(VK_RETURN);
            }
        });
        m_reboots = 0;
        *m_calls = 0;
        // A kill is no power cut: a sync left out is one no test can tell.
        if (answer) {
            wince::SetFileChangeHook([&](wince::FileChange call) {
                const int given = answer(++*m_calls, call);
                return given == 0 && call == wince::FileChange::Sync ? wince::kSyncTakenAsDone : given;
            });
        }
        Menu().KeyReturnPressed();
        RunUntilIdle();
        if (answer) wince::SetFileChangeHook({});
        return m_reboots == 1 ? Ending::Rebooted : failedShown ? Ending::FailedShown : Ending::Otherwise;
    }

    // Upgrade in a child process, which a kill may end, on a card that
    // refuses hard links when asked.
    Ending UpgradeInAChild(bool linksRefused, const std::function<int(int n, wince::FileChange)>& answer)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (linksRefused && (!RefuseLinks() || ::link("/proc/self/exe", "/proc/self/exe") != -1 || errno != EPERM)) {
                ::_exit(2);
            }
            const Ending ending = Upgrade(answer);
            ::_exit(ending == Ending::Rebooted ? 3 : ending == Ending::FailedShown ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Ending::Killed;
        if (!WIFEXITED(status)) return Ending::Otherwise;
        return WEXITSTATUS(status) == 3 ? Ending::Rebooted
               : WEXITSTATUS(status) == 1 ? Ending::FailedShown
                                          : Ending::Otherwise;
    }

    // Upgrade here, or, on a card that refuses links, in a child (the refusal
    // cannot be taken back).
    Ending UpgradeWhereLinks(bool linksRefused, const std::function<int(int n, wince::FileChange)>& answer)
    {
        return linksRefused ? UpgradeInAChild(true, answer) : Upgrade(answer);
    }

    // What a start does to the card: the device folder made sure of (and
    // what copies cut short left swept away), then the upgrade settled as
    // the panel opens.
    void NextStart()
    {
        // The device folder is made sure of again once another one was.
        wince::SetDeviceFolder(m_elsewhere->Root());
        ASSERT_TRUE(wince::EnsureDeviceFolder());
        wince::SetDeviceFolder(Folder());
        ASSERT_TRUE(wince::EnsureDeviceFolder());
        app::UpgradeChanges::SettleLeftByAnEarlierRun();
    }

    // The card before and after an upgrade that nothing disturbs.
    Reference ReferenceFor(const OldFileSize& size)
    {
        Reference reference;
        reference.size = size;
        MakeOldCard(size);
        reference.oldCard = CardNow();
        EXPECT_EQ(Upgrade([](int, wince::FileChange) { return 0; }), Ending::Rebooted);
        reference.calls = *m_calls;
        NextStart();
        reference.newCard = CardNow();
        const Card& was = reference.oldCard;
        const Card& is = reference.newCard;
        EXPECT_EQ(is.at("SD/Boot/BOOT.BAT"), "upgrade boot");
        EXPECT_EQ(is.at("SD/Boot/BOOT.BAT.BAK"), was.at("SD/Boot/BOOT.BAT"));
        EXPECT_EQ(is.at("SD/Safe/safe.bin"), "new safe");
        EXPECT_EQ(is.count("SD/Boot/upgrade.dat"), 0u);
        EXPECT_EQ(is.count("SD/Boot/upgrade.ren"), 1u);
        EXPECT_NE(is.at("SD/Store/HiveRegistryBackup").find("Software"), std::string::npos);
        return reference;
    }

    int m_reboots = 0;
    std::optional<testkit::TestDeviceFolder> m_elsewhere;
    int* m_calls = nullptr;
};

// What a user does to a file the upgrade changes before the next start:
// nothing, or the file changed as in one of these ways. Which file it is
// (none when there was nothing to change).
using UsersChange = std::function<std::string(const testkit::TestDeviceFolder&)>;

// The file's bytes with the first changed; none for a file that is missing,
// empty or too large to read.
std::optional<std::string> OtherBytesOf(const testkit::TestDeviceFolder& files, const char* file)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(files / file, error);
    if (error || size == 0 || size > (4 << 20)) return std::nullopt;
    std::string bytes = files.Contents(file);
    bytes[0] = bytes[0] == 'u' ? 'U' : 'u';
    return bytes;
}

// Other bytes of the same size written into the file, its time put back
// (as touch -r or cp -p would).
UsersChange WrittenInPlace(const char* file)
{
    return [file](const testkit::TestDeviceFolder& files) {
        const std::optional<std::string> bytes = OtherBytesOf(files, file);
        if (!bytes) return std::string();
        const fs::path path = files / file;
        struct stat before {};
        ::stat(path.c_str(), &before);
        std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << *bytes;
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return std::string(file);
    };
}

// Removed and made anew with other bytes of the same size (a file system
// may hand the same inode out again at once).
UsersChange MadeAnew(const char* file)
{
    return [file](const testkit::TestDeviceFolder& files) {
        const std::optional<std::string> bytes = OtherBytesOf(files, file);
        if (!bytes) return std::string();
        fs::remove(files / file);
        files.MakeFile(file, *bytes);
        return std::string(file);
    };
}

const UsersChange kUsersChanges[] = {
    [](const testkit::TestDeviceFolder&) { return std::string(); },
    [](const testkit::TestDeviceFolder& files) {
        files.ReplaceFile("SD/Store/HiveRegistryBackup", "user backup");
        return std::string("SD/Store/HiveRegistryBackup");
    },
    WrittenInPlace("SD/Store/HiveRegistryBackup"),
    MadeAnew("SD/Safe/safe.bin"),
};

TEST_P(UpgradeFaults, EveryKillOrFailureLeavesTheCardAllOldOrAllNew)
{
    const Row row = GetParam();
    std::optional<testkit::ExfatCard> card;
    if (row.world == World::KilledOnExfat) {
        // The card in the place of the card's folder as the panel made it.
        fs::rename(Folder() / "SD", Folder() / "SD.before");
        card.emplace(Folder() / "SD");
        if (!card->Mounted()) GTEST_SKIP() << "no exFAT card on this machine: " << card->Why();
        NextStart(); // the standard folders on the card
    }
    std::vector<Reference> references;
    int most = 0;
    for (const OldFileSize& size : row.sizes) {
        references.push_back(ReferenceFor(size));
        most = std::max(most, references.back().calls);
        RecordProperty(std::string("calls with ") + size.what, references.back().calls);
    }
    ASSERT_GT(most, 20) << "too few calls to cut the upgrade short at";

    for (int n = 1;; ++n) {
        // The sizes take turns among those whose upgrade makes an n-th call,
        // so that every call is cut at once at least.
        std::vector<const Reference*> reaching;
        for (const Reference& each : references) {
            if (each.calls >= n || n > most) reaching.push_back(&each);
        }
        const Reference& reference = *reaching[static_cast<size_t>(n) % reaching.size()];
        SCOPED_TRACE("at call " + std::to_string(n) + " of " + std::to_string(reference.calls) + ", " +
                     reference.size.what);
        MakeOldCard(reference.size);
        const bool linksRefused = n / 2 % 2 == 1;
        SCOPED_TRACE(linksRefused ? "links refused" : "links allowed");
        // The card as the world leaves it, a user's change, then the next
        // start: the card all old or all new by how the upgrade ended, the
        // user's file as the user left it.
        const auto startAndLook = [&](Ending ending, const std::function<void()>& cardBetween) {
            cardBetween();
            const std::string usersFile = kUsersChanges[static_cast<size_t>(n) % std::size(kUsersChanges)](Files());
            const std::string usersBytes = usersFile.empty() ? std::string() : Files().Contents(usersFile);
            NextStart();
            EXPECT_EQ(WorkingNamesLeft(), std::vector<std::string>{});
            Card cardNow = CardNow();
            Card asOld = reference.oldCard;
            Card asNew = reference.newCard;
            if (!usersFile.empty()) {
                EXPECT_EQ(cardNow[usersFile], usersBytes) << usersFile << " is not as the user left it";
                for (Card* each : {&cardNow, &asOld, &asNew}) each->erase(usersFile);
            }
            if (ending == Ending::Killed) {
                EXPECT_TRUE(cardNow == asOld || cardNow == asNew) << "a mixed card";
            } else {
                EXPECT_EQ(cardNow, ending == Ending::Rebooted ? asNew : asOld);
            }
        };
        if (row.world == World::PowerCut) {
            const testkit::PowerCut cut(
                Files(), n,
                [&] {
                    if (!linksRefused || RefuseLinks()) Upgrade({});
                },
                testkit::RenameOver::OrdersNothing,
                // The panel's locks, which the system releases, hold nothing.
                [](const fs::path& relative) { return *relative.begin() == ".locks"; });
            for (const testkit::CardAfterCut& cardAfter : cut.Cards()) {
                SCOPED_TRACE(cardAfter.what);
                startAndLook(cut.CameBeforeTheEnd() ? Ending::Killed : Ending::Rebooted, [&] { cut.Lay(cardAfter); });
            }
            if (!cut.CameBeforeTheEnd() && n > most) break;
            continue;
        }
        Ending ending = Ending::Otherwise;
        switch (row.world) {
        case World::Killed:
        case World::KilledCardCopied:
        case World::KilledOnExfat:
            ending = UpgradeInAChild(linksRefused, [n](int call, wince::FileChange) {
                if (call == n) ::kill(::getpid(), SIGKILL);
                return 0;
            });
            break;
        case World::CardFull:
            // Renames and removals take no room.
            ending = UpgradeWhereLinks(linksRefused, [n](int call, wince::FileChange change) {
                const bool takesRoom = change != wince::FileChange::Rename && change != wince::FileChange::Remove;
                return call >= n && takesRoom ? ENOSPC : 0;
            });
            break;
        case World::CallFails:
            ending = UpgradeWhereLinks(linksRefused, [n](int call, wince::FileChange) { return call == n ? EIO : 0; });
            break;
        case World::PowerCut:
            break;
        }
        ASSERT_NE(ending, Ending::Otherwise) << "the upgrade neither rebooted nor said it failed (or links could not be refused)";
        startAndLook(ending, [&] {
            std::string why;
            if (row.world == World::KilledCardCopied) {
                ASSERT_TRUE(testkit::CopyInPlace(Folder() / "SD", why)) << why;
            } else if (row.world == World::KilledOnExfat) {
                ASSERT_TRUE(card->TakeOutAndPutBack()) << card->Why();
            }
        });
        if (*m_calls < n) {
            EXPECT_EQ(ending, Ending::Rebooted) << "nothing went wrong";
            if (n > most) break;
        }
        ASSERT_LT(n, most + 50) << "the upgrade makes ever more calls";
    }
}

const OldFileSize kEmpty{"0 bytes", 0, false};
const OldFileSize kMegabyte{"1 MB", 1 << 20, false};
const OldFileSize kFourGigabytes{"4 GB sparse", 4ull << 30, true};

// One case a world, each with every size in turn (a card without holes
// takes no 4 GB file).
const std::vector<OldFileSize> kSizes = {kEmpty, kMegabyte, kFourGigabytes};
INSTANTIATE_TEST_SUITE_P(Worlds, UpgradeFaults,
                         ::testing::Values(Row{World::Killed, kSizes}, Row{World::KilledCardCopied, kSizes},
                                           Row{World::KilledOnExfat, {kEmpty, kMegabyte}}, Row{World::PowerCut, kSizes},
                                           Row{World::CardFull, kSizes}, Row{World::CallFails, kSizes}));

} // namespace
} // namespace menu_test
