#include "RegistryTestSupport.h"
#include "SampleValues.h"

#include "../src/Registry.h"
#include "../src/RegistryFile.h"

#include "keystore/CRegistryManager.h"
#include "testkit/PowerCut.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

using namespace keystore_test;

class RegistryPersistenceTest : public DeviceFolderTest {
protected:
    // The saved file as it stands, which must be whole.
    keystore::RegistryTree SavedFile()
    {
        std::string error;
        auto tree = keystore::ParseRegistryFile(ReadFile(RegistryFile()), error);
        EXPECT_TRUE(tree) << error;
        return tree ? *tree : keystore::RegistryTree();
    }
};

// Values read through the manager where it has a reader, else from the
// registry itself (no caller reads bytes back).
keystore::Value ReadBack(const std::wstring& name, const keystore::Value& like)
{
    CRegistryManager registry;
    registry.SetMainKey(kSampleKey);
    switch (like.index()) {
    case 0: return registry.GetRegistryInt(L"", name.c_str(), -1);
    case 1: return registry.GetRegistryString(L"", name.c_str(), L"absent").str();
    case 2: return registry.GetRegistryDouble(L"", name.c_str(), -1.0);
    default: return keystore::Registry::Current().Get(kSampleKey, name).value_or(keystore::Value(-1));
    }
}

TEST_F(RegistryPersistenceTest, ValuesOfEveryTypeSurviveARestart)
{
    ASSERT_EQ(RunChild(m_folder, {"samples"}), 0);

    for (const Sample& sample : SampleValues()) {
        EXPECT_TRUE(SameValue(ReadBack(sample.name, sample.value), sample.value)) << std::string(sample.name.begin(),
                                                                                                 sample.name.end());
    }
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(RegistryPersistenceTest, ProgramsSeeEachOthersSavesAndKeepTheirOwnUnsavedWrites)
{
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\TovraII\\Preferences");
    registry.SetRegistryInt(L"General", L"Units", 1);
    ASSERT_TRUE(registry.SaveRegistry());

    // No unsaved writes here: the other program's save is read at once.
    ASSERT_EQ(RunChild(m_folder, {"set-int", "Software\\TovraII\\Preferences", "General", "Units", "0"}), 0);
    EXPECT_EQ(registry.GetRegistryInt(L"General", L"Units", -1), 0);

    // With an unsaved write here, the other program's save shows too, and
    // the next save here keeps both.
    registry.SetRegistryInt(L"General", L"Mirror", 1);
    ASSERT_EQ(RunChild(m_folder, {"set-int", "Software\\TovraII\\Preferences", "Display", "Contrast", "40"}), 0);
    EXPECT_EQ(registry.GetRegistryInt(L"Display", L"Contrast", -1), 40);
    EXPECT_EQ(registry.GetRegistryInt(L"General", L"Mirror", -1), 1);
    ASSERT_TRUE(registry.SaveRegistry());

    const keystore::RegistryTree file = SavedFile();
    const std::wstring key = L"Software\\TovraII\\Preferences\\";
    for (auto [section, name, expected] : {std::tuple{L"General", L"Units", 0}, std::tuple{L"General", L"Mirror", 1},
                                           std::tuple{L"Display", L"Contrast", 40}}) {
        const keystore::Value* value = file.Find(key + section, name);
        ASSERT_NE(value, nullptr) << section << "\\" << name;
        EXPECT_TRUE(SameValue(*value, expected)) << section << "\\" << name;
    }
}

TEST_F(RegistryPersistenceTest, SavesOfTwoProgramsAtOnceLoseNothing)
{
    constexpr int count = 40;
    const int first = StartChild(m_folder, {"set-many", "a", std::to_string(count)});
    const int second = StartChild(m_folder, {"set-many", "b", std::to_string(count)});
    for (int pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const keystore::RegistryTree file = SavedFile();
    for (const wchar_t* prefix : {L"a", L"b"}) {
        for (int i = 0; i < count; ++i) {
            const std::wstring name = prefix + std::to_wstring(i);
            const keystore::Value* value = file.Find(L"Software\\TovraII\\Many\\Values", name);
            ASSERT_NE(value, nullptr) << std::string(name.begin(), name.end());
            EXPECT_TRUE(SameValue(*value, i));
        }
    }
}

// The Preferences a save writes, all of them new at once.
bool SaveSettings(int contrast)
{
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\TovraII\\Preferences");
    registry.SetRegistryInt(L"Display", L"Contrast", contrast);
    registry.SetRegistryString(L"General", L"Name", (L"printer " + std::to_wstring(contrast)).c_str());
    return registry.SaveRegistry() != 0;
}

// A power cut at any call of a save, on a card that keeps no order between
// a rename and the renamed file's bytes, leaves the registry file as it was
// or as the save wrote it, whole; once the save has returned (done), it is
// there after any cut. The first save on a card and one over a saved file.
TEST_F(RegistryPersistenceTest, APowerCutAtAnyCallOfASaveLeavesTheOldSettingsOrTheNewWhole)
{
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first save" : "a save over an older one");
        const auto makeOldCard = [&] {
            for (const auto& entry : fs::directory_iterator(m_folder)) fs::remove_all(entry.path());
            ASSERT_TRUE(first || SaveSettings(10));
        };
        makeOldCard();
        const std::string old = first ? "(none)" : ReadFile(RegistryFile());
        ASSERT_TRUE(SaveSettings(20));
        const std::string saved = ReadFile(RegistryFile());
        int n = 1;
        for (;; ++n) {
            SCOPED_TRACE("cut at call " + std::to_string(n));
            makeOldCard();
            const testkit::PowerCut cut(Files(), n, [] { SaveSettings(20); }, testkit::RenameOver::OrdersNothing);
            for (const testkit::CardAfterCut& card : cut.Cards()) {
                SCOPED_TRACE(card.what);
                cut.Lay(card);
                const std::string found = fs::exists(RegistryFile()) ? ReadFile(RegistryFile()) : "(none)";
                EXPECT_TRUE(found == old || found == saved) << found;
                if (!cut.CameBeforeTheEnd()) {
                    EXPECT_EQ(found, saved);
                }
            }
            if (!cut.CameBeforeTheEnd()) break;
        }
        EXPECT_GT(n, 5) << "too few calls to cut the save at";
    }
}

// Waits until the save loop has saved past `counter` (the child takes a
// while to start).
bool WaitForASave(int counter)
{
    for (int i = 0; i < 30000; ++i) {
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\TovraII");
        if (registry.GetRegistryInt(L"Loop", L"Counter", 0) > counter) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A program killed at any moment of its saves leaves the file it saved last,
// whole: never a mix, never one older than a save it finished before.
TEST_F(RegistryPersistenceTest, SavesKilledAtAnyMomentLeaveTheLastSavedFileWhole)
{
    std::mt19937 random(20260104);
    int lastCounter = 0;
    for (int round = 0; round < 25; ++round) {
        const int pid = StartChild(m_folder, {"save-loop"});
        ASSERT_TRUE(WaitForASave(lastCounter)) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);

        if (!std::filesystem::exists(RegistryFile())) {
            ASSERT_EQ(lastCounter, 0) << "the saved file went away";
            continue;
        }
        const keystore::RegistryTree file = SavedFile();
        const keystore::Value* counter = file.Find(L"Software\\TovraII\\Loop", L"Counter");
        const keystore::Value* payload = file.Find(L"Software\\TovraII\\Loop", L"Payload");
        ASSERT_TRUE(counter && payload);
        const int n = std::get<int>(*counter);
        EXPECT_TRUE(SameValue(*payload, LoopPayload(n))) << "round " << round;
        EXPECT_GE(n, lastCounter) << "round " << round;
        lastCounter = n;
    }
    EXPECT_GT(lastCounter, 0) << "no save finished at all";
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(RegistryPersistenceTest, StaleTemporaryFileOfAnInterruptedSaveIsIgnoredAndReplaced)
{
    ASSERT_EQ(RunChild(m_folder, {"set-int", "Software\\TovraII\\Preferences", "General", "Units", "1"}), 0);
    // What a save killed before its rename leaves: the working file of a
    // process that is gone.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const std::filesystem::path temp = m_folder / (".registry.txt.tmp-" + std::to_string(gone) + "-0");
    WriteFile(temp, "registry 1\n[\"Software\\TovraII\\Pref");

    CRegistryManager registry;
    registry.SetMainKey(L"Software\\TovraII\\Preferences");
    EXPECT_EQ(registry.GetRegistryInt(L"General", L"Units", -1), 1);
    registry.SetRegistryInt(L"General", L"Mirror", 1);
    ASSERT_TRUE(registry.SaveRegistry());

    EXPECT_FALSE(std::filesystem::exists(temp));
    const keystore::RegistryTree file = SavedFile();
    EXPECT_NE(file.Find(L"Software\\TovraII\\Preferences\\General", L"Units"), nullptr);
    EXPECT_NE(file.Find(L"Software\\TovraII\\Preferences\\General", L"Mirror"), nullptr);
    EXPECT_TRUE(AsideFiles().empty());
}

} // namespace
