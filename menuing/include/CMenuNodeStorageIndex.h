// CMenuNodeStorageIndex: the menu controller's table of one position entry
// per list (the selected index and the screen row of its selection). A list
// without an entry reads as {0, 0} and gets one.
#pragma once

#include "CMenuNode.h"

#include "mfc/CArray.h"
#include "mfc/CObject.h"

class CMenuNodeStorageIndex : public CObject {
public:
    struct MenuIndexAssociator {
        int selectedIndex = 0;
        // Visible row of the selection, 0 to 2.
        int screenRow = 0;
        // The key; not owned.
        CMenuNode::NodeList* list = nullptr;
    };

    void SetPosition(CMenuNode::NodeList* list, int index, int row);
    int GetPositionIndex(CMenuNode::NodeList* list);
    int GetPositionRow(CMenuNode::NodeList* list);
    void AddList(CMenuNode::NodeList* list);
    void RemoveAll() { m_Entries.RemoveAll(); }

private:
    // The entry of the list, null when it has none.
    MenuIndexAssociator* Find(const CMenuNode::NodeList* list);
    // The entry of the list, made {0, 0} when it had none.
    MenuIndexAssociator& EntryOf(CMenuNode::NodeList* list);

    CArray<MenuIndexAssociator, MenuIndexAssociator> m_Entries;
};
