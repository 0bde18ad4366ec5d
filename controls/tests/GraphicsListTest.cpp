// KZPanelGraphicsList and KZPanelCategoriesList: the grid laid out for the
// files, pages of thumbnails from the caller's maker, and the categories of
// a folder with their translated names filling the grid.
#include "MainWndFixture.h"

#include "ESControl.h"
#include "KZListBox.h"
#include "KZPanelCategoriesList.h"
#include "KZPanelGraphicsList.h"
#include "KZVerticalScrollbar.h"
#include "LcdProbe.h"

#include "gadgetry/CEDialog.h"
#include "mfc/Resources.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// 110 logical pixels a thumbnail: seven columns of four rows on the whole
// LCD, six beside a scroll bar.
constexpr DWORD kIconSize = 110;

// Each path the thumbnail maker is asked for, in call order. Tests clear it before a step so that
// they can see which files that step made thumbnails for.
std::vector<std::wstring> g_made;

// Records the path, then creates a blank square image of the requested size. It returns true when
// Create succeeds, so in these tests every requested file gets a thumbnail.
bool MakeThumbnail(const CString& path, int size, CImage& thumbnail)
{
    g_made.push_back(path.str());
    return thumbnail.Create(size, size, 1) != FALSE;
}

// Makes the protected buttons and scroll bar public so tests can check the layout directly. It is
// built with kIconSize and the fixed kGridPlace.
class Grid : public KZPanelGraphicsList {
public:
    Grid(CEDialog* parent) : KZPanelGraphicsList(kIconSize, KZListBox::IDD, parent, kGridPlace) {}
    using KZPanelGraphicsList::m_aButtons;
    using KZPanelGraphicsList::m_pScrollbar;

    int Shown() const
    {
        // Counts the visible buttons, which is how many files the current page shows. Buttons past
        // the last file stay in m_aButtons but are hidden.
        int shown = 0;
        for (const auto& button : m_aButtons) {
            shown += button->IsWindowVisible() ? 1 : 0;
        }
        return shown;
    }
    // The buttons' columns, from their left edges.
    int Columns() const
    {
        // Counts the buttons whose top edge matches the first button's top, which gives the length
        // of the first row. With 28 buttons in four rows of seven, the result is 7.
        int columns = 0;
        for (const auto& button : m_aButtons) {
            CRect place;
            button->GetWindowRect(&place);
            CRect first;
            m_aButtons.front()->GetWindowRect(&first);
            columns += place.top == first.top ? 1 : 0;
        }
        return columns;
    }
};

// Builds the names "f0.png" through "f<count-1>.png". A count of 0 gives an empty array.
CArray<CString, CString> FileNames(int count)
{
    CArray<CString, CString> files;
    for (int i = 0; i < count; ++i) {
        files.Add(CString(L"f") + std::to_wstring(i).c_str() + L".png");
    }
    return files;
}

class GraphicsList : public MainWndFixture {
protected:
    // The host dialog is created first because the grid is its child. The maker and the category
    // folder are set before any SetCategory call. The folder ends in a backslash, and a thumbnail
    // path is that folder, then the category, "\" and the file name, as test 116 expects.
    void SetUp() override
    {
        MainWndFixture::SetUp();
        g_made.clear();
        ASSERT_TRUE(m_host.Create(kListHostDialog));
        ASSERT_TRUE(m_grid.Create(KZListBox::IDD, &m_host));
        m_grid.Visible(true);
        m_grid.ThumbnailMaker(MakeThumbnail);
        m_grid.SetCategoryDir(L"\\SD\\Store\\Graphics\\");
    }
    void TearDown() override
    {
        // The child is destroyed before its host, in the reverse order of SetUp.
        m_grid.DestroyWindow();
        m_host.DestroyWindow();
        MainWndFixture::TearDown();
    }

    CEDialog m_host{kListHostDialog};
    Grid m_grid{&m_host};
};

TEST_F(GraphicsList, MoreFilesThanFitBringTheScrollBarAndFewerColumns)
{
    EXPECT_TRUE(m_grid.m_pScrollbar->IsWindowVisible()) << "shown until a category is laid out";
    // 20 files fit the 28 buttons of a 7 by 4 grid, so there is no scroll bar and the last 8
    // buttons stay hidden.
    m_grid.SetCategory(L"Few", FileNames(20), false);
    EXPECT_EQ(m_grid.Buttons(), 28);
    EXPECT_EQ(m_grid.Columns(), 7);
    EXPECT_EQ(m_grid.Shown(), 20);
    EXPECT_FALSE(m_grid.m_pScrollbar->IsWindowVisible());

    g_made.clear();
    // 30 files exceed one page, so the scroll bar appears and takes room. That leaves 6 columns of
    // 4 rows, 24 buttons a page.
    m_grid.SetCategory(L"Many", FileNames(30), false);
    EXPECT_TRUE(m_grid.m_pScrollbar->IsWindowVisible());
    EXPECT_EQ(m_grid.Columns(), 6) << "the columns are counted again beside the scroll bar";
    ASSERT_EQ(m_grid.Buttons(), 24);
    CRect bar, last;
    m_grid.m_pScrollbar->GetWindowRect(&bar);
    // With six columns, button 5 ends the first row. Its right edge must not reach into the bar.
    m_grid.m_aButtons[5]->GetWindowRect(&last);
    EXPECT_LE(last.right, bar.left);
    EXPECT_EQ(g_made.front(), L"\\SD\\Store\\Graphics\\Many\\f0.png");

    // The second page: six files on the first buttons.
    m_grid.SelectItem(25);
    EXPECT_EQ(m_grid.Shown(), 6);
    EXPECT_EQ(m_grid.GetSelecteditem(), 25);
    EXPECT_EQ(g_made.back(), L"\\SD\\Store\\Graphics\\Many\\f29.png");
    m_grid.ClearSelection();
    // After ClearSelection, no item is selected and the grid reports -1.
    EXPECT_EQ(m_grid.GetSelecteditem(), -1);
}

TEST_F(GraphicsList, APressReportsTheFileAndTheSameCategoryIsNotLaidOutAgain)
{
    std::vector<int> told;
    // The handler gets the pressed file's index and the user pointer passed here, which is the
    // vector told.
    m_grid.SelectionHandler([](int index, void* user) { static_cast<std::vector<int>*>(user)->push_back(index); },
                            &told);
    m_grid.SetCategory(L"Many", FileNames(30), false);
    m_grid.SelectItem(24);
    // Selecting 24 puts the second page up. Button 1 is the page's second file, so the reported
    // index is the page start plus the button: 24 + 1 = 25.
    m_grid.m_aButtons[1]->SendMessage(WM_LBUTTONDOWN);
    EXPECT_EQ(told, std::vector<int>{25});
    g_made.clear();
    // The same category name with false is not laid out again, even with a different file list, so
    // no thumbnails are made. Passing true forces the layout and makes all 3 thumbnails.
    m_grid.SetCategory(L"Many", FileNames(3), false);
    EXPECT_TRUE(g_made.empty());
    m_grid.SetCategory(L"Many", FileNames(3), true);
    EXPECT_EQ(g_made.size(), 3u);
}

// The chosen file's button shows dark behind its thumbnail, the others
// light (no thumbnails here, so that the buttons' own colours show).
TEST_F(GraphicsList, TheChosenFileIsPaintedChosen)
{
    // Turning off the maker leaves the buttons blank. Only the selected button 1 is expected to
    // report true.
    m_grid.ThumbnailMaker(nullptr);
    m_grid.SetCategory(L"Few", FileNames(3), false);
    m_grid.SelectItem(1);
    RunUntilIdle();
    for (size_t button = 0; button < 3; ++button) {
        EXPECT_EQ(controls_test::EdgeColumnsOnLcd(Lcd(), *m_grid.m_aButtons[button]), std::optional<bool>(button == 1))
            << button;
    }
}

TEST_F(GraphicsList, SpacingKeepsOneItemInTooLittleRoom)
{
    struct Case {
        unsigned extent;
        bool caption;
        unsigned count, margin, step, rest;
    };
    // Each row gives the extent, whether captions are drawn, and then the expected count, margin,
    // step and returned remainder. In the last two rows the count stays at 1 although even one
    // item does not fit. The caption row's step is 128 against 110 without one.
    const Case cases[] = {
        {800, false, 7, 3, 114, 4},  // (798 - 770) / 7 = 4 between, 2 + 1 before
        {1, false, 1, 1, 110, 0},    // less than the frame
        {50, true, 1, 1, 128, 0},    // less than one item
    };
    for (const Case& c : cases) {
        // The outputs start at 99, so an output the call leaves unset fails the test rather than
        // matching by chance.
        unsigned count = 99, margin = 99, step = 99;
        EXPECT_EQ(m_grid.CalcSpacing(c.extent, count, margin, step, c.caption), c.rest) << c.extent;
        EXPECT_EQ(count, c.count) << c.extent;
        EXPECT_EQ(margin, c.margin) << c.extent;
        EXPECT_EQ(step, c.step) << c.extent;
    }
}

class CategoriesList : public GraphicsList {
protected:
    // The fixture builds the folder tree before any test reads it. Animals holds two graphics, a
    // file with no dot, notes.txt and a folder named like a graphic. Hidden is removed by the
    // filter. doctype.ini names Animals "Beasts".
    void SetUp() override
    {
        GraphicsList::SetUp();
        Main().m_pControl = &m_control;
        Files().MakeFile("SD/Store/Graphics/Animals/cat.png");
        Files().MakeFile("SD/Store/Graphics/Animals/dog.bmp");
        Files().MakeFile("SD/Store/Graphics/Animals/README");
        Files().MakeFile("SD/Store/Graphics/Animals/notes.txt");
        Files().MakeFolder("SD/Store/Graphics/Animals/Young.png");
        Files().MakeFolder("SD/Store/Graphics/Hidden");
        Files().MakeFile("SD/Store/Graphics/Tools/saw.png");
        Files().MakeFile("SD/Store/Graphics/doctype.ini", "[Animals]\nEnglish=Beasts\n");
        ASSERT_TRUE(m_categories.Create(KZListBox::IDD, &m_host));
        m_categories.Visible(true);
        // Links the list to the grid, so that choosing a category fills m_grid with that
        // category's files.
        m_categories.PanelGraphicsList(&m_grid);
        m_categories.DirFilter([](const CString& folder, void*) { return folder != L"Hidden"; }, nullptr);
    }
    void TearDown() override
    {
        m_categories.DestroyWindow();
        Main().m_pControl = nullptr;
        GraphicsList::TearDown();
    }

    ESControl m_control;
    KZPanelCategoriesList m_categories{KZListBox::IDD, &m_host, kTallListPlace};
};

TEST_F(CategoriesList, ChoosingACategoryFillsTheGridWithItsFiles)
{
    // The patterns are comma separated. The last one, "*", also admits notes.txt.
    m_categories.SetCategoryDir(L"\\SD\\Store\\Graphics", L"*.png, *.bmp, *", true);
    ASSERT_EQ(m_categories.NumCategories(), 2) << "the filtered folder is left out";
    EXPECT_EQ(m_categories.GetCategoryName(0, false), L"Animals");
    EXPECT_EQ(m_categories.GetCategoryName(0, true), L"Beasts");
    EXPECT_EQ(m_categories.GetCategoryName(1, true), L"Tools") << "no translation: the folder's name";

    m_categories.SelectedIndex(0, true);
    EXPECT_EQ(m_categories.GetCategory(), 0);
    // The folder and the file without "." are not graphics; notes.txt
    // matches "*", and the files that two patterns match are listed once.
    EXPECT_EQ(m_grid.Shown(), 3);
    // The files in order are cat.png at 0, dog.bmp at 1 and notes.txt at 2.
    EXPECT_EQ(m_categories.GetDataFileName(0), L"cat.png");
    EXPECT_EQ(m_categories.GetDataFileName(2), L"notes.txt");
    EXPECT_EQ(g_made.front(), L"\\SD\\Store\\Graphics\\Animals\\cat.png");

    // "DOG.BMP" selects dog.bmp at index 1, so the name match ignores case.
    m_categories.SelectedDataFile(L"DOG.BMP");
    EXPECT_EQ(m_grid.GetSelecteditem(), 1);
    // Index 7 is past the two categories. The last one, Tools, is chosen, and the grid shows its
    // one file, saw.png.
    m_categories.SetCategory(7, false);
    EXPECT_EQ(m_categories.GetCategory(), 1);
    EXPECT_EQ(m_grid.Shown(), 1);
}

TEST_F(CategoriesList, NoCategoriesEmptyTheGrid)
{
    // Tools holds only a file and no folders, so it has no categories.
    m_categories.SetCategoryDir(L"\\SD\\Store\\Graphics\\Tools", L"*.png", true);
    EXPECT_EQ(m_categories.NumCategories(), 0);
    // The grid is filled first so the test can show that choosing among no categories empties it.
    // The category then reads -1, and the name of a missing category reads as empty.
    m_grid.SetCategory(L"Many", FileNames(5), false);
    m_categories.SetCategory(0, false);
    EXPECT_EQ(m_categories.GetCategory(), -1);
    EXPECT_EQ(m_grid.Shown(), 0);
    EXPECT_EQ(m_categories.GetCategoryName(0, true), L"");
}

} // namespace
