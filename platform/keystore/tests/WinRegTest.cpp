// The registry calls of Windows CE and CRegistryManager share one registry:
// what either writes the other reads, and RegFlushKey saves like SaveRegistry.
#include "RegistryTestSupport.h"

#include "keystore/CRegistryManager.h"
#include "keystore/WinReg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace keystore_test;

// The key that the manager's main key plus the LocalSetup section resolves to in several tests
// below.
constexpr const wchar_t* kLocalSetup = L"Software\\RHK\\SysSetup\\LocalSetup";

// An opened key, closed at the end of the test.
class OpenKey {
public:
    // `key` is declared before `result`, so its null initializer runs before RegOpenKeyEx writes
    // the handle through &key. Swapping the two fields would overwrite an opened handle with null.
    explicit OpenKey(const wchar_t* path, HKEY root = HKEY_LOCAL_MACHINE)
        : result(RegOpenKeyEx(root, path, 0, KEY_ALL_ACCESS, &key))
    {
    }
    // A failed open leaves `key` null, so no RegCloseKey call is made for it.
    ~OpenKey()
    {
        if (key) {
            RegCloseKey(key);
        }
    }
    // Copies are refused because two copies would close one handle twice.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    // The value's type and bytes; the type is REG_NONE when the query fails.
    std::pair<DWORD, std::vector<BYTE>> Query(const wchar_t* name) const
    {
        DWORD type = REG_NONE;
        DWORD size = 0;
        // The first query passes no buffer and so only learns the value's size and type.
        if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
            return {REG_NONE, {}};
        }
        // The second query fills a buffer of exactly the size the first one reported.
        std::vector<BYTE> bytes(size);
        EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, bytes.data(), &size), ERROR_SUCCESS);
        return {type, bytes};
    }

    HKEY key = nullptr;
    LONG result;
};

// The raw bytes of `count` objects of T, count * sizeof(T) in all. For example, BytesOf(L"DE_", 4)
// covers three characters plus the terminator.
template <class T>
std::vector<BYTE> BytesOf(const T* data, size_t count)
{
    const auto* first = reinterpret_cast<const BYTE*>(data);
    return std::vector<BYTE>(first, first + count * sizeof(T));
}

using WinRegTest = DeviceFolderTest;

TEST_F(WinRegTest, ValuesOfTheManagersReadWithTheirTypes)
{
    CRegistryManager manager;
    manager.SetMainKey(L"Software\\RHK\\SysSetup");
    manager.SetRegistryString(L"LocalSetup", L"LanguagePrefix", L"DE_");
    manager.SetRegistryInt(L"LocalSetup", L"Count", -2);
    const BYTE block[] = {1, 0, 255};
    manager.SetRegistryBytes(L"LocalSetup", L"Block", block, 3);
    manager.SetRegistryDouble(L"LocalSetup", L"Ratio", 0.5);

    // The mixed-case path here and the lowercase "languageprefix" below show that key and value
    // names match regardless of case.
    OpenKey local(L"software\\rhk\\SYSSETUP\\LocalSetup");
    ASSERT_EQ(local.result, ERROR_SUCCESS);
    // The manager's -2 comes back as a REG_DWORD holding the bytes of (DWORD)-2.
    const DWORD minusTwo = static_cast<DWORD>(-2);
    const double half = 0.5;
    // Strings come back as REG_SZ including their terminator. A double has no type of its own and
    // comes back as REG_BINARY holding its sizeof(double) bytes. A missing name goes through
    // Query's failure path as REG_NONE with no bytes.
    const struct {
        const wchar_t* name;
        DWORD type;
        std::vector<BYTE> bytes;
    } cases[] = {
        {L"languageprefix", REG_SZ, BytesOf(L"DE_", 4)},
        {L"Count", REG_DWORD, BytesOf(&minusTwo, 1)},
        {L"Block", REG_BINARY, {1, 0, 255}},
        {L"Ratio", REG_BINARY, BytesOf(&half, 1)},
        {L"Missing", REG_NONE, {}},
    };
    for (const auto& c : cases) {
        const auto [type, bytes] = local.Query(c.name);
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }
}

TEST_F(WinRegTest, WritesReachTheManagersAndBadWritesAreRefused)
{
    CRegistryManager manager;
    manager.SetMainKey(L"Software\\RHK\\SysSetup");
    manager.SetRegistryString(L"LocalSetup", L"UntranslatedLanguage", L"English");

    OpenKey local(kLocalSetup);
    ASSERT_EQ(local.result, ERROR_SUCCESS);
    const std::wstring german = L"German";
    // The size counts the terminating null: (6 + 1) * sizeof(WCHAR) bytes for "German".
    EXPECT_EQ(RegSetValueEx(local.key, L"UntranslatedLanguage", 0, REG_SZ, reinterpret_cast<const BYTE*>(german.c_str()),
                            static_cast<DWORD>((german.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    const DWORD seven = 7;
    EXPECT_EQ(RegSetValueEx(local.key, L"Units", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 4), ERROR_SUCCESS);
    EXPECT_EQ(manager.GetRegistryString(L"LocalSetup", L"UntranslatedLanguage", L""), L"German");
    EXPECT_EQ(manager.GetRegistryInt(L"LocalSetup", L"Units", -1), 7);

    // A REG_DWORD given 2 bytes instead of 4 is refused with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(RegSetValueEx(local.key, L"Units", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 2),
              ERROR_INVALID_PARAMETER);
    // Type 7 (REG_MULTI_SZ) has no stored form, so it is refused as not supported.
    EXPECT_EQ(RegSetValueEx(local.key, L"List", 0, 7 /* REG_MULTI_SZ */, reinterpret_cast<const BYTE*>(L"a\0"), 8),
              ERROR_NOT_SUPPORTED);
    // A handle that was never returned by an open is rejected.
    EXPECT_EQ(RegSetValueEx(reinterpret_cast<HKEY>(std::uintptr_t{12345}), L"Units", 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&seven), 4),
              ERROR_INVALID_HANDLE);
    // Units still holds 7, so none of the three refused writes changed the value.
    EXPECT_EQ(manager.GetRegistryInt(L"LocalSetup", L"Units", -1), 7);
}

TEST_F(WinRegTest, OnlyKeysThatHoldValuesOpen)
{
    CRegistryManager manager;
    manager.SetMainKey(L"Software\\TovraII\\Preferences");
    manager.SetRegistryInt(L"Display", L"Contrast", 48);

    // The ancestors of the written key open as well, and the empty path opens the root itself.
    for (const wchar_t* path : {L"Software", L"Software\\TovraII", L"SOFTWARE\\tovraii\\Preferences\\Display", L""}) {
        OpenKey key(path);
        EXPECT_EQ(key.result, ERROR_SUCCESS) << path;
    }
    // Nothing is stored under the first path. "Pref" and "Displays" show that a key name must
    // match a whole component, not a prefix or an extension of one.
    for (const wchar_t* path : {L"Software\\RHK", L"Software\\TovraII\\Pref", L"Software\\TovraII\\Preferences\\Displays"}) {
        OpenKey key(path);
        EXPECT_EQ(key.result, ERROR_FILE_NOT_FOUND) << path;
        EXPECT_EQ(key.key, nullptr);
    }
    OpenKey elsewhere(L"Software\\TovraII\\Preferences\\Display", HKEY_CURRENT_USER);
    EXPECT_EQ(elsewhere.result, ERROR_FILE_NOT_FOUND) << "the other roots lie apart";

    OpenKey preferences(L"Software\\TovraII\\Preferences");
    HKEY display = nullptr;
    // A subkey can be opened relative to a handle that is already open.
    ASSERT_EQ(RegOpenKeyEx(preferences.key, L"Display", 0, KEY_READ, &display), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(display), ERROR_SUCCESS);
    // After the first close the handle is dead, so a second close and any later query are refused.
    EXPECT_EQ(RegCloseKey(display), ERROR_INVALID_HANDLE);
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueEx(display, L"Contrast", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
}

TEST_F(WinRegTest, ASmallBufferGetsTheSizeItNeeds)
{
    CRegistryManager manager;
    manager.SetMainKey(L"Software\\RHK");
    manager.SetRegistryString(L"SysSetup\\LocalSetup", L"SystemLanguage", L"English");
    OpenKey local(kLocalSetup);

    // "English" is 7 characters plus the terminator, which gives 8 WCHARs.
    const DWORD needed = 8 * sizeof(WCHAR);
    WCHAR text[8] = {};
    // Room for only 3 WCHARs, so the first query fails with ERROR_MORE_DATA. It rewrites `size` to
    // the needed byte count, which the second query then reuses as a buffer size that fits.
    DWORD size = sizeof(WCHAR) * 3;
    DWORD type = REG_NONE;
    EXPECT_EQ(RegQueryValueEx(local.key, L"SystemLanguage", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(text[0], L'\0') << "nothing is copied into a buffer too small";
    EXPECT_EQ(RegQueryValueEx(local.key, L"SystemLanguage", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, L"English");
    EXPECT_EQ(type, REG_SZ);
}

TEST_F(WinRegTest, FlushSavesTheRegistryFileAndSaveKeyWritesABackup)
{
    OpenKey root(L"");
    const DWORD speed = 3000;
    HKEY output = nullptr;
    CRegistryManager manager;
    manager.SetMainKey(L"Software\\TovraII\\Preferences");
    manager.SetRegistryInt(L"Output", L"PrintSpeed", 1);
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\TovraII\\Preferences\\Output", 0, KEY_WRITE, &output),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(output, L"PrintSpeed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&speed), 4),
              ERROR_SUCCESS);
    // Setting values writes no file, and the registry file first appears on the flush below.
    EXPECT_FALSE(fs::exists(RegistryFile()));
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // The saved text writes an int value as `"Name" = int value`.
    EXPECT_NE(ReadFile(RegistryFile()).find("\"PrintSpeed\" = int 3000"), std::string::npos);
    RegCloseKey(output);

    fs::create_directories(m_folder / "SD" / "Store");
    // A stale backup file is placed here so the check at 620 can show that RegSaveKey replaces the
    // file rather than appending to it.
    WriteFile(m_folder / "SD" / "Store" / "HiveRegistryBackup", "old backup");
    manager.SetMainKey(L"Software\\RHK");
    manager.SetRegistryString(L"SysSetup", L"ConnectionType", L"USB"); // not saved yet
    // The backup path starts with a backslash and lands under the device folder. The backup also
    // holds ConnectionType, which was never saved to the registry file.
    ASSERT_EQ(RegSaveKey(HKEY_LOCAL_MACHINE, L"\\SD\\Store\\HiveRegistryBackup", nullptr), ERROR_SUCCESS);
    const std::string backup = ReadFile(m_folder / "SD" / "Store" / "HiveRegistryBackup");
    EXPECT_NE(backup.find("\"PrintSpeed\" = int 3000"), std::string::npos) << backup;
    EXPECT_NE(backup.find("\"ConnectionType\" = string \"USB\""), std::string::npos) << backup;
    EXPECT_EQ(backup.find("old backup"), std::string::npos);

    OpenKey rhk(L"Software\\RHK");
    ASSERT_EQ(RegSaveKey(rhk.key, L"\\SD\\Store\\rhk.reg", nullptr), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile(m_folder / "SD" / "Store" / "rhk.reg").find("PrintSpeed"), std::string::npos)
        << "a key's backup holds that key alone";
    // A path that climbs out of the device folder with ".." is refused with ERROR_INVALID_NAME.
    EXPECT_EQ(RegSaveKey(HKEY_LOCAL_MACHINE, L"\\..\\outside.reg", nullptr), ERROR_INVALID_NAME);
}

} // namespace
