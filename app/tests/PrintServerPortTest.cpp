// The port the print server is started on and the version texts it gets.
#include "PanelTest.h"
#include "PrintServerPort.h"
#include "TovraSupport.h"

#include "keystore/CRegistryManager.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// Fixture with no members of its own; each test here runs with the setup and teardown of
// panel_test::PanelTest.
class PrintServerSettings : public panel_test::PanelTest {};

TEST_F(PrintServerSettings, ConnectionTypeSelectsThePort)
{
    // stored is the ConnectionType value written to the registry before reading, and std::nullopt
    // writes nothing; the other three fields are the expected result.
    struct Case {
        std::optional<int> stored;
        connection_t connection;
        const wchar_t* port;
        DWORD baudRate;
    };
    // Rows run in order against one registry, so only the first row sees no stored value; it must
    // read as USB on COM3 with a baud rate of 0, the same as a stored 0 or an unlisted 7.
    const Case cases[] = {
        {std::nullopt, CONNECTION_USB, L"COM3:", 0},
        {0, CONNECTION_USB, L"COM3:", 0},
        {1, CONNECTION_SERIAL, L"COM2:", 115200},
        {2, CONNECTION_SPOOL_FILE, L"\\SD\\Store\\ktrdata.prn", 0},
        {7, CONNECTION_USB, L"COM3:", 0},
    };
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\RHK\\SysSetup");
    for (const Case& c : cases) {
        // Written only when the row has a value, so a later row always overwrites what the row
        // before it stored.
        if (c.stored) registry.SetRegistryInt(L"OnLineSetup", L"ConnectionType", *c.stored);
        const PrintServerPort port = ReadPrintServerPort();
        // The stored value, or -1 when none was written, is streamed so that a failure names its
        // row.
        EXPECT_EQ(port.connection, c.connection) << c.stored.value_or(-1);
        EXPECT_EQ(port.port, c.port) << c.stored.value_or(-1);
        EXPECT_EQ(port.baudRate, c.baudRate) << c.stored.value_or(-1);
    }
}

TEST_F(PrintServerSettings, VersionTextsOfThePrinterAndOfAnUpgradeOnTheUsbDrive)
{
    // The two texts are joined with two spaces, a slash and two spaces.
    EXPECT_EQ(FormatVersionText(L"SW", L"FW"), L"SW  /  FW");
    // The current text is expected to be the installed versions in that same format in every row,
    // whatever the drives hold.
    const CString installed = FormatVersionText(TovraSupport::GetSoftwareVersion(TovraSupport::SOFTWARE_VERSION),
                                                TovraSupport::GetSoftwareVersion(TovraSupport::FIRMWARE_VERSION));

    struct Case {
        const char* name;
        const char* drive; // the drive folder made, nullptr for none
        const char* versionIni;
        const wchar_t* upgrade; // nullptr: none found
    };
    // A version.ini with an empty firmware value counts as no upgrade, and a BootUpgrade folder on
    // the second drive is still found.
    const Case cases[] = {
        {"no drive", nullptr, nullptr, nullptr},
        {"no file", "Hard Disk", nullptr, nullptr},
        {"an empty value", "Hard Disk", "software = 2.0\nfirmware =\n", nullptr},
        {"both", "Hard Disk", "software = 2.0\nfirmware = 7.1\n", L"2.0  /  7.1"},
        {"second drive only", "Hard Disk2", "software = 2.1\nfirmware = 7.2\n", L"2.1  /  7.2"},
    };
    for (const Case& c : cases) {
        // Both drive folders are removed at the start of every row, so one row's folders and files
        // never reach the next.
        std::filesystem::remove_all(Folder() / "Hard Disk");
        std::filesystem::remove_all(Folder() / "Hard Disk2");
        if (c.drive) Files().MakeFolder(std::string(c.drive) + "/BootUpgrade");
        // versionIni is only given in rows that also name a drive, so c.drive is set here.
        if (c.versionIni) Files().MakeFile(std::string(c.drive) + "/BootUpgrade/version.ini", c.versionIni);

        CString current;
        // Preset so the test can see that GetVersionStrings leaves the upgrade text untouched when
        // it finds none.
        CString upgrade = L"unchanged";
        // The result is true exactly when an upgrade text was found.
        EXPECT_EQ(GetVersionStrings(current, upgrade), c.upgrade != nullptr) << c.name;
        EXPECT_EQ(current, installed) << c.name;
        EXPECT_EQ(upgrade, c.upgrade ? c.upgrade : L"unchanged") << c.name;
        CString folder;
        // The folder counts as found whenever it exists, even in rows where it holds no
        // version.ini or holds one with an empty value.
        EXPECT_EQ(FindBootUpgradeFolder(&folder), c.drive != nullptr) << c.name;
    }
}

} // namespace
