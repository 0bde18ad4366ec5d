/*
 * Runs the life of each window record and the flow of messages to its CWnd. CreateWindowFor builds
 * and links a WindowRecord, then sends WM_CREATE, WM_SIZE and WM_MOVE. DestroyWindowTree destroys
 * owned windows first, sends WM_DESTROY parent-first and finishes records children-first with
 * WM_NCDESTROY. Send keeps a stack of messages in progress for CurrentMessage, and Dispatch routes
 * queued messages, timer callbacks and paints. Focus and activation live in two file-level
 * handles, so readers check them with Find. Any Send can run a handler that destroys windows, so
 * records are found again by handle after each one.
 */
#include "Windowing.h"

#include "LcdPainting.h"

#include "MessageQueue.h"
#include "WindowPaint.h"

#include "mfc/CWinApp.h"
#include "wince/Errors.h"

#include <algorithm>
#include <vector>

namespace mfc::detail {

namespace {

// Window with keyboard focus; it can outlive its record, so readers pass it through Find first.
HWND g_focus = nullptr;
// Active top-level window, set by Activate and SetFocusTo and cleared when it is destroyed or
// ActivateNext finds no candidate.
HWND g_active = nullptr;

// Built on first use; one entry per Send in progress, so nested sends stack up and the back is the
// innermost.
std::vector<MSG>& MessageStack()
{
    static std::vector<MSG> stack;
    return stack;
}

// Pushes on construction and pops on destruction, so the stack matches Send's depth even if
// WindowProc throws; copying is deleted so no extra pop can happen.
struct CurrentMessageScope {
    explicit CurrentMessageScope(const MSG& msg) { MessageStack().push_back(msg); }
    ~CurrentMessageScope() { MessageStack().pop_back(); }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;
};

// Only SW_SHOWNA, SW_SHOWNOACTIVATE and SW_HIDE leave activation alone; SW_SHOW, for example,
// gives true and lets Show activate a top-level window.
bool ShowsActivating(int command)
{
    return command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_HIDE;
}

// The windows that now lie above window over its area repaint that area.
void RepaintOverlapsAbove(WindowRecord& window)
{
    const CRect mine = VisibleScreenRect(window);
    // A window with no area on screen leaves nothing to repaint.
    if (mine.IsRectEmpty()) {
        return;
    }
    // Entries after the window's own are the ones lying above it; a window missing from the order
    // does nothing.
    const std::vector<WindowRecord*> order = PaintingOrder();
    auto self = std::find(order.begin(), order.end(), &window);
    if (self == order.end()) {
        return;
    }
    for (auto it = self + 1; it != order.end(); ++it) {
        // The window's own descendants are skipped; only windows outside its tree get its area
        // invalidated with erase.
        if (!IsDescendant(**it, window)) {
            InvalidateScreenArea(**it, mine, true);
        }
    }
}

// Marks each window destroying before its WM_DESTROY, so a DestroyWindowTree call from the handler
// returns at once, and stops descending if the handler removed the window.
void SendDestroy(WindowRecord& window)
{
    window.destroying = true;
    Send(window.handle, WM_DESTROY, 0, 0);
    if (!Find(window.handle)) {
        return;
    }
    // Walks a copy because a WM_DESTROY handler may change the children, and checks each handle
    // again with Find.
    const std::vector<WindowRecord*> children = window.children;
    for (WindowRecord* child : children) {
        if (Find(child->handle)) {
            SendDestroy(*child);
        }
    }
}

// Children are finished first; then the window's timers, DCs and stacking link go, WM_NCDESTROY is
// sent and the record is removed.
void Finish(WindowRecord& window)
{
    const std::vector<WindowRecord*> children = window.children;
    for (WindowRecord* child : children) {
        if (Find(child->handle)) {
            Finish(*child);
        }
    }
    const HWND handle = window.handle;
    RemoveTimersOf(handle);
    ForgetDCsOf(handle);
    MarkDead(handle);
    Send(handle, WM_NCDESTROY, 0, 0);
    UnlinkFromOrder(window);
    // The object and standIn flag are read before RemoveWindow, so nothing is read from the record
    // after it is removed.
    CWnd* object = window.wnd;
    const bool standIn = window.standIn;
    RemoveWindow(window);
    if (g_focus == handle) {
        g_focus = nullptr;
    }
    if (object) {
        // m_hWnd is cleared only while it still names this window; an object attached to another
        // window keeps that handle.
        if (object->m_hWnd == handle) {
            object->m_hWnd = nullptr;
        }
        object->PostNcDestroy();
        // Objects flagged standIn are deleted after PostNcDestroy and must not be used after
        // Finish.
        if (standIn) {
            delete object;
        }
    }
}

bool FocusInside(const WindowRecord& window)
{
    // A stale focus handle gives false because Find returns null.
    WindowRecord* focus = Find(g_focus);
    return focus && IsDescendant(*focus, window);
}

// After the active window went away: its owner, else the topmost visible
// top-level window.
void ActivateNext(WindowRecord* owner)
{
    // The owner is used only while it is alive and visible. Otherwise the scan from the end of
    // TopLevelWindows takes the topmost visible window not being destroyed.
    if (owner && Find(owner->handle) && (owner->style & WS_VISIBLE)) {
        Activate(*owner);
        return;
    }
    auto& tops = TopLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        if (((*it)->style & WS_VISIBLE) && !(*it)->destroying) {
            Activate(**it);
            return;
        }
    }
    // With no candidate nothing is active and focus is cleared, which sends WM_KILLFOCUS to the
    // old focus window.
    g_active = nullptr;
    SetFocusTo(nullptr);
}

} // namespace

HWND CreateWindowFor(CWnd* wnd, CREATESTRUCT& cs, UINT id, bool standIn)
{
    WindowRecord* parent = Find(cs.hwndParent);
    if ((cs.style & WS_CHILD) && !parent) {
        SetLastError(ERROR_INVALID_PARAMETER);
        if (standIn) {
            delete wnd;
        }
        return nullptr;
    }
    auto record = std::make_unique<WindowRecord>();
    record->handle = NewHandle();
    record->wnd = wnd;
    record->standIn = standIn;
    // Null class and name pointers become empty strings.
    record->className = cs.lpszClass ? cs.lpszClass : L"";
    record->cls = &FindWindowClass(record->className);
    // cx and cy are width and height: x=10, y=5, cx=100, cy=40 give the rect (10,5,110,45).
    record->rect = CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    // WS_VISIBLE is held back through WM_CREATE, WM_SIZE and WM_MOVE; the Show call at the end
    // sets it when cs asked for it.
    record->style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
    record->exStyle = cs.dwExStyle;
    record->text = cs.lpszName ? cs.lpszName : L"";
    // A child gets its parent and control id. A non-child with a parent is owned by that parent's
    // top-level window, and its id is not stored.
    if (cs.style & WS_CHILD) {
        record->parent = parent;
        record->id = id;
    } else if (parent) {
        record->owner = &TopLevelOf(*parent);
    }
    WindowRecord& window = AddWindow(std::move(record));
    const HWND handle = window.handle;
    LinkIntoOrder(window);
    MarkLive(handle);
    // m_hWnd is set before PreSubclassWindow and WM_CREATE so both can use the object's handle.
    wnd->m_hWnd = handle;
    wnd->PreSubclassWindow();

    // A WM_CREATE result of -1 refuses creation, and the partly built window is torn down through
    // DestroyWindowTree.
    if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (WindowRecord* w = Find(handle)) {
            DestroyWindowTree(*w);
        }
        return nullptr;
    }
    // The handler may have destroyed the window itself, which gives the caller null.
    WindowRecord* created = Find(handle);
    if (!created) {
        return nullptr;
    }
    const CRect client = created->ClientRect();
    // Sizes and positions are packed as 16-bit words, so a left of -1 arrives as 0xFFFF.
    Send(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
    Send(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(created->rect.left), static_cast<WORD>(created->rect.top)));
    // Each step checks Find again because the previous Send may have destroyed the window.
    if ((cs.style & WS_VISIBLE) && Find(handle)) {
        Show(*Find(handle), SW_SHOW);
    }
    return Find(handle) ? handle : nullptr;
}

void DestroyWindowTree(WindowRecord& window)
{
    // A second call on a window already being destroyed, for example from one of its handlers,
    // does nothing.
    if (window.destroying) {
        return;
    }
    window.destroying = true;
    const HWND handle = window.handle;
    // The owner handle and wasActive are taken now because the record is gone by the time a
    // successor is chosen.
    const HWND owner = window.owner ? window.owner->handle : nullptr;
    const bool wasActive = !window.IsChild() && g_active == handle;

    // Owned top-level windows are gathered first and destroyed before this one, because destroying
    // them changes TopLevelWindows.
    std::vector<WindowRecord*> owned;
    for (WindowRecord* top : TopLevelWindows()) {
        if (top->owner == &window) {
            owned.push_back(top);
        }
    }
    for (WindowRecord* w : owned) {
        if (WindowRecord* live = Find(w->handle)) {
            DestroyWindowTree(*live);
        }
    }
    // The area is exposed to the windows below before any message goes out, while the record still
    // has its rect and style.
    if (IsVisible(window)) {
        ExposeBelow(window, VisibleScreenRect(window));
    }
    if (FocusInside(window)) {
        SetFocusTo(nullptr);
    }
    window.destroying = false; // SendDestroy marks the whole tree
    SendDestroy(window);
    if (WindowRecord* live = Find(handle)) {
        Finish(*live);
    }
    // A leftover active handle is cleared whether or not a successor is chosen next.
    if (g_active == handle) {
        g_active = nullptr;
    }
    if (wasActive) {
        ActivateNext(Find(owner));
    }
}

// WindowProc is called directly. Unknown handles and records without an object set
// ERROR_INVALID_WINDOW_HANDLE and return 0, which looks the same as a handler's 0.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !window->wnd) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    CurrentMessageScope scope(msg);
    return window->wnd->WindowProc(message, wParam, lParam);
}

LRESULT Dispatch(const MSG& msg)
{
    // A WM_TIMER with a nonzero lParam carries a TIMERPROC, called with Now()'s count cut to a
    // DWORD instead of going through WindowProc. Windowless timers always run; windowed ones run
    // only while the window lives.
    if (msg.message == WM_TIMER && msg.lParam) {
        if (!msg.hwnd || Find(msg.hwnd)) {
            reinterpret_cast<TIMERPROC>(msg.lParam)(msg.hwnd, WM_TIMER, msg.wParam,
                                                    static_cast<DWORD>(Now().count()));
        }
        return 0;
    }
    // Messages for windows that are gone are dropped with result 0.
    if (!msg.hwnd || !Find(msg.hwnd)) {
        return 0;
    }
    if (msg.message != WM_PAINT) {
        return Send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
    // The attempt is created before the handler runs so Deferred can judge afterwards what the
    // handler did.
    const PaintAttempt attempt;
    const LRESULT result = Send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (WindowRecord* window = Find(msg.hwnd); window && !attempt.Deferred(*window)) {
        // A handler that painted nothing must not be asked again and again.
        Validate(*window, nullptr);
    }
    return result;
}

bool PreTranslate(MSG& msg)
{
    // The thread's PreTranslateMessage looks first; without a thread object the CWnd walk starts
    // from no window.
    if (CWinThread* thread = AfxGetThread()) {
        return thread->PreTranslateMessage(&msg) != FALSE;
    }
    return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE;
}

void TranslateAndDispatch(MSG& msg)
{
    if (!PreTranslate(msg)) {
        Dispatch(msg);
    }
}

const MSG* CurrentMessage()
{
    // Null outside any Send. The pointer leads into the stack vector, so it goes stale when a
    // nested Send pushes or pops.
    const auto& stack = MessageStack();
    return stack.empty() ? nullptr : &stack.back();
}

HWND KeyTarget()
{
    HWND target = Find(g_focus) ? g_focus : nullptr;
    if (!target && Find(g_active)) {
        target = g_active;
    }
    if (!target) {
        target = InnermostModal();
    }
    if (!target) {
        CWnd* main = AfxGetMainWnd();
        target = main && Find(main->m_hWnd) ? main->m_hWnd : nullptr;
    }
    WindowRecord* window = Find(target);
    // Only the window finally chosen is checked for being enabled: a disabled focus window gives
    // null rather than the active or main window.
    return window && IsEnabled(*window) ? target : nullptr;
}

HWND Focus()
{
    return Find(g_focus) ? g_focus : nullptr;
}

// Null clears focus, an unknown non-null handle changes nothing, and the previous focus is
// returned either way.
HWND SetFocusTo(HWND hwnd)
{
    const HWND old = Focus();
    WindowRecord* window = Find(hwnd);
    if (hwnd && !window) {
        return old;
    }
    if (old == hwnd) {
        return old;
    }
    // g_focus changes before WM_KILLFOCUS, so the losing window sees the new focus. If its handler
    // moves focus or destroys the target, WM_SETFOCUS is skipped.
    g_focus = hwnd;
    if (old) {
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (window && Find(hwnd) && g_focus == hwnd) {
        // Focus makes its top-level window active and records lastFocus there, which Activate
        // later restores.
        WindowRecord& top = TopLevelOf(*window);
        top.lastFocus = hwnd;
        g_active = top.handle;
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND Active()
{
    return Find(g_active) ? g_active : nullptr;
}

void Activate(WindowRecord& top)
{
    g_active = top.handle;
    WindowRecord* last = Find(top.lastFocus);
    // Focus goes back to the last focused window while it still lies inside top; otherwise it goes
    // to top itself.
    SetFocusTo(last && IsDescendant(*last, top) ? last->handle : top.handle);
}

// The result is always the earlier visibility, also when hiding a hidden window or when a handler
// destroys the window.
bool Show(WindowRecord& window, int command)
{
    const bool wasVisible = (window.style & WS_VISIBLE) != 0;
    const HWND handle = window.handle;
    if (command == SW_HIDE) {
        if (!wasVisible) {
            return false;
        }
        Send(handle, WM_SHOWWINDOW, FALSE, 0);
        WindowRecord* live = Find(handle);
        if (!live) {
            return true;
        }
        // The area below is exposed while WS_VISIBLE is still set, so IsVisible and
        // VisibleScreenRect still see the window.
        if (IsVisible(*live)) {
            ExposeBelow(*live, VisibleScreenRect(*live));
        }
        live->style &= ~WS_VISIBLE;
        NotePaintingChange();
        // Hiding the active top-level window hands activation on, to its owner first.
        if (!live->IsChild() && g_active == handle) {
            ActivateNext(live->owner);
        }
        return true;
    }
    // A window that is already visible skips WM_SHOWWINDOW and invalidation but may still be
    // activated below.
    if (!wasVisible) {
        Send(handle, WM_SHOWWINDOW, TRUE, 0);
        WindowRecord* live = Find(handle);
        if (!live) {
            return false;
        }
        live->style |= WS_VISIBLE;
        NotePaintingChange();
        Invalidate(*live, nullptr, true);
        InvalidateFrame(*live);
    }
    WindowRecord* live = Find(handle);
    // Only enabled top-level windows are activated, and only by commands that ShowsActivating
    // accepts.
    if (live && !live->IsChild() && ShowsActivating(command) && IsEnabled(*live)) {
        Activate(*live);
    }
    return wasVisible;
}

// Steps run in order: the old area is exposed, the new rect is set and invalidated, the stacking
// changes, WM_SIZE and WM_MOVE are sent, then the window is shown or hidden. False only when a
// handler destroyed the window.
bool SetPosition(WindowRecord& window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    const HWND handle = window.handle;
    const bool visible = IsVisible(window);
    const CRect oldArea = visible ? VisibleScreenRect(window) : CRect();
    const CRect oldRect = window.rect;
    CRect rect = window.rect;
    if (!(flags & SWP_NOMOVE)) {
        rect.MoveToXY(x, y);
    }
    if (!(flags & SWP_NOSIZE)) {
        // Negative sizes clamp to zero, so cx=-5 gives right equal to left.
        rect.right = rect.left + std::max(0, cx);
        rect.bottom = rect.top + std::max(0, cy);
    }
    // Both flags compare results, so passing the current position counts as no move.
    const bool moved = rect.TopLeft() != oldRect.TopLeft();
    const bool sized = rect.Size() != oldRect.Size();
    if ((moved || sized) && visible) {
        ExposeBelow(window, oldArea);
    }
    window.rect = rect;
    // SWP_NOREDRAW stops invalidating the new area but not exposing the old one.
    if ((moved || sized) && visible && !(flags & SWP_NOREDRAW)) {
        Invalidate(window, nullptr, true);
        InvalidateFrame(window);
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_BOTTOM) {
            MoveToBottom(window);
            if (visible) {
                RepaintOverlapsAbove(window);
            }
        } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
            MoveToTop(window);
            if (visible) {
                Invalidate(window, nullptr, true);
                InvalidateFrame(window);
            }
        } else if (WindowRecord* above = Find(insertAfter)) {
            MoveAfter(window, *above);
            if (visible) {
                Invalidate(window, nullptr, true);
                RepaintOverlapsAbove(window);
            }
        }
    }
    if (sized) {
        const CRect client = window.ClientRect();
        Send(handle, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
    }
    if (moved && Find(handle)) {
        Send(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(rect.left), static_cast<WORD>(rect.top)));
    }
    WindowRecord* live = Find(handle);
    if (!live) {
        return false;
    }
    if (flags & SWP_SHOWWINDOW) {
        // SWP_NOACTIVATE maps to SW_SHOWNA, which ShowsActivating rejects.
        Show(*live, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    } else if (flags & SWP_HIDEWINDOW) {
        Show(*live, SW_HIDE);
    }
    return true;
}

bool Enable(WindowRecord& window, bool enable)
{
    const bool wasDisabled = (window.style & WS_DISABLED) != 0;
    // The state is unchanged, so no WM_ENABLE is sent; the result, like EnableWindow's, is whether
    // the window was disabled before.
    if (wasDisabled == !enable) {
        return wasDisabled;
    }
    if (enable) {
        window.style &= ~WS_DISABLED;
    } else {
        window.style |= WS_DISABLED;
    }
    Send(window.handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

} // namespace mfc::detail
