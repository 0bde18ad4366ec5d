// CTovraMenu: TovraII's menu, the controller over the whole tree of menu
// rows. It builds the tree for the printer's model and options (again after
// a language change), turns the panel keys into moves through it, asks for
// the User password before protected lists and for the Advanced password
// before the advanced diagnostics, and switches printer messages and the
// standby timer off and on around the sensor and diagnostics pages.
//
// The main window creates it hidden over its client area and, while the menu
// is shown, hands Return, Down, Up and Left to the four key operations. Left
// in the top list posts menuing code 2 (close the menu); ResetToRoot brings
// the menu back to its top list before it is hidden.
#pragma once

#include "DunmarMenu.h"

class CMenuNodeEnergy;
class CMenuNodeOffset;
class CMenuNodePrintSpeed;
class CMenuNodeToolsImport;
class CMenuNodeUSBFlashDrive;
class CTovraMainWnd;
class TovraPrinterProperties;

class CTovraMenu : public DunmarMenu {
    DECLARE_DYNAMIC(CTovraMenu)

public:
    static constexpr int ROW_HEIGHT = MENU_ELEMENT_HEIGHT;

    // mainWnd is TovraII's main window (its settings model and languages are
    // read while the tree is built); rect the area the menu covers.
    CTovraMenu(CWnd* mainWnd, RECT rect, UINT menuingMsg, const LOGFONTW* font);
    // Discards the tree.
    ~CTovraMenu() override;

    // The top list under root and everything below it, each row placed at
    // its home position under firstRow in steps of rowHeight.
    void BuildMenuTree(CMenuNode* root, RECT* firstRow, int rowHeight, const LOGFONTW* font);
    // Deletes every row of the tree and forgets the list on screen and the
    // row pointers: the first half of a language change.
    void ClearMenuTree();
    // The tree built anew in font, at its top list: the second half. The
    // old tree must have been cleared (ClearMenuTree).
    void RebuildMenuTree(const LOGFONTW* font);
    // After a font or graphic file was deleted from its store list: the list
    // built again with the selection kept near where it was.
    void RefreshFontList();
    void RefreshGraphicsList();
    // The top list on screen with its first row selected.
    void ResetToRoot();

    void KeyReturnPressed() override;
    void KeyDownPressed() override;
    void KeyUpPressed() override;
    void KeyLeftPressed() override;

    CMenuNode* CurrentNode() const { return m_pCurrentNode; }
    NodeList* CurrentList() const { return m_pCurrentList; }
    // Grows by one with every build of the tree: a row that compares it
    // around an operation learns whether the tree it stood in is gone.
    unsigned TreeGeneration() const { return m_nTreeGeneration; }

    // Rows that the main window and the pages refresh; null when the tree
    // (for this model) has none.
    CTovraMainWnd* m_pMainWnd = nullptr;
    CMenuNodeUSBFlashDrive* m_pUSBFlashDriveNode = nullptr;
    CMenuNodeToolsImport* m_pImportFontsNode = nullptr;
    CMenuNodeToolsImport* m_pImportGraphicsNode = nullptr;
    CMenuNodePrintSpeed* m_pPrintSpeedNode = nullptr;
    CMenuNodeEnergy* m_pEnergyNode = nullptr;
    CMenuNodeOffset* m_pHorzOffsetNode = nullptr;
    CMenuNodeOffset* m_pVertOffsetNode = nullptr;
    CMenuNode* m_pPrintedNode = nullptr;
    CMenuNode* m_pCutsNode = nullptr;
    TovraPrinterProperties* m_pPrinterProperties = nullptr;

protected:
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    friend class MenuTreeBuilder;

    void ClearRowPointers();
    // Rebuilds the store list on screen through its list node's reset.
    template <class StoreNode>
    void RefreshStoreList(void (StoreNode::*reset)(), bool redraw);

    // The password prompt of the gates; true for a confirmed entry that
    // passes check.
    bool AskPassword(bool advanced);
    bool UserPasswordGate() { return AskPassword(false); }
    bool AdvancedPasswordGate() { return AskPassword(true); }
    void StopStandbyTimer();
    void RestartStandbyTimer();
    void SetDefaultHints();
    // Hides the list on screen and shows the current node's list.
    void EnterCurrentList();
    // After a choice in a list: back to the list above with the row that
    // holds the setting selected.
    void ReturnToListAbove();

    unsigned m_nTreeGeneration = 0;
};
