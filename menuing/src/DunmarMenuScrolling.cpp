// Scrolling of the list on screen. A list of four or more rows is a ring: its
// rows always stand at the tops 0, 16, ..., 16 x (n - 1) in ring order, and
// sliding moves the selection onto the three visible rows.
#include "DunmarMenu.h"

#include "MenuRows.h"

using menuing::RowsOf;

namespace {

constexpr int kRowHeight = CMenuNode::MENU_ELEMENT_HEIGHT;
// Lists shorter than this never slide and never wrap.
constexpr int kRingRows = CMenuNode::MAX_MENU_ITEMS + 1;

} // namespace

void DunmarMenu::ScrollMenuDown(NodeList* list)
{
    StepSelection(list, true);
}

void DunmarMenu::ScrollMenuUp(NodeList* list)
{
    StepSelection(list, false);
}

void DunmarMenu::StepSelection(NodeList* list, bool down)
{
    const std::vector<CMenuNode*> rows = RowsOf(list);
    const int n = static_cast<int>(rows.size());
    if (n <= 1) {
        return;
    }
    // The selected row, searched from the end the key moves away from.
    int from = -1;
    for (int k = 0; k < n && from < 0; ++k) {
        const int i = down ? k : n - 1 - k;
        if (rows[i]->IsSelected()) {
            from = i;
        }
    }
    if (from < 0) {
        return;
    }
    int to = down ? from + 1 : from - 1;
    if (to < 0 || to >= n) {
        // At the end: only a revolving ring wraps.
        if (n < kRingRows || !rows[from]->IsRevolving()) {
            return;
        }
        to = down ? 0 : n - 1;
    }
    rows[from]->Selected(false);
    MakeCurrent(rows[to]);
    RememberSelection(rows[to], to);

    CMenuNode* selected = rows[to];
    if (n < kRingRows || selected->IsOnVisibleRows()) {
        return;
    }
    // The new row comes onto the visible rows; the others follow it round the
    // ring, the rows after it first.
    selected->MoveMenuItemWnd(down ? -kRowHeight : kRowHeight - kRowHeight * n);
    for (int k = 1; k < n; ++k) {
        CMenuNode* row = rows[(to + k) % n];
        if (!down) {
            row->MoveMenuItemWnd(kRowHeight);
        } else if (row->GetCurrentRect().top <= 0) {
            row->MoveMenuItemWnd((n - 1) * kRowHeight);
        } else {
            row->MoveMenuItemWnd(-kRowHeight);
        }
    }
}

void DunmarMenu::RememberSelection(CMenuNode* row, int position)
{
    CMenuNode* parent = row->getParentMenuNode();
    if (parent && row->IsSubMenu() && !row->IsLeaf()) {
        parent->setDefIndex(position);
    }
}

void DunmarMenu::SetNodesToLastPosition(NodeList* list, int index)
{
    const std::vector<CMenuNode*> rows = RowsOf(list);
    const int n = static_cast<int>(rows.size());
    if (n <= 1 || index < CMenuNode::MAX_MENU_ITEMS) {
        return;
    }
    const int k = index - (CMenuNode::MAX_MENU_ITEMS - 1);
    for (CMenuNode* row : rows) {
        row->MoveMenuItemWnd(row->getIndex() < k ? (n - k) * kRowHeight : -k * kRowHeight);
    }
}

void DunmarMenu::ScrollMenu(NodeList* list, int dy, bool down)
{
    const int n = static_cast<int>(RowsOf(list).size());
    int index = m_StorageIndex.GetPositionIndex(list);
    int row = m_StorageIndex.GetPositionRow(list);
    bool slide = false;
    if (down) {
        if (index >= n - 1) {
            return;
        }
        ++index;
        const int lastRow = n < MAX_MENU_ITEMS ? n - 1 : MAX_MENU_ITEMS - 1;
        if (row == lastRow && index > lastRow) {
            slide = true;
        } else if (row < lastRow) {
            ++row;
        }
    } else {
        if (index < 1) {
            return;
        }
        --index;
        if (row == 0) {
            slide = true;
        } else {
            --row;
        }
    }
    m_StorageIndex.SetPosition(list, index, row);
    if (slide) {
        for (CMenuNode* node : RowsOf(list)) {
            node->MoveMenuItemWnd(dy);
        }
    }
}
