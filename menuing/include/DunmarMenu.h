// DunmarMenu: the root node of the menu tree and the navigator over it. It
// knows the list on screen and its selected row, and turns Return, Up, Down
// and Left into entering a list, moving the selection and going back. A list
// of four or more rows scrolls as a ring, one row height at a time, so that
// the selection stays on the three visible rows.
#pragma once

#include "CMenuNode.h"
#include "CMenuNodeStorageIndex.h"

class DunmarMenu : public CMenuNode {
    DECLARE_DYNAMIC(DunmarMenu)

public:
    // The controller's window over rect; message is the notification message.
    DunmarMenu(CWnd* parentWnd, RECT rect, UINT message);
    // The controller's window over the parent's client area.
    explicit DunmarMenu(CWnd* parentWnd);
    ~DunmarMenu() override;

    virtual void KeyReturnPressed();
    virtual void KeyDownPressed();
    virtual void KeyUpPressed();
    virtual void KeyLeftPressed();

    // Shows the current node's child list and selects its row named by the
    // node's default index (going forward, a first row that is not a leaf,
    // which a sub-menu row then makes the default index).
    void GoToNextMenuNodeList(bool back);
    void ScrollMenuUp(NodeList* list);
    void ScrollMenuDown(NodeList* list);
    // Scrolling by the storage index (kept for derived menus).
    void ScrollMenu(NodeList* list, int dy, bool down);
    // Slides rows at their home places so that the row of index is the third.
    void SetNodesToLastPosition(NodeList* list, int index);
    void ResetNodesToOriginalPosition(NodeList* list, bool deselect);
    void ResetMenuStorageIndex(bool deselect);
    // Hides the rows of the current list.
    void ClearCurrentMenuNode();
    // Paints every row of the current list now.
    void RedrawAllNodes();

protected:
    void MakeListVisible(bool show, NodeList* list);

    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);

    CMenuNodeStorageIndex m_StorageIndex;

    DECLARE_MESSAGE_MAP()

private:
    // Moves the selection of list one row (down or up) and slides the ring.
    void StepSelection(NodeList* list, bool down);
    // Once row is the selection: a sub-menu row becomes its parent's
    // default index.
    static void RememberSelection(CMenuNode* row, int position);
    // Selects row as the current node of the list on screen.
    void MakeCurrent(CMenuNode* row);
};
