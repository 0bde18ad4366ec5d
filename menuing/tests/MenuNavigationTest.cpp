#include "MenuFixture.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace menu_test {
namespace {

// The list on screen keeps its rows on the tops 0, 16, ... in ring order, its
// windows where their rectangles say, every row shown and one selected: the
// current node, on one of the three visible rows.
void ExpectSoundList(TestMenu& menu)
{
    CMenuNode::NodeList* list = menu.CurrentList();
    ASSERT_NE(list, nullptr);
    std::vector<CMenuNode*> rows;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        rows.push_back(list->GetNext(pos));
    }
    const int n = static_cast<int>(rows.size());
    const auto first = std::find_if(rows.begin(), rows.end(), [](CMenuNode* r) { return r->GetCurrentRect().top == 0; });
    ASSERT_NE(first, rows.end()) << "no row at the top";
    const int shift = static_cast<int>(first - rows.begin());
    int selected = 0;
    for (int i = 0; i < n; ++i) {
        CMenuNode* row = rows[(shift + i) % n];
        EXPECT_EQ(row->GetCurrentRect().top, kRowHeight * i) << "ring order broken at row " << row->getIndex();
        EXPECT_TRUE(row->IsVisible());
        CRect window;
        row->GetWindowRect(&window);
        menu.ScreenToClient(&window);
        EXPECT_EQ(window, CRect(row->GetCurrentRect())) << "window of row " << row->getIndex() << " not moved";
        selected += row->IsSelected() ? 1 : 0;
    }
    if (n < 4) {
        EXPECT_EQ(shift, 0) << "a short list slid";
    }
    EXPECT_EQ(selected, 1);
    CMenuNode* current = menu.CurrentNode();
    ASSERT_NE(std::find(rows.begin(), rows.end(), current), rows.end()) << "current node not on the list shown";
    EXPECT_TRUE(current->IsSelected());
    EXPECT_LE(current->GetCurrentRect().top, 2 * kRowHeight);
}

struct ScrollCase {
    const char* name;
    int rows;
    bool revolving;
    int selected;
    UINT key;
    int newSelection;
    std::vector<int> tops;
    int defIndex;
};

void PrintTo(const ScrollCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScrollTable : public MenuFixture, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTable, SelectionTopsAndDefaultIndex)
{
    const ScrollCase& c = GetParam();
    const auto rows = AddList(m_menu.get(), c.rows, kSubMenu | (c.revolving ? kRevolving : 0), c.selected);
    m_menu->Show(m_menu.get(), true);
    ASSERT_TRUE(rows[c.selected]->IsSelected());

    Key(c.key);
    EXPECT_EQ(m_menu->CurrentNode(), rows[c.newSelection]);
    EXPECT_EQ(Tops(rows), c.tops);
    EXPECT_EQ(m_menu->getDefIndex(), c.defIndex);
    ExpectSoundList(*m_menu);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollTable,
    ::testing::Values(ScrollCase{"OneRow", 1, true, 0, VK_DOWN, 0, {0}, 0},
                      ScrollCase{"TwoRowsDownAtTheEnd", 2, true, 1, VK_DOWN, 1, {0, 16}, 1},
                      ScrollCase{"TwoRowsUpAtTheStart", 2, true, 0, VK_UP, 0, {0, 16}, 0},
                      ScrollCase{"FiveRevolvingDownWraps", 5, true, 4, VK_DOWN, 0, {32, 48, 64, 0, 16}, 0},
                      ScrollCase{"FiveRevolvingUpWraps", 5, true, 0, VK_UP, 4, {16, 32, 48, 64, 0}, 4},
                      ScrollCase{"FiveNotRevolvingDownAtTheEnd", 5, false, 4, VK_DOWN, 4, {48, 64, 0, 16, 32}, 4},
                      ScrollCase{"FiveNotRevolvingUpAtTheStart", 5, false, 0, VK_UP, 0, {0, 16, 32, 48, 64}, 0},
                      ScrollCase{"DownOntoTheFourthRow", 5, false, 2, VK_DOWN, 3, {64, 0, 16, 32, 48}, 3},
                      ScrollCase{"UpWithinTheScreen", 5, false, 3, VK_UP, 2, {64, 0, 16, 32, 48}, 2}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

using EnteringAList = MenuFixture;

TEST_F(EnteringAList, TheDefaultIndexNamesTheRowShownAsTheThird)
{
    const auto top = AddList(m_menu.get(), 1);
    const auto rows = AddList(top[0], 6, kLeaf, 4);
    m_menu->Show(m_menu.get(), true);
    Key(VK_RETURN);

    EXPECT_EQ(m_menu->CurrentNode(), rows[4]);
    EXPECT_EQ(Tops(rows), (std::vector<int>{64, 80, 0, 16, 32, 48}));
    EXPECT_FALSE(top[0]->IsVisible()) << "the list left behind is still shown";
    ExpectSoundList(*m_menu);
}

// Going forward, a first row that is no leaf wins over the default index;
// Left from the list below it comes back to it, not to the row the default
// index named.
TEST_F(EnteringAList, GoingForwardAFirstRowThatIsNoLeafWins)
{
    const auto top = AddList(m_menu.get(), 2);
    const auto subMenus = AddList(top[0], 5, kSubMenu, 4);
    const auto choices = AddList(top[1], 5, kLeaf, 4);
    AddList(subMenus[0], 2, kLeaf);
    m_menu->Show(m_menu.get(), true);

    Key(VK_RETURN);
    EXPECT_EQ(m_menu->CurrentNode(), subMenus[0]);
    EXPECT_EQ(Tops(subMenus), (std::vector<int>{0, 16, 32, 48, 64}));
    Key(VK_RETURN);
    Key(VK_LEFT);
    EXPECT_EQ(m_menu->CurrentNode(), subMenus[0]);
    EXPECT_FALSE(subMenus[4]->IsSelected());
    EXPECT_EQ(Tops(subMenus), (std::vector<int>{0, 16, 32, 48, 64}));
    ExpectSoundList(*m_menu);

    // Left, Down, Return: a list of choices shows the current choice.
    Key(VK_LEFT);
    EXPECT_EQ(m_menu->CurrentNode(), top[0]);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(m_menu->CurrentNode(), choices[4]);
    ExpectSoundList(*m_menu);
}

TEST_F(EnteringAList, AMatchStillSelectedIsShownAsItWasLeft)
{
    const auto top = AddList(m_menu.get(), 1);
    const auto rows = AddList(top[0], 6);
    AddList(rows[4], 2, kLeaf);
    m_menu->Show(m_menu.get(), true);
    Key(VK_RETURN);
    for (int i = 0; i < 4; ++i) {
        Key(VK_DOWN);
    }
    const std::vector<int> before = Tops(rows);
    ASSERT_EQ(m_menu->CurrentNode(), rows[4]);
    ASSERT_EQ(before, (std::vector<int>{64, 80, 0, 16, 32, 48}));

    Key(VK_RETURN);
    Key(VK_LEFT);
    EXPECT_EQ(m_menu->CurrentNode(), rows[4]);
    EXPECT_EQ(Tops(rows), before);
    ExpectSoundList(*m_menu);
}

TEST_F(EnteringAList, ReturnOnARowWithoutRowsExecutesItAndStays)
{
    const auto top = AddList(m_menu.get(), 2);
    m_menu->Show(m_menu.get(), true);
    Key(VK_RETURN);
    EXPECT_EQ(top[0]->executes, 1);
    EXPECT_EQ(m_menu->CurrentNode(), top[0]);
    ExpectSoundList(*m_menu);
}

// With no node above (a top-level row whose controller has no parent node,
// or a row whose window parent is no node), Left leaves the menu where it is;
// so does showing a list that has no rows.
TEST_F(EnteringAList, LeftWithNoNodeAboveStaysPut)
{
    const auto top = AddList(m_menu.get(), 3);
    m_menu->Show(m_menu.get(), true);
    Key(VK_DOWN);
    Key(VK_LEFT);
    EXPECT_EQ(m_menu->CurrentNode(), top[1]);
    ExpectSoundList(*m_menu);
    // Nor is a list without rows entered.
    m_menu->GoToNextMenuNodeList(false);
    EXPECT_EQ(m_menu->CurrentNode(), top[1]);
    ExpectSoundList(*m_menu);

    // A row whose window lies in the frame, not in a node, and that has no
    // parent node.
    TestNode orphan(&m_frame, RowRect(0), 0, CString(L"Orphan"), 0u, MenuFont());
    auto* stray = new TestNode(&m_frame, RowRect(0), 0, CString(L"Stray"), 0u, MenuFont());
    stray->setIndex(0);
    orphan.AddMenuNode(stray);
    m_menu->Show(&orphan, true);
    ASSERT_EQ(m_menu->CurrentNode(), stray);
    Key(VK_LEFT);
    EXPECT_EQ(m_menu->CurrentNode(), stray);
    EXPECT_TRUE(stray->IsSelected());
    EXPECT_TRUE(stray->IsVisible());
    orphan.CleanNodeList();
}

TEST_F(EnteringAList, LeftGoesBackToTheRowOfTheParentsDefaultIndex)
{
    const auto top = AddList(m_menu.get(), 5);
    const auto rows = AddList(top[3], 3, kLeaf);
    m_menu->Show(m_menu.get(), true);
    for (int i = 0; i < 3; ++i) {
        Key(VK_DOWN);
    }
    Key(VK_RETURN);
    ASSERT_EQ(m_menu->CurrentNode(), rows[0]);
    Key(VK_LEFT);
    EXPECT_EQ(m_menu->CurrentNode(), top[3]);
    EXPECT_FALSE(rows[0]->IsVisible());
    EXPECT_FALSE(rows[0]->IsSelected());
    ExpectSoundList(*m_menu);
}

// A tree like the main program's: lists of one to seven rows, sub-menus
// flagged S, choices L, some lists revolving; any walk keeps the list on
// screen sound.
TEST_F(EnteringAList, ARandomWalkKeepsTheListOnScreenSound)
{
    std::mt19937 random(20);
    auto size = [&] { return static_cast<int>(random() % 7) + 1; };
    std::vector<std::vector<TestNode*>> lists{AddList(m_menu.get(), size(), kSubMenu | kRevolving)};
    for (size_t l = 0; l < lists.size() && lists.size() < 40; ++l) {
        for (TestNode* row : std::vector<TestNode*>(lists[l])) {
            if (!row->IsLeaf() && random() % 2 && lists.size() < 40) {
                const bool choices = random() % 3 == 0;
                const unsigned revolving = random() % 2 ? kRevolving : 0;
                const int n = size();
                lists.push_back(AddList(row, n, (choices ? kLeaf : kSubMenu) | revolving,
                                        static_cast<int>(random() % n)));
            }
        }
    }
    m_menu->Show(m_menu.get(), true);
    const UINT keys[] = {VK_UP, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN, VK_LEFT};
    std::ostringstream walk;
    for (int step = 0; step < 3000; ++step) {
        const UINT key = keys[random() % std::size(keys)];
        walk << key << ' ';
        Key(key);
        ExpectSoundList(*m_menu);
        if (HasFailure()) {
            FAIL() << "after the keys " << walk.str();
        }
    }
}

} // namespace
} // namespace menu_test
