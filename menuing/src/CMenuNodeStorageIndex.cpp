/*
 * Keeps one position entry per list in an array, found by a linear search on the list pointer.
 * Readers add a {0, 0} entry to a list that has none.
 */
#include "CMenuNodeStorageIndex.h"

// A list without an entry only gets {0, 0} here; index and row take effect from the next call.
void CMenuNodeStorageIndex::SetPosition(CMenuNode::NodeList* list, int index, int row)
{
    if (MenuIndexAssociator* entry = Find(list)) {
        entry->selectedIndex = index;
        entry->screenRow = row;
    } else {
        AddList(list);
    }
}

int CMenuNodeStorageIndex::GetPositionIndex(CMenuNode::NodeList* list)
{
    return EntryOf(list).selectedIndex;
}

int CMenuNodeStorageIndex::GetPositionRow(CMenuNode::NodeList* list)
{
    return EntryOf(list).screenRow;
}

// Appends without checking for an existing entry; Find returns the first match.
void CMenuNodeStorageIndex::AddList(CMenuNode::NodeList* list)
{
    m_Entries.Add(MenuIndexAssociator{0, 0, list});
}

CMenuNodeStorageIndex::MenuIndexAssociator* CMenuNodeStorageIndex::Find(const CMenuNode::NodeList* list)
{
    for (INT_PTR i = 0; i < m_Entries.GetSize(); ++i) {
        if (m_Entries[i].list == list) {
            return &m_Entries[i];
        }
    }
    return nullptr;
}

// The returned reference points into the array and may dangle after a later Add reallocates it.
CMenuNodeStorageIndex::MenuIndexAssociator& CMenuNodeStorageIndex::EntryOf(CMenuNode::NodeList* list)
{
    if (MenuIndexAssociator* entry = Find(list)) {
        return *entry;
    }
    AddList(list);
    // GetUpperBound is the last index, which is the entry just appended.
    return m_Entries[m_Entries.GetUpperBound()];
}
