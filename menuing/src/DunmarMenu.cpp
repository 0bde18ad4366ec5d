#include "DunmarMenu.h"

#include "MenuRows.h"

using menuing::HasRows;
using menuing::RowsOf;

IMPLEMENT_DYNAMIC(DunmarMenu, CMenuNode)

BEGIN_MESSAGE_MAP(DunmarMenu, CMenuNode)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

DunmarMenu::DunmarMenu(CWnd* parentWnd, RECT rect, UINT message) : CMenuNode(parentWnd, rect)
{
    m_nMessageID = message;
}

DunmarMenu::DunmarMenu(CWnd* parentWnd) : CMenuNode(parentWnd, CString()) {}

DunmarMenu::~DunmarMenu()
{
    m_StorageIndex.RemoveAll();
}

void DunmarMenu::OnKeyDown(UINT key, UINT, UINT)
{
    switch (key) {
    case VK_RETURN:
        KeyReturnPressed();
        break;
    case VK_UP:
        KeyUpPressed();
        break;
    case VK_DOWN:
        KeyDownPressed();
        break;
    default:
        break;
    }
}

void DunmarMenu::KeyReturnPressed()
{
    CMenuNode* current = m_pCurrentNode;
    if (!current) {
        return;
    }
    if (!HasRows(current->GetMenuList())) {
        current->execute();
        return;
    }
    MakeListVisible(false, m_pCurrentList);
    GoToNextMenuNodeList(false);
}

void DunmarMenu::KeyDownPressed()
{
    ScrollMenuDown(m_pCurrentList);
}

void DunmarMenu::KeyUpPressed()
{
    ScrollMenuUp(m_pCurrentList);
}

void DunmarMenu::KeyLeftPressed()
{
    CMenuNode* current = m_pCurrentNode;
    if (!current) {
        return;
    }
    // The node above: the parent node, or else the row's parent window when
    // that window is a node (the controller).
    CMenuNode* target = current->getParentMenuNode();
    if (!target) {
        CWnd* parentWnd = current->GetParent();
        if (parentWnd && parentWnd->IsKindOf(RUNTIME_CLASS(CMenuNode))) {
            target = static_cast<CMenuNode*>(parentWnd);
        }
    }
    // A row without a list of its own, or a sub-menu row, goes back to the
    // list that holds its parent.
    if (target && (!HasRows(current->GetMenuList()) || current->IsSubMenu())) {
        target = target->getParentMenuNode();
    }
    // Nothing above, or nothing to show there: the menu stays where it is.
    if (!target || !HasRows(target->GetMenuList())) {
        return;
    }
    current->Selected(false);
    MakeListVisible(false, m_pCurrentList);
    m_pCurrentNode = target;
    GoToNextMenuNodeList(true);
}

void DunmarMenu::GoToNextMenuNodeList(bool back)
{
    CMenuNode* owner = m_pCurrentNode;
    const std::vector<CMenuNode*> rows = RowsOf(owner ? owner->GetMenuList() : nullptr);
    if (rows.empty()) {
        return;
    }
    NodeList* list = owner->GetMenuList();
    m_pCurrentList = list;
    MakeListVisible(true, list);

    const int wanted = owner->getDefIndex();
    CMenuNode* match = nullptr;
    for (CMenuNode* row : rows) {
        if (row->getIndex() == wanted || (!back && row->getIndex() == 0 && !row->IsLeaf())) {
            match = row;
            break;
        }
        if (row->IsSelected()) {
            row->Selected(false);
        }
    }
    // Going forward may select the first row where the default index names
    // another: the default index follows, as it does when scrolling, or Left
    // from the list below would come back to the row it names.
    CMenuNode* selected = match ? match : rows.front();
    RememberSelection(selected, selected->getIndex());
    if (match && match->IsSelected()) {
        // Shown as it was left.
        m_pCurrentNode = match;
        return;
    }
    MakeCurrent(selected);
    m_StorageIndex.SetPosition(list, 0, 0);
    ResetNodesToOriginalPosition(list, false);
    if (match) {
        SetNodesToLastPosition(list, match->getIndex());
    }
}

void DunmarMenu::ResetNodesToOriginalPosition(NodeList* list, bool deselect)
{
    for (CMenuNode* row : RowsOf(list)) {
        row->ResetToOriginalPosition();
        if (deselect && row->IsSelected()) {
            row->Selected(false);
        }
    }
}

void DunmarMenu::ResetMenuStorageIndex(bool deselect)
{
    if (!m_pCurrentList) {
        return;
    }
    m_StorageIndex.SetPosition(m_pCurrentList, 0, 0);
    ResetNodesToOriginalPosition(m_pCurrentList, deselect);
}

void DunmarMenu::ClearCurrentMenuNode()
{
    MakeListVisible(false, m_pCurrentList);
}

void DunmarMenu::MakeListVisible(bool show, NodeList* list)
{
    for (CMenuNode* row : RowsOf(list)) {
        row->Visible(show);
    }
}

void DunmarMenu::RedrawAllNodes()
{
    for (CMenuNode* row : RowsOf(m_pCurrentList)) {
        row->OnPaint();
    }
}

void DunmarMenu::MakeCurrent(CMenuNode* row)
{
    m_pCurrentNode = row;
    row->Selected(true);
}
