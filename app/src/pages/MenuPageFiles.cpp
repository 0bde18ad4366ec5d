#include "MenuPageFiles.h"

#include "TovraSupport.h"

#include <algorithm>

namespace menu_pages {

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

} // namespace menu_pages
