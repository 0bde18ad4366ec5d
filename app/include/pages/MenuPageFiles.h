// The file lists of the menu pages: the USB flash drives present, the files
// of a store folder or a drive that match a page's patterns, sorted by name,
// and one row for each under the page's list node.
#pragma once

#include "CMenuNode.h"

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <span>
#include <vector>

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

// A file name as its row shows it: on one line and whole, each character
// that the LCD's text drawing would not show as itself (a control character,
// which another system may have put in the name) shown as a mark that every
// font of the LCD has: a line break as a pilcrow, a tab (which would push the
// rest of the name out of the row) as an arrow, any other as a box. The
// rows and the file dialogs show it so; the name itself is what is opened.
CString ShownName(const CString& name);

// A USB flash drive present: the caption of its row and its folder.
struct USBVolume {
    CString caption; // "USB Drive 3"
    CString folder;  // "\Hard Disk3"
};

// The drives looked for: "\Hard Disk", then "\Hard Disk2" to "\Hard Disk9".
constexpr int MAX_USB_DRIVES = 9;

// The drive rows' icon: a USB stick.
constexpr int IDB_USB_DRIVE = 0xA0;

// The drives present, in the order of their numbers.
std::vector<USBVolume> FindUSBDrives();

// Appends one row to parent for each item (a name, a drive), made by
// makeRow(item, rect): row i lies at firstRow moved down by i rows, as the
// menu places a list's rows, and gets index i and parent as its parent node.
// The parent's list opens on its first row. The number of rows.
template <class Items, class MakeRow>
int AddRows(CMenuNode* parent, const Items& items, const RECT& firstRow, int rowHeight, MakeRow makeRow)
{
    int i = 0;
    for (const auto& item : items) {
        RECT rect = firstRow;
        rect.top += i * rowHeight;
        rect.bottom = rect.top + rowHeight;
        CMenuNode* row = makeRow(item, rect);
        row->setIndex(i);
        row->setMenuNodeParent(parent);
        parent->AddMenuNode(row);
        ++i;
    }
    parent->setDefIndex(0);
    return i;
}

} // namespace menu_pages
