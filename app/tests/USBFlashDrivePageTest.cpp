// The USB flash drive page: the drives and their script files listed afresh
// on Return, a file's path posted whole to the main window, the USB test with
// its key hints and the standby timer stopped, and the error logs copied to
// the drive with a pop-up for each result.
#include "MenuTestFixture.h"

#include "CMenuNodeUSBFlashDrive.h"
#include "CTovraMenuScrollingWnd.h"
#include "CTovraPopupMsgDlg.h"
#include "MenuingData.h"

#include "devices/PortDevice.h"
#include "testkit/Fifos.h"
#include "testkit/ProgramRun.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace menu_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What a page posted with the menuing message: the code and its value, or
// the path that came with code 3.
struct Posted {
    WPARAM code;
    LPARAM value;
    std::wstring path;
    // The defaulted comparison checks the code, the value and the path together, so comparing two
    // vectors of Posted also checks the order and the count of the messages.
    bool operator==(const Posted&) const = default;
};

// Lets gtest print a Posted when a comparison fails; the path is converted with wince::ToUtf8 so
// it can go to a narrow stream.
std::ostream& operator<<(std::ostream& out, const Posted& posted)
{
    return out << "{code " << posted.code << ", " << posted.value << ", \"" << wince::ToUtf8(posted.path) << "\"}";
}

// TovraII's main window keeping what the pages post with the menuing message
// instead of acting on it; a path is taken back as its receiver takes it.
class RecordingMainWnd : public CTovraMainWnd {
public:
    // Every menuing message this window received, in the order it arrived, whatever its code.
    std::vector<Posted> m_posted;

protected:
    // For MENUING_PRINT_FILE the data is handed to menuing_data::TakePath, and the returned
    // unique_ptr releases the path when this handler returns. The value is then recorded as 0, so
    // comparisons rest on the path alone. A null path is kept as the text "(null)" so that it
    // shows in a failure message. Any other code keeps its data as the value and an empty path.
    afx_msg LRESULT OnRecordMenuingMsg(WPARAM code, LPARAM data)
    {
        if (code == MENUING_PRINT_FILE) {
            const std::unique_ptr<CString> path = menuing_data::TakePath(data);
            m_posted.push_back({code, 0, path ? path->GetString() : L"(null)"});
        } else {
            m_posted.push_back({code, data, {}});
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Only the registered menuing message is sent to the recorder; every other message goes to
// CTovraMainWnd as before.
BEGIN_MESSAGE_MAP(RecordingMainWnd, CTovraMainWnd)
ON_REGISTERED_MESSAGE(TovraMainWndMenuingMsgId, OnRecordMenuingMsg)
END_MESSAGE_MAP()

class USBFlashDrivePage : public MenuTest {
protected:
    // The main window is opened before the menu is shown, and the reference is returned so the
    // caller can read m_posted after keys or execute calls.
    RecordingMainWnd& OpenMenu()
    {
        RecordingMainWnd& main = Open<RecordingMainWnd>();
        ShowMenu();
        return main;
    }
    // Walks the current list from its head with GetNext, so the captions keep the order of the
    // rows on screen.
    std::vector<std::wstring> ListOnScreen()
    {
        std::vector<std::wstring> captions;
        CMenuNode::NodeList* list = Menu().CurrentList();
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            captions.emplace_back(list->GetNext(pos)->GetCaption().GetString());
        }
        return captions;
    }
    // Whatever Find returns is cast unchecked; a null stays null, which the tests assert against
    // before they use it.
    CMenuNodeUSBFlashDrive* Page(std::initializer_list<const wchar_t*> path)
    {
        return static_cast<CMenuNodeUSBFlashDrive*>(Find(path));
    }
    // The texts of each pop-up that the action shows, one string per pop-up
    // (its lines joined by a space); expects that many.
    std::vector<std::string> PopupsOf(const std::function<void()>& action, size_t popups)
    {
        std::vector<std::string> shown;
        // The steps are only queued here, before the action runs. The action is expected to run
        // all of them itself, which StepsDone checks after it returns. With zero pop-ups nothing
        // is queued and the result is empty.
        for (size_t i = 0; i < popups; ++i) {
            if (i > 0) ThenWait(3s); // the pop-up before closes after 2.25 s
            Then([&] {
                std::wstring text;
                for (const mfc::JournalText& drawn : Texts()) {
                    // FromHandlePermanent gives a window only for handles MFC keeps in its
                    // permanent map, so text drawn in any other window is skipped.
                    CWnd* window = CWnd::FromHandlePermanent(drawn.window);
                    if (window && window->IsKindOf(RUNTIME_CLASS(CTovraPopupMsgDlg))) {
                        // Each line drawn in a pop-up is appended after a space; for example,
                        // lines "A" and "B" become "A B".
                        text += (text.empty() ? L"" : L" ") + drawn.text;
                    }
                }
                shown.push_back(wince::ToUtf8(text));
            });
        }
        action();
        EXPECT_TRUE(StepsDone()) << "fewer pop-ups than " << popups;
        RunSteps();
        return shown;
    }
};

TEST_F(USBFlashDrivePage, DriveContentsBecomeRowsAndPosts)
{
    struct Case {
        const char* what;
        std::function<void(testkit::TestDeviceFolder&)> drives;
        std::vector<const wchar_t*> enter; // the rows entered with Return, from the top
        std::vector<std::wstring> list;    // the list on screen afterwards
        std::vector<Posted> posted;
    };
    // The top-level rows in their order; this is the list expected when entering the page finds no
    // drive.
    const std::vector<std::wstring> topLevel = {L"Cut Media", L"Status Info", L"Output Settings",
                                                L"Printer Settings", L"Tools", L"USB Flash Drive"};
    const Case cases[] = {
        {"drives 1 and 3", [](auto& files) { files.MakeFolder("Hard Disk3"); }, {L"USB Flash Drive"},
         {L"USB Drive 1", L"USB Drive 3"}, {}},
        {"no drive", [](auto& files) { fs::remove_all(files / "Hard Disk"); }, {L"USB Flash Drive"}, topLevel,
         {{CTovraMainWnd::MENUING_MSG_SHOW_MESSAGE, 9611, {}}}},
        {"an empty drive", [](auto&) {}, {L"USB Flash Drive", L"USB Drive 1"}, {L"USB Drive 1"},
         {{CTovraMainWnd::MENUING_MSG_SHOW_MESSAGE, 9612, {}}}},
        {"script files in one sorted list",
         [](auto& files) {
             // Besides the four listed names, the drive holds a folder named x.zpl, a .pdf file
             // and a name containing a backslash. None of these appears in the list. The list is
             // not in plain byte order: LABEL.ZPL comes after c.zpl, although 'L' sorts before 'a'
             // in ASCII.
             for (const char* name : {"c.zpl", "a.txt", "b.lbl", "LABEL.ZPL", "notes.pdf", "x.zpl/inner.zpl",
                                      "back\\slash.zpl"}) {
                 files.MakeFile(fs::path("Hard Disk") / name, "^XA^XZ");
             }
             // Links out of the drive: to a file beside it, and out of the
             // device folder.
             files.MakeFile("SD/secret.txt", "secret");
             // The relative link resolves to a file under SD beside the drive, and the next link
             // points at the test binary outside the device folder; neither becomes a row.
             fs::create_symlink("../SD/secret.txt", files / "Hard Disk" / "beside.zpl");
             fs::create_symlink(fs::read_symlink("/proc/self/exe"), files / "Hard Disk" / "out.zpl");
         },
         {L"USB Flash Drive", L"USB Drive 1"}, {L"a.txt", L"b.lbl", L"c.zpl", L"LABEL.ZPL"}, {}},
        {"a file on drive 2", [](auto& files) { files.MakeFile("Hard Disk2/label.zpl", "^XA^XZ"); },
         {L"USB Flash Drive", L"USB Drive 2", L"label.zpl"}, {L"label.zpl"},
         {{MENUING_PRINT_FILE, 0, L"\\Hard Disk2\\label.zpl"}}},
        {"a name with line breaks: one row, the file itself printed",
         [](auto& files) { files.MakeFile("Hard Disk2/two\nlines\r.zpl", "^XA^XZ"); },
         {L"USB Flash Drive", L"USB Drive 2", L"two\u00B6lines\u00B6.zpl"}, {L"two\u00B6lines\u00B6.zpl"},
         {{MENUING_PRINT_FILE, 0, L"\\Hard Disk2\\two\nlines\r.zpl"}}},
        {"a tab and other control characters: marks on the row, the file itself printed",
         [](auto& files) { files.MakeFile("Hard Disk2/tab\tx\x01\x1b\x7f\u0085.zpl", "^XA^XZ"); },
         {L"USB Flash Drive", L"USB Drive 2", L"tab\u2192x\u25A1\u25A1\u25A1\u25A1.zpl"},
         {L"tab\u2192x\u25A1\u25A1\u25A1\u25A1.zpl"},
         {{MENUING_PRINT_FILE, 0, L"\\Hard Disk2\\tab\tx\x01\x1b\x7f\u0085.zpl"}}},
    };
    // The cases share one device folder, so each case sets its drives before the menu opens and is
    // undone before the next case begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.drives(Files());
        RecordingMainWnd& main = OpenMenu();
        // Return on a drive row opens its file list, while Return on a file row posts its path and
        // leaves the list as it was, as the single-file cases show.
        for (const wchar_t* caption : c.enter) {
            Select(caption);
            Key(VK_RETURN);
        }
        EXPECT_EQ(ListOnScreen(), c.list);
        // Of these cases only "drives 1 and 3" leaves two rows, so the screen is compared with the
        // picture once.
        if (c.list.size() == 2) {
            // Drive rows show the stick; file rows no icon.
            EXPECT_TRUE(LcdMatches("usb-drive-rows.png"));
        }
        EXPECT_EQ(main.m_posted, c.posted);
        Close();
        // All three drive folders are removed, and Hard Disk is made again because "no drive"
        // removed it.
        fs::remove_all(Folder() / "Hard Disk");
        fs::remove_all(Folder() / "Hard Disk2");
        fs::remove_all(Folder() / "Hard Disk3");
        Files().MakeFolder("Hard Disk");
    }
}

// What a control character in a name hid or pushed out of its row shows
// whole: the text after a tab, and a mark for each character the LCD would
// draw as nothing.
TEST_F(USBFlashDrivePage, ANameWithControlCharactersShowsWholeOnItsRow)
{
    Files().MakeFile("Hard Disk/tab\tx.zpl", "^XA^XZ");
    Files().MakeFile("Hard Disk/two\nbell\x07.zpl", "^XA^XZ");
    OpenMenu();
    Enter({L"USB Flash Drive", L"USB Drive 1"});
    EXPECT_TRUE(LcdMatches("usb-control-names.png"));
}

// The menu is reached through key presses on the shown main window rather than through Select, as
// a user would do it.
TEST_F(USBFlashDrivePage, TheKeypadReachesAFileAndTheMainWindowGetsItsPath)
{
    Files().MakeFile("Hard Disk/label.zpl", "^XA^FO50,50^FDHello^FS^XZ");
    RecordingMainWnd& main = Open<RecordingMainWnd>();
    main.ShowWindow(SW_SHOW);
    Press(VK_MENU);
    RunUntilIdle();
    // Down is pressed at most ten times, so a missing row ends the loop instead of hanging the
    // test.
    for (int i = 0; i < 10 && Current() != L"USB Flash Drive"; ++i) {
        Press(VK_DOWN);
        RunUntilIdle();
    }
    // Each Return enters one level: USB Flash Drive, then USB Drive 1, then label.zpl, which posts
    // the path.
    for (int i = 0; i < 3; ++i) {
        Press(VK_RETURN);
        RunUntilIdle();
    }
    const std::vector<Posted> posted = {{MENUING_PRINT_FILE, 0, L"\\Hard Disk\\label.zpl"}};
    EXPECT_EQ(main.m_posted, posted);
}

TEST_F(USBFlashDrivePage, DrivesAreFoundAfreshOnEachReturn)
{
    OpenMenu();
    Enter({L"USB Flash Drive"});
    EXPECT_EQ(ListOnScreen(), std::vector<std::wstring>{L"USB Drive 1"});
    Files().MakeFolder("Hard Disk9");
    Files().MakeFolder("Hard Disk10"); // only nine drives are looked for
    // Left returns to the top-level list; Return then enters the page again, and only then are the
    // new folders looked for.
    Key(VK_LEFT);
    Key(VK_RETURN);
    EXPECT_EQ(ListOnScreen(), (std::vector<std::wstring>{L"USB Drive 1", L"USB Drive 9"}));
}

TEST_F(USBFlashDrivePage, ALongPathArrivesWhole)
{
    RecordingMainWnd& main = OpenMenu();
    // The folder is 11 characters for "\Hard Disk\" plus 280, giving 291. Adding "\label.zpl" (10
    // characters) gives the 301 checked below.
    const CString folder = L"\\Hard Disk\\" + CString(std::wstring(280, L'd').c_str());
    // The row is built directly as a USB_FILE node, so the long folder needs no real path on disk.
    CMenuNodeUSBFlashDrive row(CMenuNodeUSBFlashDrive::USB_FILE, &Menu(), {0, 0, 132, 16}, 0, L"label.zpl",
                               TovraMainWndMenuingMsgId, CTovraMainWnd::UserInterfaceFont());
    row.setFullFileName(folder, L"label.zpl");
    EXPECT_TRUE(row.execute());
    // The path arrives in a posted message, so the message loop must run before m_posted is read.
    RunUntilIdle();
    ASSERT_EQ(main.m_posted.size(), 1u);
    EXPECT_EQ(main.m_posted[0].path, (folder + L"\\label.zpl").GetString());
    EXPECT_EQ(main.m_posted[0].path.size(), 301u);
}

TEST_F(USBFlashDrivePage, TheUSBTestShowsItsHintsAndStopsStandbyWhileItRuns)
{
    RecordingMainWnd& main = OpenMenu();
    ASSERT_NE(main.m_nStandbyTimer, 0u);
    CMenuNodeUSBFlashDrive* test = Page({L"Tools", L"Diagnostics", L"USB Test"});
    ASSERT_NE(test, nullptr);
    // Clearing the journal means Shows and Drew see only what the USB test draws.
    Journal().Clear();
    // These steps run inside test->execute below, in order. First the status and hint are checked
    // with standby stopped and the icons hidden. After one bar step the key hints are checked and
    // the port is attached. Then the attached text is checked, and Return ends the test.
    Then([&] {
        EXPECT_TRUE(Shows(L"USB Test Status")) << Screen();
        EXPECT_TRUE(Shows(L"Connect USB device\r\n")) << Screen();
        EXPECT_EQ(main.m_nStandbyTimer, 0u);
        EXPECT_FALSE(main.ScrollingWnd()->IconsShown());
    });
    ThenWait(200ms); // a step of the bar
    Then([&] {
        EXPECT_TRUE(Drew(L"OK = Continue")) << Screen();
        EXPECT_TRUE(Drew(L"Menu = Cancel")) << Screen();
        devices::Port().SetAttached(true);
    });
    Then([&] { EXPECT_TRUE(Shows(L"LPT1: attached")) << Screen(); });
    ThenPress(VK_RETURN);
    EXPECT_TRUE(test->execute());
    EXPECT_TRUE(StepsDone());
    // After the test the standby timer runs again, and the USB test posted nothing to the main
    // window.
    EXPECT_NE(main.m_nStandbyTimer, 0u);
    EXPECT_TRUE(main.ScrollingWnd()->IconsShown()) << "the default hints are back";
    EXPECT_TRUE(main.m_posted.empty());
}

TEST_F(USBFlashDrivePage, ErrorLogsAreCopiedByTheCopysOwnResult)
{
    const fs::path errorLog = "SD/Store/Error_Log.txt";
    const fs::path copy = "Hard Disk/TX77 Error Logs/Error_Log.txt";
    // A sibling of the device folder, so the link made in one case points outside it.
    const fs::path outside = Folder().string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "outside";
    struct Case {
        const char* what;
        std::function<void(testkit::TestDeviceFolder&)> setUp;
        std::string popup;
        bool result;
        std::string copied; // the copy on the drive afterwards
    };
    const Case cases[] = {
        {"copied", [&](auto& files) { files.MakeFile(errorLog, "new"); }, "Successfully Copied Error Log", true,
         "new"},
        {"copied over an old copy",
         [&](auto& files) {
             files.MakeFile(errorLog, "new");
             files.MakeFile(copy, "old");
         },
         "Successfully Copied Error Log", true, "new"},
        {"the copy fails, an old copy stays",
         [&](auto& files) {
             // The log path is a folder, so the log is found but there is no file to copy.
             files.MakeFolder(errorLog); // found, but no file to copy
             files.MakeFile(copy, "old");
         },
         "Failed to Copy Error Logs", false, "old"},
        {"the log a link to a file outside: not copied",
         [&](auto& files) {
             fs::create_symlink(outside / "secret.txt", files / errorLog);
             files.MakeFile(copy, "old");
         },
         "Failed to Copy Error Logs", false, "old"},
        {"the log a pipe: not copied, not waited for",
         [&](auto& files) {
             // Opening a FIFO for reading blocks until a writer appears, so a copy that opened it
             // would hang the test.
             testkit::MakeFifo(files / errorLog);
             files.MakeFile(copy, "old");
         },
         "Failed to Copy Error Logs", false, "old"},
        {"no log, an old copy", [&](auto& files) { files.MakeFile(copy, "old"); }, "No Error Log Present", false,
         "old"},
        {"no drive", [&](auto& files) { fs::remove_all(files / "Hard Disk"); }, "No USB Drive Detected", false, ""},
        {"a drive where the log folder cannot be made",
         [&](auto& files) {
             files.MakeFile(errorLog, "new");
             // A file sits where the log folder would be made, so the folder cannot be created.
             files.MakeFile("Hard Disk/TX77 Error Logs", "a file in the folder's place");
         },
         "Failed to Copy Error Logs", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(Files());
        OpenMenu();
        CMenuNodeUSBFlashDrive* page = Page({L"Tools", L"Diagnostics", L"Copy Error Logs", L"Printer Error Log"});
        ASSERT_NE(page, nullptr);
        // Starting from the opposite of the expected result means that a result left unset fails
        // the check.
        bool result = !c.result;
        EXPECT_EQ(PopupsOf([&] { result = page->CopyErrorLogs(CMenuNodeUSBFlashDrive::PRINTER_ERROR_LOG); }, 1),
                  std::vector<std::string>{c.popup});
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Files().Contents(copy), c.copied);
        // Only the "no drive" case expects Hard Disk to be missing after the copy.
        EXPECT_EQ(fs::exists(Folder() / "Hard Disk"), c.popup != "No USB Drive Detected")
            << "the drive's folder is never made";
        Close();
        // remove_all takes away whatever the case put at the log path (a file, folder, link or
        // FIFO) before the next case.
        fs::remove_all(Folder() / "SD/Store/Error_Log.txt");
        fs::remove_all(Folder() / "Hard Disk");
        Files().MakeFolder("Hard Disk");
    }
    fs::remove_all(outside);
}

TEST_F(USBFlashDrivePage, TheScriptLogsAreJudgedByTheLastOne)
{
    Files().MakeFile("SD/Store/Logging/SESSIONMANAGER_ERROR_LOG.TXT", "session");
    OpenMenu();
    CMenuNodeUSBFlashDrive* page = Page({L"Tools", L"Diagnostics", L"Copy Error Logs", L"Script Error Log"});
    ASSERT_NE(page, nullptr);
    // Only the session manager log exists, so the first copy reports none and the second succeeds;
    // the result follows the second.
    EXPECT_EQ(PopupsOf([&] { EXPECT_TRUE(page->execute()); }, 2),
              (std::vector<std::string>{"No Error Log Present", "Successfully SM Error Log"}));
    EXPECT_EQ(Files().Contents("Hard Disk/TX77 Error Logs/SESSIONMANAGER_ERROR_LOG.TXT"), "session");
    bool result = false;
    // The result is true although the first pop-up reported no log, because the last copy
    // succeeded.
    PopupsOf([&] { result = page->CopyErrorLogs(CMenuNodeUSBFlashDrive::SCRIPT_ERROR_LOGS); }, 2);
    EXPECT_TRUE(result);
    // Kind 2 shows no pop-up and returns false.
    PopupsOf([&] { result = page->CopyErrorLogs(CMenuNodeUSBFlashDrive::EMenuNodeErrorListType(2)); }, 0);
    EXPECT_FALSE(result) << "an unknown kind copies nothing";
}

// The whole road in TovraII run from a key script: the file chosen on the
// drive prints, and its label lands in Output/.
TEST(USBFlashDriveKeyScript, MenuDownToTheDriveAndReturnThreeTimesPrintsTheFile)
{
    testkit::TestDeviceFolder device{"app"};
    device.MakeFile("Hard Disk/label.zpl", "^XA^FO50,50^A0N,50,50^FDHello^FS^XZ\n");
    // Cut Media is the first top-level row, so five Downs reach USB Flash Drive, the sixth. Then
    // three Returns enter the page and the drive and choose the file, "wait 10" gives the print
    // time, and "print" asks for the output.
    const testkit::ProgramRun run = testkit::RunKeyScript(
        TOVRA_II_PROGRAM, device, "menu\ndown\ndown\ndown\ndown\ndown\nreturn\nreturn\nreturn\nwait 10\nprint\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Ready\nLABEL 4.00 x 6.00\nRIBBON 4.33 BLACK\n--\n");
    // The label image is named with a six-digit count starting at 000001.
    EXPECT_TRUE(fs::exists(device / "Output/label-000001.png"));
}

} // namespace
} // namespace menu_test
