/*
 * Keeps every window record in a registry that is never destroyed, keyed by handle. Top-level
 * windows and the children of each window are kept in stacking lists, bottom first. A child's
 * rectangle is relative to its parent's client origin, which sits inside the parent's frame, so
 * the geometry functions walk up the parent chain. Each window's invalid area grows as a single
 * bounding rectangle. Every change that can affect what paints next increments a counter. While
 * that counter is unchanged, FirstInPaintingOrder resumes its depth-first search from the window
 * where the last search stopped.
 */
#include "WindowTree.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace mfc::detail {

namespace {

// Where the last search of the painting order stopped: the index of the
// window found in the top-level windows, then in each list of children down
// to it; empty when the search found none.
struct SearchMark {
    // Compared with Registry::paintingChanges to tell whether the mark still holds.
    unsigned long changes = 0; // the count of painting changes when it was made
    // False until the first search; once valid, an empty path means that search found nothing.
    bool valid = false;
    std::vector<size_t> path;
};

struct Registry {
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
    std::vector<WindowRecord*> topLevel; // bottom first
    // Each new handle adds 4 first, so the first handle is 0x10004 and the next 0x10008.
    std::uintptr_t nextHandle = 0x10000;
    unsigned long paintingChanges = 0;
    SearchMark searchMark;
};

Registry& TheRegistry()
{
    // Never destroyed, so that a window object destroyed at exit still finds it.
    static Registry& registry = *new Registry;
    return registry;
}

std::vector<WindowRecord*>& SiblingsOf(WindowRecord& window)
{
    // A window needs both WS_CHILD and a parent to count as a child; every other window is in the
    // top-level list.
    return window.IsChild() ? window.parent->children : TheRegistry().topLevel;
}

void MoveInList(std::vector<WindowRecord*>& list, WindowRecord& window, std::ptrdiff_t newIndex)
{
    // The change is noted even when the window is not in the list.
    NotePaintingChange();
    auto it = std::find(list.begin(), list.end(), &window);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    // The index is counted after the removal and clamped, so any index of size or more puts the
    // window on top.
    newIndex = std::clamp<std::ptrdiff_t>(newIndex, 0, static_cast<std::ptrdiff_t>(list.size()));
    list.insert(list.begin() + newIndex, &window);
}

bool OwnedBy(const WindowRecord& window, const WindowRecord& owner)
{
    // Follows the whole owner chain, so an owner's owner counts too. A window is never owned by
    // itself.
    for (const WindowRecord* o = window.owner; o; o = o->owner) {
        if (o == &owner) {
            return true;
        }
    }
    return false;
}

void AddInPaintingOrder(WindowRecord& window, std::vector<WindowRecord*>& out)
{
    // A hidden window hides its whole subtree from the order.
    if ((window.style & WS_VISIBLE) == 0) {
        return;
    }
    out.push_back(&window);
    for (WindowRecord* child : window.children) {
        AddInPaintingOrder(*child, out);
    }
}

} // namespace

// The part of the screen where a window can show: its rectangle cut by the
// client areas of its ancestors.
CRect VisibleScreenRect(const WindowRecord& window)
{
    // Each ancestor's client area, in screen coordinates, cuts the rectangle. If any cut leaves
    // nothing, the result is the empty rectangle.
    CRect visible = ScreenRect(window);
    for (const WindowRecord* p = window.IsChild() ? window.parent : nullptr; p;
         p = p->IsChild() ? p->parent : nullptr) {
        CRect client = p->ClientRect();
        client.OffsetRect(ClientOrigin(*p));
        if (!visible.IntersectRect(&visible, &client)) {
            return CRect();
        }
    }
    return visible;
}

static void InvalidateOne(WindowRecord& window, const CRect& area, bool erase)
{
    CRect part;
    // The area is cut to the client area. Parts from different calls merge into one bounding box:
    // (0,0,10,10) and (20,20,30,30) give (0,0,30,30).
    if (!part.IntersectRect(&area, window.ClientRect())) {
        return;
    }
    window.update.UnionRect(&window.update, &part);
    // Once erase is asked, it stays set until the window is validated.
    window.erase = window.erase || erase;
    NotePaintingChange();
}

// The client-coordinate part of a screen area that falls on a window; marks
// its frame when the area touches it.
void InvalidateScreenArea(WindowRecord& window, const CRect& screenArea, bool erase)
{
    CRect onWindow;
    if (!onWindow.IntersectRect(&screenArea, VisibleScreenRect(window))) {
        return;
    }
    const CPoint origin = ClientOrigin(window);
    CRect clientOnScreen = window.ClientRect();
    clientOnScreen.OffsetRect(origin);
    CRect inClient;
    // The frame is marked only when the touched part is not wholly inside the client area.
    if (window.FrameWidth() > 0 &&
        !(inClient.IntersectRect(&onWindow, &clientOnScreen) && inClient.EqualRect(&onWindow))) {
        window.frameDirty = true;
        NotePaintingChange();
    }
    // The client origin is subtracted to give client coordinates for InvalidateOne.
    onWindow.OffsetRect(-origin.x, -origin.y);
    InvalidateOne(window, onWindow, erase);
}

CRect WindowRecord::ClientRect() const
{
    const int frame = FrameWidth();
    // The frame is taken off each side, and the result never goes below zero: a 100x50 window with
    // a border gives (0,0,98,48).
    return CRect(0, 0, std::max(0, static_cast<int>(rect.Width()) - 2 * frame),
                 std::max(0, static_cast<int>(rect.Height()) - 2 * frame));
}

WindowRecord* Find(HWND hwnd)
{
    if (!hwnd) {
        return nullptr;
    }
    auto& windows = TheRegistry().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

WindowRecord* FindOrNull(HWND hwnd)
{
    return Find(hwnd);
}

HWND NewHandle()
{
    auto& registry = TheRegistry();
    registry.nextHandle += 4;
    return reinterpret_cast<HWND>(registry.nextHandle);
}

WindowRecord& AddWindow(std::unique_ptr<WindowRecord> record)
{
    WindowRecord& window = *record;
    // The map owns the record, and the returned reference points into it.
    TheRegistry().windows.emplace(window.handle, std::move(record));
    return window;
}

void RemoveWindow(WindowRecord& window)
{
    // Erasing the entry destroys the record. Pointers to it held in stacking lists or in other
    // records are not touched here.
    TheRegistry().windows.erase(window.handle);
}

std::vector<WindowRecord*> AllWindows()
{
    std::vector<WindowRecord*> all;
    for (auto& [handle, record] : TheRegistry().windows) {
        all.push_back(record.get());
    }
    return all;
}

std::vector<WindowRecord*>& TopLevelWindows()
{
    return TheRegistry().topLevel;
}

CPoint ClientOrigin(const WindowRecord& window)
{
    CPoint origin = window.rect.TopLeft();
    // With a border, a child at (10,5) in a parent whose client origin is (100,40) has its client
    // origin at (111,46).
    origin.Offset(window.FrameWidth(), window.FrameWidth());
    if (window.IsChild()) {
        const CPoint parentOrigin = ClientOrigin(*window.parent);
        origin.Offset(parentOrigin.x, parentOrigin.y);
    }
    return origin;
}

CRect ScreenRect(const WindowRecord& window)
{
    CRect r = window.rect;
    if (window.IsChild()) {
        // A top-level window's rectangle is already in screen coordinates.
        r.OffsetRect(ClientOrigin(*window.parent));
    }
    return r;
}

bool IsVisible(const WindowRecord& window)
{
    // The walk stops at the first window that is not a child, so owners play no part.
    for (const WindowRecord* w = &window; w; w = w->IsChild() ? w->parent : nullptr) {
        if ((w->style & WS_VISIBLE) == 0) {
            return false;
        }
    }
    return true;
}

bool IsEnabled(const WindowRecord& window)
{
    for (const WindowRecord* w = &window; w; w = w->IsChild() ? w->parent : nullptr) {
        if (w->style & WS_DISABLED) {
            return false;
        }
    }
    return true;
}

bool IsDescendant(const WindowRecord& window, const WindowRecord& ancestor)
{
    // A window counts as its own descendant.
    for (const WindowRecord* w = &window; w; w = w->IsChild() ? w->parent : nullptr) {
        if (w == &ancestor) {
            return true;
        }
    }
    return false;
}

WindowRecord& TopLevelOf(WindowRecord& window)
{
    WindowRecord* w = &window;
    while (w->IsChild()) {
        w = w->parent;
    }
    return *w;
}

void LinkIntoOrder(WindowRecord& window)
{
    NotePaintingChange();
    // Appended, so a newly linked window starts on top of its siblings.
    SiblingsOf(window).push_back(&window);
}

void UnlinkFromOrder(WindowRecord& window)
{
    NotePaintingChange();
    // A window stands once in its list. Erasing it moves the rest in one
    // block: a parent torn down unlinks its children first to last, and the
    // menu's parent has hundreds.
    auto& list = SiblingsOf(window);
    if (auto it = std::find(list.begin(), list.end(), &window); it != list.end()) {
        list.erase(it);
    }
}

void MoveToTop(WindowRecord& window)
{
    auto& list = SiblingsOf(window);
    MoveInList(list, window, static_cast<std::ptrdiff_t>(list.size()));
    if (window.IsChild()) {
        return;
    }
    // Owned windows stay above their owner, in their order.
    std::vector<WindowRecord*> owned;
    // The owned windows are collected first because MoveInList changes the list. Moving each to
    // the top in turn keeps their relative order.
    for (WindowRecord* w : list) {
        if (OwnedBy(*w, window)) {
            owned.push_back(w);
        }
    }
    for (WindowRecord* w : owned) {
        MoveInList(list, *w, static_cast<std::ptrdiff_t>(list.size()));
    }
}

void MoveToBottom(WindowRecord& window)
{
    auto& list = SiblingsOf(window);
    std::ptrdiff_t index = 0;
    if (!window.IsChild() && window.owner) {
        // Not below the owner.
        auto ownerAt = std::find(list.begin(), list.end(), window.owner);
        // Owned windows are placed just above their owner; if the owner is not in the list, they
        // go to index 0.
        index = ownerAt == list.end() ? 0 : (ownerAt - list.begin()) + 1;
    }
    MoveInList(list, window, index);
}

void MoveAfter(WindowRecord& window, WindowRecord& above)
{
    auto& list = SiblingsOf(window);
    if (&SiblingsOf(above) != &list || &above == &window) {
        return;
    }
    // The window ends directly below above. For [A,W,B,C] with C as above: W first moves to get
    // [W,A,B,C], then C is found at 3, and inserting at 2 after W is removed gives [A,B,W,C].
    MoveInList(list, window, 0);
    auto at = std::find(list.begin(), list.end(), &above);
    MoveInList(list, window, at - list.begin() - 1);
}

std::vector<WindowRecord*> PaintingOrder()
{
    std::vector<WindowRecord*> order;
    for (WindowRecord* top : TheRegistry().topLevel) {
        AddInPaintingOrder(*top, order);
    }
    return order;
}

void NotePaintingChange()
{
    ++TheRegistry().paintingChanges;
}

WindowRecord* FirstInPaintingOrder(const std::function<bool(WindowRecord&)>& stop)
{
    Registry& registry = TheRegistry();
    SearchMark& mark = registry.searchMark;
    // With nothing changed since, the windows before the mark were passed
    // then and would be passed again: the search goes on from the mark.
    const bool resume = mark.valid && mark.changes == registry.paintingChanges;
    // The last search found nothing and nothing has changed since, so nothing would be found now.
    if (resume && mark.path.empty()) {
        return nullptr;
    }
    // The lists on the way down to the window at hand, with its index in each.
    std::vector<std::pair<const std::vector<WindowRecord*>*, size_t>> at;
    if (resume) {
        const std::vector<WindowRecord*>* siblings = &registry.topLevel;
        // Rebuilds the stack down to the last found window. That window is tested again first, so
        // it is returned again while stop still holds for it.
        for (const size_t index : mark.path) {
            at.emplace_back(siblings, index);
            siblings = &(*siblings)[index]->children;
        }
    } else {
        at.emplace_back(&registry.topLevel, 0);
    }
    // The mark is reset before the search; if nothing is found, it stays valid with an empty path.
    mark = SearchMark{registry.paintingChanges, true, {}};
    while (!at.empty()) {
        auto& [list, index] = at.back();
        // When a list runs out, the parent's index moves past the window whose children were just
        // walked.
        if (index == list->size()) {
            at.pop_back();
            if (!at.empty()) {
                ++at.back().second;
            }
            continue;
        }
        WindowRecord& window = *(*list)[index];
        if ((window.style & WS_VISIBLE) == 0) {
            ++index;
            continue;
        }
        if (stop(window)) {
            for (const auto& step : at) {
                mark.path.push_back(step.second);
            }
            return &window;
        }
        // The window's own index advances only when its children are done, so parents come before
        // their children and before their later siblings.
        at.emplace_back(&window.children, 0);
    }
    return nullptr;
}

std::vector<CRect> RectsAbove(const WindowRecord& window)
{
    std::vector<CRect> rects;
    // A window with no part on the screen has nothing above it (and a list
    // of many rows below the fold is not walked once for each).
    const CRect mine = VisibleScreenRect(window);
    if (mine.IsRectEmpty()) {
        return rects;
    }
    const std::vector<WindowRecord*> order = PaintingOrder();
    auto self = std::find(order.begin(), order.end(), &window);
    if (self == order.end()) {
        return rects;
    }
    for (auto it = self + 1; it != order.end(); ++it) {
        // A window's descendants are left out of this list; only WS_CLIPCHILDREN in AttachWindowDC
        // cuts them.
        if (IsDescendant(**it, window)) {
            continue;
        }
        CRect overlap;
        // Each overlap is cut to this window's own visible rectangle.
        if (overlap.IntersectRect(VisibleScreenRect(**it), &mine)) {
            rects.push_back(overlap);
        }
    }
    return rects;
}

void Invalidate(WindowRecord& window, const CRect* rect, bool erase)
{
    const CRect area = rect ? *rect : window.ClientRect();
    InvalidateOne(window, area, erase);
    for (WindowRecord* child : window.children) {
        CRect overlap;
        // child->rect is in this window's client coordinates, the same as area.
        if (!overlap.IntersectRect(&area, &child->rect)) {
            continue;
        }
        // The child's frame is marked when the area covers only part of the child, or when the
        // child has a frame.
        if (!overlap.EqualRect(child->rect) || child->FrameWidth() > 0) {
            child->frameDirty = true;
            NotePaintingChange();
        }
        const CPoint origin = child->rect.TopLeft();
        // Converts to the child's client coordinates. An overlap at (12,10) on a bordered child at
        // (10,5) becomes (1,4).
        overlap.OffsetRect(-origin.x - child->FrameWidth(), -origin.y - child->FrameWidth());
        Invalidate(*child, &overlap, erase);
    }
}

void InvalidateFrame(WindowRecord& window)
{
    if (window.FrameWidth() > 0) {
        window.frameDirty = true;
        NotePaintingChange();
    }
}

void Validate(WindowRecord& window, const CRect* rect)
{
    // With no rectangle, everything is validated, including the frame.
    if (!rect) {
        window.update.SetRectEmpty();
        window.erase = false;
        window.frameDirty = false;
        return;
    }
    CRect covered;
    covered.UnionRect(&window.update, rect);
    // A rectangle validates only when it covers the whole invalid area; otherwise update and erase
    // stay as they were. For update (0,0,30,30), the rectangle (0,0,10,10) changes nothing.
    if (covered.EqualRect(rect)) {
        window.update.SetRectEmpty();
        window.erase = false;
    }
}

bool NeedsPaint(const WindowRecord& window)
{
    // A dirty frame alone is enough to need a paint.
    return (!window.update.IsRectEmpty() || window.frameDirty) && IsVisible(window);
}

void ExposeBelow(WindowRecord& window, const CRect& screenArea)
{
    if (screenArea.IsRectEmpty()) {
        return;
    }
    // Walks the windows painted before this one, which are the ones below it, and stops on
    // reaching the window itself.
    for (WindowRecord* below : PaintingOrder()) {
        if (below == &window || IsDescendant(*below, window)) {
            break;
        }
        InvalidateScreenArea(*below, screenArea, true);
    }
}

} // namespace mfc::detail
