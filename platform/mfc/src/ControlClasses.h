// What the standard controls (static, edit, button) share: their class
// registration and drawing in the window's font.
#pragma once

#include "WindowPaint.h"
#include "WindowTree.h"

#include "mfc/CDC.h"

#include <memory>

namespace mfc::detail {

// The window's font (WM_SETFONT) selected into dc, when it has one.
void SelectWindowFont(CDC& dc, const WindowRecord& window);
// The height of a line of text in dc's font.
int LineHeight(CDC& dc);
// Tells the parent of a control about it (WM_COMMAND with the code).
void NotifyParent(const WindowRecord& control, UINT code);

// Registers the one object of a built-in window class under its name.
template <class Class>
bool RegisterBuiltInClass(const wchar_t* name)
{
    static Class cls;
    RegisterWindowClass(name, cls);
    return true;
}

template <class Data>
Data& DataOf(WindowRecord& window)
{
    if (!window.classData) {
        window.classData = std::make_unique<Data>();
    }
    return static_cast<Data&>(*window.classData);
}

} // namespace mfc::detail
