// The menuing messages that menu pages posted to the main window, taken off
// its queue before its handler runs, with their payloads taken back as the
// handler takes them (so the sanitizer sees a payload that is lost or cut
// short).
#pragma once

#include "CTovraApp.h"
#include "MenuingCodes.h"
#include "MenuingData.h"

#include "mfc/CWnd.h"
#include "mfc/WinUser.h"
#include "wince/Utf8.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace menu_test {

using Names = std::vector<std::wstring>;

// One menuing message as the main window receives it.
struct Posted {
    WPARAM code = 0;
    LPARAM value = 0;  // codes without a payload
    std::wstring path; // 3, 0x10 to 0x13
    Names names;       // 0xB, 0xF
    bool operator==(const Posted&) const = default;
};
using Posts = std::vector<Posted>;

inline Posted Message(WPARAM code, LPARAM value)
{
    Posted p;
    p.code = code;
    p.value = value;
    return p;
}
inline Posted Path(WPARAM code, const std::wstring& path)
{
    Posted p;
    p.code = code;
    p.path = path;
    return p;
}
inline Posted List(WPARAM code, const Names& names)
{
    Posted p;
    p.code = code;
    p.names = names;
    return p;
}

inline std::ostream& operator<<(std::ostream& out, const Posted& p)
{
    out << "code " << p.code << " value " << p.value << " path \"" << wince::ToUtf8(p.path) << "\" names";
    for (const std::wstring& name : p.names) out << " " << wince::ToUtf8(name);
    return out;
}

// The menuing messages waiting in main's queue, taken off it.
inline Posts TakeMenuPosts(CWnd& main)
{
    Posts posts;
    MSG msg{};
    while (PeekMessage(&msg, main.GetSafeHwnd(), TovraMainWndMenuingMsgId, TovraMainWndMenuingMsgId, PM_REMOVE)) {
        Posted p;
        p.code = msg.wParam;
        switch (msg.wParam) {
        case MENUING_PRINT_FILE:
        case MENUING_IMPORT_FONT:
        case MENUING_IMPORT_GRAPHIC:
        case MENUING_DELETE_FONT:
        case MENUING_DELETE_GRAPHIC:
            p.path = menuing_data::TakePath(msg.lParam)->GetString();
            break;
        case MENUING_PRINT_FONT_LIST:
        case MENUING_PRINT_GRAPHICS_LIST: {
            const std::unique_ptr<menuing_data::NameList> names = menuing_data::TakeNameList(msg.lParam);
            for (const CString& name : *names) p.names.push_back(name.GetString());
            break;
        }
        default:
            p.value = msg.lParam;
            break;
        }
        posts.push_back(p);
    }
    return posts;
}

} // namespace menu_test
