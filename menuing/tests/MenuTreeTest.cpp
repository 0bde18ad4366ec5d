/*
 * Tests of menu tree upkeep through MenuFixture: freeing a node tree with CleanNodeList,
 * deselecting a subtree, resetting, redrawing and hiding the shown list, and scrolling.
 * CMenuNodeStorageIndex's per-list positions are tested on their own. Rows are TestNodes, which
 * log their deletion and count their paints, so the tests can check order and repaint counts.
 */
#include "MenuFixture.h"
#include "MenuResources.h"

#include "CMenuNodeStorageIndex.h"

#include <algorithm>

namespace menu_test {
namespace {

using MenuTree = MenuFixture;

// Every row owns a caption item, a value item, an icon and a font: the
// sanitizer's leak and double-free checks prove each is freed once.
TEST_F(MenuTree, CleanNodeListDeletesTheDeepestNodesFirstAndKeepsItsOwnList)
{
    // Each node's name is appended as its destructor runs.
    std::vector<std::string> deleted;
    auto add = [&](CMenuNode* owner, const char* name) {
        auto* node = new TestNode(m_menu.get(), RowRect(0), kPrinterIcon, CString(L"Row"), CString(L"Value"),
                                  MenuFont());
        node->LogDeletionAs(name, &deleted);
        // Both links are set: the child's parent pointer and its entry in the owner's list.
        node->setMenuNodeParent(owner);
        owner->AddMenuNode(node);
        return node;
    };
    TestNode* a = add(m_menu.get(), "A");
    TestNode* b = add(m_menu.get(), "B");
    TestNode* a1 = add(a, "A1");
    add(a1, "A1x");
    add(a, "A2");
    add(b, "B1");
    CMenuNode::NodeList* ownList = m_menu->GetMenuList();
    m_menu->GetMenuList()->AddTail(static_cast<CMenuNode*>(nullptr)); // null entries are skipped

    m_menu->CleanNodeList();
    // Deepest level first: A1x at depth three, then A1, A2 and B1 at depth two, then A and B;
    // within a level, list order.
    EXPECT_EQ(deleted, (std::vector<std::string>{"A1x", "A1", "A2", "B1", "A", "B"}));
    // The list object itself is kept and only emptied.
    EXPECT_EQ(m_menu->GetMenuList(), ownList);
    EXPECT_TRUE(m_menu->GetMenuList()->IsEmpty());

    // Deleting a node leaves its children to CleanNodeList.
    TestNode* parent = add(m_menu.get(), "P");
    TestNode* child = add(parent, "C");
    m_menu->GetMenuList()->RemoveAll();
    delete parent;
    EXPECT_EQ(deleted.back(), "P");
    delete child;
}

// Nodes on a path three levels down and the menu itself are selected. Deselecting top[1] must
// clear it and every selected node below it, but not the menu above it.
TEST_F(MenuTree, DeselectClearsEveryNodeBelow)
{
    const auto top = AddList(m_menu.get(), 2);
    const auto below = AddList(top[1], 3);
    const auto deepest = AddList(below[2], 2);
    for (CMenuNode* node : {static_cast<CMenuNode*>(m_menu.get()), static_cast<CMenuNode*>(top[1]),
                            static_cast<CMenuNode*>(below[2]), static_cast<CMenuNode*>(deepest[0])}) {
        node->Selected(true);
    }
    top[1]->Deselect();
    EXPECT_FALSE(top[1]->IsSelected());
    EXPECT_FALSE(below[2]->IsSelected());
    EXPECT_FALSE(deepest[0]->IsSelected());
    EXPECT_TRUE(m_menu->IsSelected()) << "a node above was deselected";
}

TEST_F(MenuTree, TheListOnScreenIsResetHiddenAndRedrawn)
{
    const auto rows = AddList(m_menu.get(), 5);
    m_menu->Show(m_menu.get(), true);
    for (int i = 0; i < 4; ++i) {
        Key(VK_DOWN);
    }
    // Four Down keys leave rows 2 to 4 at the top and rows 0 and 1 below them.
    ASSERT_EQ(Tops(rows), (std::vector<int>{48, 64, 0, 16, 32}));

    m_menu->ResetMenuStorageIndex(true);
    EXPECT_EQ(Tops(rows), (std::vector<int>{0, 16, 32, 48, 64}));
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](TestNode* r) { return r->IsSelected(); }));

    auto paints = [&] {
        std::vector<int> counts;
        for (TestNode* row : rows) {
            counts.push_back(row->paints);
        }
        return counts;
    };
    // All five rows, those at 48 and 64 included, expect one more paint each.
    std::vector<int> onceMore = paints();
    for (int& count : onceMore) {
        ++count;
    }
    // No RunUntilIdle follows, so these paints must happen within the call.
    m_menu->RedrawAllNodes();
    EXPECT_EQ(paints(), onceMore);

    m_menu->ClearCurrentMenuNode();
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](TestNode* r) { return r->IsVisible(); }));
}

TEST(StorageIndex, AListWithoutEntryReadsAsTheTopAndGetsOne)
{
    CMenuNodeStorageIndex index;
    CMenuNode::NodeList first;
    CMenuNode::NodeList second;
    // A list the index has no entry for reads as index 0 and row 0. Entries are kept per list, so
    // setting second leaves first's values alone.
    index.SetPosition(&first, 4, 2); // makes the entry, stores nothing
    EXPECT_EQ(index.GetPositionIndex(&first), 0);
    index.SetPosition(&first, 4, 2);
    EXPECT_EQ(index.GetPositionIndex(&first), 4);
    EXPECT_EQ(index.GetPositionRow(&first), 2);
    EXPECT_EQ(index.GetPositionRow(&second), 0);
    index.SetPosition(&second, 1, 1);
    EXPECT_EQ(index.GetPositionIndex(&second), 1);
    EXPECT_EQ(index.GetPositionIndex(&first), 4);
}

// Scrolling by the storage index: the rows slide only when the selection
// leaves the visible rows.
TEST_F(MenuTree, ScrollMenuSlidesWhenTheSelectionLeavesTheScreen)
{
    // The menu is not shown here; ScrollMenu moves rows by the storage index alone. With three
    // visible rows, moving to indices 1 and 2 slides nothing, indices 3 and 4 each slide the rows
    // up 16, and a step past the last row changes nothing.
    const auto rows = AddList(m_menu.get(), 5);
    CMenuNode::NodeList* list = m_menu->GetMenuList();
    for (int i = 0; i < 2; ++i) {
        m_menu->ScrollMenu(list, -kRowHeight, true);
    }
    EXPECT_EQ(Tops(rows), (std::vector<int>{0, 16, 32, 48, 64}));
    m_menu->ScrollMenu(list, -kRowHeight, true);
    EXPECT_EQ(Tops(rows), (std::vector<int>{-16, 0, 16, 32, 48}));
    m_menu->ScrollMenu(list, -kRowHeight, true);
    m_menu->ScrollMenu(list, -kRowHeight, true); // at the end: nothing
    EXPECT_EQ(Tops(rows), (std::vector<int>{-32, -16, 0, 16, 32}));
    // Going back up, indices 3 and 2 are still among the visible rows; the move to index 1 slides
    // the rows down 16.
    m_menu->ScrollMenu(list, kRowHeight, false);
    m_menu->ScrollMenu(list, kRowHeight, false);
    EXPECT_EQ(Tops(rows), (std::vector<int>{-32, -16, 0, 16, 32}));
    m_menu->ScrollMenu(list, kRowHeight, false);
    EXPECT_EQ(Tops(rows), (std::vector<int>{-16, 0, 16, 32, 48}));
}

} // namespace
} // namespace menu_test
