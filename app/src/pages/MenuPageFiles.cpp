/*
 * Gathers and sorts file names for the menu pages, makes a name printable on one row, and lists
 * the USB drives present with a caption and folder each.
 */
#include "MenuPageFiles.h"

#include "TovraSupport.h"

#include <algorithm>

namespace menu_pages {

// Collation order folds case first and settles names equal but for case with the exact comparison,
// so the order is strict: "A.zpl" comes before "a.zpl", both before "b.zpl".
void SortNames(NameList* names, NameOrder order)
{
    if (order == NameOrder::Collation) {
        std::sort(names->begin(), names->end(), [](const CString& a, const CString& b) {
            const int folded = a.CollateNoCase(b);
            return folded != 0 ? folded < 0 : a.Compare(b) < 0;
        });
    } else {
        std::sort(names->begin(), names->end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    }
}

// Matches of every pattern are gathered before names is emptied, so names ends holding only this
// call's files, sorted; the count returned is its size.
int ListFiles(const CString& folder, std::span<const wchar_t* const> patterns, NameList* names, NameOrder order)
{
    CArray<CString> found;
    for (const wchar_t* pattern : patterns) {
        // A missing folder or a pattern without a match adds nothing.
        TovraSupport::createRegularFileList(folder + pattern, &found);
    }
    names->RemoveAll();
    for (const CString& name : found) {
        names->Add(name);
    }
    SortNames(names, order);
    return static_cast<int>(names->GetSize());
}

// Control characters become visible marks and the length stays the same: line breaks a pilcrow, a
// tab an arrow, other C0 and C1 controls and DEL a box.
CString ShownName(const CString& name)
{
    CString shown = name;
    for (int i = 0; i < shown.GetLength(); ++i) {
        const wchar_t ch = shown[i];
        if (ch == L'\r' || ch == L'\n') {
            shown.SetAt(i, L'\u00B6');
        } else if (ch == L'\t') {
            shown.SetAt(i, L'\u2192');
        } else if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F)) {
            shown.SetAt(i, L'\u25A1');
        }
    }
    return shown;
}

std::vector<USBVolume> FindUSBDrives()
{
    std::vector<USBVolume> drives;
    // Drive numbers run from 1 to MAX_USB_DRIVES; from 2 up the number is appended to the folder,
    // so drive 1 is "\Hard Disk" and drive 3 "\Hard Disk3".
    for (int n = 1; n <= MAX_USB_DRIVES; ++n) {
        if (TovraSupport::USBDriveExists(n)) {
            USBVolume drive{CString(), CString(L"\\Hard Disk")};
            drive.caption.Format(L"USB Drive %d", n);
            if (n > 1) {
                drive.folder.AppendFormat(L"%d", n);
            }
            drives.push_back(drive);
        }
    }
    return drives;
}

} // namespace menu_pages
