/*
 * Checks CRegistryManager as its callers use it: each manager is given a main key, then reads and
 * writes ints, doubles, strings and bytes under main key, section and name. The fixture's Manager
 * sets the main key first, because every get and set joins it with the section into one key path.
 * The tests expect all managers in the process to share one store for the device folder in use.
 * They also expect names to match whatever their case while keeping the spelling first written, a
 * value of the wrong type to read as the default, and nothing to reach disk before SaveRegistry.
 */
#include "RegistryTestSupport.h"

#include "keystore/CRegistryManager.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace keystore_test;

constexpr const wchar_t* kPreferences = L"Software\\TovraII\\Preferences";

class CRegistryManagerTest : public DeviceFolderTest {
protected:
    // Returns a manager already pointed at mainKey, by default the preferences key most tests use,
    // so no test works with a manager whose main key is unset.
    CRegistryManager Manager(const wchar_t* mainKey = kPreferences)
    {
        CRegistryManager manager;
        manager.SetMainKey(mainKey);
        return manager;
    }
};

TEST_F(CRegistryManagerTest, AbsentValuesGiveTheDefault)
{
    // Only Units is set, so the reads below miss either a name in an existing section or a whole
    // section, and each returns the default passed in; the write stays in memory, hence no
    // registry file yet.
    CRegistryManager registry = Manager();
    registry.SetRegistryInt(L"General", L"Units", 1);

    EXPECT_EQ(registry.GetRegistryInt(L"General", L"Mirror", -1), -1);
    EXPECT_EQ(registry.GetRegistryInt(L"Display", L"Contrast", 0), 0);
    EXPECT_EQ(registry.GetRegistryString(L"Password", L"User", L"RUDD"), L"RUDD");
    EXPECT_EQ(registry.GetRegistryDouble(L"Output", L"EnergyDensity", -1.0), -1.0);
    EXPECT_FALSE(std::filesystem::exists(RegistryFile())) << "nothing is written before a save";
}

TEST_F(CRegistryManagerTest, WritesAreSeenAtOnceByEveryManager)
{
    CRegistryManager model = Manager();
    model.SetRegistryInt(L"Output", L"PrintSpeed", 3000);
    model.SetRegistryString(L"Password", L"User", L"RUDD");
    model.SetRegistryDouble(L"Output", L"EnergyDensity", 1.25);

    // A manager made after the writes sees them with no save in between, and its own write is seen
    // through the first manager, so both work on one shared store rather than on copies.
    CRegistryManager local = Manager();
    EXPECT_EQ(local.GetRegistryInt(L"Output", L"PrintSpeed", -1), 3000);
    EXPECT_EQ(local.GetRegistryString(L"Password", L"User", L""), L"RUDD");
    EXPECT_EQ(local.GetRegistryDouble(L"Output", L"EnergyDensity", -1.0), 1.25);

    local.SetRegistryInt(L"Output", L"PrintSpeed", 2000);
    EXPECT_EQ(model.GetRegistryInt(L"Output", L"PrintSpeed", -1), 2000);

    // One registry: the main key and the section only make up a key path.
    CRegistryManager other = Manager(L"Software\\RHK");
    // Worked path: main key Software\RHK plus section SysSetup\LocalSetup names the same key as
    // main key Software\RHK\SysSetup plus section LocalSetup.
    other.SetRegistryString(L"SysSetup\\LocalSetup", L"SystemLanguage", L"German");
    EXPECT_EQ(Manager(L"Software\\RHK\\SysSetup").GetRegistryString(L"LocalSetup", L"SystemLanguage", L""),
              L"German");
}

TEST_F(CRegistryManagerTest, MainKeyHoldsUntilTheNextSetMainKey)
{
    // The main key is applied at each call, not fixed at construction: under the preferences key
    // the same section and name miss, and the write of 9 there leaves the maintenance value 5
    // untouched.
    CRegistryManager registry = Manager(L"Software\\TovraII\\Maintenance");
    registry.SetRegistryInt(L"Reminders", L"Labels", 5);
    registry.SetMainKey(kPreferences);
    EXPECT_EQ(registry.GetRegistryInt(L"Reminders", L"Labels", -1), -1);
    registry.SetRegistryInt(L"Reminders", L"Labels", 9);
    registry.SetMainKey(L"Software\\TovraII\\Maintenance");
    EXPECT_EQ(registry.GetRegistryInt(L"Reminders", L"Labels", -1), 5);
}

TEST_F(CRegistryManagerTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling)
{
    Manager().SetRegistryInt(L"Display", L"Contrast", 48);
    // The accented letters make the case check reach beyond ASCII; the read further down spells
    // them in the opposite case.
    Manager(L"Software\\\u00c9t\u00e9").SetRegistryInt(L"A", L"B", 1);

    struct Spelling {
        const wchar_t* mainKey;
        const wchar_t* section;
        const wchar_t* name;
    };
    // Each spelling must reach the same value: the main key in other case, the boundary between
    // main key and section moved, and empty path parts from leading, doubled and trailing
    // backslashes dropped.
    for (const Spelling& s : {Spelling{L"SOFTWARE\\tovraii\\PREFERENCES", L"display", L"CONTRAST"},
                              Spelling{L"software\\TovraII", L"preferences\\DISPLAY", L"contrast"},
                              Spelling{L"\\Software\\\\TovraII\\Preferences\\", L"Display", L"Contrast"}}) {
        EXPECT_EQ(Manager(s.mainKey).GetRegistryInt(s.section, s.name, -1), 48) << s.mainKey << " " << s.section;
    }
    EXPECT_EQ(Manager(L"software\\\u00e9T\u00c9").GetRegistryInt(L"a", L"b", -1), 1);

    // A write spelled in capitals updates the existing value; the saved file must still carry the
    // first spelling of key and name, and no capitalised CONTRAST anywhere.
    Manager(L"SOFTWARE\\TOVRAII\\PREFERENCES").SetRegistryInt(L"DISPLAY", L"CONTRAST", 50);
    CRegistryManager registry = Manager();
    ASSERT_TRUE(registry.SaveRegistry());
    EXPECT_EQ(registry.GetRegistryInt(L"Display", L"Contrast", -1), 50);
    const std::string file = ReadFile(RegistryFile());
    EXPECT_NE(file.find("[\"Software\\TovraII\\Preferences\\Display\"]\n\"Contrast\" = int 50\n"),
              std::string::npos)
        << file;
    EXPECT_EQ(file.find("CONTRAST"), std::string::npos) << file;
}

// A value of another type than asked for is a value the caller cannot use:
// the default comes back, as for an absent value.
TEST_F(CRegistryManagerTest, ValueOfAnotherTypeGivesTheDefault)
{
    CRegistryManager registry = Manager();
    const BYTE bytes[] = {1, 2, 3};
    registry.SetRegistryString(L"S", L"Text", L"48");
    registry.SetRegistryInt(L"S", L"Int", 48);
    registry.SetRegistryDouble(L"S", L"Double", 48.0);
    registry.SetRegistryBytes(L"S", L"Bytes", bytes, sizeof bytes);

    // Each loop asks one getter for the three values stored with other types; Text holds the
    // digits 48 yet is not parsed as an int.
    for (const wchar_t* name : {L"Text", L"Double", L"Bytes"}) {
        EXPECT_EQ(registry.GetRegistryInt(L"S", name, -1), -1) << name;
    }
    for (const wchar_t* name : {L"Text", L"Int", L"Bytes"}) {
        EXPECT_EQ(registry.GetRegistryDouble(L"S", name, -1.0), -1.0) << name;
    }
    for (const wchar_t* name : {L"Int", L"Double", L"Bytes"}) {
        EXPECT_EQ(registry.GetRegistryString(L"S", name, L"none"), L"none") << name;
    }

    // A write of another type replaces the value.
    registry.SetRegistryInt(L"S", L"Text", 7);
    // After the int write the string getter finds an int and gives its default, so the old text
    // was replaced, not kept beside the int.
    EXPECT_EQ(registry.GetRegistryInt(L"S", L"Text", -1), 7);
    EXPECT_EQ(registry.GetRegistryString(L"S", L"Text", L"none"), L"none");
}

TEST_F(CRegistryManagerTest, NullTextAndBytesAreStoredEmpty)
{
    CRegistryManager registry = Manager();
    // A null string is stored as an empty string rather than skipped, so the default none does not
    // come back; a null byte pointer stores zero bytes whatever length is passed, which the file
    // shows as binary with no digits.
    registry.SetRegistryString(L"S", L"Text", nullptr);
    registry.SetRegistryBytes(L"S", L"Bytes", nullptr, 255);
    EXPECT_EQ(registry.GetRegistryString(L"S", L"Text", L"none"), L"");
    ASSERT_TRUE(registry.SaveRegistry());
    EXPECT_NE(ReadFile(RegistryFile()).find("\"Bytes\" = binary\n"), std::string::npos);
}

} // namespace

// The registry read is the device folder's in use: another folder set, and
// set back, gives each its own values, whichever was asked last.
TEST_F(CRegistryManagerTest, EachDeviceFolderHasItsOwnRegistry)
{
    Manager().SetRegistryInt(L"General", L"Units", 1);
    // Making this TestDeviceFolder switches the folder in use, so the write that follows lands in
    // the other folder while the first stays in the fixture's.
    const testkit::TestDeviceFolder other{"keystore"};
    Manager().SetRegistryInt(L"General", L"Units", 2);
    const struct {
        const fs::path& folder;
        int units;
    } expected[] = {{m_folder, 1}, {other.Root(), 2}, {m_folder, 1}, {other.Root(), 2}};
    // Each folder is visited twice, alternately, and read by two fresh managers, so values must
    // follow every switch rather than stay with the first folder loaded.
    for (const auto& [folder, units] : expected) {
        SCOPED_TRACE(folder.string());
        wince::SetDeviceFolder(folder);
        EXPECT_EQ(Manager().GetRegistryInt(L"General", L"Units", -1), units);
        EXPECT_EQ(Manager().GetRegistryInt(L"General", L"Units", -1), units);
    }
    // Leaves the fixture's folder in use, since the last pass set the other one.
    wince::SetDeviceFolder(m_folder);
}
