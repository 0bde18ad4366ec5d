// The setting pages of the menu, driven with the panel keys: the password
// pages with codes typed into the real dialogs, the speed and offset rows in
// both units, and mirror printing down to the printed label.
#include "MenuTestFixture.h"
#include "PageTestSupport.h"

#include "CSessionManager.h"
#include "CTovraMenuScrollingWnd.h"

#include "devices/PrinterDriverCodes.h"
#include "easel/ImageFile.h"
#include "jobgate/YServerInterface.h"
#include "keystore/CRegistryManager.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace menu_test {
namespace settings_pages {
namespace {

// The registry key under which Stored reads the values that the setting pages save.
constexpr const wchar_t* kPreferences = L"Software\\TovraII\\Preferences";
// The User code of a new printer.
const std::vector<UINT> kUserCode = {VK_RIGHT, VK_UP, VK_DOWN, VK_DOWN};

class SettingsPages : public MenuTest {
protected:
    // Stops request recording and clears the control-code failures that the speed test sets,
    // before the base teardown runs, so the next test starts with a printer that answers every
    // request.
    void TearDown() override
    {
        devices::Printer().RecordRequests(false);
        devices::Printer().ClearFailures();
        MenuTest::TearDown();
    }

    TovraPrinterProperties& Settings() { return m_main->PrinterProperties(); }

    // An entry typed into the password dialog titled title, confirmed with
    // Return or cancelled with the Menu key, queued before the key that
    // opens the dialog.
    void QueueEntry(const wchar_t* title, const std::vector<UINT>& keys, bool cancel = false)
    {
        // The check is queued, so it runs only after the key that opens the dialog has shown it.
        // Each key is then typed into that dialog, and Return or the Menu key closes it.
        Then([this, title] { EXPECT_TRUE(Shows(title)) << Screen(); });
        for (UINT key : keys) ThenPress(key);
        ThenPress(cancel ? VK_MENU : VK_RETURN);
    }
    // From the top list into Tools > Password, through the gate.
    void OpenPasswordList(const std::vector<UINT>& code = kUserCode)
    {
        // Resetting to the root lets every call start from the top list, wherever the previous
        // case left the menu.
        Menu().ResetToRoot();
        Enter({L"Tools"});
        Select(L"Password");
        QueueEntry(L"Enter Password", code);
        Key(VK_RETURN);
        // Fails unless every queued step, the gate's entry included, was used up by the Return.
        ASSERT_TRUE(StepsDone());
        ASSERT_EQ(Current(), L"Enable Protection");
    }

    // A value that was never written reads back as -1, so a stored 0 can be told apart from
    // nothing stored.
    static int Stored(const wchar_t* section, const wchar_t* value)
    {
        CRegistryManager registry;
        registry.SetMainKey(kPreferences);
        return registry.GetRegistryInt(section, value, -1);
    }
    // Taken before and after a key. A changed stamp means the registry was written and saved.
    std::string RegistryStamp() const { return page_test::RegistryStamp(Folder()); }
    // Only requests recorded while RecordRequests(true) is on are seen here.
    bool SentSpeed()
    {
        for (const auto& request : devices::Printer().RecordedRequests()) {
            if (request.code == IOCTL_PRN_SET_PRINT_SPEED) return true;
        }
        return false;
    }
    // Spells an entry as the password text it should store. Up gives U, Down gives D, Left gives
    // L, and any other key gives R. For example, {Up, Down, Left, Right} becomes "UDLR", and
    // kUserCode becomes "RUDD".
    static std::wstring Letters(const std::vector<UINT>& keys)
    {
        std::wstring text;
        for (UINT key : keys) text += key == VK_UP ? L'U' : key == VK_DOWN ? L'D' : key == VK_LEFT ? L'L' : L'R';
        return text;
    }

    // The label that the job printed.
    std::shared_ptr<const easel::Raster> PrintLabel(const std::string& job)
    {
        // Label files are numbered from 1 in print order. After one loaded label, the next file
        // read is "label-000002.png".
        const int before = m_printed;
        m_main->TakeHostJob(reinterpret_cast<const BYTE*>(job.data()), static_cast<int>(job.size()),
                            YServerInterface::kNoHostJob);
        // Lets the job print before its file is read.
        RunUntilIdle();
        char name[32];
        std::snprintf(name, sizeof name, "label-%06d.png", before + 1);
        std::wstring error;
        auto label = easel::LoadImageFile(devices::Printer().OutputFolder() / name, error);
        // The count rises only when the file loads, so the next call looks for the next number.
        if (label) ++m_printed;
        return label;
    }

    int m_printed = 0;
};

TEST_F(SettingsPages, ChangePasswordStoresTwoEqualEntriesAndNothingElse)
{
    struct Case {
        const char* name;
        std::vector<UINT> first;
        std::vector<UINT> second;
        int cancelIn; // the entry left with the Menu key; 0 for none
        const wchar_t* message; // a line of it, as it wraps on the LCD
    };
    const Case cases[] = {
        {"equal", {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}, {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}, 0, L"Changed."},
        {"different", {VK_UP}, {VK_DOWN}, 0, L"Passwords don't"},
        {"one a prefix of the other", {VK_UP, VK_DOWN}, {VK_UP, VK_DOWN, VK_LEFT}, 0, L"Passwords don't"},
        {"Menu in the first", {VK_UP}, {}, 1, nullptr},
        {"Menu in the second", {VK_UP}, {VK_UP}, 2, nullptr},
        {"both empty", {}, {}, 0, L"Changed."},
    };
    // The menu is opened once, and each case afterwards starts from the root.
    Open();
    ShowMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with "RUDD", the text of kUserCode, so the gate in OpenPasswordList
        // passes.
        Settings().SaveUserPassword(L"RUDD");
        OpenPasswordList();
        Select(L"Change Password");
        // With the timer running, the queued check shows that the dialogs stop it and hide the
        // icons.
        m_main->RestartStandbyTimer();

        Then([this] {
            EXPECT_EQ(m_main->m_nStandbyTimer, 0u) << "no standby while the dialogs run";
            EXPECT_FALSE(m_main->ScrollingWnd()->IconsShown());
        });
        QueueEntry(L"Enter New Password", c.first, c.cancelIn == 1);
        if (c.cancelIn != 1) QueueEntry(L"Confirm Password", c.second, c.cancelIn == 2);
        if (c.message) Then([this, &c] { EXPECT_TRUE(Shows(c.message)) << Screen(); });
        // Only a mismatch adds the error dialog after the message. Equal entries, the empty pair
        // included, show only "Changed.".
        if (c.message && c.first != c.second) Then([this] { EXPECT_TRUE(Shows(L"Password Error")) << Screen(); });
        // The pop-up closes by itself, the error dialog with Return.
        if (c.message && c.first != c.second) ThenPress(VK_RETURN);
        // Clearing the journal limits the Drew checks to what this case drew.
        Journal().Clear();
        Key(VK_RETURN);
        ASSERT_TRUE(StepsDone());

        // A case stores only when neither dialog was cancelled and both entries are equal. "both
        // empty" stores the empty text, while "different" and "one a prefix of the other" keep
        // "RUDD".
        const bool stored = c.cancelIn == 0 && c.first == c.second;
        EXPECT_EQ(Settings().IsUserPassword(Letters(c.first).c_str()), stored);
        EXPECT_EQ(Settings().IsUserPassword(L"RUDD"), !stored);
        if (!c.message) {
            EXPECT_FALSE(Drew(L"Changed.") || Drew(L"Passwords don't") || Drew(L"Password Error"));
        }
        // An entry must never be drawn on the LCD as its letters. The empty entry is skipped
        // because it has no letters to find.
        EXPECT_FALSE(!c.first.empty() && Drew(Letters(c.first))) << "an entry reached the LCD";
        EXPECT_EQ(Current(), L"Change Password");
        EXPECT_NE(m_main->m_nStandbyTimer, 0u);
        EXPECT_TRUE(m_main->ScrollingWnd()->IconsShown()) << "the default hints are back";
        // Only a stored password needs the gate check, since the others leave "RUDD" valid.
        if (!stored) continue;

        // The old code fails at the gate, the new one passes.
        Menu().ResetToRoot();
        Enter({L"Tools"});
        Select(L"Password");
        QueueEntry(L"Enter Password", kUserCode);
        Then([this] { EXPECT_TRUE(Shows(L"Invalid Password.")) << Screen(); });
        ThenPress(VK_RETURN);
        // Opens the gate. The queued steps type the old code, see the refusal and close it with
        // Return, leaving the menu on Password.
        Key(VK_RETURN);
        EXPECT_EQ(Current(), L"Password");
        // The new entry must now pass the gate and reach the Password list.
        OpenPasswordList(c.first);
    }
    EXPECT_TRUE(LogLines().empty()) << "an entry reached the log";
}

TEST_F(SettingsPages, EnableProtectionStoresTheChoiceEvenWhenItIsCurrent)
{
    Open();
    ShowMenu();
    // The second case chooses On while On is already current, and the stamp must still change.
    for (auto [start, row] : {std::pair{TovraPrinterProperties::PASSWORD_OFF, L"On"},
                              std::pair{TovraPrinterProperties::PASSWORD_ON, L"On"},
                              std::pair{TovraPrinterProperties::PASSWORD_ON, L"Off"}}) {
        SCOPED_TRACE(testing::Message() << start << " to " << wince::ToUtf8(row));
        Settings().SavePasswordEnabled(start);
        OpenPasswordList();
        Enter({L"Enable Protection"});
        Select(row);
        const std::string stamp = RegistryStamp();
        Key(VK_RETURN);
        const bool on = row == std::wstring(L"On");
        EXPECT_EQ(Settings().m_PasswordEnabled, on ? TovraPrinterProperties::PASSWORD_ON
                                                   : TovraPrinterProperties::PASSWORD_OFF);
        EXPECT_EQ(Stored(L"Password", L"Enabled"), on ? 1 : 0);
        EXPECT_NE(RegistryStamp(), stamp) << "written and saved";
        EXPECT_EQ(Current(), L"Enable Protection");
        EXPECT_EQ(Find({L"Tools", L"Password", L"Enable Protection"})->GetValueText(), row);
        // On sits at index 1 and Off at index 0, matching the stored value.
        EXPECT_EQ(Find({L"Tools", L"Password", L"Enable Protection"})->getDefIndex(), on ? 1 : 0);
    }
}

TEST_F(SettingsPages, SpeedRowsFollowTheUnitsAndSendTheirSpeed)
{
    Open();
    ShowMenu();
    const std::vector<std::wstring> inches = {L"1 ips", L"2 ips", L"3 ips", L"4 ips"};
    // The same four speeds as the inch rows, in the other unit.
    const std::vector<std::wstring> millimetres = {L"25 mmps", L"51 mmps", L"76 mmps", L"102 mmps"};
    for (bool mm : {false, true}) {
        SCOPED_TRACE(mm ? "millimetres" : "inches");
        if (mm) Settings().ToggleUnits();
        const std::vector<std::wstring>& rows = mm ? millimetres : inches;
        Menu().ResetToRoot();
        Enter({L"Output Settings", L"Print Speed"});
        CMenuNode* item = Find({L"Output Settings", L"Print Speed"});
        EXPECT_EQ(Captions(item), rows);
        // The page opens on rows[2], the third speed.
        EXPECT_EQ(Current(), rows[2]) << "opened on the current speed";

        // The fourth row, from either end of the ring.
        Key(VK_DOWN);
        // From rows[2], the first Down reaches rows[3] and this Down wraps to rows[0]. The Up
        // below returns to rows[3].
        Key(VK_DOWN);
        EXPECT_EQ(Current(), rows[0]) << "the rows wrap";
        Key(VK_UP);
        Key(VK_RETURN);
        // The fourth row sends and stores 4000 in either unit, so the unit changes only the
        // captions.
        EXPECT_EQ(devices::Printer().State().printSpeed, 4000u);
        EXPECT_EQ(Stored(L"Output", L"PrintSpeed"), 4000);
        EXPECT_EQ(Current(), L"Print Speed");
        EXPECT_EQ(item->GetValueText(), mm ? L"102" : L"4");
        EXPECT_EQ(item->getDefIndex(), 3);
        EXPECT_TRUE(Shows(L"Tear/Cut")) << Screen();

        // The current speed writes and sends nothing, but the engine is read
        // again: here it was changed behind the panel's back.
        devices::Printer().UpdateState([](devices::EngineState& s) { s.printSpeed = 2000; });
        devices::Printer().RecordRequests(true);
        const std::string stamp = RegistryStamp();
        Enter({L"Print Speed", rows[3].c_str()});
        EXPECT_FALSE(SentSpeed());
        EXPECT_EQ(RegistryStamp(), stamp);
        EXPECT_EQ(item->GetValueText(), mm ? L"51" : L"2");
        devices::Printer().RecordRequests(false);
        // Restores the third speed and its index, so the millimetre pass also opens on rows[2].
        Settings().SavePrintSpeed(3000);
        item->setDefIndex(2);
    }

    // An engine that cannot be read shows 0; the choice is saved all the same.
    Settings().ToggleUnits();
    // Failing the read makes the shown speed 0, while 1 ips still stores 1000.
    devices::Printer().FailControlCode(IOCTL_PRN_GET_PRINT_SPEED);
    Menu().ResetToRoot();
    Enter({L"Output Settings", L"Print Speed", L"1 ips"});
    EXPECT_EQ(Find({L"Output Settings", L"Print Speed"})->GetValueText(), L"0");
    EXPECT_EQ(Stored(L"Output", L"PrintSpeed"), 1000);
}

TEST_F(SettingsPages, OffsetRowsFollowTheUnitsOpenOnTheCurrentOffsetAndWrap)
{
    Open();
    ShowMenu();
    for (bool mm : {false, true}) {
        SCOPED_TRACE(mm ? "millimetres" : "inches");
        if (mm) Settings().ToggleUnits();
        Menu().ResetToRoot();
        Enter({L"Output Settings", L"Offset", L"Horizontal"});
        CMenuNode* item = Find({L"Output Settings", L"Offset", L"Horizontal"});
        const std::vector<std::wstring> rows = Captions(item);
        // Twenty-one rows run from -0.10 to 0.10 inch in hundredths, or from -2.50 to 2.50 mm in
        // quarters. rows[10] is 0.00.
        ASSERT_EQ(rows.size(), 21u);
        EXPECT_EQ(rows.front(), mm ? L"-2.50" : L"-0.10");
        EXPECT_EQ(rows[11], mm ? L"0.25" : L"0.01");
        EXPECT_EQ(rows.back(), mm ? L"2.50" : L"0.10");
        EXPECT_EQ(Current(), L"0.00") << "opened on the current offset";
        // From rows[10], ten Ups reach rows[0], and the eleventh wraps to rows[20].
        for (int i = 0; i < 11; ++i) Key(VK_UP);
        EXPECT_EQ(Current(), rows.back()) << "the rows wrap";
        Key(VK_DOWN);
        EXPECT_EQ(Current(), rows.front());

        // A quarter millimetre is a hundredth of an inch to the label.
        Select(rows[11].c_str());
        Key(VK_RETURN);
        EXPECT_EQ(Current(), L"Horizontal");
        EXPECT_EQ(item->GetValueText(), rows[11]);
        // The row index is stored, not the text. The offset itself is kept in inches, so 0.25 mm
        // and 0.01 inch both give 0.01.
        EXPECT_EQ(Stored(L"General", L"HorzOffset"), 11);
        EXPECT_FLOAT_EQ(m_main->SessionManager()->getXOffset(), 0.01f);
        EXPECT_FLOAT_EQ(m_main->SessionManager()->getYOffset(), 0.0f);

        // The current offset writes nothing but shows the item's text again.
        item->setCurrentMenuItemText(L"stale");
        const std::string stamp = RegistryStamp();
        Enter({L"Horizontal", rows[11].c_str()});
        EXPECT_EQ(RegistryStamp(), stamp);
        EXPECT_EQ(item->GetValueText(), rows[11]);
        // Restores the default index so the millimetre pass opens on 0.00 again.
        Settings().SaveOffset(false, TovraPrinterProperties::DEFAULT_OFFSET_INDEX);
    }

    // The units are still millimetres after the loop. -2.50 is index 0, which is -0.1 inch.
    Enter({L"Vertical", L"-2.50"});
    EXPECT_EQ(Find({L"Output Settings", L"Offset", L"Vertical"})->GetValueText(), L"-2.50");
    EXPECT_EQ(Stored(L"General", L"VertOffset"), 0);
    EXPECT_FLOAT_EQ(m_main->SessionManager()->getYOffset(), -0.1f);
}

TEST_F(SettingsPages, MirrorOnStoresOneAndTheNextLabelPrintsMirrored)
{
    Open();
    ShowMenu();
    const std::string job = "^XA^FO20,20^GB200,100,100^FS^FO60,300^A0N,60,60^FDMIRROR^FS^XZ";
    const auto plain = PrintLabel(job);
    ASSERT_TRUE(plain);

    CMenuNode* item = Find({L"Output Settings", L"Mirror Print"});
    for (const wchar_t* row : {L"Off", L"On", L"On"}) {
        SCOPED_TRACE(wince::ToUtf8(row));
        // Only the first On changes anything, because the second On is already the current choice.
        const bool change = row == std::wstring(L"On") && Settings().m_nMirror == 0;
        // A marker text shows whether the page rewrote the value text.
        item->setCurrentMenuItemText(L"as before");
        Menu().ResetToRoot();
        Enter({L"Output Settings", L"Mirror Print"});
        Select(row);
        const std::string stamp = RegistryStamp();
        Key(VK_RETURN);
        EXPECT_EQ(Current(), L"Mirror Print");
        EXPECT_EQ(RegistryStamp() != stamp, change);
        EXPECT_EQ(item->GetValueText(), change ? L"On" : L"as before") << "the current choice changes nothing";
    }
    EXPECT_EQ(Stored(L"General", L"Mirror"), 1);
    EXPECT_EQ(item->getDefIndex(), 1);

    const auto mirrored = PrintLabel(job);
    ASSERT_TRUE(mirrored);
    // No dot of the mirrored label may sit where mirroring the plain label would not place one.
    EXPECT_EQ(page_test::DotsNotMirrored(*plain, *mirrored), 0);
    // Checks that the plain label has black dots, so the comparison above is not made against an
    // empty label.
    EXPECT_GT(plain->CountBlack(), 0);
}

} // namespace
} // namespace settings_pages
} // namespace menu_test
