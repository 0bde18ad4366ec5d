// The "BUTTON" window class: push buttons (shown inverted while they have the
// focus), check boxes, radio buttons and group boxes. Space or BM_CLICK
// clicks a button: it tells its parent with BN_CLICKED.
#include "ControlClasses.h"

#include "Windowing.h"

#include <algorithm>

namespace mfc::detail {

namespace {

// Implements the "BUTTON" window class, registered during static initialisation: Proc paints each
// kind, turns a space key-up or BM_CLICK into a click, and keeps the check state in ButtonData. A
// click toggles an auto check box, or checks an auto radio button after unchecking its auto-radio
// siblings, then sends BN_CLICKED to the parent. kBoxSize is the side of the check box in pixels.
constexpr int kBoxSize = 8;

struct ButtonData : ClassData {
    UINT check = BST_UNCHECKED;
};

DWORD Kind(const WindowRecord& window)
{
    return window.style & BS_TYPEMASK;
}

bool IsPush(const WindowRecord& window)
{
    return Kind(window) == BS_PUSHBUTTON || Kind(window) == BS_DEFPUSHBUTTON;
}

bool IsRadio(const WindowRecord& window)
{
    return Kind(window) == BS_RADIOBUTTON || Kind(window) == BS_AUTORADIOBUTTON;
}

void Paint(WindowRecord& window)
{
    CDC dc;
    PAINTSTRUCT ps;
    BeginPaintOn(dc, window, ps);
    CRect client = window.ClientRect();
    // Focus changes the look of every kind: push buttons turn black with white text, and check
    // boxes and radio buttons invert only their label.
    const bool focused = Focus() == window.handle;
    const bool inverted = IsPush(window) && focused;
    dc.FillSolidRect(&client, inverted ? RGB(0, 0, 0) : RGB(255, 255, 255));
    SelectWindowFont(dc, window);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(inverted ? RGB(255, 255, 255) : RGB(0, 0, 0));
    const CString text(window.text);
    if (IsPush(window)) {
        CBrush black(RGB(0, 0, 0));
        dc.FrameRect(&client, &black);
        dc.DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    if (Kind(window) == BS_GROUPBOX) {
        // The frame starts half a line down so that the caption, drawn opaque on white, covers its
        // top edge; with a line height of 10 the frame's top is client.top + 5.
        const int half = LineHeight(dc) / 2;
        CRect frame(client.left, client.top + half, client.right, client.bottom);
        CBrush black(RGB(0, 0, 0));
        dc.FrameRect(&frame, &black);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(255, 255, 255));
        dc.TextOut(client.left + 4, client.top, text);
        return;
    }
    // Centres the box vertically: a client 14 pixels high gives top 3, so the box covers rows 3 to
    // 10.
    const int top = (client.Height() - kBoxSize) / 2;
    CRect box(0, top, kBoxSize, top + kBoxSize);
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&box, &black);
    if (DataOf<ButtonData>(window).check != BST_UNCHECKED) {
        // Deflating the 8-pixel box by 2 on each side leaves a 4 x 4 black mark.
        box.DeflateRect(2, 2);
        dc.FillSolidRect(&box, RGB(0, 0, 0));
    }
    CRect label(kBoxSize + 3, client.top, client.right, client.bottom);
    dc.DrawText(text, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (focused) {
        dc.InvertRect(&label);
    }
}

void SetCheck(WindowRecord& window, UINT check)
{
    UINT& current = DataOf<ButtonData>(window).check;
    // Repaints only when the state really changes, so setting the same check twice costs nothing.
    if (current != check) {
        current = check;
        Invalidate(window, nullptr, true);
    }
}

void Click(WindowRecord& window)
{
    const HWND handle = window.handle;
    if (Kind(window) == BS_AUTOCHECKBOX) {
        SetCheck(window, DataOf<ButtonData>(window).check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    } else if (Kind(window) == BS_AUTORADIOBUTTON && window.IsChild()) {
        for (WindowRecord* sibling : window.parent->children) {
            // Only siblings that carry class data are unchecked.
            if (sibling != &window && Kind(*sibling) == BS_AUTORADIOBUTTON && sibling->classData) {
                SetCheck(*sibling, BST_UNCHECKED);
            }
        }
        SetCheck(window, BST_CHECKED);
    }
    // The window is looked up again by handle, so BN_CLICKED is sent only if it still exists after
    // the check changes.
    if (WindowRecord* live = Find(handle)) {
        NotifyParent(*live, BN_CLICKED);
    }
}

class ButtonClass : public WindowClass {
public:
    LRESULT Proc(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_KEYUP:
            // A click happens on the key's release, not its press; group boxes ignore the space
            // key.
            if (wParam == VK_SPACE && Kind(window) != BS_GROUPBOX) {
                Click(window);
            }
            return 0;
        case BM_CLICK:
            Click(window);
            return 0;
        case BM_GETCHECK:
            return static_cast<LRESULT>(DataOf<ButtonData>(window).check);
        case BM_SETCHECK:
            SetCheck(window, static_cast<UINT>(wParam));
            return 0;
        case WM_SETFOCUS:
        // Focus decides how the button is drawn, so gaining or losing it repaints the whole
        // button.
        case WM_KILLFOCUS:
            Invalidate(window, nullptr, true);
            return 0;
        default:
            return WindowClass::Proc(window, message, wParam, lParam);
        }
    }
    UINT DialogCode(WindowRecord& window) override
    {
        if (Kind(window) == BS_GROUPBOX) {
            return DLGC_STATIC;
        }
        if (IsPush(window)) {
            return DLGC_BUTTON | (Kind(window) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        }
        // Check boxes report only DLGC_BUTTON; radio buttons add DLGC_RADIOBUTTON.
        return DLGC_BUTTON | (IsRadio(window) ? DLGC_RADIOBUTTON : 0);
    }
};

const bool g_registered = RegisterBuiltInClass<ButtonClass>(L"BUTTON");

} // namespace

} // namespace mfc::detail
