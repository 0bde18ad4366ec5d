// The import page: Import Fonts and Import Graphics list the USB drives and
// their font or graphic files afresh on each Return, and a file row posts its
// whole path to be imported; TovraII run from a key script imports a font
// into the store.
#include "MenuPosts.h"
#include "MenuTestFixture.h"

#include "CMenuNodeToolsImport.h"

#include "testkit/ProgramRun.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace menu_test {
namespace import_page {
namespace {

namespace fs = std::filesystem;

constexpr LPARAM kInsertUSBDrive = 9611, kNoFontFiles = 9616;

const std::vector<const wchar_t*> kImportFonts = {L"Tools", L"Import", L"Import Fonts"};
const std::vector<const wchar_t*> kImportGraphics = {L"Tools", L"Import", L"Import Graphics"};

class ImportPage : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Open();
        ShowMenu();
    }
    // Return on each caption in turn from the top; what the last Return
    // posted, taken before the main window could act on it.
    Posts ReturnOn(std::vector<const wchar_t*> path)
    {
        Menu().ResetToRoot();
        RunUntilIdle();
        const wchar_t* last = path.back();
        path.pop_back();
        for (const wchar_t* caption : path) Enter({caption});
        Select(last);
        Menu().KeyReturnPressed();
        Posts posts = TakeMenuPosts(*m_main);
        RunUntilIdle();
        return posts;
    }
    Names ListOnScreen()
    {
        Names captions;
        CMenuNode::NodeList* list = Menu().CurrentList();
        for (POSITION pos = list->GetHeadPosition(); pos;) captions.emplace_back(list->GetNext(pos)->GetCaption());
        return captions;
    }
    // The drives emptied and taken out, then the entries made: a name ending
    // in "/" is a folder.
    void FillDrives(const std::vector<std::string>& entries)
    {
        for (int n = 1; n <= 9; ++n) fs::remove_all(Folder() / (n == 1 ? "Hard Disk" : "Hard Disk" + std::to_string(n)));
        for (const std::string& entry : entries) {
            if (entry.back() == '/') {
                Files().MakeFolder(entry);
            } else {
                Files().MakeFile(entry, "x");
            }
        }
    }
};

// The path, then the captions below it.
template <class... Captions>
std::vector<const wchar_t*> Under(std::vector<const wchar_t*> path, Captions... more)
{
    (path.push_back(more), ...);
    return path;
}

// Drive contents → the list on screen after the last Return, and what it
// posted.
TEST_F(ImportPage, DriveContentsBecomeRowsAndPosts)
{
    const std::vector<std::string> pictures = {
        "Hard Disk/c.png", "Hard Disk/A.bmp", "Hard Disk/e.wmf", "Hard Disk/b.jpg", "Hard Disk/D.gif",
        "Hard Disk/icon.ico", "Hard Disk/x.png/", "Hard Disk/font.ttf"};
    struct Case {
        const char* what;
        std::vector<std::string> drives;
        std::vector<const wchar_t*> path;
        Names list;
        Posts posted;
    };
    const Case cases[] = {
        {"fonts: bitmaps only", {"Hard Disk/a.bmp", "Hard Disk/b.png"}, Under(kImportFonts, L"USB Drive 1"),
         {L"USB Drive 1"}, {Message(MENUING_SHOW_MESSAGE, kNoFontFiles)}},
        {"graphics in one sorted list", pictures, Under(kImportGraphics, L"USB Drive 1"),
         {L"A.bmp", L"b.jpg", L"c.png", L"D.gif", L"e.wmf"}, {}},
        {"a graphic row posts its path", pictures, Under(kImportGraphics, L"USB Drive 1", L"D.gif"),
         {L"A.bmp", L"b.jpg", L"c.png", L"D.gif", L"e.wmf"},
         {Path(MENUING_IMPORT_GRAPHIC, L"\\Hard Disk\\D.gif")}},
        {"drives 1 and 3", {"Hard Disk/a.ttf", "Hard Disk3/b.ttf"}, kImportFonts, {L"USB Drive 1", L"USB Drive 3"},
         {}},
        {"a font row on drive 3 posts its path", {"Hard Disk/a.ttf", "Hard Disk3/b.ttf", "Hard Disk3/a.bmp"},
         Under(kImportFonts, L"USB Drive 3", L"b.ttf"), {L"b.ttf"}, {Path(MENUING_IMPORT_FONT, L"\\Hard Disk3\\b.ttf")}},
        {"a font named with control characters: marks on its row, its own path posted",
         {"Hard Disk/tab\tx\x01.ttf"}, Under(kImportFonts, L"USB Drive 1", L"tab\u2192x\u25A1.ttf"),
         {L"tab\u2192x\u25A1.ttf"}, {Path(MENUING_IMPORT_FONT, L"\\Hard Disk\\tab\tx\x01.ttf")}},
        {"only drive 2", {"Hard Disk2/"}, kImportGraphics, {L"USB Drive 2"}, {}},
        {"no drive", {}, kImportFonts, {L"Import Graphics", L"Import Fonts"},
         {Message(MENUING_SHOW_MESSAGE, kInsertUSBDrive)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillDrives(c.drives);
        EXPECT_EQ(ReturnOn(c.path), c.posted);
        EXPECT_EQ(ListOnScreen(), c.list);
    }
}

// Links out of the drive and names the file helpers refuse are no rows.
TEST_F(ImportPage, OnlyTheDrivesOwnFilesAreRows)
{
    FillDrives({"Hard Disk/own.png", "SD/secret.png"});
    fs::create_symlink("../SD/secret.png", Folder() / "Hard Disk/beside.png");
    fs::create_symlink("/proc/self/exe", Folder() / "Hard Disk/out.png");
    Files().MakeFile("Hard Disk/back\\slash.png", "x");
    ReturnOn(Under(kImportGraphics, L"USB Drive 1"));
    EXPECT_EQ(ListOnScreen(), (Names{L"own.png"}));
}

TEST_F(ImportPage, AFileAddedShowsAtTheNextReturn)
{
    FillDrives({"Hard Disk/a.png"});
    ReturnOn(Under(kImportGraphics, L"USB Drive 1"));
    EXPECT_EQ(ListOnScreen(), (Names{L"a.png"}));
    Files().MakeFile("Hard Disk/b.png", "x");
    Key(VK_LEFT);
    EXPECT_EQ(ListOnScreen(), (Names{L"USB Drive 1"})) << "nothing changes until the root's Return";
    ReturnOn(Under(kImportGraphics, L"USB Drive 1"));
    EXPECT_EQ(ListOnScreen(), (Names{L"a.png", L"b.png"}));
}

TEST_F(ImportPage, ALongPathArrivesWhole)
{
    const CString folder = L"\\Hard Disk\\" + CString(std::wstring(280, L'd').c_str());
    CMenuNodeToolsImport row(CMenuNodeToolsImport::IMPORT_FONT_FILE, &Menu(), {0, 0, 132, 16}, 0, L"font.ttf",
                             TovraMainWndMenuingMsgId, LOGFONTW{});
    row.setFullFileName(folder, L"font.ttf");
    EXPECT_TRUE(row.execute());
    const Posts posts = TakeMenuPosts(*m_main);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, (folder + L"\\font.ttf").GetString());
    EXPECT_EQ(posts[0].path.size(), 300u);
}

// Menu, Tools (the fifth row), Import (its first), Import Fonts (its
// second), USB Drive 1, the font.
TEST(ImportPageRun, AFontChosenOnTheDriveLandsInTheStore)
{
    testkit::TestDeviceFolder device{"app"};
    device.MakeFolder("Hard Disk");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", device / "Hard Disk/Extra.ttf");
    const testkit::ProgramRun run = testkit::RunKeyScript(
        TOVRA_II_PROGRAM, device, "menu\ndown\ndown\ndown\ndown\nreturn\nreturn\ndown\nreturn\nreturn\nreturn\nprint\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The pop-up over the row of the font and the key-hint bar.
    EXPECT_EQ(run.out, "Extra.ttf\nFont imported\nsuccessfully.\nSelect = OK\nScroll =\n--\n");
    EXPECT_TRUE(fs::is_regular_file(device / "SD/Store/Fonts/Extra.ttf"));
}

} // namespace
} // namespace import_page
} // namespace menu_test
