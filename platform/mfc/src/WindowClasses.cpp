/*
 * Maps class names to the objects that give each kind of window its default message handling.
 * Names are folded to upper case both when registered and when looked up, so a lookup ignores
 * ASCII case, and an empty or unknown name gets the plain class. The base Proc keeps a window's
 * text and font in its record and fills its background white. On a paint it only erases and
 * validates. The dialog class turns Return, Escape and closing into WM_COMMAND button clicks and
 * hands every other message to the base.
 */
#include "WindowPaint.h"
#include "WindowTree.h"
#include "Windowing.h"

#include "mfc/CDialog.h"

#include <algorithm>
#include <map>

namespace mfc::detail {

namespace {

class PlainClass : public WindowClass {};

// Dialogs: Return and Escape give IDOK and IDCANCEL, closing gives IDCANCEL.
class DialogClass : public WindowClass {
public:
    // Any other key press is swallowed here and never reaches the base. Closing does not destroy
    // the dialog as the base Proc would; it only sends the IDCANCEL click.
    LRESULT Proc(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                const int id = wParam == VK_RETURN ? IDOK : IDCANCEL;
                Send(window.handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
            }
            return 0;
        case WM_CLOSE:
            Send(window.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        default:
            return WindowClass::Proc(window, message, wParam, lParam);
        }
    }
};

std::map<std::wstring, WindowClass*>& Classes()
{
    // The dialog entry is present from the first use, so "#32770" resolves without any
    // registration; Upper leaves that key unchanged.
    static std::map<std::wstring, WindowClass*> classes{{L"#32770", &DialogWindowClass()}};
    return classes;
}

std::wstring Upper(std::wstring name)
{
    // Only a to z are folded, by subtracting 32: L'e' (101) becomes L'E' (69). Every other
    // character passes unchanged.
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - 32 : c; });
    return name;
}

} // namespace

LRESULT WindowClass::Proc(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindowTree(window);
        return 0;
    case WM_SETTEXT:
        // A null lParam clears the text instead of failing.
        window.text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        Invalidate(window, nullptr, true);
        return TRUE;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window.text.size());
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        const auto size = static_cast<size_t>(wParam);
        if (!buffer || size == 0) {
            return 0;
        }
        // Leaves one slot for the terminator: for text "Hello" and a size of 4, "Hel" is copied
        // and 3 is returned.
        const size_t length = std::min(window.text.size(), size - 1);
        std::copy_n(window.text.data(), length, buffer);
        buffer[length] = L'\0';
        return static_cast<LRESULT>(length);
    }
    case WM_SETFONT:
        window.font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the redraw flag; when it is zero the new font shows only at
        // the next paint.
        if (LOWORD(static_cast<DWORD_PTR>(lParam))) {
            Invalidate(window, nullptr, true);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(window.font);
    case WM_GETDLGCODE:
        // Asks the class's virtual DialogCode, which is 0 unless a class overrides it.
        return static_cast<LRESULT>(DialogCode(window));
    case WM_DEVICECHANGE:
        return TRUE;
    case WM_PAINT: {
        // Nothing of its own to paint: erase what was asked and validate.
        CDC dc;
        PAINTSTRUCT ps;
        BeginPaintOn(dc, window, ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // wParam carries the CDC that BeginPaintOn passes. Returning TRUE tells BeginPaintOn the
        // background was erased.
        if (auto* dc = reinterpret_cast<CDC*>(wParam)) {
            const CRect client = window.ClientRect();
            dc->FillSolidRect(&client, RGB(255, 255, 255));
        }
        return TRUE;
    default:
        // Any message not listed is left unhandled and gives 0.
        return 0;
    }
}

bool IsClassName(const std::wstring& name, const wchar_t* cls)
{
    return Upper(name) == Upper(cls);
}

void RegisterWindowClass(const std::wstring& name, WindowClass& cls)
{
    // A later registration under a name that differs only in case replaces the earlier one. Only a
    // pointer is kept, so cls must outlive every lookup.
    Classes()[Upper(name)] = &cls;
}

WindowClass& PlainWindowClass()
{
    static PlainClass plain;
    return plain;
}

WindowClass& DialogWindowClass()
{
    static DialogClass dialog;
    return dialog;
}

WindowClass& FindWindowClass(const std::wstring& name)
{
    // Most windows (every menu row) name no class.
    if (name.empty()) {
        return PlainWindowClass();
    }
    auto& classes = Classes();
    auto it = classes.find(Upper(name));
    return it == classes.end() ? PlainWindowClass() : *it->second;
}

} // namespace mfc::detail
