/*
 * Draws a button in three states (normal, down, disabled), each with its own optional image and
 * background colour; the check box and radio button derive from it. The state shown is disabled
 * when the button is not enabled, down when a check box or radio button is checked, and otherwise
 * m_state, which presses set. A left press sets down and calls the down handler. A release sets
 * normal and calls the up handler, then runs OnClicked and sends BM_CLICK only if the button was
 * down. The space key and Click replay a press and a release. Radio buttons find their group among
 * the parent's children that have the same m_group.
 */
#include "gadgetry/CEThreeStateButton.h"

#include "bedrock/CEResizer.h"
#include "mfc/CDC.h"
#include "mfc/WindowDC.h"

IMPLEMENT_DYNAMIC(CEThreeStateButton, CButton)
IMPLEMENT_DYNAMIC(CEThreeStateCheckboxButton, CEThreeStateButton)
IMPLEMENT_DYNAMIC(CEThreeStateRadioButton, CEThreeStateCheckboxButton)

BEGIN_MESSAGE_MAP(CEThreeStateButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_KEYUP()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {

// Where a thing of the given size sits in client by an alignment and an
// offset from the edge it is aligned to.
CRect Place(const CRect& client, CSize size, int alignment, int offset)
{
    // Both axes start centred, and an alignment replaces only one of them, so Align_Left keeps the
    // thing vertically centred. For example, a client 40 wide, a size 10 wide, Align_Right and
    // offset 2 give x = 40 - 2 - 10 = 28.
    int x = client.left + (client.Width() - size.cx) / 2;
    int y = client.top + (client.Height() - size.cy) / 2;
    switch (alignment) {
    case CEControl::Align_Left:
        x = client.left + offset;
        break;
    case CEControl::Align_Right:
        x = client.right - offset - size.cx;
        break;
    case CEControl::Align_Top:
        y = client.top + offset;
        break;
    case CEControl::Align_Bottom:
        y = client.bottom - offset - size.cy;
        break;
    default:
        break;
    }
    return CRect(CPoint(x, y), size);
}

} // namespace

CEThreeStateButton::CEThreeStateButton() : CEControl(this) {}

CEThreeStateButton::~CEThreeStateButton() = default;

void CEThreeStateButton::SetBitmap(int state, UINT bitmapId)
{
    // States outside State_Normal..State_Disabled are ignored, so the index into m_images stays in
    // range.
    if (state < 0 || state > State_Disabled) {
        return;
    }
    auto image = std::make_unique<CImage>();
    // A failed load clears that state's image instead of keeping the old one; CurrentImage then
    // falls back to the normal image.
    m_images[static_cast<size_t>(state)] = image->LoadFromResource(nullptr, bitmapId) ? std::move(image) : nullptr;
    Repaint();
}

void CEThreeStateButton::SetBitmap(int state, const CString& file)
{
    if (state < 0 || state > State_Disabled) {
        return;
    }
    auto image = std::make_unique<CImage>();
    m_images[static_cast<size_t>(state)] = image->Load(file) ? std::move(image) : nullptr;
    Repaint();
}

int CEThreeStateButton::ShownState() const
{
    // Disabled wins over checked, and checked wins over the pressed state in m_state.
    if (!Enabled()) {
        return State_Disabled;
    }
    // A checked check box or radio button is shown as the chosen one: down.
    if (IsKindOf(RUNTIME_CLASS(CEThreeStateCheckboxButton)) &&
        static_cast<const CEThreeStateCheckboxButton*>(this)->Checked()) {
        return State_Down;
    }
    return m_state;
}

const CImage* CEThreeStateButton::CurrentImage() const
{
    const CImage* image = m_images[static_cast<size_t>(ShownState())].get();
    // Falls back to the normal image; when that is empty too, the result is null and nothing is
    // drawn.
    return image ? image : m_images[State_Normal].get();
}

void CEThreeStateButton::BackColorNormal(COLORREF color)
{
    m_backColors[State_Normal] = color;
    SetBackColorForCurrentState();
}

void CEThreeStateButton::BackColorDown(COLORREF color)
{
    m_backColors[State_Down] = color;
    SetBackColorForCurrentState();
}

void CEThreeStateButton::BackColorDisabled(COLORREF color)
{
    m_backColors[State_Disabled] = color;
    SetBackColorForCurrentState();
}

void CEThreeStateButton::SetBackColorForCurrentState()
{
    // Every back colour setter and state change ends here, so the colour follows ShownState. A
    // radio button given BackColorDown black and then Checked(true) gets a black BackColor.
    BackColor(m_backColors[static_cast<size_t>(ShownState())]);
}

void CEThreeStateButton::ButtonState(int state)
{
    // Ignores a repeat of the current state and any value out of range, so the background colour
    // is set only on a real change.
    if (state != m_state && state >= State_Normal && state <= State_Disabled) {
        m_state = state;
        SetBackColorForCurrentState();
    }
}

void CEThreeStateButton::TextAlignment(int alignment, int offset)
{
    m_textAlignment = alignment;
    m_textOffset = offset;
    Repaint();
}

void CEThreeStateButton::ImageAlignment(int alignment, int offset)
{
    m_imageAlignment = alignment;
    m_imageOffset = offset;
    Repaint();
}

void CEThreeStateButton::DownTextColor(COLORREF color)
{
    m_downTextColor = color;
    Repaint();
}

void CEThreeStateButton::ButtonDownHandler(DownFn handler, void* user)
{
    m_down = handler;
    m_downUser = user;
}

void CEThreeStateButton::ButtonUpHandler(PointFn handler, void* user)
{
    m_up = handler;
    m_upUser = user;
}

void CEThreeStateButton::MouseMoveHandler(PointFn handler, void* user)
{
    m_move = handler;
    m_moveUser = user;
}

CRect CEThreeStateButton::GetCurrentImageRect() const
{
    const CImage* image = CurrentImage();
    if (!image || !::IsWindow(m_hWnd)) {
        return CRect();
    }
    CRect client;
    GetClientRect(&client);
    // The offset is logical and is scaled with CEResizer::XToActual before the image is placed in
    // the client rect.
    return Place(client, CSize(image->GetWidth(), image->GetHeight()), m_imageAlignment,
                 CEResizer::XToActual(m_imageOffset));
}

void CEThreeStateButton::DrawCurrentImage(CDC* dc)
{
    if (const CImage* image = CurrentImage()) {
        const CRect at = GetCurrentImageRect();
        // SRCCOPY copies the image opaquely over the background painted before it.
        image->BitBlt(dc, at.left, at.top, SRCCOPY);
    }
}

void CEThreeStateButton::OnPaint()
{
    CPaintDC dc(this);
    // The order sets the layers: the background first, then the image, then the text on top.
    const CRect client = PaintBackground(dc);
    DrawCurrentImage(&dc);
    CString text;
    GetWindowText(text);
    if (text.IsEmpty()) {
        return;
    }
    dc.SetBkMode(TRANSPARENT);
    // Uses ShownState, so a checked button also draws its text in the down colour.
    dc.SetTextColor(ShownState() == State_Down ? m_downTextColor : CurrentTextColor());
    CRect place = Place(client, dc.GetTextExtent(text), m_textAlignment, CEResizer::XToActual(m_textOffset));
    // Only a press moves the text; a chosen button keeps it in place.
    if (m_state == State_Down) {
        place.OffsetRect(m_shiftOnDown, m_shiftOnDown);
    }
    // The place rect is exactly the text extent, so DT_NOCLIP keeps the shifted text from being
    // cut off.
    dc.DrawText(text, &place, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

BOOL CEThreeStateButton::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnPaint fills the whole button
}

void CEThreeStateButton::OnLButtonDown(UINT flags, CPoint point)
{
    m_lastDownPoint = point;
    m_lastDownFlags = flags;
    ButtonState(State_Down);
    if (m_down) {
        m_down(this, m_downUser);
    }
}

void CEThreeStateButton::OnLButtonUp(UINT, CPoint point)
{
    // Read before ButtonState resets m_state, because the click below happens only when a press
    // came first.
    const bool wasDown = m_state == State_Down;
    ButtonState(State_Normal);
    if (m_up) {
        m_up(this, point, m_upUser);
    }
    // The up handler runs first, so the window is checked to still exist before it is clicked.
    if (wasDown && ::IsWindow(m_hWnd)) {
        // OnClicked runs the subclass's click handling, such as a radio button checking itself,
        // before BM_CLICK goes to the window.
        OnClicked();
        SendMessage(BM_CLICK);
    }
}

void CEThreeStateButton::OnMouseMove(UINT, CPoint point)
{
    if (m_move) {
        m_move(this, point, m_moveUser);
    }
}

void CEThreeStateButton::Click()
{
    // Replays a press at (0,0) with no flags; the handlers see that point.
    OnLButtonDown(0, CPoint(0, 0));
    if (::IsWindow(m_hWnd)) {
        OnLButtonUp(0, CPoint(0, 0));
    }
}

void CEThreeStateButton::OnKeyUp(UINT key, UINT, UINT)
{
    // Space acts on key release, and only while the button is enabled.
    if (key == VK_SPACE && Enabled()) {
        Click();
    }
}

UINT CEThreeStateButton::OnGetDlgCode()
{
    // The dialog treats the control as a button, but not as its default push button.
    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
}

void CEThreeStateCheckboxButton::Checked(bool checked)
{
    // Does nothing when unchanged; otherwise the colour follows the new checked state and the
    // button repaints.
    if (checked != m_checked) {
        m_checked = checked;
        SetBackColorForCurrentState();
        Repaint();
    }
}

template <class Visit>
void CEThreeStateRadioButton::ForEachInGroup(Visit visit) const
{
    // Without a parent, the group is the button alone.
    CWnd* parent = GetParent();
    if (!parent) {
        visit(const_cast<CEThreeStateRadioButton*>(this));
        return;
    }
    // Walks every sibling in z-order, this button included, and visits radio buttons with the same
    // m_group.
    for (CWnd* child = parent->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->IsKindOf(RUNTIME_CLASS(CEThreeStateRadioButton)) &&
            static_cast<CEThreeStateRadioButton*>(child)->m_group == m_group) {
            visit(static_cast<CEThreeStateRadioButton*>(child));
        }
    }
}

bool CEThreeStateRadioButton::CheckUserValue(int value)
{
    bool found = false;
    ForEachInGroup([&](CEThreeStateRadioButton* button) {
        // Only the first button in sibling order with that value is checked, and all others are
        // cleared. With values 100..102, asking for 101 checks only 101 and returns true; asking
        // for 999 clears them all and returns false.
        const bool match = button->UserValue() == value && !found;
        found = found || match;
        button->Checked(match);
    });
    return found;
}

CEThreeStateRadioButton* CEThreeStateRadioButton::GetCheckedButton() const
{
    CEThreeStateRadioButton* checked = nullptr;
    ForEachInGroup([&checked](CEThreeStateRadioButton* button) {
        // Takes the first checked button in sibling order; returns nullptr when none is checked.
        if (!checked && button->Checked()) {
            checked = button;
        }
    });
    return checked;
}

void CEThreeStateRadioButton::OnClicked()
{
    // Clicking a checked button keeps it checked unless deselecting is allowed, which leaves the
    // group with none checked.
    if (m_checked) {
        if (m_allowDeselect) {
            Checked(false);
        }
        return;
    }
    // Checks this button and clears every other one in its group.
    ForEachInGroup([this](CEThreeStateRadioButton* button) { button->Checked(button == this); });
}
