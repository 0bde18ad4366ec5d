/*
 * Tests what the registry does when its file, or the lock beside it, is damaged, is no regular
 * file, cannot be opened or is a planted link. A bad file is expected to be renamed aside whole
 * under a stamped name with one log line, after which reads give defaults and a save writes a
 * fresh file. A file that merely cannot be opened is kept and never saved over. NoDescriptorsLeft,
 * AsUser and TakeWorkingNames create those conditions around the calls. ParseRegistryFile and
 * Registry read the results back directly.
 */
#include "RegistryTestSupport.h"
#include "SampleValues.h"

#include "../src/Registry.h"
#include "../src/RegistryFile.h"

#include "keystore/CRegistryManager.h"
#include "testkit/AsUser.h"
#include "testkit/TakenNames.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <random>
#include <set>

namespace {

using namespace keystore_test;

// A valid file: version header, a quoted key line, one typed value line and end; it sets Units to
// 1, which ReadUnits returns once the file is read.
constexpr const char* kGoodFile = "registry 1\n"
                                  "[\"Software\\TovraII\\Preferences\\General\"]\n"
                                  "\"Units\" = int 1\n"
                                  "end\n";

// Takes the rest of the process's file descriptors: no file can be opened
// until it goes.
class NoDescriptorsLeft {
public:
    // dup(0) yields the lowest free descriptor number; after closing it, the soft limit is set to
    // that number, so every open needing a descriptor at or above it fails with too many open
    // files. The hard limit is left as it was, so the destructor can raise the soft limit back.
    NoDescriptorsLeft()
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit none = m_saved;
        none.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &none);
    }
    // Restores the saved limit so code after the scope can open files again.
    ~NoDescriptorsLeft() { setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};

class CorruptRegistryTest : public DeviceFolderTest {
protected:
    // Returns Units from a fresh manager on the preferences key, or -1, which these tests take as
    // the defaults applying.
    static int ReadUnits()
    {
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\TovraII\\Preferences");
        return registry.GetRegistryInt(L"General", L"Units", -1);
    }

    // The bad file is gone from its place, kept whole under another name,
    // the defaults apply, a log line says so, and saving works again.
    void ExpectSetAside(const std::string& badBytes)
    {
        EXPECT_EQ(ReadUnits(), -1);
        EXPECT_FALSE(std::filesystem::exists(RegistryFile()));
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The byte check is skipped only when no bytes were expected and the aside entry is not a
        // regular file, as for a folder or pipe set aside, which holds nothing to compare.
        if (!badBytes.empty() || std::filesystem::is_regular_file(aside[0])) {
            EXPECT_EQ(ReadFile(aside[0]), badBytes);
        }
        // The expected name carries the stamp of the clock these tests hold still, so it is the
        // same on every run.
        EXPECT_EQ(aside[0].filename(), "registry.corrupt-20260307-090504");
        const std::string log = ReadFile(LogFile());
        EXPECT_TRUE(log.starts_with("[03/07/2026, 09:05:04] Registry file " + RegistryFile().string() + " ")) << log;
        EXPECT_TRUE(log.ends_with("; set aside as registry.corrupt-20260307-090504, the defaults apply.\r\n")) << log;
        // The only newline is the last character: the whole report is one line ending in CRLF.
        EXPECT_EQ(log.find('\n'), log.size() - 1) << log;

        CRegistryManager registry;
        registry.SetMainKey(L"Software\\TovraII\\Preferences");
        registry.SetRegistryInt(L"General", L"Units", 0);
        // After the set-aside a save must succeed, write a file that parses, and leave the aside
        // copy as it was.
        ASSERT_TRUE(registry.SaveRegistry());
        std::string error;
        EXPECT_TRUE(keystore::ParseRegistryFile(ReadFile(RegistryFile()), error)) << error;
        if (std::filesystem::is_regular_file(aside[0])) {
            EXPECT_EQ(ReadFile(aside[0]), badBytes) << "the bad file was saved over";
        }
    }
};

// One table row: name labels the test case through PrintTo and the name generator, bytes are
// written as the registry file.
struct BadFile {
    const char* name;
    std::string bytes;
};

// gtest finds this PrintTo by argument lookup; printing only the name keeps raw bytes out of
// failure messages.
void PrintTo(const BadFile& bad, std::ostream* os)
{
    *os << bad.name;
}

class BadRegistryFile : public CorruptRegistryTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadRegistryFile, IsSetAsideAndTheDefaultsApply)
{
    // The bytes are on disk before any manager reads, so the first read meets the bad file.
    WriteFile(RegistryFile(), GetParam().bytes);
    ExpectSetAside(GetParam().bytes);
}

// Header plus one key line; rows append a value line and end, so those rows differ from a valid
// file only in their value line.
const std::string kHead = "registry 1\n[\"K\"]\n";

// cut_mid_line keeps 45 bytes of kGoodFile, ending inside the key line that runs from byte 11 to
// 50; cut_before_end keeps 60, ending inside the value line, so neither reaches end. int_too_big
// uses 2 to the 32nd power, and escape_too_long has nine hex digits.
INSTANTIATE_TEST_SUITE_P(
    Table, BadRegistryFile,
    ::testing::Values(BadFile{"garbage", std::string("\x7f" "ELF\x02\x01\x00\x00\xff\xfe\n\n\x01", 13)},
                      BadFile{"empty", ""},
                      BadFile{"cut_before_end", std::string(kGoodFile).substr(0, 60)},
                      BadFile{"cut_mid_line", std::string(kGoodFile).substr(0, 45)},
                      BadFile{"no_header", "[\"K\"]\n\"V\" = int 1\nend\n"},
                      BadFile{"other_version", "registry 2\nend\n"},
                      BadFile{"int_not_a_number", kHead + "\"V\" = int abc\nend\n"},
                      BadFile{"int_too_big", kHead + "\"V\" = int 4294967296\nend\n"},
                      BadFile{"int_with_fraction", kHead + "\"V\" = int 1.5\nend\n"},
                      BadFile{"double_trailing_text", kHead + "\"V\" = double 1.5x\nend\n"},
                      BadFile{"binary_odd_digits", kHead + "\"V\" = binary abc\nend\n"},
                      BadFile{"binary_not_hex", kHead + "\"V\" = binary zz\nend\n"},
                      BadFile{"unknown_type", kHead + "\"V\" = float 1\nend\n"},
                      BadFile{"string_unquoted", kHead + "\"V\" = string abc\nend\n"},
                      BadFile{"string_unterminated", kHead + "\"V\" = string \"abc\nend\n"},
                      BadFile{"escape_not_hex", kHead + "\"V\" = string \"%{zz}\"\nend\n"},
                      BadFile{"escape_empty", kHead + "\"V\" = string \"%{}\"\nend\n"},
                      BadFile{"escape_too_long", kHead + "\"V\" = string \"%{123456789}\"\nend\n"},
                      BadFile{"escape_unclosed", kHead + "\"V\" = string \"%{41\"\nend\n"},
                      BadFile{"raw_non_ascii", kHead + "\"V\" = string \"\xc3\xa9\"\nend\n"},
                      BadFile{"value_outside_key", "registry 1\n\"V\" = int 1\nend\n"},
                      BadFile{"no_equals", kHead + "\"V\" int 1\nend\n"},
                      BadFile{"text_after_end", std::string(kGoodFile) + "\"V\" = int 2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CorruptRegistryTest, ThingsThatAreNoFileAreSetAsideWithoutHanging)
{
    // A folder and then a pipe stand at the file's name; opening a pipe for reading blocks until a
    // writer comes, so the read must see it is no regular file and set it aside without opening
    // it.
    std::filesystem::create_directory(RegistryFile());
    ExpectSetAside("");
    // Removes the aside entry and the log so the next ExpectSetAside again finds exactly one of
    // each.
    std::filesystem::remove_all(AsideFiles()[0]);
    std::filesystem::remove(LogFile());

    std::filesystem::remove(RegistryFile());
    ASSERT_EQ(::mkfifo(RegistryFile().c_str(), 0644), 0);
    ExpectSetAside("");
    std::filesystem::remove(AsideFiles()[0]);
    std::filesystem::remove(LogFile());
    std::filesystem::remove(RegistryFile());

    // A link is not read through, whatever it leads to: the link itself is
    // set aside, and its target stays as it was.
    const std::filesystem::path outside = m_folder.string() + "-outside";
    WriteFile(outside, kGoodFile);
    std::filesystem::create_symlink(outside, RegistryFile());
    // ExpectSetAside reads the aside link by following it, so the bytes it expects are the
    // target's kGoodFile.
    ExpectSetAside(kGoodFile);
    EXPECT_TRUE(std::filesystem::is_symlink(AsideFiles()[0]));
    EXPECT_NE(ReadFile(LogFile()).find("is a link, which is not followed; set aside"), std::string::npos);
    EXPECT_EQ(ReadFile(outside), kGoodFile);
    std::filesystem::remove(outside);
}

TEST_F(CorruptRegistryTest, OversizedFileIsSetAside)
{
    // The filler alone is kMaxRegistryFileSize bytes, so with head and end the file is over the
    // limit while its content would otherwise parse; size alone causes the set-aside.
    const std::string huge = kHead + std::string(keystore::kMaxRegistryFileSize, ';') + "\nend\n";
    WriteFile(RegistryFile(), huge);
    ExpectSetAside(huge);
}

TEST_F(CorruptRegistryTest, SecondBadFileDoesNotOverwriteTheFirstSetAside)
{
    WriteFile(RegistryFile(), "first");
    EXPECT_EQ(ReadUnits(), -1);
    // A new bad file at the name after the first was set aside; its read gives the defaults as
    // well.
    ReplaceFile(RegistryFile(), "second");
    EXPECT_EQ(ReadUnits(), -1);

    // The clock stands still here, so both want the same name.
    std::set<std::pair<std::string, std::string>> kept;
    // Both entries must survive: the second aside gets -2 appended instead of replacing the first
    // under the same stamped name.
    for (const auto& path : AsideFiles()) {
        kept.insert({path.filename().string(), ReadFile(path)});
    }
    EXPECT_EQ(kept, (std::set<std::pair<std::string, std::string>>{
                        {"registry.corrupt-20260307-090504", "first"}, {"registry.corrupt-20260307-090504-2", "second"}}));
}

TEST_F(CorruptRegistryTest, AFileThatCannotBeReadIsKeptAndNeverSavedOver)
{
    // The file is valid but mode 0, so inside AsUser the open fails with permission denied; the
    // file must stay in place, not be set aside, and a save must fail rather than replace values
    // it could not read.
    WriteFile(RegistryFile(), kGoodFile);
    ::chmod(RegistryFile().c_str(), 0);
    {
        const testkit::AsUser asUser;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadUnits(), -1) << "the defaults apply while it cannot be read";
        EXPECT_NE(testing::internal::GetCapturedStderr().find(
                      "cannot be opened: Permission denied; it is kept and not saved over until it can be read."),
                  std::string::npos);
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\TovraII\\Preferences");
        registry.SetRegistryInt(L"General", L"Other", 2);
        EXPECT_FALSE(registry.SaveRegistry());
    }
    ::chmod(RegistryFile().c_str(), 0644);
    // With the mode restored the original bytes are untouched and a new manager reads Units 1.
    EXPECT_EQ(ReadFile(RegistryFile()), kGoodFile);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(ReadUnits(), 1) << "read again once it can be";
}

// The sanitizers look at memory through descriptors of their own: with none
// left they fail the program, so this runs in builds without them.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(CorruptRegistryTest, AFileOpenedWithNoDescriptorLeftIsKept)
{
    // Unlike a bad file, an open that fails for lack of descriptors leaves the file in place; once
    // the limit is restored the next read gets its value.
    WriteFile(RegistryFile(), kGoodFile);
    testing::internal::CaptureStderr();
    {
        const NoDescriptorsLeft none;
        EXPECT_EQ(ReadUnits(), -1);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be opened: Too many open files; it is kept"),
              std::string::npos);
    EXPECT_EQ(ReadFile(RegistryFile()), kGoodFile);
    EXPECT_EQ(ReadUnits(), 1);
}
#endif

TEST_F(CorruptRegistryTest, LinksPlantedInTheFolderWriteNothingOutsideIt)
{
    // Two links are planted: the save's temporary name points at a file outside, and the log
    // folder is a link to a folder outside; the save must go around both, leaving the victim's
    // bytes and the outside log folder as they were.
    const std::filesystem::path outside = m_folder.string() + "-outside";
    std::filesystem::create_directories(outside / "logs");
    WriteFile(outside / "victim", "keep");
    std::filesystem::create_symlink(outside / "victim", RegistryFile().string() + ".tmp");
    // Creates only the folder above the log folder, so the log folder's own name is free for the
    // link.
    std::filesystem::create_directories(LogFile().parent_path().parent_path());
    std::filesystem::create_symlink(outside / "logs", LogFile().parent_path());

    CRegistryManager registry;
    registry.SetMainKey(L"Software\\TovraII\\Preferences");
    registry.SetRegistryInt(L"General", L"Units", 3);
    ASSERT_TRUE(registry.SaveRegistry()) << "a link at the name a save once wrote through is passed by";
    EXPECT_EQ(ReadFile(outside / "victim"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(RegistryFile()));
    EXPECT_EQ(ReadUnits(), 3);
    EXPECT_TRUE(std::filesystem::is_empty(outside / "logs")) << "no log line through the linked folder";
    std::filesystem::remove_all(outside);
}

// A folder, a pipe or a link at the name a save once wrote through, or at the
// working names a save of this process takes: every setting is saved, as a
// restart reads it, and nothing is written through the link.
TEST_F(CorruptRegistryTest, WhatStandsWhereASaveWritesLosesNoSetting)
{
    const std::filesystem::path victim = m_folder.string() + "-victim";
    WriteFile(victim, "keep");
    int mirror = 0;
    // Each taker puts a folder, a pipe or a link at the working names, registry.txt.tmp among
    // them; a new Mirror value per pass shows that pass's save reached the file.
    for (const testkit::Taker taker : {testkit::Taker::Folder, testkit::Taker::Pipe, testkit::Taker::Link}) {
        SCOPED_TRACE(testkit::NameOf(taker));
        const auto taken = testkit::TakeWorkingNames(RegistryFile(), taker, victim, {"registry.txt.tmp"});
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\TovraII\\Preferences");
        registry.SetRegistryInt(L"General", L"Mirror", ++mirror);
        ASSERT_TRUE(registry.SaveRegistry());

        std::string error;
        const auto saved = keystore::ParseRegistryFile(ReadFile(RegistryFile()), error);
        ASSERT_TRUE(saved) << error;
        const keystore::Value* value = saved->Find(L"Software\\TovraII\\Preferences\\General", L"Mirror");
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(SameValue(*value, keystore::Value(mirror)));
        for (const auto& path : taken) {
            // symlink_status makes a dangling link count as present; each planted entry is removed
            // before the next taker.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path << " is left as it was";
            std::filesystem::remove_all(path);
        }
    }
    EXPECT_EQ(ReadFile(victim), "keep");
    // No save reported a failure in the log.
    EXPECT_EQ(ReadFile(LogFile()).find("Registry not saved"), std::string::npos);
    std::filesystem::remove(victim);
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Each search restarts one past the last hit, so overlapping occurrences are counted too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Whatever stands at the lock's name holds nothing of anyone's: it is set
// aside (a link itself, never what it leads to) with one line in devices.log,
// the lock is made anew, and every one of thirteen saves goes through, to be
// read by the next start.
TEST_F(CorruptRegistryTest, WhatStandsAtTheLocksNameIsSetAsideAndEverySaveGoesThrough)
{
    namespace fs = std::filesystem;
    const fs::path outside = m_folder.string() + "-outside";
    fs::create_directories(outside / "folder");
    WriteFile(outside / "victim", "keep");
    const fs::path lock = m_folder / "registry.lock";
    // Every entry that is no regular file gives this same devices.log line; only an unopenable
    // file gives another.
    const std::string notAFile = "registry.lock is no regular file; set aside as registry.lock.not-a-file, made anew";
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string line;
    };
    const Case cases[] = {
        {"a link to a file outside", [&] { fs::create_symlink(outside / "victim", lock); }, notAFile},
        {"a link to a folder outside", [&] { fs::create_directory_symlink(outside / "folder", lock); }, notAFile},
        {"a dangling link", [&] { fs::create_symlink(outside / "made-by-the-lock", lock); }, notAFile},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }, notAFile},
        {"a folder", [&] { fs::create_directory(lock); }, notAFile},
        {"a file this user may not open (another user's)",
         [&] {
             WriteFile(lock, "");
             fs::permissions(lock, fs::perms::none);
         },
         "registry.lock cannot be opened (Permission denied); set aside as registry.lock.not-usable, made anew"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        // symlink_status records the link's own type, not its target's, to compare with what was
        // set aside.
        const fs::file_type planted = fs::symlink_status(lock).type();
        {
            // Thirteen saves in a row through one manager, each of which must succeed after the
            // lock is made anew.
            const testkit::AsUser asUser;
            CRegistryManager registry;
            registry.SetMainKey(L"Software\\TovraII\\Preferences");
            for (int change = 1; change <= 13; ++change) {
                registry.SetRegistryInt(L"General", L"Units", change);
                EXPECT_TRUE(registry.SaveRegistry()) << "change " << change;
            }
        }
        // Registry reads the folder directly, as a new start would, and must find the last value
        // 13.
        EXPECT_EQ(keystore::Registry(m_folder).Get(L"Software\\TovraII\\Preferences\\General", L"Units"),
                  std::optional<keystore::Value>(13))
            << "read by the next start";
        EXPECT_EQ(fs::symlink_status(lock).type(), fs::file_type::regular);
        const std::string devicesLog = ReadFile(m_folder / "devices.log");
        EXPECT_EQ(Count(devicesLog, "\n"), 1u) << devicesLog;
        EXPECT_NE(devicesLog.find(c.line), std::string::npos) << devicesLog;
        // An entry that could not be opened goes to not-usable, every other case to not-a-file.
        const fs::path aside = m_folder / (c.line.find("not-usable") != std::string::npos ? "registry.lock.not-usable"
                                                                                           : "registry.lock.not-a-file");
        EXPECT_EQ(fs::symlink_status(aside).type(), planted) << "set aside whole";
        // Lock trouble is logged to devices.log only, never to the registry's log file.
        EXPECT_FALSE(fs::exists(LogFile())) << ReadFile(LogFile());
        EXPECT_EQ(ReadFile(outside / "victim"), "keep");
        EXPECT_TRUE(fs::is_empty(outside / "folder"));
        EXPECT_FALSE(fs::exists(outside / "made-by-the-lock"));
        // Removes what the case made so the next one starts with no lock and an empty devices.log.
        for (const fs::path& made : {aside, lock, m_folder / "devices.log"}) fs::remove_all(made);
    }
    fs::remove_all(outside);
}

// A lock that cannot be set aside, as the folder is not this user's to
// change: no save can happen either, and that is told once, with its reason,
// however often a setting changes; the writes wait for a save that can.
TEST_F(CorruptRegistryTest, ALockThatCannotBeSetAsideStopsTheSavesWithOneLine)
{
    namespace fs = std::filesystem;
    const fs::path lock = m_folder / "registry.lock";
    WriteFile(lock, "");
    // The lock has no permissions and the folder loses write permission, so the lock can be
    // neither opened nor renamed aside.
    fs::permissions(lock, fs::perms::none);
    // The log folder is made while the folder is still writable, so the one log line can still be
    // written later.
    fs::create_directories(LogFile().parent_path());
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\TovraII\\Preferences");
    testing::internal::CaptureStderr();
    {
        const testkit::AsUser asUser;
        for (int change = 1; change <= 13; ++change) {
            registry.SetRegistryInt(L"General", L"Units", change);
            // Every save fails, yet over the thirteen tries the log and stderr each carry the
            // message once.
            EXPECT_FALSE(registry.SaveRegistry()) << "change " << change;
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::replace);
    const std::string log = ReadFile(LogFile());
    EXPECT_EQ(Count(log, "\n"), 1u) << log;
    EXPECT_NE(log.find("Registry not saved: no lock on " + lock.string() + ": Permission denied"), std::string::npos)
        << log;
    EXPECT_EQ(Count(err, "registry.lock cannot be opened (Permission denied); it cannot be set aside (Permission "
                         "denied), so it cannot be used"),
              1u)
        << err;
    // The unsaved writes stayed in memory: the first save that can run writes the last value, 13.
    EXPECT_TRUE(registry.SaveRegistry()) << "saved once the way is free";
    EXPECT_EQ(ReadUnits(), 13);
}

// Whatever a damaged file holds, reading it never crashes: it either reads
// as a registry or is set aside whole.
TEST_F(CorruptRegistryTest, DamagedFilesAreReadOrSetAsideWhole)
{
    keystore::RegistryTree samples;
    for (const Sample& sample : SampleValues()) {
        samples.Set(kSampleKey, sample.name, sample.value);
    }
    // A valid file holding every sample value is the starting point; the fixed seed 7 makes all
    // 300 rounds apply the same damage on every run.
    const std::string good = keystore::WriteRegistryFile(samples);
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        // One to three edits per round: overwrite a byte, erase 1 to 40 bytes, insert a byte, or
        // cut off the rest.
        for (int change = 1 + random() % 3; change > 0; --change) {
            const size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0: bytes[at] = static_cast<char>(random()); break;
            case 1: bytes.erase(at, 1 + random() % 40); break;
            case 2: bytes.insert(at, 1, static_cast<char>(random())); break;
            default: bytes.resize(at); break;
            }
            // Keeps bytes non-empty so random() % bytes.size() in the next edit never divides by
            // zero.
            if (bytes.empty()) {
                bytes = "x";
            }
        }
        ReplaceFile(RegistryFile(), bytes);

        CRegistryManager registry;
        registry.SetMainKey(kSampleKey);
        const int value = registry.GetRegistryInt(L"", L"IntMax", -1);
        const auto aside = AsideFiles();
        // Either the damage still parses, so the file stays exactly as written with no aside, or
        // the file is gone and one aside holds the damaged bytes while IntMax reads as the
        // default.
        if (std::filesystem::exists(RegistryFile())) {
            EXPECT_TRUE(aside.empty()) << "round " << round;
            EXPECT_EQ(ReadFile(RegistryFile()), bytes);
        } else {
            ASSERT_EQ(aside.size(), 1u) << "round " << round;
            EXPECT_EQ(ReadFile(aside[0]), bytes) << "round " << round;
            EXPECT_EQ(value, -1);
            // Removes the aside so the next round again expects at most one.
            std::filesystem::remove(aside[0]);
        }
    }
}

} // namespace
