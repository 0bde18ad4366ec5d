// The windows of the process: one record per window handle, their parents,
// owners and stacking order, positions, styles, texts and invalid areas.
#pragma once

#include "mfc/Gdi.h"
#include "mfc/Geometry.h"
#include "mfc/WinUser.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWnd;

namespace mfc::detail {

struct WindowRecord;

// The built-in behaviour of a kind of window (plain, dialog, static, edit,
// button): what DefWindowProc does for it.
class WindowClass {
public:
    virtual ~WindowClass() = default;
    virtual LRESULT Proc(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual UINT DialogCode(WindowRecord&) { return 0; }
};

// State a window class keeps per window.
struct ClassData {
    virtual ~ClassData() = default;
};

// The class of a name ("STATIC", "EDIT", "BUTTON", "#32770"); the plain
// window class for any other name.
WindowClass& FindWindowClass(const std::wstring& name);
void RegisterWindowClass(const std::wstring& name, WindowClass& cls);
// Class names compare without regard to case.
bool IsClassName(const std::wstring& name, const wchar_t* cls);
WindowClass& PlainWindowClass();
WindowClass& DialogWindowClass();

struct WindowRecord {
    HWND handle = nullptr;
    CWnd* wnd = nullptr;
    WindowClass* cls = nullptr;
    std::wstring className;
    std::unique_ptr<ClassData> classData;

    WindowRecord* parent = nullptr; // child windows
    WindowRecord* owner = nullptr;  // top-level windows
    std::vector<WindowRecord*> children; // bottom first

    CRect rect; // in the parent's client coordinates, or the screen's
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    // The framework made wnd (a control of a dialog template, or FromHandle)
    // and deletes it with the window. (Here, in the padding after id: a menu
    // makes hundreds of records.)
    bool standIn = false;
    std::wstring text;
    HFONT font = nullptr;

    CRect update; // invalid part of the client area
    bool erase = false;
    bool frameDirty = false;
    bool destroying = false;

    HWND lastFocus = nullptr; // top-level windows: where the focus was last
    HWND defaultButton = nullptr;

    bool IsChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
    int FrameWidth() const { return (style & (WS_BORDER | WS_DLGFRAME)) ? 1 : 0; }
    CRect ClientRect() const; // in client coordinates: (0, 0, width, height)
};

// Looks up a live window; null for null, unknown and destroyed handles.
WindowRecord* Find(HWND hwnd);
WindowRecord* FindOrNull(HWND hwnd);
HWND NewHandle();
WindowRecord& AddWindow(std::unique_ptr<WindowRecord> record);
// Forgets a window whose destruction is complete.
void RemoveWindow(WindowRecord& window);
// Every live window, in no particular order.
std::vector<WindowRecord*> AllWindows();
// Top-level windows, bottom first.
std::vector<WindowRecord*>& TopLevelWindows();

// Geometry.
CPoint ClientOrigin(const WindowRecord& window); // screen position of client (0, 0)
CRect ScreenRect(const WindowRecord& window);    // the window rectangle on the screen
bool IsVisible(const WindowRecord& window);      // itself and every ancestor shown
bool IsEnabled(const WindowRecord& window);      // itself and every ancestor enabled
bool IsDescendant(const WindowRecord& window, const WindowRecord& ancestor);
WindowRecord& TopLevelOf(WindowRecord& window);

// Stacking order.
void LinkIntoOrder(WindowRecord& window);
void UnlinkFromOrder(WindowRecord& window);
void MoveToTop(WindowRecord& window);
void MoveToBottom(WindowRecord& window);
void MoveAfter(WindowRecord& window, WindowRecord& below);
// Every visible window in painting order: bottom to top, parents before children.
std::vector<WindowRecord*> PaintingOrder();
// The first visible window in painting order for which stop is true, or null;
// the windows after it are not visited. For the search for the next window to
// paint: while no painting change was noted since the last search, stop is
// taken to be false still for the windows that search passed, and the search
// goes on from where it stopped (a list of many rows paints them one by one
// without walking the rows before each again).
WindowRecord* FirstInPaintingOrder(const std::function<bool(WindowRecord&)>& stop);
// Notes a change that may give a window a paint to wait for or move it in
// painting order: an invalid area or frame, a window linked, unlinked,
// restacked, shown or hidden, a paint that no longer waits for the LCD.
void NotePaintingChange();
// The part of the screen where a window can show: its rectangle cut by the
// client areas of its ancestors.
CRect VisibleScreenRect(const WindowRecord& window);
// The screen rectangles of the visible windows that lie above window and
// would hide part of it.
std::vector<CRect> RectsAbove(const WindowRecord& window);

// Invalid areas. Rectangles are in the window's client coordinates; children
// under the area become invalid with their parent.
void Invalidate(WindowRecord& window, const CRect* rect, bool erase);
void InvalidateFrame(WindowRecord& window);
// Invalidates the part of a screen area that falls on the window (not its children).
void InvalidateScreenArea(WindowRecord& window, const CRect& screenArea, bool erase);
void Validate(WindowRecord& window, const CRect* rect);
bool NeedsPaint(const WindowRecord& window);
// Marks the screen area of window as uncovered for the windows below it.
void ExposeBelow(WindowRecord& window, const CRect& screenArea);

} // namespace mfc::detail
