// How a program or library carries resources: string tables, one-bit bitmaps
// and dialog templates by id, declared in a resource source file compiled
// into it, with one ResourceModule object that puts them on the resource
// chain while the module is loaded:
//
//     const mfc::StringResource kStrings[] = {{1500, L"Ready"}, {1501, L"Printing..."}};
//     const mfc::BitmapResource kBitmaps[] = {{4019, {"...#", "..##", ".###", "..##", "...#"}}};
//     const mfc::DialogTemplate kDialogs[] = {{.id = 4003, .style = WS_POPUP | WS_BORDER, .cx = 90, .cy = 47}};
//     const mfc::ResourceModule kResources{{.strings = kStrings, .bitmaps = kBitmaps, .dialogs = kDialogs}};
//
// A library loaded by name (LoadLibrary, AfxLoadLibrary) joins the chain as
// it loads and leaves it as it is freed; the program's own module is the
// default resource handle.
#pragma once

#include "mfc/DialogTemplate.h"

#include <span>
#include <string_view>
#include <vector>

namespace mfc {

struct StringResource {
    UINT id = 0;
    const wchar_t* text = L"";
};

// Rows of pixels from the top, '#' (or 'X') for black, any other character
// for white; the widest row gives the width.
struct BitmapResource {
    UINT id = 0;
    std::vector<std::string_view> rows{};
};

struct ResourceTables {
    std::span<const StringResource> strings{};
    std::span<const BitmapResource> bitmaps{};
    std::span<const DialogTemplate> dialogs{};
};

class ResourceModule {
public:
    explicit ResourceModule(ResourceTables tables);
    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    const ResourceTables& Tables() const { return m_tables; }

private:
    ResourceTables m_tables;
};

} // namespace mfc
