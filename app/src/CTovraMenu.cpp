// CTovraMenu: building, clearing and resetting the tree, and the store lists
// refreshed after a deletion. The tree itself is MenuTreeBuilder's; the keys
// and the password gates are in CTovraMenuKeys.cpp.
#include "CTovraMenu.h"

#include "CMenuNodeFonts.h"
#include "CMenuNodeGraphics.h"
#include "CTovraMainWnd.h"
#include "MenuRows.h"
#include "MenuTreeBuilder.h"

#include <algorithm>

using menuing::RowsOf;

IMPLEMENT_DYNAMIC(CTovraMenu, DunmarMenu)

BEGIN_MESSAGE_MAP(CTovraMenu, DunmarMenu)
ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

CTovraMenu::CTovraMenu(CWnd* mainWnd, RECT rect, UINT menuingMsg, const LOGFONTW* font)
    : DunmarMenu(mainWnd, rect, menuingMsg)
{
    if (mainWnd && mainWnd->IsKindOf(RUNTIME_CLASS(CTovraMainWnd))) {
        m_pMainWnd = static_cast<CTovraMainWnd*>(mainWnd);
        m_pPrinterProperties = &m_pMainWnd->PrinterProperties();
    }
    RebuildMenuTree(font);
}

CTovraMenu::~CTovraMenu()
{
    ClearMenuTree();
}

void CTovraMenu::BuildMenuTree(CMenuNode* root, RECT* firstRow, int rowHeight, const LOGFONTW* font)
{
    // Without TovraII's main window there is no settings model to show.
    if (!m_pPrinterProperties || !root || !firstRow) {
        return;
    }
    ++m_nTreeGeneration;
    MenuTreeBuilder(*this, *firstRow, rowHeight, font).AddTopList(root);
}

void CTovraMenu::ClearMenuTree()
{
    CleanNodeList();
    m_pCurrentNode = nullptr;
    m_pCurrentList = nullptr;
    m_StorageIndex.RemoveAll();
    ClearRowPointers();
}

void CTovraMenu::RebuildMenuTree(const LOGFONTW* font)
{
    ClearRowPointers();
    RECT firstRow{};
    GetClientRect(&firstRow);
    firstRow.left = 0;
    firstRow.top = 0;
    firstRow.bottom = ROW_HEIGHT;
    BuildMenuTree(this, &firstRow, ROW_HEIGHT, font);
    setMenuNodeParent(this);
    ResetToRoot();
}

void CTovraMenu::ClearRowPointers()
{
    m_pUSBFlashDriveNode = nullptr;
    m_pImportFontsNode = nullptr;
    m_pImportGraphicsNode = nullptr;
    m_pPrintSpeedNode = nullptr;
    m_pEnergyNode = nullptr;
    m_pHorzOffsetNode = nullptr;
    m_pVertOffsetNode = nullptr;
    m_pPrintedNode = nullptr;
    m_pCutsNode = nullptr;
}

void CTovraMenu::ResetToRoot()
{
    NodeList* top = GetMenuList();
    if (m_pCurrentList == top) {
        return;
    }
    if (m_pCurrentList) {
        ResetMenuStorageIndex(true);
        ClearCurrentMenuNode();
    }
    m_pCurrentList = top;
    ResetMenuStorageIndex(true);
    Deselect();
    const std::vector<CMenuNode*> rows = RowsOf(top);
    m_pCurrentNode = rows.empty() ? nullptr : rows.front();
    if (m_pCurrentNode) {
        m_pCurrentNode->Selected(true);
    }
    setDefIndex(0);
    MakeListVisible(true, top);
}

void CTovraMenu::RefreshFontList()
{
    RefreshStoreList(&CMenuNodeFonts::ResetFontFileList, false);
}

void CTovraMenu::RefreshGraphicsList()
{
    RefreshStoreList(&CMenuNodeGraphics::ResetGraphicsFileList, true);
}

template <class StoreNode>
void CTovraMenu::RefreshStoreList(void (StoreNode::*reset)(), bool redraw)
{
    CMenuNode* current = m_pCurrentNode;
    if (!current || !current->IsKindOf(RUNTIME_CLASS(StoreNode))) {
        return;
    }
    CMenuNode* owner = current->getParentMenuNode();
    if (!owner || !owner->IsKindOf(RUNTIME_CLASS(StoreNode))) {
        return;
    }
    const int position = current->getIndex();
    if (RowsOf(m_pCurrentList).size() == 1) {
        // The deleted file was the only one: back to the list above.
        m_pCurrentList = owner->GetMenuList();
        DunmarMenu::KeyLeftPressed();
        return;
    }
    // The reset deletes the rows, the current one among them.
    (static_cast<StoreNode*>(owner)->*reset)();
    m_pCurrentNode = nullptr;
    m_pCurrentList = owner->GetMenuList();
    ResetMenuStorageIndex(true);
    const std::vector<CMenuNode*> rows = RowsOf(m_pCurrentList);
    if (rows.empty()) {
        // Nothing left to show: the list above, on the list's own row.
        CMenuNode* above = owner->getParentMenuNode();
        if (above) {
            above->setDefIndex(owner->getIndex());
            m_pCurrentNode = above;
            GoToNextMenuNodeList(true);
        }
        return;
    }
    CMenuNode* selected = rows[std::clamp<size_t>(static_cast<size_t>(std::max(position, 0)), 0, rows.size() - 1)];
    m_pCurrentNode = selected;
    selected->Selected(true);
    // Slid to the selected row, not to the last one: a slide to the last row
    // would leave a selection above the last three rows off the screen.
    SetNodesToLastPosition(m_pCurrentList, selected->getIndex());
    MakeListVisible(true, m_pCurrentList);
    if (redraw) {
        // What shows behind the rows (the rows just deleted) paints first,
        // or it would paint over the rows drawn here.
        if (CWnd* behind = selected->GetParent()) {
            behind->UpdateWindow();
        }
        RedrawAllNodes();
    }
}

void CTovraMenu::OnSysKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The Menu key is the main window's, wherever the focus is.
    if (m_pMainWnd) {
        m_pMainWnd->OnSysKeyDown(key, repeat, flags);
    }
}
