/*
 * A vertical scrollbar panel built from three buttons in its dialog template: up, down and a
 * thumb. Value clamps the new value, stores it, and calls UpdateControls, which enables the arrows
 * and moves the thumb. When announcing, it then calls the scroll handler, or else the control
 * handler, with a guard against re-entry. The arrows, and clicks on the track above or below the
 * thumb, step by m_nLargeChange, and the thumb cannot be dragged. OnInitDialog wires the handlers,
 * and OnInitDialog and OnSize keep the down button at the bottom of the panel.
 */
#include "KZVerticalScrollbar.h"

#include "KZBitmaps.h"
#include "KZSettings.h"

#include "mfc/CDataExchange.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

IMPLEMENT_DYNAMIC(KZVerticalScrollbar, KZPanel)

BEGIN_MESSAGE_MAP(KZVerticalScrollbar, KZPanel)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// Control IDs of the up, down and thumb buttons in the panel's template, bound by DoDataExchange.
constexpr int kItemUp = 6013;
constexpr int kItemDown = 6014;
constexpr int kItemThumb = 6015;

// The thumb cannot be dragged: its button-up and move handlers do nothing.
void IgnorePoint(CEThreeStateButton*, CPoint, void*) {}

// A window's place in its parent's client area, in pixels.
CRect PlaceInParent(const CWnd& window)
{
    CRect place;
    window.GetWindowRect(&place);
    // The window must have a parent; the result is in that parent's client coordinates.
    window.GetParent()->ScreenToClient(&place);
    return place;
}

bool Exists(const CWnd& window)
{
    // Guards calls made before the button windows are created or after they are destroyed.
    return ::IsWindow(window.m_hWnd) != FALSE;
}

} // namespace

KZVerticalScrollbar::KZVerticalScrollbar(int templateId, CEDialog* parent, int placeholderId)
    : KZPanel(templateId, parent, placeholderId)
{
}

KZVerticalScrollbar::~KZVerticalScrollbar() = default;

void KZVerticalScrollbar::DoDataExchange(CDataExchange* dx)
{
    KZPanel::DoDataExchange(dx);
    DDX_Control(dx, kItemUp, m_btnUp);
    DDX_Control(dx, kItemDown, m_btnDown);
    DDX_Control(dx, kItemThumb, m_btnThumb);
}

void KZVerticalScrollbar::ScrollHandler(ScrollHandlerFn handler, void* user)
{
    m_pfnScrollHandler = handler;
    m_pScrollHandlerData = user;
}

void KZVerticalScrollbar::PageSize(int size)
{
    // At least 1, so the divisions in TopOfPageIndex, UpdateControls and UpdateThumbPosition never
    // divide by zero.
    m_nPageSize = std::max(size, 1);
}

void KZVerticalScrollbar::AutoRepeat(bool repeat)
{
    m_bAutoRepeat = repeat;
    // Only buttons that already exist are changed. OnInitDialog reapplies m_bAutoRepeat, so a call
    // made earlier still takes effect.
    for (CEThreeStateButton* button : std::initializer_list<CEThreeStateButton*>{&m_btnUp, &m_btnDown}) {
        if (Exists(*button)) {
            button->AutoRepeat(repeat);
        }
    }
}

int KZVerticalScrollbar::AdjustToRange(int value) const
{
    return std::min(std::max(value, m_nMinimum), m_nMaximum);
}

int KZVerticalScrollbar::TopOfPageIndex(int index) const
{
    // Rounds down to a page boundary. With minimum 0 and page 10, index 27 gives 20.
    return m_nPageSize * ((index - m_nMinimum) / m_nPageSize);
}

void KZVerticalScrollbar::ScrollToPageWithIndex(int index)
{
    Value(TopOfPageIndex(index), true);
}

void KZVerticalScrollbar::Value(int value, bool announce)
{
    // With range 0 to 100, 120 becomes 100 and -5 becomes 0. When the minimum is not below the
    // maximum, the value is always the maximum.
    if (std::max(m_nMinimum, value) >= m_nMaximum) {
        value = m_nMaximum;
    } else if (value <= m_nMinimum) {
        value = m_nMinimum;
    }
    // Stored and shown even when unchanged, so an announced call runs the handler every time.
    m_nValue = value;
    UpdateControls(false);
    if (announce) {
        DoScrollHandler();
    }
}

void KZVerticalScrollbar::DoScrollHandler()
{
    // A handler that itself calls Value with announce set does not recurse.
    if (m_bInScrollHandler) {
        return;
    }
    m_bInScrollHandler = true;
    if (m_pfnScrollHandler) {
        m_pfnScrollHandler(this, m_pScrollHandlerData);
    } else {
        InvokeControlHandler(0);
    }
    m_bInScrollHandler = false;
}

void KZVerticalScrollbar::DoScrollUp()
{
    // Steps by m_nLargeChange, not by the page size.
    Value(m_nValue - m_nLargeChange, true);
}

void KZVerticalScrollbar::DoScrollDown()
{
    Value(m_nValue + m_nLargeChange, true);
}

void KZVerticalScrollbar::BtnHandler(CEThreeStateButton* button, void* user)
{
    auto* self = static_cast<KZVerticalScrollbar*>(user);
    // A press on the thumb matches neither button, so it does nothing.
    if (button == &self->m_btnDown) {
        self->DoScrollDown();
    } else if (button == &self->m_btnUp) {
        self->DoScrollUp();
    }
}

BOOL KZVerticalScrollbar::OnInitDialog()
{
    KZPanel::OnInitDialog();
    KZSettings* settings = OrbelSettings();
    // The width follows the arrow-button size; the height is kept.
    Size(CSize(settings->m_sizeArrowButton.cx, Size().cy));
    BackColor(settings->m_crScrollbarBack);
    for (CEThreeStateButton* button : std::initializer_list<CEThreeStateButton*>{&m_btnUp, &m_btnDown, &m_btnThumb}) {
        button->ButtonDownHandler(BtnHandler, this);
    }
    m_btnThumb.ButtonUpHandler(IgnorePoint, nullptr);
    m_btnThumb.MouseMoveHandler(IgnorePoint, nullptr);
    // Applies the stored setting now that the buttons exist.
    AutoRepeat(m_bAutoRepeat);
    // The same picture for normal and down, so pressing the thumb shows no change.
    m_btnThumb.ImageNormal(kzbitmaps::SCROLL_THUMB);
    m_btnThumb.ImageDown(kzbitmaps::SCROLL_THUMB);
    // Placed before the first update, so the thumb track is measured from the down button's final
    // position.
    MoveDownButtonToFitSize();
    DrawOutline(false);
    UpdateControls(false);
    return TRUE;
}

void KZVerticalScrollbar::MoveDownButtonToFitSize()
{
    if (!Exists(*this) || !Exists(m_btnDown)) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    CRect down = PlaceInParent(m_btnDown);
    // Only the y changes: the button's bottom meets the client's bottom. The window is moved
    // without repainting, and the whole panel is invalidated afterwards.
    down.MoveToY(client.Height() - down.Height());
    m_btnDown.MoveWindow(&down, FALSE);
    Invalidate(TRUE);
}

void KZVerticalScrollbar::OnSize(UINT type, int cx, int cy)
{
    KZPanel::OnSize(type, cx, cy);
    MoveDownButtonToFitSize();
}

void KZVerticalScrollbar::OnLButtonDown(UINT flags, CPoint point)
{
    KZPanel::OnLButtonDown(flags, point);
    if (Exists(m_btnThumb)) {
        const CRect thumb = PlaceInParent(m_btnThumb);
        // The point and the thumb's place are both in the panel's client coordinates. A track
        // click pages only in a direction whose arrow is enabled.
        if (point.y > thumb.bottom && m_btnDown.Enabled()) {
            DoScrollDown();
        } else if (point.y < thumb.top && m_btnUp.Enabled()) {
            DoScrollUp();
        }
    }
    // Runs after every click on the panel, whether or not it scrolled.
    PostResetFocusToTopmostDialog();
}

void KZVerticalScrollbar::UpdateControls(bool)
{
    // Compared with the page size, not the minimum: with page 10, a value of 5 disables the up
    // arrow.
    m_btnUp.Enabled(m_nValue >= m_nPageSize);
    // Enabled below the last page's top. With range 0 to 95 and page 10, that top is 90, so 85
    // enables the arrow and 90 disables it.
    m_btnDown.Enabled(m_nValue < m_nPageSize * ((m_nMaximum - m_nMinimum) / m_nPageSize));
    // The thumb is hidden when neither arrow can move.
    const bool thumbShown = m_btnUp.Enabled() || m_btnDown.Enabled();
    m_btnThumb.Visible(thumbShown);
    if (thumbShown) {
        UpdateThumbPosition();
    }
}

void KZVerticalScrollbar::UpdateThumbPosition()
{
    if (!Exists(m_btnUp) || !Exists(m_btnDown) || !Exists(m_btnThumb)) {
        return;
    }
    // How far down the track the thumb sits; an empty range puts it at the top.
    float fraction = 0;
    // By pages, the fraction is whole pages from the minimum over the total pages: range 0 to 100,
    // page 10 and value 35 give 3/10 = 0.3, against 0.35 otherwise.
    if (m_bIndicateThumbByPages) {
        const int pages = (m_nMaximum - m_nMinimum) / m_nPageSize;
        if (pages > 0) {
            fraction = static_cast<float>((m_nValue - m_nMinimum) / m_nPageSize) / static_cast<float>(pages);
        }
    } else if (m_nMaximum > m_nMinimum) {
        fraction = static_cast<float>(m_nValue - m_nMinimum) / static_cast<float>(m_nMaximum - m_nMinimum);
    }
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const CRect up = PlaceInParent(m_btnUp);
    const CRect down = PlaceInParent(m_btnDown);
    CRect thumb = PlaceInParent(m_btnThumb);
    // The free pixels between the arrows, less the thumb's height. With up.bottom 41, down.top 200
    // and a 30-pixel thumb, the track is 128. A fraction of 0.3 puts the thumb's top at 41 + 1 +
    // 38 = 80.
    const int track = down.top - thumb.Height() - 1 - up.bottom;
    thumb.MoveToY(up.bottom + 1 + static_cast<int>(std::trunc(static_cast<float>(track) * fraction)));
    m_btnThumb.MoveWindow(&thumb, FALSE);
    Invalidate(TRUE);
}
