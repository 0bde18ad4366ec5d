// KZSettings: the saved language in both registry modes, the screen font,
// the USB folder and the direct registry helpers.
#include "KZControlsStartup.h"
#include "KZSettings.h"
#include "PanelLog.h"

#include "bedrock/PrinterModel.h"
#include "keystore/CRegistryManager.h"
#include "keystore/WinReg.h"
#include "testkit/DeviceFolderTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The same key that the manager helpers reach as the main key plus "LocalSetup". It is used for
// direct reads and writes.
constexpr const wchar_t* kLocalSetupKey = L"Software\\RHK\\SysSetup\\LocalSetup";

class Settings : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders();
        // m_bInitialized is shared across instances, so it is reset to make the first KZSettings
        // in each test load from the registry again.
        KZSettings::m_bInitialized = false;
        // Captures each panel log line so tests can check what was, or was not, logged.
        SetPanelLogSink([this](const CString& line) { m_log.push_back(line); });
    }
    void TearDown() override
    {
        SetPanelLogSink(nullptr);
        // Puts back the default printer model, which UseDirectRegistry changes.
        bedrock::SetPrinterModel({});
        KZSettings::m_bInitialized = false;
        DeviceFolderTest::TearDown();
    }

    // The language saved directly under its key (true) or through a registry
    // manager (false).
    static void UseDirectRegistry(bool direct)
    {
        bedrock::PrinterModel model;
        // velnorRegistry set to true selects the registry manager. Every other field of the model
        // is left at its default.
        model.velnorRegistry = !direct;
        bedrock::SetPrinterModel(model);
    }

    static CString ManagerRead(const wchar_t* value)
    {
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\RHK\\SysSetup");
        // "(none)" comes back when the value is missing. A text of "(none)" saved by other code
        // would read the same.
        return registry.GetRegistryString(L"LocalSetup", value, L"(none)");
    }

    static void ManagerWrite(const wchar_t* value, const wchar_t* text)
    {
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\RHK\\SysSetup");
        registry.SetRegistryString(L"LocalSetup", value, text);
    }

    std::vector<CString> m_log;
};

TEST_F(Settings, ThePrefixIsTheSavedOneOrEnglish)
{
    struct Case {
        bool direct;
        const wchar_t* saved; // null: none
        const wchar_t* prefix;
    };
    // Those without a saved prefix first: the registry keeps what the
    // others save.
    const Case cases[] = {
        {false, nullptr, L"EN_"},
        {true, nullptr, L"EN_"},
        {false, L"DE_", L"DE_"},
        {true, L"FR_", L"FR_"},
    };
    for (const Case& c : cases) {
        UseDirectRegistry(c.direct);
        if (c.saved) {
            ManagerWrite(L"LanguagePrefix", c.saved);
        }
        // Reset before each case, because otherwise the constructor would keep the state loaded in
        // the earlier case.
        KZSettings::m_bInitialized = false;
        KZSettings settings;
        EXPECT_EQ(settings.LanguagePrefix(), c.prefix) << (c.direct ? "direct " : "managed ")
                                                       << (c.saved ? "saved" : "none");
        // Building a KZSettings sets the shared flag.
        EXPECT_TRUE(KZSettings::m_bInitialized);
    }
}

TEST_F(Settings, ALanguageSetOneWayReadsBackTheOther)
{
    // The key is created first. The direct half below needs it, as
    // ADirectSaveWithoutTheKeyIsLogged shows.
    ManagerWrite(L"LanguagePrefix", L"EN_"); // the key, as a device has it

    UseDirectRegistry(false);
    KZSettings managed;
    managed.LanguagePrefix();
    managed.SetLanguage(L"German", L"DE_");
    // A managed save can be read by the direct helper, and a direct save by the manager below. An
    // empty log means neither write failed.
    EXPECT_EQ(KZSettings::GetRegString(kLocalSetupKey, L"LanguagePrefix", L"(none)"), L"DE_");
    EXPECT_EQ(managed.GetUntranslatedLanguage(), L"German");
    managed.LoadSavedSettings();
    EXPECT_EQ(managed.LanguagePrefix(), L"DE_");

    UseDirectRegistry(true);
    KZSettings direct;
    direct.SetLanguage(L"French", L"FR_");
    EXPECT_EQ(ManagerRead(L"LanguagePrefix"), L"FR_");
    EXPECT_EQ(ManagerRead(L"UntranslatedLanguage"), L"French");
    EXPECT_EQ(direct.LanguagePrefix(), L"FR_");
    EXPECT_TRUE(m_log.empty());
}

// Without its key a direct write saves nothing: the language holds until the
// program ends, and the log says why it is lost then.
TEST_F(Settings, ADirectSaveWithoutTheKeyIsLogged)
{
    UseDirectRegistry(true);
    KZSettings settings;
    settings.LanguagePrefix();
    // With no LocalSetup key, the direct write stores nothing. The new prefix lives only in
    // memory, and one log line naming the key records the failure.
    settings.SetLanguage(L"German", L"DE_");
    EXPECT_EQ(settings.LanguagePrefix(), L"DE_");
    EXPECT_EQ(ManagerRead(L"LanguagePrefix"), L"(none)");
    EXPECT_EQ(ManagerRead(L"UntranslatedLanguage"), L"(none)");
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_GE(m_log[0].Find(L"LocalSetup"), 0);
}

TEST_F(Settings, ANewDeviceFolderGetsTheKeyOfTheSavedLanguage)
{
    UseDirectRegistry(true);
    // On a folder with no saved language, the key is created holding EN_ and English.
    EnsureSavedLanguageKey();
    EXPECT_EQ(ManagerRead(L"LanguagePrefix"), L"EN_");
    EXPECT_EQ(ManagerRead(L"UntranslatedLanguage"), L"English");
    KZSettings settings;
    settings.SetLanguage(L"German", L"DE_");
    // After German is set, the second call leaves the key reading DE_.
    EnsureSavedLanguageKey();
    EXPECT_EQ(ManagerRead(L"LanguagePrefix"), L"DE_");
    EXPECT_TRUE(m_log.empty());
}

TEST_F(Settings, TheScreenFontComesFromTheLanguagesFile)
{
    struct Case {
        const char* name;
        const wchar_t* language; // null: none saved
        const char* languagesIni; // null: no file
        const wchar_t* font;
    };
    // The font is the Screenfont of the saved language's section in Windows\languages.ini. English
    // is used when no language is saved. Tahoma is used when there is no file, no such section or
    // no Screenfont. Cases that save a language come last, because a saved language remains for
    // the rest of the test.
    const Case cases[] = {
        {"no file", nullptr, nullptr, L"Tahoma"},
        {"English by default", nullptr, "[English]\r\nScreenfont=Arial\r\n", L"Arial"},
        {"English without a font", nullptr, "[English]\r\nGerman=German\r\n", L"Tahoma"},
        {"the saved language", L"German", "[English]\r\nScreenfont=Arial\r\n[German]\r\nScreenfont=Courier\r\n",
         L"Courier"},
        {"a language the file lacks", L"Korean", "[English]\r\nScreenfont=Arial\r\n", L"Tahoma"},
    };
    for (const Case& c : cases) {
        if (c.language) {
            ManagerWrite(L"UntranslatedLanguage", c.language);
        }
        // The file from the previous case is removed, so a case with no file really has none.
        std::filesystem::remove(Folder() / "Windows" / "languages.ini");
        if (c.languagesIni) {
            Files().MakeFile("Windows/languages.ini", c.languagesIni);
        }
        KZSettings settings;
        EXPECT_EQ(settings.m_strScreenFont, c.font) << c.name;
    }
}

TEST_F(Settings, TheUsbDriveMayBeOnTheStorageCard)
{
    {
        KZSettings settings;
        // With the default folders, the USB folder is \Hard Disk.
        EXPECT_EQ(settings.m_strUSBDir, L"\\Hard Disk");
        EXPECT_EQ(settings.m_strLanyardPath, L"\\Windows\\\\Lanyard.exe");
        EXPECT_EQ(settings.m_strSafeUpgradeDir, L"\\Store\\SafeUpgrade\\");
    }
    std::filesystem::remove_all(Folder() / "Hard Disk");
    // When \Hard Disk is missing but \Storage Card\Hard Disk exists, the USB folder moves there,
    // and the Ferrule and Sprocket paths move with it.
    Files().MakeFolder("Storage Card/Hard Disk");
    KZSettings settings;
    EXPECT_EQ(settings.m_strUSBDir, L"\\Storage Card\\Hard Disk");
    EXPECT_EQ(settings.m_strFerrulePath, L"\\Storage Card\\Hard Disk\\Ferrule.exe");
    EXPECT_EQ(settings.m_strSprocketPath, L"\\Storage Card\\Hard Disk\\Sprocket.exe");
}

// A direct read holds 255 characters and the closing zero: a longer text
// gives the default.
TEST_F(Settings, DirectRegistryTextsLongerThan255CharactersGiveTheDefault)
{
    const std::wstring fits(255, L'x');
    ManagerWrite(L"Fits", fits.c_str());
    ManagerWrite(L"Long", std::wstring(256, L'x').c_str());
    ManagerWrite(L"Short", L"EN_");
    CRegistryManager numbers;
    numbers.SetMainKey(kLocalSetupKey);
    // An empty subkey writes the number directly under the main key, next to the texts.
    numbers.SetRegistryInt(L"", L"Number", 7);

    EXPECT_EQ(KZSettings::GetRegString(kLocalSetupKey, L"Fits", L"-"), CString(fits.c_str()));
    EXPECT_EQ(KZSettings::GetRegString(kLocalSetupKey, L"Long", L"-"), L"-");
    EXPECT_EQ(KZSettings::GetRegString(kLocalSetupKey, L"Short", L"-"), L"EN_");
    EXPECT_EQ(KZSettings::GetRegString(kLocalSetupKey, L"Number", L"-"), L"-") << "a number is no text";
    EXPECT_EQ(KZSettings::GetRegString(kLocalSetupKey, L"Absent", L"-"), L"-");
    EXPECT_EQ(KZSettings::GetRegString(L"Software\\Nowhere", L"Short", L"-"), L"-");

    // Saving to a key that does not exist fails with ERROR_FILE_NOT_FOUND and creates nothing, so
    // the read still gives the default.
    EXPECT_EQ(KZSettings::SaveRegString(L"Software\\Nowhere", L"Value", L"x"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(KZSettings::GetRegString(L"Software\\Nowhere", L"Value", L"-"), L"-");
    EXPECT_EQ(KZSettings::SaveRegString(kLocalSetupKey, L"Value", L"saved"), ERROR_SUCCESS);
    EXPECT_NE(Files().Contents("registry.txt").find("saved"), std::string::npos) << "written and flushed";
}

} // namespace
