#include "mfc/CWnd.h"

#include "MessageQueue.h"
#include "Windowing.h"

#include "mfc/CFont.h"
#include "mfc/CWinApp.h"
#include "mfc/WindowDC.h"

#include <algorithm>
#include <cstring>

using namespace mfc::detail;

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace {

// The placeholders for SetWindowPos stand for the Win32 HWND_ values.
HWND InsertAfterHandle(const CWnd* insertAfter)
{
    // Matches by address, not by value: only these four objects map to HWND_ constants. A null
    // pointer also means top, and any other CWnd gives its own handle.
    if (!insertAfter || insertAfter == &CWnd::wndTop) {
        return HWND_TOP;
    }
    if (insertAfter == &CWnd::wndBottom) {
        return HWND_BOTTOM;
    }
    if (insertAfter == &CWnd::wndTopMost) {
        return HWND_TOPMOST;
    }
    if (insertAfter == &CWnd::wndNoTopMost) {
        return HWND_NOTOPMOST;
    }
    return insertAfter->m_hWnd;
}

// Stand-in objects are plain CWnds the framework deletes with their window.
CWnd* MakeStandIn(WindowRecord& window)
{
    // The object is stored in window.wnd, so later FromHandle calls for the same handle reuse it.
    auto* stand = new CWnd;
    stand->m_hWnd = window.handle;
    window.wnd = stand;
    window.standIn = true;
    return stand;
}

} // namespace

CWnd::~CWnd()
{
    // Destroys the window only if this object is the one bound to it; an object that was detached
    // leaves the window alone.
    if (WindowRecord* window = Find(m_hWnd); window && window->wnd == this) {
        DestroyWindowTree(*window);
    }
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window) {
        return nullptr;
    }
    // A live handle never gives null, because a missing object is made on first request.
    return window->wnd ? window->wnd : MakeStandIn(*window);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    return window && !window->standIn ? window->wnd : nullptr;
}

BOOL CWnd::Attach(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    // Fails when the handle is unknown, when this object already has a window, or when another
    // permanent object holds the handle.
    if (!window || m_hWnd || (window->wnd && !window->standIn)) {
        return FALSE;
    }
    if (window->standIn) {
        window->wnd->m_hWnd = nullptr; // the window stays: only its stand-in goes
        delete window->wnd;
    }
    window->wnd = this;
    window->standIn = false;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    const HWND hwnd = m_hWnd;
    if (WindowRecord* window = Find(hwnd); window && window->wnd == this) {
        MakeStandIn(*window);
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd)) {
        return FALSE;
    }
    // PreSubclassWindow runs only after the attach has succeeded.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    return Detach();
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*)
{
    // WS_CHILD is always added, so this form only makes child windows.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // The control id travels in the menu-handle slot, as in Win32 child creation.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    // An object holds at most one window at a time.
    if (m_hWnd) {
        return FALSE;
    }
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.lpCreateParams = param;
    // PreCreateWindow may edit cs, including the hMenu that is read back as the id on the next
    // line, or it may veto creation.
    if (!PreCreateWindow(cs)) {
        return FALSE;
    }
    return CreateWindowFor(cs, static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu)));
}

BOOL CWnd::CreateWindowFor(CREATESTRUCT& cs, UINT id)
{
    return mfc::detail::CreateWindowFor(this, cs, id, false) != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    WindowRecord* window = Find(m_hWnd);
    if (!window) {
        return FALSE;
    }
    DestroyWindowTree(*window);
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Send(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd;) {
        WindowRecord* window = Find(hwnd);
        if (!window) {
            break;
        }
        const bool standIn = window->standIn;
        CWnd* wnd = window->wnd;
        if (!standIn && wnd && wnd->PreTranslateMessage(msg)) {
            return TRUE;
        }
        if (hwnd == stop) {
            break;
        }
        // Looks the window up again, because the handler may have destroyed it.
        window = Find(hwnd);
        if (!window) {
            break;
        }
        // Children pass to their parent and top-level windows to their owner. The walk ends at
        // stop, at an unknown handle, or at an unowned top-level window.
        hwnd = window->IsChild() ? window->parent->handle : (window->owner ? window->owner->handle : nullptr);
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A handled message keeps the handler's result; only an unhandled one reaches the class
    // procedure.
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // WM_COMMAND skips the map and goes to OnCommand, and an unclaimed command falls through to
    // DefWindowProc.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 0;
            return TRUE;
        }
        return FALSE;
    }
    const mfc::MessageMapEntry* entry = FindMessageEntry(message);
    if (!entry) {
        return FALSE;
    }
    *result = entry->handler(this, message, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* window = Find(m_hWnd);
    return window ? window->cls->Proc(*window, message, wParam, lParam) : 0;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    // The low word of wParam is the command id and the high word is the notification code.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

LRESULT CWnd::Default()
{
    const MSG* msg = CurrentMessage();
    // Replays the message now being dispatched, so the On handlers below act as if they were not
    // overridden. Outside dispatch it returns 0.
    return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : 0;
}

const MSG* CWnd::GetCurrentMessage()
{
    return CurrentMessage();
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, InsertAfterHandle(insertAfter), x, y, cx, cy, flags);
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(LPRECT rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    if (WindowRecord* window = Find(m_hWnd)) {
        // Offsets the point by the client area's screen origin; an unknown window leaves the point
        // unchanged.
        const CPoint origin = ClientOrigin(*window);
        point->x += origin.x;
        point->y += origin.y;
    }
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    // A RECT's left/top and right/bottom pairs are laid out like POINTs, so each corner converts
    // in place.
    ClientToScreen(reinterpret_cast<LPPOINT>(&rect->left));
    ClientToScreen(reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    if (WindowRecord* window = Find(m_hWnd)) {
        const CPoint origin = ClientOrigin(*window);
        point->x -= origin.x;
        point->y -= origin.y;
    }
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ScreenToClient(reinterpret_cast<LPPOINT>(&rect->left));
    ScreenToClient(reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    WindowRecord* window = Find(m_hWnd);
    if (!window) {
        return;
    }
    CRect area(0, 0, 0, 0);
    // Centres over alternateOwner when it has a window; otherwise it uses the parent for a child
    // or the owner for a top-level window. A child uses that window's client rect and a top-level
    // window its screen rect. An unowned top-level window falls back to the main window, and with
    // none of these the area stays empty at the origin.
    WindowRecord* around = alternateOwner ? Find(alternateOwner->m_hWnd) : nullptr;
    if (!around) {
        around = window->IsChild() ? window->parent : window->owner;
    }
    if (window->IsChild()) {
        area = around ? around->ClientRect() : CRect();
    } else if (around) {
        area = ScreenRect(*around);
    } else if (CWnd* main = AfxGetMainWnd(); main && Find(main->m_hWnd) && main != this) {
        area = ScreenRect(*Find(main->m_hWnd));
    }
    const CRect r = window->rect;
    // Example: a 100-wide window over a 300-wide area at left 50 moves to x = 50 + (300 - 100) / 2
    // = 150.
    SetWindowPos(nullptr, area.left + (area.Width() - r.Width()) / 2, area.top + (area.Height() - r.Height()) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::SetFocus()
{
    // Returns the object of the window that previously had focus, made on demand by FromHandle.
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}

void CWnd::Invalidate(BOOL erase)
{
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase)
{
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::ValidateRect(LPCRECT rect)
{
    ::ValidateRect(m_hWnd, rect);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, void*, UINT flags)
{
    WindowRecord* window = Find(m_hWnd);
    if (!window) {
        return FALSE;
    }
    // Without a rect the whole client area is invalidated. RDW_FRAME adds the frame only together
    // with RDW_INVALIDATE.
    if (flags & RDW_INVALIDATE) {
        const CRect area = rect ? CRect(rect) : window->ClientRect();
        mfc::detail::Invalidate(*window, &area, (flags & RDW_ERASE) != 0);
        if (flags & RDW_FRAME) {
            InvalidateFrame(*window);
        }
    }
    if (flags & RDW_VALIDATE) {
        Validate(*window, nullptr);
    }
    if (flags & RDW_UPDATENOW) {
        UpdateWindow();
    }
    return TRUE;
}

CDC* CWnd::BeginPaint(PAINTSTRUCT* ps)
{
    return ::BeginPaint(m_hWnd, ps);
}

void CWnd::EndPaint(const PAINTSTRUCT* ps)
{
    ::EndPaint(m_hWnd, ps);
}

CDC* CWnd::GetDC()
{
    return ::GetDC(m_hWnd);
}

CDC* CWnd::GetWindowDC()
{
    return ::GetWindowDC(m_hWnd);
}

int CWnd::ReleaseDC(CDC* dc)
{
    return ::ReleaseDC(m_hWnd, dc);
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // The redraw flag travels as lParam.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    WindowRecord* window = Find(m_hWnd);
    return window && window->font ? CFont::FromHandle(window->font) : nullptr;
}

void CWnd::SetWindowText(LPCTSTR text)
{
    ::SetWindowText(m_hWnd, text);
}

int CWnd::GetWindowText(LPTSTR text, int size) const
{
    return ::GetWindowText(m_hWnd, text, size);
}

void CWnd::GetWindowText(CString& text) const
{
    WindowRecord* window = Find(m_hWnd);
    // Reads the record's text directly, with no length limit and no message.
    text = window ? CString(window->text) : CString();
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetDlgItemText(int id, LPCTSTR text)
{
    if (CWnd* item = GetDlgItem(id)) {
        item->SetWindowText(text);
    }
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    text.Empty();
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowText(text);
    }
    return text.GetLength();
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* newParent)
{
    WindowRecord* window = Find(m_hWnd);
    WindowRecord* parent = newParent ? Find(newParent->m_hWnd) : nullptr;
    // Only child windows can move, and never under themselves or one of their descendants, which
    // would make a cycle.
    if (!window || !window->IsChild() || !parent || IsDescendant(*parent, *window)) {
        return nullptr;
    }
    CWnd* old = FromHandle(window->parent->handle);
    // The window leaves the old parent's z-order before the parent changes and is then linked
    // under the new one.
    UnlinkFromOrder(*window);
    window->parent = parent;
    LinkIntoOrder(*window);
    mfc::detail::Invalidate(*window, nullptr, true);
    return old;
}

CWnd* CWnd::GetOwner() const
{
    WindowRecord* window = Find(m_hWnd);
    if (!window) {
        return nullptr;
    }
    if (window->owner) {
        return FromHandle(window->owner->handle);
    }
    // With no owner set, a child reports its parent as its owner.
    return window->IsChild() ? FromHandle(window->parent->handle) : nullptr;
}

void CWnd::SetOwner(CWnd* owner)
{
    WindowRecord* window = Find(m_hWnd);
    WindowRecord* newOwner = owner ? Find(owner->m_hWnd) : nullptr;
    if (window && !window->IsChild() && newOwner != window) {
        // Ownership goes to the top-level window of the given owner. Children ignore this call,
        // and a window cannot own itself.
        window->owner = newOwner ? &TopLevelOf(*newOwner) : nullptr;
    }
}

CWnd* CWnd::GetTopLevelParent() const
{
    WindowRecord* window = Find(m_hWnd);
    return window ? FromHandle(TopLevelOf(*window).handle) : nullptr;
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    WindowRecord* window = Find(m_hWnd);
    WindowRecord* other = wnd ? Find(wnd->m_hWnd) : nullptr;
    return window && other && other != window && IsDescendant(*other, *window);
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int id)
{
    WindowRecord* window = Find(m_hWnd);
    if (!window || !window->IsChild()) {
        return 0;
    }
    // Ids apply to child windows only; for other windows this returns 0 and stores nothing.
    const int old = static_cast<int>(window->id);
    window->id = static_cast<UINT>(id);
    return old;
}

CWnd* CWnd::GetWindow(UINT command) const
{
    WindowRecord* window = Find(m_hWnd);
    if (!window) {
        return nullptr;
    }
    // Child lists are kept bottom first; Win32 walks them from the top.
    const std::vector<WindowRecord*>& siblings = window->IsChild() ? window->parent->children : TopLevelWindows();
    auto self = std::find(siblings.begin(), siblings.end(), window);
    switch (command) {
    case GW_CHILD:
        return window->children.empty() ? nullptr : FromHandle(window->children.back()->handle);
    case GW_OWNER:
        return window->owner ? FromHandle(window->owner->handle) : nullptr;
    case GW_HWNDFIRST:
        return siblings.empty() ? nullptr : FromHandle(siblings.back()->handle);
    case GW_HWNDLAST:
        return siblings.empty() ? nullptr : FromHandle(siblings.front()->handle);
    case GW_HWNDNEXT:
        // The list runs bottom to top, so the next window down is the element before self. In [A,
        // B, C] with C on top, GW_HWNDNEXT from C gives B.
        return self == siblings.end() || self == siblings.begin() ? nullptr : FromHandle((*(self - 1))->handle);
    case GW_HWNDPREV:
        return self == siblings.end() || self + 1 == siblings.end() ? nullptr : FromHandle((*(self + 1))->handle);
    default:
        return nullptr;
    }
}

CWnd* CWnd::GetTopWindow() const
{
    return GetWindow(GW_CHILD);
}

CWnd* CWnd::GetNextWindow(UINT command) const
{
    return GetWindow(command);
}

DWORD CWnd::GetStyle() const
{
    WindowRecord* window = Find(m_hWnd);
    return window ? window->style : 0;
}

DWORD CWnd::GetExStyle() const
{
    WindowRecord* window = Find(m_hWnd);
    return window ? window->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    WindowRecord* window = Find(m_hWnd);
    if (!window) {
        return FALSE;
    }
    const DWORD old = window->style;
    const DWORD keep = WS_VISIBLE | WS_DISABLED;
    // WS_VISIBLE and WS_DISABLED are not written here; they change through EnableWindow and
    // ShowWindow below. Example: removing WS_BORDER and adding WS_DISABLED keeps the old visible
    // and disabled bits, drops the border, and then calls EnableWindow(FALSE).
    window->style = (old & keep) | ((((old & ~remove) | add)) & ~keep);
    if (flags) {
        SetWindowPos(nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if ((remove | add) & WS_DISABLED) {
        EnableWindow((add & WS_DISABLED) == 0);
    }
    if ((remove | add) & WS_VISIBLE) {
        ShowWindow((add & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    }
    return old != window->style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    WindowRecord* window = Find(m_hWnd);
    if (!window) {
        return FALSE;
    }
    const DWORD old = window->exStyle;
    window->exStyle = (old & ~remove) | add;
    if (flags) {
        SetWindowPos(nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return old != window->exStyle;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    return ::MessageBox(m_hWnd, text, caption, type);
}

int CWnd::RunModalLoop(DWORD)
{
    const HWND self = m_hWnd;
    // WF_CONTINUEMODAL is the flag that EndModalLoop clears to end the loop.
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    // Pairs PushModal on entry with PopModal on every exit, the early return included.
    struct ModalScope {
        HWND hwnd;
        explicit ModalScope(HWND h) : hwnd(h) { PushModal(h); }
        ~ModalScope() { PopModal(hwnd); }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;
    } scope(self);

    for (;;) {
        // The window may be destroyed, and the object deleted, by a handler.
        if (!Find(self) || Find(self)->wnd != this || !ContinueModal()) {
            break;
        }
        MSG msg;
        if (FetchMessage(msg, true, std::nullopt) == Fetched::Quit) {
            // Passed on, so that every loop out to the program's ends.
            PostQuit(static_cast<int>(msg.wParam));
            if (Find(self) && Find(self)->wnd == this) {
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
            }
            return -1;
        }
        TranslateAndDispatch(msg);
    }
    // This object may already be gone after the loop, so it returns -1 without touching any
    // member.
    if (!Find(self) || Find(self)->wnd != this) {
        return -1;
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    // Returns the value given to EndModalLoop.
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int result)
{
    m_nModalResult = result;
    // Only the first call posts the wake-up, but any later call still updates the result.
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes a loop that waits, when this runs outside a message.
        PostMessage(WM_NULL);
    }
}

// Default handlers: the window's default handling of the message at hand.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    Default();
}

void CWnd::OnClose()
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnMove(int, int)
{
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CWnd::OnEnable(BOOL)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}

UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}

BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnFontChange()
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}

namespace mfc {

CWnd* WndFromWParam(WPARAM wParam)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
}

CDC* DcFromWParam(WPARAM wParam)
{
    // Takes wParam as the CDC pointer itself, not as a handle to look up.
    return reinterpret_cast<CDC*>(wParam);
}

} // namespace mfc
