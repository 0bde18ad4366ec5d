// The main window's menu commands: labels only while the printer is ready,
// fonts and graphics imported into their store and deleted from it, and the
// commands that switch the screen, the standby timer and the print server.
#include "CTovraApp.h"
#include "CTovraMainWnd.h"
#include "MainWindowFixture.h"
#include "MenuingData.h"
#include "TovraIdleWnd.h"

#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "mfc/FontResources.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Idle = TovraIdleWnd;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

// Exposes the window's protected pop-up, message dialog and print server members through
// using-declarations so the tests can inspect them, without adding any behaviour.
class CommandWindow : public CTovraMainWnd {
public:
    using CTovraMainWnd::m_bPrintServerStarted;
    using CTovraMainWnd::m_pMsgDlg;
    using CTovraMainWnd::m_pPrintServer;
    using CTovraMainWnd::m_pStorePopup;
};

class MenuCommands : public app_test::MainWindowFixture<CommandWindow> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Open() runs only after the base SetUp, so every test starts with the main window already
        // open.
        Open();
    }

    CommandWindow& Main() { return *m_main; }
    int State() { return Main().IdleWnd()->GetState(); }
    // Posts the menuing message and runs the loop until idle, so the handler has finished before
    // the caller checks anything. A failed ASSERT_TRUE here returns from this helper only, not
    // from the test.
    void Post(WPARAM code, LPARAM data = 0)
    {
        ASSERT_TRUE(Main().PostMessage(TovraMainWndMenuingMsgId, code, data));
        RunUntilIdle();
    }
    // Same as Post, but the path travels through menuing_data::PostPath instead of a raw LPARAM.
    void PostPath(WPARAM code, const wchar_t* path)
    {
        ASSERT_TRUE(menuing_data::PostPath(&Main(), TovraMainWndMenuingMsgId, code, path));
        RunUntilIdle();
    }
    // What the store command's pop-up said last.
    CString PopupText() { return Main().m_pStorePopup ? Main().m_pStorePopup->getDialogMessageText() : CString(); }
    // Only an exact match of the face name against the printer properties' font list counts. An
    // empty list gives false.
    bool FontListed(const wchar_t* face)
    {
        CArray<CString, CString> names;
        Main().PrinterProperties().GetFontNames(&names);
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            if (names[i] == face) return true;
        }
        return false;
    }
    void PutFont(const std::string& place)
    {
        // overwrite_existing lets a test copy the font to a place it has already used.
        fs::copy_file(kDejaVu / "DejaVuSerif.ttf", Folder() / place, fs::copy_options::overwrite_existing);
    }
};

TEST_F(MenuCommands, LabelsPrintOnlyWhileThePrinterIsReady)
{
    // Only 0xb and 0xf carry a name list in LPARAM; the other codes post 0.
    const WPARAM codes[] = {9, 10, 0xb, 0xc, 0xf};
    const struct {
        int state;
        bool ready;
    } states[] = {{Idle::READY_STATE, true},      {Idle::INITIALIZING_STATE, true},
                  {Idle::READY_STATE_USBONLY, true}, {Idle::PARSING_STATE, false},
                  {Idle::PRINTING_UPDATE_STATE, false}, {Idle::PRINTING_USB_UPDATE_STATE, false}};
    for (const WPARAM code : codes) {
        for (const auto& s : states) {
            SCOPED_TRACE("code " + std::to_string(code) + ", state " + std::to_string(s.state));
            Main().ShowMenu();
            // Passing through READY_STATE first gives every case the same prior state, wherever
            // the previous case left the idle window.
            Main().IdleWnd()->SetState(Idle::READY_STATE);
            Main().IdleWnd()->SetState(s.state);
            LPARAM list = 0;
            if (code == 0xb || code == 0xf) {
                auto names = std::make_unique<menuing_data::NameList>();
                names->Add(L"DejaVu Sans");
                list = reinterpret_cast<LPARAM>(names.release()); // freed by the window, run or dropped
            }
            Post(code, list);
            // Every label request ends on the status screen; a dropped one
            // leaves the menu and the state as they were.
            EXPECT_EQ(Main().Mode() == CTovraMainWnd::MODE_STATUS_SCREEN, s.ready);
            // Only a dropped request is checked for an unchanged state, since a run one may move
            // the idle window on.
            if (!s.ready) {
                EXPECT_EQ(State(), s.state);
            }
        }
    }
}

TEST_F(MenuCommands, AnEmptyGraphicsListPrintsNothingAndSaysSo)
{
    bool said = false;
    // Queued before Post: when the handler's message appears, the step records whether m_pMsgDlg
    // is set, and the queued Return closes it.
    Then([&] { said = Main().m_pMsgDlg != nullptr; });
    ThenPress(VK_RETURN);
    Post(0xf, reinterpret_cast<LPARAM>(new menuing_data::NameList));
    EXPECT_TRUE(said) << "the no-graphics message";
    // Every queued step was used, so the message did appear and nothing else waited for a key.
    EXPECT_TRUE(StepsDone());
    // The first label the printer writes would land under this name, so its absence shows nothing
    // printed.
    EXPECT_FALSE(fs::exists(devices::Printer().OutputFolder() / "label-000001.png"));
}

TEST_F(MenuCommands, ImportsLandInTheirStoreUnderTheFilesBareName)
{
    PutFont("Hard Disk/Serif.ttf");
    Files().MakeFile("Hard Disk/junk.ttf", "not a font at all");
    Files().MakeFile("Hard Disk/empty.ttf", "");
    // The first 2000 bytes of the real font, so the header is valid but the file is truncated.
    Files().MakeFile("Hard Disk/cut.ttf", Files().Contents("Hard Disk/Serif.ttf").substr(0, 2000));
    // A valid PNG under a font's extension, to show the extension alone does not make a font.
    fs::copy_file(testkit::TestDataFolder() / "upgrade-question.png", Folder() / "Hard Disk/picture.ttf");
    fs::copy_file(testkit::TestDataFolder() / "upgrade-question.png", Folder() / "Hard Disk/logo.png");
    Files().MakeFile("Hard Disk/junk.bmp", "BM graphic");
    Files().MakeFile("Hard Disk/empty.png", "");
    Files().MakeFile("Hard Disk/photo.jpg", "\xff\xd8\xff\xe0 a JPEG");
    struct Case {
        const char* name;
        WPARAM code;
        const wchar_t* source;
        const char* stored; // in the device folder; null: not looked at
        bool kept;          // whether stored is there afterwards
        const wchar_t* said;
    };
    const wchar_t* const noFont = L"Unable to import font.";
    const wchar_t* const noGraphic = L"Unable to import graphic.";
    // The cases run in order against the same folders. The path-walking case has no stored path
    // because no single store file stands for it.
    const Case cases[] = {
        {"a font", 0x10, L"\\Hard Disk\\Serif.ttf", "SD/Store/Fonts/Serif.ttf", true, L"Font imported successfully."},
        {"a file that cannot be copied", 0x10, L"\\Hard Disk\\Missing.ttf", "SD/Store/Fonts/Missing.ttf", false, noFont},
        // A font that does not register leaves no copy for a label to use.
        {"a file that is no font", 0x10, L"\\Hard Disk\\junk.ttf", "SD/Store/Fonts/junk.ttf", false, noFont},
        {"an empty font", 0x10, L"\\Hard Disk\\empty.ttf", "SD/Store/Fonts/empty.ttf", false, noFont},
        {"a font cut short", 0x10, L"\\Hard Disk\\cut.ttf", "SD/Store/Fonts/cut.ttf", false, noFont},
        {"a picture named as a font", 0x10, L"\\Hard Disk\\picture.ttf", "SD/Store/Fonts/picture.ttf", false, noFont},
        {"a name that is no plain name", 0x10, L"\\Hard Disk\\x/../Serif.ttf", nullptr, false, noFont},
        {"a graphic", 0x11, L"\\Hard Disk\\logo.png", "SD/Store/Graphics/logo.png", true,
         L"Graphic imported successfully."},
        {"a graphic that cannot be copied", 0x11, L"\\Hard Disk\\none.bmp", "SD/Store/Graphics/none.bmp", false,
         noGraphic},
        // Only an image a label can print is a graphic.
        {"a file that is no image", 0x11, L"\\Hard Disk\\junk.bmp", "SD/Store/Graphics/junk.bmp", false, noGraphic},
        {"an empty graphic", 0x11, L"\\Hard Disk\\empty.png", "SD/Store/Graphics/empty.png", false, noGraphic},
        {"a JPEG", 0x11, L"\\Hard Disk\\photo.jpg", "SD/Store/Graphics/photo.jpg", false, noGraphic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostPath(c.code, c.source);
        EXPECT_EQ(PopupText(), CString(c.said));
        if (c.stored) {
            EXPECT_EQ(fs::exists(Folder() / c.stored), c.kept);
        }
    }
    // Of all the font cases, only the first import succeeded, and it registered the DejaVu Serif
    // face.
    EXPECT_TRUE(FontListed(L"DejaVu Serif"));
    // Succeeds only if the font was registered under its store path, not the drive's. The call
    // also unregisters it.
    EXPECT_TRUE(RemoveFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf")) << "registered as the store's file";
    // The x/../ name left no x folder inside the font store.
    EXPECT_FALSE(fs::exists(Folder() / "SD/Store/Fonts/x"));
    // The last case's pop-up is still up, so its refusal text must be on the LCD.
    EXPECT_TRUE(Shows(L"Unable to import") && Shows(L"graphic.")) << "the pop-up is on the LCD: " << Screen();
}

TEST_F(MenuCommands, ABadFileNamedLikeAnImportedFontLeavesThatFontAsItWas)
{
    PutFont("Hard Disk/Serif.ttf");
    PostPath(0x10, L"\\Hard Disk\\Serif.ttf");
    ASSERT_TRUE(FontListed(L"DejaVu Serif"));
    // Fails because the import registered the store copy, not the drive file it checked.
    EXPECT_FALSE(RemoveFontResource(L"\\Hard Disk\\Serif.ttf")) << "the drive's file was checked, not kept";
    const std::string font = Files().Contents("SD/Store/Fonts/Serif.ttf");
    // The drive file now has the imported font's name but is not a font.
    Files().MakeFile("Hard Disk/Serif.ttf", "not a font at all");

    PostPath(0x10, L"\\Hard Disk\\Serif.ttf");
    EXPECT_EQ(PopupText(), CString(L"Unable to import font."));
    // The refused import left the stored copy byte for byte as the first import wrote it.
    EXPECT_EQ(Files().Contents("SD/Store/Fonts/Serif.ttf"), font);
    EXPECT_TRUE(FontListed(L"DejaVu Serif"));
    const std::string log = Files().Contents("SD/Store/Logging/STORE_ERROR_LOG.TXT");
    EXPECT_NE(log.find("Import refused, not a font that can be used: \\Hard Disk\\Serif.ttf"), std::string::npos)
        << log;
}

TEST_F(MenuCommands, ABadFileNamedLikeAStoredGraphicLeavesThatGraphicAsItWas)
{
    fs::copy_file(testkit::TestDataFolder() / "upgrade-question.png", Folder() / "Hard Disk/logo.png");
    PostPath(0x11, L"\\Hard Disk\\logo.png");
    ASSERT_EQ(PopupText(), CString(L"Graphic imported successfully."));
    const std::string graphic = Files().Contents("SD/Store/Graphics/logo.png");
    // An empty file under the stored graphic's name.
    Files().MakeFile("Hard Disk/logo.png", "");

    PostPath(0x11, L"\\Hard Disk\\logo.png");
    EXPECT_EQ(PopupText(), CString(L"Unable to import graphic."));
    // The refused import did not overwrite or remove the graphic already in the store.
    EXPECT_EQ(Files().Contents("SD/Store/Graphics/logo.png"), graphic);
    const std::string log = Files().Contents("SD/Store/Logging/STORE_ERROR_LOG.TXT");
    EXPECT_NE(log.find("Import refused, not a PNG or BMP image that can be printed: \\Hard Disk\\logo.png"),
              std::string::npos)
        << log;
}

TEST_F(MenuCommands, ADeleteThatFailsOrLeavesTheStoreKeepsTheFont)
{
    PutFont("Hard Disk/Serif.ttf");
    PostPath(0x10, L"\\Hard Disk\\Serif.ttf");
    ASSERT_TRUE(FontListed(L"DejaVu Serif"));
    // Placed straight into the store without an import, so deleting it depends only on the file
    // being there.
    Files().MakeFile("SD/Store/Graphics/logo.bmp", "BM graphic");

    struct Case {
        const char* name;
        WPARAM code;
        const wchar_t* path;
        const wchar_t* said;
    };
    // Covers a missing file, a path outside the store, a path that leaves the store and comes
    // back, and a graphic delete aimed at the font store. Each one must be refused.
    const Case cases[] = {
        {"no such font", 0x12, L"\\SD\\Store\\Fonts\\Missing.ttf", L"Unable to delete font."},
        {"outside the store", 0x12, L"\\Hard Disk\\Serif.ttf", L"Unable to delete font."},
        {"out of the store and back", 0x12, L"\\SD\\Store\\Fonts\\..\\Fonts\\Serif.ttf", L"Unable to delete font."},
        {"a graphic from the font store", 0x13, L"\\SD\\Store\\Fonts\\Serif.ttf", L"Unable to delete graphic."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostPath(c.code, c.path);
        EXPECT_EQ(PopupText(), CString(c.said));
        // A refused delete must not unregister the font, whatever path it named.
        EXPECT_TRUE(FontListed(L"DejaVu Serif"));
    }
    EXPECT_TRUE(fs::exists(Folder() / "Hard Disk/Serif.ttf"));
    // Neither the drive's original nor the store copy was touched by the refusals.
    EXPECT_TRUE(fs::exists(Folder() / "SD/Store/Fonts/Serif.ttf"));
    const std::string log = Files().Contents("SD/Store/Logging/STORE_ERROR_LOG.TXT");
    EXPECT_NE(log.find("Delete refused outside the store: \\Hard Disk\\Serif.ttf"), std::string::npos) << log;

    // A plain store path to the imported font is the one delete that goes through. It removes the
    // file and unregisters the face.
    PostPath(0x12, L"\\SD\\Store\\Fonts\\Serif.ttf");
    EXPECT_EQ(PopupText(), CString(L"Font deleted."));
    EXPECT_FALSE(fs::exists(Folder() / "SD/Store/Fonts/Serif.ttf"));
    EXPECT_FALSE(FontListed(L"DejaVu Serif"));
    PostPath(0x13, L"\\SD\\Store\\Graphics\\logo.bmp");
    EXPECT_EQ(PopupText(), CString(L"Graphic deleted."));
    EXPECT_FALSE(fs::exists(Folder() / "SD/Store/Graphics/logo.bmp"));
}

TEST_F(MenuCommands, TheMenusOtherCommands)
{
    Main().ShowMenu();
    Post(2);
    EXPECT_EQ(Main().Mode(), CTovraMainWnd::MODE_STATUS_SCREEN) << "Left at the top closes the menu";

    // 5 and 6 set and clear the outside-activity flag. Clearing it also restarts the standby
    // timer.
    Post(5);
    EXPECT_TRUE(Main().m_bOutsideActivity);
    Post(6);
    EXPECT_FALSE(Main().m_bOutsideActivity);
    EXPECT_NE(Main().m_nStandbyTimer, 0u) << "standby starts again";
    // 0x14 kills the standby timer (id back to 0), and 0x15 starts it again.
    Post(0x14);
    EXPECT_EQ(Main().m_nStandbyTimer, 0u);
    Post(0x15);
    EXPECT_NE(Main().m_nStandbyTimer, 0u);

    // With the server already running, 0x16 leaves it started with a real listening port. After
    // StopPrintServer(false), the same code leaves it stopped.
    Post(0x16);
    EXPECT_TRUE(Main().m_bPrintServerStarted) << "started again";
    EXPECT_GT(Main().m_pPrintServer->ListeningPort(), 0);
    Main().StopPrintServer(false);
    Post(0x16);
    EXPECT_FALSE(Main().m_bPrintServerStarted) << "a stopped server stays stopped";

    // From the menu, both codes end on the status screen.
    for (const WPARAM code : {WPARAM(0xc), WPARAM(0x18)}) {
        Main().ShowMenu();
        Post(code);
        EXPECT_EQ(Main().Mode(), CTovraMainWnd::MODE_STATUS_SCREEN) << code;
    }
    Main().ShowMenu();
    Post(8); // unknown: nothing
    // The unknown code leaves the window in menu mode.
    EXPECT_EQ(Main().Mode(), CTovraMainWnd::MODE_MENU);
}

} // namespace
