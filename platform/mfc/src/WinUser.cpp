// The Win32 window functions at global scope, over the window system.
#include "mfc/WinUser.h"

#include "MessageQueue.h"
#include "Windowing.h"

#include "mfc/CWinApp.h"
#include "wince/Errors.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

using namespace mfc::detail;

namespace {

// Looks the handle up and sets ERROR_INVALID_WINDOW_HANDLE on failure. The query functions below
// that must not touch the last error call Find directly.
WindowRecord* Window(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return window;
}

constexpr UINT kFirstRegisteredMessage = 0xC000;
constexpr UINT kLastRegisteredMessage = 0xFFFF;

} // namespace

// Handles are collected first, so the broadcasts below run over a copy, not over the window list
// itself.
static std::vector<HWND> TopLevelHandles()
{
    std::vector<HWND> handles;
    for (WindowRecord* window : TopLevelWindows()) {
        handles.push_back(window->handle);
    }
    return handles;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Each top-level window gets a post, and failures for single windows are ignored: a broadcast
    // always reports TRUE.
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : TopLevelHandles()) {
            Post(top, message, wParam, lParam);
        }
        return TRUE;
    }
    if (!Post(hwnd, message, wParam, lParam)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : TopLevelHandles()) {
            Send(top, message, wParam, lParam);
        }
        // A broadcast send returns 0, discarding each window's result.
        return 0;
    }
    return Send(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    PostQuit(exitCode);
}

UINT RegisterWindowMessage(LPCWSTR name)
{
    static std::mutex mutex;
    static std::unordered_map<std::wstring, UINT> ids;
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Names are matched without regard to case, as the system does.
    std::wstring key(name);
    // Only ASCII letters are uppercased: "ab" and "AB" share an id, but other letters still differ
    // by case.
    std::transform(key.begin(), key.end(), key.begin(), [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - 32 : c; });
    std::lock_guard lock(mutex);
    auto it = ids.find(key);
    if (it != ids.end()) {
        return it->second;
    }
    // Ids run on from 0xC000 in order of first registration: the first name gets 0xC000, the
    // second 0xC001. After 16384 names, registration fails.
    const UINT id = kFirstRegisteredMessage + static_cast<UINT>(ids.size());
    if (id > kLastRegisteredMessage) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    ids.emplace(key, id);
    return id;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    // A null msg gives FALSE without looking at the queue.
    return msg && PeekPosted(*msg, hwnd, first, last, (remove & PM_REMOVE) != 0);
}

BOOL GetMessage(MSG* msg, HWND, UINT, UINT)
{
    // The window and range filters are ignored; the result is FALSE only for a quit, else TRUE.
    return FetchMessage(*msg, true, std::nullopt) == Fetched::Quit ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*)
{
    // Keys arrive with their characters already (WM_CHAR is posted by the
    // front end), so there is nothing to translate.
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    return msg ? Dispatch(*msg) : 0;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    // A null window is allowed (a timer with no window), but a non-null one must exist.
    if (hwnd && !Window(hwnd)) {
        return 0;
    }
    return AddTimer(hwnd, id, elapse, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    return RemoveTimer(hwnd, id) ? TRUE : FALSE;
}

BOOL IsWindow(HWND hwnd)
{
    return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    return window && IsVisible(*window) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    return window && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRecord* window = Window(hwnd);
    return window && Enable(*window, enable != FALSE) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    WindowRecord* window = Window(hwnd);
    return window && Show(*window, command) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd)
{
    WindowRecord* window = Window(hwnd);
    if (!window) {
        return FALSE;
    }
    DestroyWindowTree(*window);
    return TRUE;
}

HWND GetParent(HWND hwnd)
{
    WindowRecord* window = Window(hwnd);
    if (!window) {
        return nullptr;
    }
    // A child reports its parent; a top-level window reports its owner, or null.
    if (window->IsChild()) {
        return window->parent->handle;
    }
    return window->owner ? window->owner->handle : nullptr;
}

HWND GetFocus()
{
    return Focus();
}

HWND SetFocus(HWND hwnd)
{
    if (hwnd && !Window(hwnd)) {
        return nullptr;
    }
    return SetFocusTo(hwnd);
}

HWND GetActiveWindow()
{
    return Active();
}

HWND SetActiveWindow(HWND hwnd)
{
    WindowRecord* window = Window(hwnd);
    // The previous active window is returned even for an invalid handle. Activation goes to the
    // top-level window holding the given one.
    const HWND old = Active();
    if (window) {
        Activate(TopLevelOf(*window));
    }
    return old;
}

HWND GetForegroundWindow()
{
    return Active();
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!Window(hwnd)) {
        return FALSE;
    }
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    WindowRecord* window = Window(dialog);
    if (!window) {
        return nullptr;
    }
    // Only direct children are searched. The id is compared as unsigned, so -1 matches 0xFFFFFFFF.
    for (WindowRecord* child : window->children) {
        if (child->id == static_cast<UINT>(id)) {
            return child->handle;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    WindowRecord* window = Window(hwnd);
    // Top-level windows have no control id here and give 0.
    return window && window->IsChild() ? static_cast<int>(window->id) : 0;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    WindowRecord* window = Window(hwnd);
    if (!window || !rect) {
        return FALSE;
    }
    *rect = ScreenRect(*window);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    WindowRecord* window = Window(hwnd);
    if (!window || !rect) {
        return FALSE;
    }
    *rect = window->ClientRect();
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    WindowRecord* window = Window(hwnd);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return window && SetPosition(*window, nullptr, x, y, width, height, flags) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowRecord* window = Window(hwnd);
    return window && SetPosition(*window, insertAfter, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    WindowRecord* window = Window(hwnd);
    if (!window) {
        return FALSE;
    }
    // A null rect invalidates the whole client area.
    const CRect area = rect ? CRect(rect) : window->ClientRect();
    Invalidate(*window, &area, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    WindowRecord* window = Window(hwnd);
    if (!window) {
        return FALSE;
    }
    const CRect area = rect ? CRect(rect) : CRect();
    Validate(*window, rect ? &area : nullptr);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    WindowRecord* window = Window(hwnd);
    if (!window) {
        return FALSE;
    }
    if (rect) {
        *rect = window->update;
    }
    // The result tells whether an update region is pending; rect receives it even when empty.
    return window->update.IsRectEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    WindowRecord* window = Window(hwnd);
    if (!window) {
        return FALSE;
    }
    // Paints at once by dispatching WM_PAINT directly instead of queuing it, and only when
    // something is due.
    if (NeedsPaint(*window) && !window->update.IsRectEmpty()) {
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = WM_PAINT;
        Dispatch(msg);
    }
    return TRUE;
}

BOOL SetWindowText(HWND hwnd, LPCWSTR text)
{
    if (!Window(hwnd)) {
        return FALSE;
    }
    // Null text is sent as an empty string, and the result is whatever the WM_SETTEXT handler
    // returns.
    return static_cast<BOOL>(Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}

int GetWindowText(HWND hwnd, LPWSTR text, int size)
{
    WindowRecord* window = Window(hwnd);
    if (!window || !text || size <= 0) {
        return 0;
    }
    // Truncates to size - 1 characters and always terminates: "Hello" with size 4 gives "Hel" and
    // returns 3.
    const int length = std::min(static_cast<int>(window->text.size()), size - 1);
    std::copy_n(window->text.data(), length, text);
    text[length] = L'\0';
    return length;
}

int GetWindowTextLength(HWND hwnd)
{
    WindowRecord* window = Window(hwnd);
    return window ? static_cast<int>(window->text.size()) : 0;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    WindowRecord* window = Window(dialog);
    // Needs the window's attached object, whose modal loop ends with the result narrowed to int.
    if (!window || !window->wnd) {
        return FALSE;
    }
    window->wnd->EndModalLoop(static_cast<int>(result));
    return TRUE;
}

int MessageBox(HWND, LPCWSTR text, LPCWSTR caption, UINT)
{
    // No box is shown: "caption: text" goes to stderr, and IDOK is returned whatever buttons the
    // flags ask for.
    std::fprintf(stderr, "%ls%s%ls\n", caption ? caption : L"", caption ? ": " : "", text ? text : L"");
    return IDOK;
}

