/*
 * A dialog that darkens what lies behind it. It starts hidden and disabled, sized to cover its
 * parent with a pixel to spare on each side. Visible raises it to the top when shown and sends it
 * to the bottom when hidden.
 */
#include "KZBackgroundFader.h"

IMPLEMENT_DYNAMIC(KZBackgroundFader, CEDialog)

BEGIN_MESSAGE_MAP(KZBackgroundFader, CEDialog)
END_MESSAGE_MAP()

namespace {

// Of Gadgetry's darkenings 0 to 5.
constexpr int kDarkening = 2;

} // namespace

KZBackgroundFader::KZBackgroundFader() : CEDialog(IDD) {}

KZBackgroundFader::~KZBackgroundFader() = default;

void KZBackgroundFader::DoDataExchange(CDataExchange* dx)
{
    CEDialog::DoDataExchange(dx);
}

BOOL KZBackgroundFader::OnInitDialog()
{
    CEDialog::OnInitDialog();
    // Darkening 2 of the library's 0 to 5, set before the dialog is hidden.
    BackgroundDarkening(kDarkening);
    Visible(false);
    Enabled(false);
    CoverParent();
    return TRUE;
}

// A parent 320 by 240 gives a cover from (-1, -1) to (321, 241).
void KZBackgroundFader::CoverParent()
{
    if (!::IsWindow(m_hWnd) || !GetParent()) {
        return;
    }
    const CRect parent = GetParentBounds();
    CRect cover(0, 0, parent.Width(), parent.Height());
    cover.InflateRect(1, 1);
    Bounds(cover, false);
}

// The z-order changes before CEControl::Visible runs.
void KZBackgroundFader::Visible(bool show)
{
    if (::IsWindow(m_hWnd)) {
        SetWindowPos(show ? &wndTop : &wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    CEControl::Visible(show);
}
