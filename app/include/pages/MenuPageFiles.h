// The file lists of the menu pages: the files of a store folder or a USB
// drive that match a page's patterns, sorted by name, and one row for each
// under the page's list node.
#pragma once

#include "CMenuNode.h"

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <span>

namespace menu_pages {

using NameList = CArray<CString, CString>;

// How names are sorted: by CString::Compare (letter case counts: "B.png"
// before "a.jpg"), or in collation order, as a user reads a list ("a.txt",
// "B.zpl", "c.lbl"; names that differ only in case keep Compare's order).
enum class NameOrder { Ordinal, Collation };

// Sorts in ascending order.
void SortNames(NameList* names, NameOrder order = NameOrder::Ordinal);

// The names of the files in folder (a folder path ending in "\") that match
// one of the patterns ("*.png"), sorted; names holds nothing else. Folders
// and links are no files, and a name that leads out of its folder is left
// out. The number of names.
int ListFiles(const CString& folder, std::span<const wchar_t* const> patterns, NameList* names,
              NameOrder order = NameOrder::Ordinal);

// Appends one row to parent for each name, made by makeRow(name, rect): row
// i lies at firstRow moved down by i rows, as the menu places a list's rows,
// and gets index i and parent as its parent node. The parent's list opens
// on its first row. The number of rows.
template <class MakeRow>
int AddRows(CMenuNode* parent, const NameList& names, const RECT& firstRow, int rowHeight, MakeRow makeRow)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        RECT rect = firstRow;
        rect.top += static_cast<int>(i) * rowHeight;
        rect.bottom = rect.top + rowHeight;
        CMenuNode* row = makeRow(names[i], rect);
        row->setIndex(static_cast<int>(i));
        row->setMenuNodeParent(parent);
        parent->AddMenuNode(row);
    }
    parent->setDefIndex(0);
    return static_cast<int>(names.GetSize());
}

} // namespace menu_pages
