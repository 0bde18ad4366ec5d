// The graphics and font store pages: the lists they build from the stores and
// the settings model's faces, the rows on the LCD, and what they post to the
// main window.
#include "MenuPosts.h"
#include "MenuTestFixture.h"

#include "CMenuNodeFonts.h"
#include "CMenuNodeGraphics.h"
#include "MenuingData.h"

#include "mfc/SurfacePng.h"
#include "mfc/WinUser.h"
#include "testkit/ProgramRun.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace menu_test {
namespace {

namespace fs = std::filesystem;

constexpr WPARAM kShowMessage = CTovraMainWnd::MENUING_MSG_SHOW_MESSAGE;
constexpr WPARAM kPrintFontList = 0xB, kPrintGraphicsList = 0xF, kDeleteFont = 0x12, kDeleteGraphic = 0x13;
constexpr LPARAM kNoFontFiles = 9616, kNoGraphicFiles = 9617;

class StorePages : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Open();
        ShowMenu();
    }

    // The menuing messages posted so far, with their payloads taken back.
    Posts TakePosts() { return TakeMenuPosts(*m_main); }
    // Return on the row selected, and what it posted; the main window's
    // handler does not run.
    Posts Return()
    {
        Menu().KeyReturnPressed();
        Posts posts = TakePosts();
        RunUntilIdle();
        return posts;
    }
    // The list node at path selected.
    CMenuNode* SelectRow(const std::vector<const wchar_t*>& path)
    {
        Menu().ResetToRoot();
        for (size_t i = 0; i + 1 < path.size(); ++i) Enter({path[i]});
        Select(path.back());
        return Menu().CurrentNode();
    }

    // Stores emptied, then the files made: a name ending in "/" is a folder.
    void FillStores(const std::vector<std::string>& entries)
    {
        for (const char* store : {"SD/Store/Graphics", "SD/Store/Fonts"}) {
            fs::remove_all(Folder() / store);
            Files().MakeFolder(store);
        }
        for (const std::string& entry : entries) {
            if (entry.back() == '/') {
                Files().MakeFolder(entry);
            } else {
                Files().MakeFile(entry, "x");
            }
        }
    }
    // The settings model's installed faces.
    void SetFaces(const Names& faces)
    {
        TovraPrinterProperties& model = m_main->PrinterProperties();
        model.DeleteFontList();
        for (const std::wstring& face : faces) {
            model.m_FontList.AddTail(new TovraPrinterProperties::CFontElement(face.c_str(), 0));
        }
    }
    static std::vector<int> Tops(CMenuNode* owner)
    {
        std::vector<int> tops;
        for (CMenuNode* row : Rows(owner)) tops.push_back(row->GetCurrentRect().top);
        return tops;
    }
};

const std::vector<const wchar_t*> kDeleteGraphics = {L"Tools", L"Delete", L"Delete Graphics"};
const std::vector<const wchar_t*> kShowGraphics = {L"Status Info", L"Show Graphics List"};
const std::vector<const wchar_t*> kPrintGraphics = {L"Status Info", L"Print Graphics List"};
const std::vector<const wchar_t*> kDeleteFonts = {L"Tools", L"Delete", L"Delete Fonts"};
const std::vector<const wchar_t*> kShowFonts = {L"Status Info", L"Show Font List"};
const std::vector<const wchar_t*> kPrintFonts = {L"Status Info", L"Print Font List"};

// Made in an order the folder does not list them in.
const std::vector<std::string> kStores = {
    "SD/Store/Graphics/b.png", "SD/Store/Graphics/A.bmp", "SD/Store/Graphics/notes.txt",
    "SD/Store/Graphics/x.png/", "SD/Store/Graphics/a.jpg", "SD/Store/Fonts/b.ttf",
    "SD/Store/Fonts/Gamma.otf", "SD/Store/Fonts/x.ttf/", "SD/Store/Fonts/A.ttf",
};
const Names kFaces = {L"Zeta", L"Alpha"};

// Each list of both pages over one set of stores and faces: the rows it
// shows, each Return building them anew, what a row's Return posts, and
// what its page's print row posts.
TEST_F(StorePages, ListsTakeTheirStoresAndFacesAndPostWhatTheyHold)
{
    struct Case {
        const char* name;
        std::vector<std::string> stores;
        Names faces;
        std::vector<const wchar_t*> list;
        Names rows;
        // The first row's Return; nullopt for a row that posts nothing.
        std::optional<Posted> firstRowPost;
        // Without rows: the printer message the list asks for.
        LPARAM noRowsMessage;
        std::vector<const wchar_t*> print;
        std::optional<Posted> printPost;
    };
    const Case cases[] = {
        {"graphics to delete", kStores, kFaces, kDeleteGraphics, {L"A.bmp", L"a.jpg", L"b.png"},
         Path(kDeleteGraphic, L"\\SD\\Store\\Graphics\\A.bmp"), 0, kPrintGraphics,
         List(kPrintGraphicsList, {L"A.bmp", L"a.jpg", L"b.png"})},
        {"graphics to view", kStores, kFaces, kShowGraphics, {L"A.bmp", L"a.jpg", L"b.png"}, std::nullopt, 0,
         kPrintGraphics, List(kPrintGraphicsList, {L"A.bmp", L"a.jpg", L"b.png"})},
        {"a graphic named with control characters: marks on its row, its own name posted and printed",
         {"SD/Store/Graphics/tab\tx\x7f.png"}, kFaces, kDeleteGraphics, {L"tab\u2192x\u25A1.png"},
         Path(kDeleteGraphic, L"\\SD\\Store\\Graphics\\tab\tx\x7f.png"), 0, kPrintGraphics,
         List(kPrintGraphicsList, {L"tab\tx\x7f.png"})},
        {"a font file named so", {"SD/Store/Fonts/tab\t\x1b.ttf"}, kFaces, kDeleteFonts, {L"tab\u2192\u25A1.ttf"},
         Path(kDeleteFont, L"\\SD\\Store\\Fonts\\tab\t\x1b.ttf"), 0, kPrintFonts,
         List(kPrintFontList, {L"Alpha", L"Zeta"})},
        {"font files to delete: stored .ttf, installed or not", kStores, kFaces, kDeleteFonts, {L"A.ttf", L"b.ttf"},
         Path(kDeleteFont, L"\\SD\\Store\\Fonts\\A.ttf"), 0, kPrintFonts,
         List(kPrintFontList, {L"Alpha", L"Zeta"})},
        {"fonts to view: installed faces, stored or not", kStores, kFaces, kShowFonts, {L"Alpha", L"Zeta"},
         std::nullopt, 0, kPrintFonts, List(kPrintFontList, {L"Alpha", L"Zeta"})},
        {"no graphics to delete", {"SD/Store/Graphics/notes.txt"}, kFaces, kDeleteGraphics, {}, std::nullopt,
         kNoGraphicFiles, kPrintGraphics, List(kPrintGraphicsList, {})},
        {"no graphics to view", {}, kFaces, kShowGraphics, {}, std::nullopt, kNoGraphicFiles, kPrintGraphics,
         List(kPrintGraphicsList, {})},
        {"no font files", {"SD/Store/Fonts/Gamma.otf"}, kFaces, kDeleteFonts, {}, std::nullopt, kNoFontFiles,
         kPrintFonts, List(kPrintFontList, {L"Alpha", L"Zeta"})},
        {"no fonts installed", kStores, {}, kShowFonts, {}, std::nullopt, kNoFontFiles, kPrintFonts, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillStores(c.stores);
        SetFaces(c.faces);
        CMenuNode* list = SelectRow(c.list);
        for (int visit = 0; visit < 2; ++visit) {
            const Posts posts = Return();
            EXPECT_EQ(Captions(list), c.rows);
            if (c.rows.empty()) {
                EXPECT_EQ(posts, (Posts{Message(kShowMessage, c.noRowsMessage)}));
                EXPECT_EQ(Menu().CurrentNode(), list) << "stays on the list's row";
                continue;
            }
            EXPECT_TRUE(posts.empty());
            ASSERT_EQ(Menu().CurrentList(), list->GetMenuList());
            EXPECT_EQ(Current(), c.rows.front());
            std::vector<int> tops;
            for (size_t i = 0; i < c.rows.size(); ++i) tops.push_back(16 * static_cast<int>(i));
            EXPECT_EQ(Tops(list), tops) << "rows one below the other";
            const Posts rowPosts = Return();
            EXPECT_EQ(rowPosts, c.firstRowPost ? Posts{*c.firstRowPost} : Posts{});
            Key(VK_LEFT);
            EXPECT_EQ(Menu().CurrentNode(), list);
        }
        SelectRow(c.print);
        EXPECT_EQ(Return(), c.printPost ? Posts{*c.printPost} : Posts{});
    }
}

// A path longer than the 260 characters of the old fixed block arrives whole:
// a stored file's (as long as the file system lets a name be) and a row's
// of 300 characters.
TEST_F(StorePages, ALongPathArrivesWhole)
{
    const std::wstring stored(250, L'g');
    FillStores({"SD/Store/Graphics/" + wince::ToUtf8(stored) + ".png"});
    SelectRow(kDeleteGraphics);
    Return();
    const std::wstring storedPath = L"\\SD\\Store\\Graphics\\" + stored + L".png";
    ASSERT_GT(storedPath.size(), 260u);
    EXPECT_EQ(Return(), (Posts{Path(kDeleteGraphic, storedPath)}));

    const std::wstring name(300, L'n');
    CMenuNodeGraphics graphic(CMenuNodeGraphics::GRAPHICS_ROW_DELETE, &Menu(), CRect(0, 0, 132, 16), 0, L"g",
                              TovraMainWndMenuingMsgId, LOGFONTW{});
    graphic.setFullFileName(CMenuNodeGraphics::GRAPHICS_FOLDER, name.c_str());
    CMenuNodeFonts font(CMenuNodeFonts::FONT_ROW_DELETE, &Menu(), CRect(0, 0, 132, 16), 0, L"f",
                        TovraMainWndMenuingMsgId, LOGFONTW{});
    font.setFullFileName(CMenuNodeFonts::FONT_FOLDER, name.c_str());
    EXPECT_TRUE(graphic.execute());
    EXPECT_TRUE(font.execute());
    EXPECT_EQ(TakePosts(), (Posts{Path(kDeleteGraphic, L"\\SD\\Store\\Graphics\\" + name),
                                  Path(kDeleteFont, L"\\SD\\Store\\Fonts\\" + name)}));
}

// Five files: three rows on the LCD one below the other, and Down moves the
// selection down the list, then slides the list as one.
TEST_F(StorePages, AFiveFileListScrollsAsOneList)
{
    FillStores({"SD/Store/Graphics/1.png", "SD/Store/Graphics/2.png", "SD/Store/Graphics/3.png",
                "SD/Store/Graphics/4.png", "SD/Store/Graphics/5.png"});
    CMenuNode* list = SelectRow(kDeleteGraphics);
    Return();
    EXPECT_TRUE(LcdMatches("store-list-five-files.png"));
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Current(), L"3.png");
    EXPECT_TRUE(LcdMatches("store-list-five-files-two-downs.png"));
    Key(VK_DOWN);
    EXPECT_EQ(Current(), L"4.png");
    EXPECT_EQ(Tops(list), (std::vector<int>{64, 0, 16, 32, 48}));
    EXPECT_TRUE(Shows(L"2.png") && Shows(L"3.png") && Shows(L"4.png") && !Shows(L"1.png")) << Screen();
}

// After a deletion the main window has the list built again: the file is
// gone and the selection stays where it was.
TEST_F(StorePages, ARefreshAfterADeletionDropsTheFile)
{
    FillStores({"SD/Store/Fonts/a.ttf", "SD/Store/Fonts/b.ttf", "SD/Store/Fonts/c.ttf"});
    CMenuNode* list = SelectRow(kDeleteFonts);
    Return();
    Key(VK_DOWN);
    EXPECT_EQ(Return(), (Posts{Path(kDeleteFont, L"\\SD\\Store\\Fonts\\b.ttf")}));
    fs::remove(Folder() / "SD/Store/Fonts/b.ttf");
    Menu().RefreshFontList();
    RunUntilIdle();
    EXPECT_EQ(Captions(list), (Names{L"a.ttf", L"c.ttf"}));
    EXPECT_EQ(Current(), L"c.ttf");
    EXPECT_EQ(Tops(list), (std::vector<int>{0, 16}));
}

// In a list longer than the LCD the refresh slides the list to the selected
// row: deleting the first of five keeps the new first row selected on the
// top row; deleting the last keeps the new last one selected at the bottom.
TEST_F(StorePages, ARefreshKeepsTheSelectionOnTheScreen)
{
    struct Case {
        int downs;
        const char* deleted;
        const wchar_t* selected;
        std::vector<int> tops;
    };
    for (const Case& c : {Case{0, "a.ttf", L"b.ttf", {0, 16, 32, 48}}, Case{4, "e.ttf", L"d.ttf", {48, 0, 16, 32}}}) {
        SCOPED_TRACE(c.deleted);
        FillStores({"SD/Store/Fonts/a.ttf", "SD/Store/Fonts/b.ttf", "SD/Store/Fonts/c.ttf", "SD/Store/Fonts/d.ttf",
                    "SD/Store/Fonts/e.ttf"});
        CMenuNode* list = SelectRow(kDeleteFonts);
        Return();
        for (int i = 0; i < c.downs; ++i) Key(VK_DOWN);
        Return();
        fs::remove(Folder() / "SD/Store/Fonts" / c.deleted);
        Menu().RefreshFontList();
        RunUntilIdle();
        EXPECT_EQ(Current(), c.selected);
        // The selected row stands on the three rows of the LCD.
        EXPECT_EQ(Tops(list), c.tops);
        EXPECT_TRUE(Menu().CurrentNode()->IsOnVisibleRows());
    }
}

// TovraII from key scripts, the main window doing what the pages ask.
class StorePagesRun : public ::testing::Test {
protected:
    testkit::ProgramRun RunKeys(const std::string& script)
    {
        return testkit::RunKeyScript(TOVRA_II_PROGRAM, m_device, script);
    }
    testkit::TestDeviceFolder m_device{"app"};
};

// Menu, Tools (the fifth row), Delete (its second), Delete Graphics, a.png;
// once the notice has closed, the list shows whole, from the left edge.
TEST_F(StorePagesRun, AGraphicDeletedFromItsListLeavesTheStoreAndTheList)
{
    m_device.MakeFile("SD/Store/Graphics/a.png", "x");
    m_device.MakeFile("SD/Store/Graphics/b.png", "x");
    m_device.MakeFile("SD/Store/Graphics/c.png", "x");
    const fs::path snapped = m_device / "after.png";
    const testkit::ProgramRun run = RunKeys("menu\ndown\ndown\ndown\ndown\nreturn\ndown\nreturn\nreturn\nprint\n"
                                            "return\nwait 5\nprint\nsnap " + snapped.string() + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The rows, then the key-hint bar's texts as far as they show.
    const size_t second = run.out.find("--\n") + 3;
    EXPECT_TRUE(run.out.starts_with("a.png\nb.png\nc.png\nSelect = OK\n")) << run.out;
    EXPECT_EQ(run.out.substr(second, 12), "b.png\nc.png\n") << run.out;
    EXPECT_FALSE(fs::exists(m_device / "SD/Store/Graphics/a.png"));
    EXPECT_TRUE(fs::exists(m_device / "SD/Store/Graphics/b.png"));
    const auto expected = mfc::LoadPng(testkit::TestDataFolder() / "store-list-after-deletion.png");
    const auto lcd = mfc::LoadPng(snapped);
    EXPECT_TRUE(expected && lcd && *expected == *lcd) << "the LCD is saved as " << snapped;
}

// Status Info's Print Font List (its fourth row) and Print Graphics List
// (its sixth), each a label in Output/.
TEST_F(StorePagesRun, ThePrintRowsPrintTheirLists)
{
    m_device.MakeFile("SD/Store/Graphics/a.png", "x");
    const testkit::ProgramRun run = RunKeys("menu\ndown\nreturn\ndown\ndown\ndown\nreturn\nwait 10\n"
                                            "menu\ndown\nreturn\ndown\ndown\ndown\ndown\ndown\nreturn\nwait 10\n");
    EXPECT_EQ(run.status, 0) << run.err;
    int labels = 0;
    for (const auto& entry : fs::directory_iterator(m_device / "Output")) {
        labels += entry.path().extension() == ".png";
    }
    EXPECT_EQ(labels, 2) << run.out;
}

} // namespace
} // namespace menu_test
