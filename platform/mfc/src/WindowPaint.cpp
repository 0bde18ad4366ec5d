/*
 * Hands out drawing contexts that draw on the shared Screen surface, clipped to where a window
 * shows. It also picks the next window to paint. TakePaint walks the painting order, draws any
 * frames marked dirty on the way, and makes a WM_PAINT for the first window with an invalid area
 * that is not waiting for the LCD. BeginPaintOn copies and clears the invalid area before
 * attaching to it, then asks the window's class to erase. Contexts from GetDC, GetWindowDC and
 * BeginPaint stay owned by a static list until ReleaseDC or EndPaint. ForgetDCsOf detaches those
 * of a window so they stop drawing.
 */
#include "WindowPaint.h"

#include "FontChanges.h"
#include "LcdPainting.h"
#include "Windowing.h"

#include "mfc/Screen.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace mfc::detail {

namespace {

// hwnd is null for a context on the whole screen, and it is also set to null once ForgetDCsOf has
// detached the context.
struct HandedOut {
    HWND hwnd = nullptr;
    std::unique_ptr<CDC> dc;
};

std::vector<HandedOut>& HandedOutDCs()
{
    static std::vector<HandedOut> dcs;
    return dcs;
}

// Moves the client rectangle to screen coordinates and cuts it to the part the ancestors leave
// visible.
CRect VisibleClientOnScreen(const WindowRecord& window)
{
    CRect client = window.ClientRect();
    client.OffsetRect(ClientOrigin(window));
    CRect visible;
    visible.IntersectRect(&client, VisibleScreenRect(window));
    return visible;
}

// Paints four black strips of the frame's width along the window's edges, in window coordinates.
// For a 100x50 window with a frame of 1, these are row 0, row 49, column 0 and column 99.
void DrawFrame(const WindowRecord& window)
{
    CDC dc;
    AttachWindowDC(dc, window, true);
    const int width = window.rect.Width();
    const int height = window.rect.Height();
    const int frame = window.FrameWidth();
    const COLORREF black = RGB(0, 0, 0);
    dc.FillSolidRect(0, 0, width, frame, black);
    dc.FillSolidRect(0, height - frame, width, frame, black);
    dc.FillSolidRect(0, 0, frame, height, black);
    dc.FillSolidRect(width - frame, 0, frame, height, black);
}

// A null hwnd gets a context on the whole screen. A handle that is not null but unknown gets null,
// and nothing is kept.
HDC HandOut(HWND hwnd, bool wholeWindow)
{
    auto dc = std::make_unique<CDC>();
    if (WindowRecord* window = Find(hwnd)) {
        AttachWindowDC(*dc, *window, wholeWindow);
    } else if (!hwnd) {
        dc->AttachSurface(Screen(), POINT{0, 0}, RECT{0, 0, Screen().Width(), Screen().Height()});
    } else {
        return nullptr;
    }
    CDC* handle = dc.get();
    // The list owns the context; the returned pointer stays valid until TakeBack erases the entry.
    HandedOutDCs().push_back(HandedOut{hwnd, std::move(dc)});
    return handle;
}

// Returns false for any context not in the list, such as one from CPaintDC or one already
// released.
bool TakeBack(HDC dc)
{
    auto& dcs = HandedOutDCs();
    auto it = std::find_if(dcs.begin(), dcs.end(), [dc](const HandedOut& h) { return h.dc.get() == dc; });
    if (it == dcs.end()) {
        return false;
    }
    dcs.erase(it);
    return true;
}

} // namespace

bool TakePaint(MSG& msg)
{
    // Frames are drawn on the way to the first window that waits for its paint.
    WindowRecord* toPaint = FirstInPaintingOrder([](WindowRecord& window) {
        // The flag is cleared and the frame drawn for each visible window the search passes, not
        // only the one it stops at.
        if (window.frameDirty) {
            window.frameDirty = false;
            if (window.FrameWidth() > 0) {
                DrawFrame(window);
            }
        }
        return !window.update.IsRectEmpty() && !WaitsForLcd(window);
    });
    if (!toPaint) {
        return false;
    }
    msg = MSG{};
    msg.hwnd = toPaint->handle;
    msg.message = WM_PAINT;
    return true;
}

void AttachWindowDC(CDC& dc, const WindowRecord& window, bool wholeWindow, const CRect* area)
{
    // For the whole window, drawing starts at the window's top-left corner; otherwise it starts at
    // the client origin.
    const CPoint origin = wholeWindow ? ScreenRect(window).TopLeft() : ClientOrigin(window);
    CRect clip;
    // A window hidden by itself or by an ancestor keeps an empty clip, so its context draws
    // nothing.
    if (IsVisible(window)) {
        clip = wholeWindow ? VisibleScreenRect(window) : VisibleClientOnScreen(window);
    }
    if (area) {
        CRect part = *area;
        // area is in client coordinates, so it is moved to the screen before it cuts the clip.
        part.OffsetRect(ClientOrigin(window));
        clip.IntersectRect(&clip, &part);
    }
    dc.AttachSurface(Screen(), origin, clip, window.handle);
    for (CRect above : RectsAbove(window)) {
        // RectsAbove gives screen rectangles; subtracting the origin puts them in this context's
        // coordinates.
        above.OffsetRect(-origin.x, -origin.y);
        dc.ExcludeClipRect(&above);
    }
    if (window.style & WS_CLIPCHILDREN) {
        for (const WindowRecord* child : window.children) {
            // Only direct children whose own WS_VISIBLE bit is set are cut out.
            if (child->style & WS_VISIBLE) {
                CRect r = VisibleScreenRect(*child);
                r.OffsetRect(-origin.x, -origin.y);
                dc.ExcludeClipRect(&r);
            }
        }
    }
}

void BeginPaintOn(CDC& dc, WindowRecord& window, PAINTSTRUCT& ps)
{
    NextFontTurn(); // a paint draws the font files as they are now
    if (window.frameDirty) {
        window.frameDirty = false;
        if (window.FrameWidth() > 0) {
            DrawFrame(window);
        }
    }
    // Copied first because Validate clears update and erase.
    const CRect area = window.update;
    const bool erase = window.erase;
    // Validate with null also clears frameDirty, which is harmless here because the frame was
    // already drawn above.
    Validate(window, nullptr);
    AttachWindowDC(dc, window, false, &area);
    ps.hdc = &dc;
    ps.rcPaint = area;
    ps.fErase = FALSE;
    if (erase && !area.IsRectEmpty()) {
        // fErase is TRUE when WM_ERASEBKGND returned zero, which leaves the erasing to the
        // painter.
        ps.fErase = Send(window.handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0) ? FALSE : TRUE;
    }
}

void ForgetDCsOf(HWND hwnd)
{
    // A context still held draws nothing more; ReleaseDC frees it.
    for (HandedOut& h : HandedOutDCs()) {
        if (h.hwnd == hwnd) {
            // The context stays in the list so that a later ReleaseDC still finds and frees it.
            h.dc->DetachSurface();
            h.hwnd = nullptr;
        }
    }
}

} // namespace mfc::detail

using namespace mfc::detail;

// The context is not put in the handed-out list, so it needs no EndPaint; the window is validated
// at construction.
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    if (WindowRecord* window = Find(m_hWnd)) {
        BeginPaintOn(*this, *window, m_ps);
    }
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    if (WindowRecord* window = Find(m_hWnd)) {
        AttachWindowDC(*this, *window, false);
    }
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    if (WindowRecord* window = Find(m_hWnd)) {
        AttachWindowDC(*this, *window, true);
    }
}

// Gives null, and validates nothing, for an unknown window or a null ps.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !ps) {
        return nullptr;
    }
    auto dc = std::make_unique<CDC>();
    BeginPaintOn(*dc, *window, *ps);
    CDC* handle = dc.get();
    HandedOutDCs().push_back(HandedOut{hwnd, std::move(dc)});
    return handle;
}

// The window argument is not used; the context alone finds the entry.
BOOL EndPaint(HWND, const PAINTSTRUCT* ps)
{
    return ps && TakeBack(ps->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd)
{
    return HandOut(hwnd, false);
}

HDC GetWindowDC(HWND hwnd)
{
    return HandOut(hwnd, true);
}

int ReleaseDC(HWND, HDC dc)
{
    return TakeBack(dc) ? 1 : 0;
}
