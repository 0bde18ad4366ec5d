#include "MenuPageFiles.h"

#include "TovraSupport.h"

#include <algorithm>

namespace menu_pages {

void SortNames(NameList* names)
{
    std::sort(names->begin(), names->end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
}

int ListFiles(const CString& folder, std::span<const wchar_t* const> patterns, NameList* names)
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
    SortNames(names);
    return static_cast<int>(names->GetSize());
}

} // namespace menu_pages
