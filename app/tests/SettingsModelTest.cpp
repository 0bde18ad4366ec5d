// The settings model: what a first start stores, the rules by which each
// setter writes and saves and what it applies to the engine, the LCD and the
// drawing core, the rows' texts, the offsets handed to the label session,
// the password checks and Restore Defaults.
#include "TovraPrinterProperties.h"

#include "CMenuNode.h"
#include "CSessionManager.h"
#include "PanelTest.h"

#include "devices/Devices.h"
#include "devices/PrinterDriverCodes.h"
#include "easel/YInterface.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

namespace settings_model {
namespace {

// Every helper below opens this main key. kAbsent is the default passed to reads, so a read that
// returns it means the value is not stored; none of the stored defaults equals it.
constexpr const wchar_t* kKey = L"Software\\TovraII\\Preferences";
constexpr int kAbsent = -12345;

// PanelTest supplies the test folder and the simulated devices. The fixture adds registry helpers
// that each work through a fresh CRegistryManager, independent of the model under test.
class SettingsModel : public panel_test::PanelTest {
protected:
    // Request recording is switched off here as well, so a test that stops early at a failed
    // ASSERT does not leave the engine recording for the next test.
    void TearDown() override
    {
        devices::Printer().RecordRequests(false);
        PanelTest::TearDown();
    }

    // What the registry holds, as any manager reads it.
    static int Stored(const wchar_t* section, const wchar_t* value)
    {
        CRegistryManager registry;
        registry.SetMainKey(kKey);
        return registry.GetRegistryInt(section, value, kAbsent);
    }
    static double StoredDouble(const wchar_t* section, const wchar_t* value)
    {
        CRegistryManager registry;
        registry.SetMainKey(kKey);
        // The int kAbsent is passed as a double default, so a missing value reads back as
        // -12345.0.
        return registry.GetRegistryDouble(section, value, kAbsent);
    }
    static void Store(const wchar_t* section, const wchar_t* value, int number)
    {
        CRegistryManager registry;
        registry.SetMainKey(kKey);
        registry.SetRegistryInt(section, value, number);
        // The save after each write puts the value into registry.txt before the model under test
        // loads it.
        registry.SaveRegistry();
    }
    static void StoreText(const wchar_t* section, const wchar_t* value, const wchar_t* text)
    {
        CRegistryManager registry;
        registry.SetMainKey(kKey);
        registry.SetRegistryString(section, value, text);
        registry.SaveRegistry();
    }

    // What a first start stores, saved, and the two values it leaves absent.
    static void StoreEveryDefault()
    {
        // The setter test calls this before every case, so each case starts from the same stored
        // values. That includes ConnectionType and Password Enabled, which a first start leaves
        // absent, so their cases can expect 0 afterwards.
        CRegistryManager registry;
        registry.SetMainKey(kKey);
        for (const auto& [section, value, number] :
             {std::tuple{L"Display", L"Contrast", 48}, {L"Display", L"ContrastIndex", 10},
              {L"General", L"Units", 0}, {L"General", L"CutSetting", 1}, {L"General", L"Mirror", 0},
              {L"General", L"HorzOffset", 10}, {L"General", L"VertOffset", 10},
              {L"General", L"SleepInterval", 60}, {L"General", L"ConnectionType", 0},
              {L"Output", L"PrintSpeed", 3000}, {L"Output", L"EnergyDensityIndex", 5},
              {L"Password", L"Enabled", 0}}) {
            registry.SetRegistryInt(section, value, number);
        }
        registry.SetRegistryDouble(L"Output", L"EnergyDensity", 1.0);
        registry.SaveRegistry();
    }

    // The file is read whole. If it cannot be opened, the copy sets failbit on the string stream
    // and the result is an empty string.
    std::string RegistryFile() const
    {
        std::ifstream file(Folder() / "registry.txt");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Changes whenever a save replaces the registry file.
    std::string FileStamp() const
    {
        // The stamp joins the inode with the nanosecond part of the modification time, and is
        // "none" when stat fails. A save that puts a new file in place changes the inode, and a
        // rewrite of the same file changes the nanoseconds.
        struct stat info {};
        if (::stat((Folder() / "registry.txt").c_str(), &info) != 0) return "none";
        return std::to_string(info.st_ino) + "/" + std::to_string(info.st_mtim.tv_nsec);
    }

    // The six options are returned in the order GetPrintOptions fills them. In these tests index 2
    // follows the cut setting and index 5 the mirror setting.
    static std::array<int, 6> PrintOptions(const YInterface& core)
    {
        std::array<int, 6> o{};
        core.GetPrintOptions(o[0], o[1], o[2], o[3], o[4], o[5]);
        return o;
    }

    // A drawing core owned by the fixture; LoadAllSettings and CSessionManager write their options
    // into it.
    YInterface m_core;
};

TEST_F(SettingsModel, AFirstStartStoresEachDefaultAndAppliesIt)
{
    // The LCD contrast is set to 40 first, so the later check for 48 shows that the load applied
    // the stored contrast.
    TovraSupport::setCurrentContrast(40);
    TovraPrinterProperties model;
    model.LoadAllSettings(&m_core);

    struct Case {
        const wchar_t* section;
        const wchar_t* value;
        int stored;
    };
    const Case cases[] = {
        {L"Display", L"Contrast", 48},        {L"Display", L"ContrastIndex", 10},
        {L"General", L"Units", 0},            {L"General", L"CutSetting", 1},
        {L"General", L"Mirror", 0},           {L"General", L"HorzOffset", 10},
        {L"General", L"VertOffset", 10},      {L"General", L"SleepInterval", 60},
        {L"Output", L"PrintSpeed", 3000},     {L"Output", L"EnergyDensityIndex", 5},
        {L"General", L"ConnectionType", kAbsent}, {L"Password", L"Enabled", kAbsent},
    };
    // The checks run twice: once after the first start and once after a second load, which must
    // leave every value as it was.
    auto expectStored = [&](const char* when) {
        for (const Case& c : cases) {
            EXPECT_EQ(Stored(c.section, c.value), c.stored) << when << ": " << c.value;
        }
        EXPECT_EQ(StoredDouble(L"Output", L"EnergyDensity"), 1.0) << when;
        CRegistryManager registry;
        registry.SetMainKey(kKey);
        // None of the three password codes may be written on a first start.
        for (const wchar_t* code : {L"User", L"BackDoor", L"Advanced"}) {
            EXPECT_EQ(registry.GetRegistryString(L"Password", code, L"absent"), L"absent") << when;
        }
    };
    expectStored("first start");
    EXPECT_EQ(devices::Display().State().contrast, 48);
    // SleepInterval 60 is in seconds; it reaches the backlight as 60 × 1000 = 60000 ms.
    EXPECT_EQ(devices::Display().State().backlightTimeout, 60000u);
    EXPECT_EQ(devices::Printer().State().uiSoftwareVersion, "1.0.4") << "the version of printer type 63";
    // Stored CutSetting 1 and Mirror 0 show up in the core's options at index 2 and index 5.
    EXPECT_EQ(PrintOptions(m_core)[2], 1);
    EXPECT_EQ(PrintOptions(m_core)[5], 0);
    EXPECT_EQ(model.m_PasswordEnabled, TovraPrinterProperties::PASSWORD_OFF);

    // The next start finds everything and saves nothing.
    const std::string stamp = FileStamp();
    TovraPrinterProperties again;
    again.LoadAllSettings(&m_core);
    expectStored("next start");
    EXPECT_EQ(FileStamp(), stamp);
    EXPECT_EQ(again.m_nPrintSpeed, 3000);
    // The contrast text comes from the stored index 10, not from the contrast value 48.
    EXPECT_EQ(again.GetContrastText(), L"10");
}

// The start-up load reads the engine's supply cells into the model; cells
// that cannot be read leave it empty.
TEST_F(SettingsModel, TheStartUpLoadReadsTheSupplyCells)
{
    TovraPrinterProperties model;
    model.LoadAllSettings(&m_core);
    // The supply number, name and print width all come from the engine's memcell cells during
    // LoadAllSettings.
    EXPECT_EQ(model.m_SupplyInfo.GetSupplyYNumber(), CString(L"Y 2000001"));
    EXPECT_EQ(model.m_SupplyInfo.GetSupplyName(), CString(L"LABEL 4.00 x 6.00"));
    EXPECT_EQ(model.m_SupplyInfo.m_nPrintWidth, 1200);

    // With the memcell read failing, the model's supply fields stay empty and the print width
    // stays 0.
    devices::Printer().FailControlCode(IOCTL_PRN_GET_MEMCELL_DATA);
    TovraPrinterProperties unread;
    unread.LoadAllSettings(&m_core);
    // The failure is cleared straight after the load, so it does not affect later tests that share
    // the engine.
    devices::Printer().ClearFailures();
    EXPECT_EQ(unread.m_SupplyInfo.GetSupplyYNumber(), CString());
    EXPECT_EQ(unread.m_SupplyInfo.m_nPrintWidth, 0);
}

TEST_F(SettingsModel, EachSetterWritesAndSavesByItsRuleAndAppliesWhereItShould)
{
    struct Case {
        // stored is what the value holds after the setter, and saved tells whether the setter
        // wrote the registry file. applied defaults to a no-op, for cases with no device effect to
        // check.
        const char* what;
        std::function<void(TovraPrinterProperties&)> set;
        const wchar_t* section;
        const wchar_t* value;
        int stored; // afterwards
        bool saved;
        std::function<void()> applied = [] {};
    };
    const Case cases[] = {
        {"equal contrast, other index", [](auto& m) { m.SaveContrast(48, 3); }, L"Display", L"ContrastIndex", 10,
         false, [] { EXPECT_EQ(devices::Display().State().contrast, 33) << "the LCD is not touched"; }},
        {"new contrast", [](auto& m) { m.SaveContrast(40, 4); }, L"Display", L"ContrastIndex", 4, true},
        {"equal density, other index", [](auto& m) { m.SaveEnergyDensity(1.0, 7); }, L"Output",
         L"EnergyDensityIndex", 5, false},
        {"new density", [](auto& m) { m.SaveEnergyDensity(1.05, 7); }, L"Output", L"EnergyDensityIndex", 7, true,
         [] { EXPECT_EQ(devices::Printer().State().energyDensity, 1.0) << "the engine is not touched"; }},
        {"equal sleep interval", [](auto& m) { m.SaveSleepInterval(60); }, L"General", L"SleepInterval", 60, false,
         [] { EXPECT_EQ(devices::Display().State().backlightTimeout, 60000u) << "applied all the same"; }},
        {"new sleep interval", [](auto& m) { m.SaveSleepInterval(300); }, L"General", L"SleepInterval", 300, true,
         [] { EXPECT_EQ(devices::Display().State().backlightTimeout, 300000u); }},
        {"equal speed", [](auto& m) { EXPECT_TRUE(m.SavePrintSpeed(3000)); }, L"Output", L"PrintSpeed", 3000, false,
         [] { EXPECT_EQ(devices::Printer().State().printSpeed, 3000u) << "the engine's 2000 put right"; }},
        {"speed 4000", [](auto& m) { EXPECT_TRUE(m.SavePrintSpeed(4000)); }, L"Output", L"PrintSpeed", 4000, true,
         [] { EXPECT_EQ(devices::Printer().State().printSpeed, 4000u); }},
        {"speed 4001", [](auto& m) { EXPECT_FALSE(m.SavePrintSpeed(4001)); }, L"Output", L"PrintSpeed", 3000, false,
         [] { EXPECT_EQ(devices::Printer().State().printSpeed, 2000u); }},
        {"speed -1", [](auto& m) { EXPECT_FALSE(m.SavePrintSpeed(static_cast<DWORD>(-1))); }, L"Output",
         L"PrintSpeed", 3000, false},
        {"equal cut setting", [](auto& m) { m.SaveCutSetting(1); }, L"General", L"CutSetting", 1, false},
        {"new cut setting", [](auto& m) { m.SaveCutSetting(0); }, L"General", L"CutSetting", 0, true},
        {"new mirror", [](auto& m) { m.SaveMirror(1); }, L"General", L"Mirror", 1, true},
        {"units toggled", [](auto& m) { m.ToggleUnits(); }, L"General", L"Units", 1, true},
        {"equal offset", [](auto& m) { EXPECT_TRUE(m.SaveOffset(false, 10)); }, L"General", L"HorzOffset", 10, true},
        {"offset 21", [](auto& m) { EXPECT_FALSE(m.SaveOffset(true, 21)); }, L"General", L"VertOffset", 10, false},
        {"equal connection type",
         [](auto& m) { m.SaveConnectionType(TovraPrinterProperties::PrinterConnectionSettings::ALL_CONNECTIONS); },
         L"General", L"ConnectionType", 0, true},
        {"equal protection", [](auto& m) { m.SavePasswordEnabled(TovraPrinterProperties::PASSWORD_OFF); },
         L"Password", L"Enabled", 0, true},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreEveryDefault();
        TovraPrinterProperties model;
        model.LoadAllSettings(&m_core);
        // Engine speed 2000, LCD contrast 33 and backlight 0 are set after the load, so the
        // applied checks see only what the setter does.
        devices::Printer().UpdateState([](devices::EngineState& s) { s.printSpeed = 2000; });
        TovraSupport::setCurrentContrast(33);
        TovraSupport::SetBacklightTimeout(0);
        // A save commits every write made so far, this one too.
        const std::string pendingName = "Pending" + std::to_string(++caseNumber);
        CRegistryManager pending;
        pending.SetMainKey(kKey);
        // This write goes through another manager and is not saved. It reaches registry.txt only
        // if the setter's own save commits it.
        pending.SetRegistryInt(L"Test", CString(std::wstring(pendingName.begin(), pendingName.end())), 1);
        c.set(model);
        EXPECT_EQ(Stored(c.section, c.value), c.stored);
        // The search looks for the name in double quotes, so it only matches the name as a whole.
        EXPECT_EQ(RegistryFile().find('"' + pendingName + '"') != std::string::npos, c.saved);
        c.applied();
    }
}

TEST_F(SettingsModel, StoredSpeedAndDensityAtStartUp)
{
    // 5000 is above the 4000 that SavePrintSpeed accepts.
    Store(L"Output", L"PrintSpeed", 5000);
    CRegistryManager registry;
    registry.SetMainKey(kKey);
    // A stored density of 0.9 with index 2, which the engine also holds.
    registry.SetRegistryDouble(L"Output", L"EnergyDensity", 0.9);
    registry.SetRegistryInt(L"Output", L"EnergyDensityIndex", 2);
    registry.SaveRegistry();
    devices::Printer().UpdateState([](devices::EngineState& s) { s.energyDensity = 0.9; });
    devices::Printer().RecordRequests(true);

    TovraPrinterProperties model;
    model.LoadAllSettings(&m_core);
    // The refused speed is still taken into the model and kept in the registry. It is just never
    // sent, so the engine stays at 3000.
    EXPECT_EQ(model.m_nPrintSpeed, 5000) << "taken into the model";
    EXPECT_EQ(Stored(L"Output", L"PrintSpeed"), 5000);
    for (const auto& request : devices::Printer().RecordedRequests()) {
        EXPECT_NE(request.code, IOCTL_PRN_SET_PRINT_SPEED) << "a speed the model refuses is not sent";
    }
    EXPECT_EQ(devices::Printer().State().printSpeed, 3000u);

    // The density is not kept: model, registry value, index and engine all go back to 1.0 and
    // index 5.
    EXPECT_EQ(model.m_dEnergyDensity, 1.0);
    EXPECT_EQ(model.GetEnergyText(), L"5");
    EXPECT_EQ(StoredDouble(L"Output", L"EnergyDensity"), 1.0);
    EXPECT_EQ(Stored(L"Output", L"EnergyDensityIndex"), 5);
    EXPECT_EQ(devices::Printer().State().energyDensity, 1.0);
}

TEST_F(SettingsModel, RowTexts)
{
    TovraPrinterProperties model;
    model.LoadAllSettings(&m_core);
    struct SpeedCase {
        DWORD speed;
        const wchar_t* inches;
        const wchar_t* millimetres;
    };
    // The speed is read from the engine each time. Inches are whole units per 1000, and the
    // millimetre texts match the whole inches × 25.4, rounded: 2 → 50.8 → "51", 4 → 101.6 → "102".
    // For 400 this gives 0 in, so "0" in inches and " 0", with a leading space, in millimetres.
    for (const SpeedCase& c : {SpeedCase{3000, L"3", L"76"}, SpeedCase{2000, L"2", L"51"},
                               SpeedCase{4000, L"4", L"102"}, SpeedCase{400, L"0", L" 0"}}) {
        devices::Printer().UpdateState([&](devices::EngineState& s) { s.printSpeed = c.speed; });
        EXPECT_EQ(model.FormatPrintSpeed(), c.inches) << c.speed;
        EXPECT_EQ(model.m_nPrintSpeed, static_cast<int>(c.speed));
        model.ToggleUnits();
        EXPECT_EQ(model.FormatPrintSpeed(), c.millimetres) << c.speed;
        model.ToggleUnits();
    }

    struct OffsetCase {
        int index;
        const wchar_t* inches;
        const wchar_t* millimetres;
    };
    // Index 10 is zero offset, and each step is 0.01 in or 0.25 mm. So 13 gives 0.03 in and 0.75
    // mm, and 0 gives -0.10 in and -2.50 mm. Indexes outside 0 to 20 give empty text.
    for (const OffsetCase& c : {OffsetCase{0, L"-0.10", L"-2.50"}, OffsetCase{10, L"0.00", L"0.00"},
                                OffsetCase{20, L"0.10", L"2.50"}, OffsetCase{13, L"0.03", L"0.75"},
                                OffsetCase{21, L"", L""}, OffsetCase{-1, L"", L""}}) {
        EXPECT_EQ(model.FormatOffsetEntry(c.index), c.inches) << c.index;
        model.ToggleUnits();
        EXPECT_EQ(model.FormatOffsetEntry(c.index), c.millimetres) << c.index;
        EXPECT_EQ(model.GetUnitsName(), L"Millimeters");
        model.ToggleUnits();
    }
    // Toggling twice returns to inches, and the stored Units is 0 again.
    EXPECT_EQ(model.GetUnitsName(), L"Inches");
    EXPECT_EQ(Stored(L"General", L"Units"), 0);

    // A cut setting of 7 is shown as "Never".
    model.SaveCutSetting(7);
    EXPECT_EQ(model.GetCutSettingText(), L"Never");
    model.SaveCutSetting(0);
    EXPECT_EQ(model.GetCutSettingText(), L"Label");
    model.SaveMirror(1);
    EXPECT_EQ(model.GetMirrorText(), L"On");
    // The interval is in seconds, and the minutes text is truncated: 90 s shows as "1". 90 also
    // maps to sleep-list index 0.
    model.SaveSleepInterval(90);
    EXPECT_EQ(model.FormatSleepMinutes(), L"1");
    EXPECT_EQ(model.GetSleepIntervalIndex(), 0);
    model.SaveSleepInterval(600);
    EXPECT_EQ(model.GetSleepIntervalIndex(), 9) << "ten minutes stored: past the five rows";
}

TEST_F(SettingsModel, CutAndMirrorLeaveTheOtherPrintOptionsAsTheyWere)
{
    // These options are set before the load. The load then changes only index 2, the stored cut
    // setting 1, and index 5, the stored mirror 0. The others stay as set.
    m_core.SetPrintOptions(1, 1, 0, 1, 1, 0);
    TovraPrinterProperties model;
    model.LoadAllSettings(&m_core);
    EXPECT_EQ(PrintOptions(m_core), (std::array<int, 6>{1, 1, 1, 1, 1, 0}));
    model.SaveMirror(1);
    model.SaveCutSetting(2);
    EXPECT_EQ(PrintOptions(m_core), (std::array<int, 6>{1, 1, 2, 1, 1, 1}));
    // After a job resets all six options, ApplyPrintOptions writes back only the cut setting 2 and
    // mirror 1.
    m_core.SetPrintOptions(0, 0, 0, 0, 0, 0); // as a job leaves them
    model.ApplyPrintOptions();
    EXPECT_EQ(PrintOptions(m_core), (std::array<int, 6>{0, 0, 2, 0, 0, 1}));
}

TEST_F(SettingsModel, OffsetsReachTheSessionInInches)
{
    // Both stored indexes are outside 0 to 20.
    Store(L"General", L"HorzOffset", 99);
    Store(L"General", L"VertOffset", -4);
    TovraPrinterProperties model;
    model.LoadAllSettings(&m_core);
    EXPECT_EQ(model.m_nHorzOffset, 10) << "an index outside the table loads as no offset";
    EXPECT_EQ(model.m_nVertOffset, 10);
    EXPECT_EQ(model.FormatOffset(false), L"0.00");

    // Before the session exists: model and registry only.
    EXPECT_TRUE(model.SaveOffset(true, 12));
    EXPECT_EQ(Stored(L"General", L"VertOffset"), 12);

    CSessionManager session(&m_core);
    model.SetLabelSession(&session);
    // The units are switched to millimetres before the offset is saved. The session still gets
    // inches: index 20 gives X 0.10, and the earlier vertical index 12 gives Y 0.02.
    model.ToggleUnits();
    EXPECT_EQ(model.FormatOffsetEntry(20), L"2.50");
    EXPECT_TRUE(model.SaveOffset(false, 20));
    EXPECT_FLOAT_EQ(session.getXOffset(), 0.10f);
    EXPECT_FLOAT_EQ(session.getYOffset(), 0.02f);
    EXPECT_EQ(model.FormatOffset(false), L"2.50");
    // A refused index leaves the model's horizontal offset at 20.
    EXPECT_FALSE(model.SaveOffset(false, 21));
    EXPECT_EQ(model.m_nHorzOffset, 20);
}

TEST_F(SettingsModel, Passwords)
{
    // storedUser set means a User code is written before the load; std::nullopt means nothing is
    // written for the case.
    struct Case {
        const char* what;
        std::optional<const wchar_t*> storedUser; // none: absent
        const wchar_t* entry;
        bool user;
        bool advanced;
    };
    // Cases without a stored code run first, because a StoreText write stays in the registry for
    // all later iterations of the loop. The default user code counts only while no User code is
    // stored, and the master code always counts as a user code. The advanced code is accepted only
    // by IsAdvancedPassword, and a prefix of a code is rejected.
    const Case cases[] = {
        {"the default User code", std::nullopt, L"RUDD", true, false},
        {"the master code", std::nullopt, L"UUDDUDUD", true, false},
        {"the advanced code", std::nullopt, L"RRDDRRDD", false, true},
        {"the beginning of a code", std::nullopt, L"RUD", false, false},
        {"nothing", std::nullopt, L"", false, false},
        {"an older code in the clear", L"LRLR", L"LRLR", true, false},
        {"the default once another is stored", L"LRLR", L"RUDD", false, false},
        {"an empty stored code", L"", L"", true, false},
        {"a hash that does not read", L"$pbkdf2-sha256$1$zz$00", L"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.storedUser) StoreText(L"Password", L"User", *c.storedUser);
        TovraPrinterProperties model;
        model.LoadPasswords();
        EXPECT_EQ(model.IsUserPassword(c.entry), c.user);
        EXPECT_EQ(model.IsAdvancedPassword(c.entry), c.advanced);
    }
}

TEST_F(SettingsModel, AChangedPasswordIsStoredAsAHash)
{
    StoreText(L"Password", L"User", L"LRLR");
    // 2 is stored here to show that any value other than 0 loads as on.
    Store(L"Password", L"Enabled", 2);
    TovraPrinterProperties model;
    model.LoadPasswords();
    EXPECT_EQ(model.m_PasswordEnabled, TovraPrinterProperties::PASSWORD_ON) << "any number but 0 is on";

    model.SaveUserPassword(L"LLDD");
    EXPECT_TRUE(model.IsUserPassword(L"LLDD"));
    EXPECT_FALSE(model.IsUserPassword(L"LRLR"));
    EXPECT_TRUE(model.IsUserPassword(L"UUDDUDUD"));
    // The saved file must hold a User entry, but none of the codes may appear in it as plain text.
    const std::string file = RegistryFile();
    EXPECT_NE(file.find("\"User\""), std::string::npos);
    for (const char* code : {"LLDD", "LRLR", "RUDD", "UUDDUDUD", "RRDDRRDD"}) {
        EXPECT_EQ(file.find(code), std::string::npos) << code << " in the clear";
    }

    // The next start reads the hash back; the same code hashes differently.
    TovraPrinterProperties next;
    next.LoadPasswords();
    EXPECT_TRUE(next.IsUserPassword(L"LLDD"));
    EXPECT_FALSE(next.IsUserPassword(L"LLD"));
    next.SaveUserPassword(L"LLDD");
    // Saving the same code again gives a different stored string, because each hash gets a new
    // salt.
    EXPECT_NE(next.m_UserPassword, model.m_UserPassword) << "a new salt";

    // Master and advanced codes set from outside are checked the same way.
    StoreText(L"Password", L"BackDoor", L"DDDD");
    // This copies the stored hash of LLDD into Advanced, so the advanced check accepts LLDD and no
    // longer the built-in RRDDRRDD.
    StoreText(L"Password", L"Advanced", model.m_UserPassword.GetString());
    next.LoadPasswords();
    EXPECT_TRUE(next.IsUserPassword(L"DDDD"));
    EXPECT_FALSE(next.IsUserPassword(L"UUDDUDUD"));
    EXPECT_TRUE(next.IsAdvancedPassword(L"LLDD"));
    EXPECT_FALSE(next.IsAdvancedPassword(L"RRDDRRDD"));
}

// A page that records the model's calls into one list.
class RecordingPage : public CMenuNode {
public:
    // The page keeps a reference to the caller's list. The list must outlive the page; in the test
    // it is declared before the pages.
    RecordingPage(const char* name, std::vector<std::string>& calls)
        : CMenuNode(nullptr, CRect(0, 0, 132, 16)), m_name(name), m_calls(calls)
    {
    }
    bool updatetext() override
    {
        // Each call is logged with the page name as a prefix, so the shared list keeps the order
        // of calls across the three pages.
        m_calls.push_back(m_name + ".updatetext");
        return true;
    }
    bool updateselected() override
    {
        m_calls.push_back(m_name + ".updateselected");
        return true;
    }

private:
    std::string m_name;
    std::vector<std::string>& m_calls;
};

TEST_F(SettingsModel, RestoreDefaults)
{
    // Speed 2000 and contrast 60 with index 17 are saved. The two toggles leave units at inches.
    TovraPrinterProperties model;
    model.LoadAllSettings(&m_core);
    model.SavePrintSpeed(2000);
    model.SaveContrast(60, 17);
    model.ToggleUnits();
    model.ToggleUnits(); // "Units" holds 0 again

    std::vector<std::string> calls;
    RecordingPage units("units", calls), language("language", calls), communications("communications", calls);
    // Only these three node pointers are set on the model.
    model.m_pUnitsNode = &units;
    model.m_pLanguageNode = &language;
    model.m_pCommunicationsNode = &communications;
    // No contrast or sleep page was built.
    const std::string stamp = FileStamp();
    model.RestoreDefaults();

    // RestoreDefaults refreshes the units page's text and selection, then the language text, then
    // the communications text.
    EXPECT_EQ(calls, (std::vector<std::string>{"units.updatetext", "units.updateselected", "language.updatetext",
                                               "communications.updatetext"}));
    // Contrast goes back to 48 with index 10, both stored and on the LCD.
    EXPECT_EQ(Stored(L"Display", L"Contrast"), 48);
    EXPECT_EQ(Stored(L"Display", L"ContrastIndex"), 10);
    EXPECT_EQ(model.GetContrastText(), L"10");
    EXPECT_EQ(devices::Display().State().contrast, 48);
    EXPECT_EQ(Stored(L"General", L"Units"), 0);
    EXPECT_NE(FileStamp(), stamp) << "saved";
    EXPECT_EQ(model.GetUnitsName(), L"Inches");
    // The print speed is left alone, at 2000 both in the registry and in the engine.
    EXPECT_EQ(Stored(L"Output", L"PrintSpeed"), 2000);
    EXPECT_EQ(devices::Printer().State().printSpeed, 2000u);

    // With units written alone, the file changes too.
    const std::string before = FileStamp();
    // A second restore, with every default already in place, still changes the file.
    model.RestoreDefaults();
    EXPECT_NE(FileStamp(), before) << "\"Units\" written when already 0";
}

} // namespace
} // namespace settings_model
