/*
 * Buttons with the product's shared look. SetOrbelButtonCommonSettings sets the transparency,
 * colours, font and text shift. Each special button's PreSubclassWindow calls the base, which
 * applies those settings, and then ApplyLook with its ButtonLook entry, which supplies the
 * pictures, bottom text and size. The help button opens help on the main window when pressed. The
 * status colour button draws a framed swatch of its colour over its picture.
 */
#include "KZThreeStateButton.h"

#include "KZBitmaps.h"
#include "KZMainWnd.h"
#include "KZSettings.h"
#include "MainDrawingCore.h"

#include "bedrock/CEResizer.h"
#include "mfc/CDC.h"

IMPLEMENT_DYNAMIC(KZThreeStateButton, CEThreeStateButton)
IMPLEMENT_DYNAMIC(KZOKButton, KZThreeStateButton)
IMPLEMENT_DYNAMIC(KZNextButton, KZThreeStateButton)
IMPLEMENT_DYNAMIC(KZCancelButton, KZThreeStateButton)
IMPLEMENT_DYNAMIC(KZBackButton, KZThreeStateButton)
IMPLEMENT_DYNAMIC(KZUpButton, KZThreeStateButton)
IMPLEMENT_DYNAMIC(KZDownButton, KZThreeStateButton)
IMPLEMENT_DYNAMIC(KZHelpButton, KZThreeStateButton)
IMPLEMENT_DYNAMIC(KZStatusColorButton, KZThreeStateButton)

namespace {

using namespace kzbitmaps;

// The pictures of a special button (0: none), whether its text sits at the
// bottom edge, and its logical size (none: as it was made).
struct ButtonLook {
    UINT normal;
    UINT down;
    UINT disabled;
    bool bottomText;
    // A pointer to the KZSettings member holding the size. It is read when ApplyLook runs, so the
    // current settings value is used.
    CSize KZSettings::*size;
};

constexpr ButtonLook kOK{OK_NORMAL, OK_DOWN, OK_DISABLED, true, &KZSettings::m_sizeCommandButton};
constexpr ButtonLook kNext{NEXT_NORMAL, NEXT_DOWN, NEXT_DISABLED, true, &KZSettings::m_sizeCommandButton};
constexpr ButtonLook kCancel{CANCEL_NORMAL, CANCEL_DOWN, CANCEL_DISABLED, true, &KZSettings::m_sizeCommandButton};
constexpr ButtonLook kBack{BACK_NORMAL, BACK_DOWN, BACK_DISABLED, true, &KZSettings::m_sizeCommandButton};
constexpr ButtonLook kUp{UP_NORMAL, UP_DOWN, UP_DISABLED, false, &KZSettings::m_sizeArrowButton};
constexpr ButtonLook kDown{DOWN_NORMAL, DOWN_DOWN, DOWN_DISABLED, false, &KZSettings::m_sizeArrowButton};
constexpr ButtonLook kHelp{HELP_NORMAL, HELP_DOWN, HELP_DISABLED, true, nullptr};
// With no disabled picture, ImageDisabled is never called, and the button keeps whatever it had.
constexpr ButtonLook kStatusColor{STATUS_COLOR_NORMAL, STATUS_COLOR_DOWN, 0, true, nullptr};

// Only sets things: a false bottomText leaves the justification as it was, and a null size leaves
// the made size.
void ApplyLook(CEThreeStateButton* button, const ButtonLook& look)
{
    button->ImageNormal(look.normal);
    button->ImageDown(look.down);
    if (look.disabled) {
        button->ImageDisabled(look.disabled);
    }
    if (look.bottomText) {
        button->BottomJustified(true);
    }
    if (look.size) {
        button->Size(OrbelSettings()->*look.size);
    }
}

} // namespace

// Static, so the radio buttons' constructor can apply the same settings to a button not derived
// from this class.
void KZThreeStateButton::SetOrbelButtonCommonSettings(CEThreeStateButton* button)
{
    KZSettings* settings = OrbelSettings();
    button->UseTransparency(true);
    button->TransparentColor(settings->m_crTransparent);
    button->ForeColor(settings->m_crControlText);
    button->DownTextColor(settings->m_crTitleText);
    button->DisabledTextColor(settings->m_crDisabledText);
    // m_fonts[7] is theme font number 8, the 100-size bold font.
    button->Font(&settings->m_fonts[7]);
    // Pressed text is drawn shifted by 2 pixels.
    button->NumpixelsToShiftTextOnDown(2);
}

void KZThreeStateButton::PreSubclassWindow()
{
    CEThreeStateButton::PreSubclassWindow();
    SetOrbelButtonCommonSettings(this);
}

void KZOKButton::PreSubclassWindow()
{
    KZThreeStateButton::PreSubclassWindow();
    ApplyLook(this, kOK);
}

void KZNextButton::PreSubclassWindow()
{
    KZThreeStateButton::PreSubclassWindow();
    ApplyLook(this, kNext);
}

void KZCancelButton::PreSubclassWindow()
{
    KZThreeStateButton::PreSubclassWindow();
    ApplyLook(this, kCancel);
}

void KZBackButton::PreSubclassWindow()
{
    KZThreeStateButton::PreSubclassWindow();
    ApplyLook(this, kBack);
}

void KZUpButton::PreSubclassWindow()
{
    KZThreeStateButton::PreSubclassWindow();
    ApplyLook(this, kUp);
}

void KZDownButton::PreSubclassWindow()
{
    KZThreeStateButton::PreSubclassWindow();
    ApplyLook(this, kDown);
}

void KZHelpButton::PreSubclassWindow()
{
    KZThreeStateButton::PreSubclassWindow();
    ApplyLook(this, kHelp);
    // Passes this as the user pointer, which BtnHandler casts back to reach m_pParentForPopup.
    ButtonDownHandler(BtnHandler, this);
}

void KZHelpButton::BtnHandler(CEThreeStateButton*, void* user)
{
    // With no main window, pressing the button does nothing.
    if (KZMainWnd* main = MainKZWnd()) {
        main->ShowHelp(static_cast<KZHelpButton*>(user)->m_pParentForPopup);
    }
}

void KZStatusColorButton::PreSubclassWindow()
{
    KZThreeStateButton::PreSubclassWindow();
    ApplyLook(this, kStatusColor);
}

void KZStatusColorButton::DrawCurrentImage(CDC* dc)
{
    // The base draws the picture first, so the swatch is painted over it.
    KZThreeStateButton::DrawCurrentImage(dc);
    // A 28x28 logical square at (10, 10) from the top-left of the current picture, scaled to
    // actual pixels.
    CRect swatch = CEResizer::ToActual(CRect(10, 10, 38, 38));
    swatch.OffsetRect(GetCurrentImageRect().TopLeft());
    const int saved = dc->SaveDC();
    // A 2-logical-pixel white frame around a fill in the button's colour.
    CPen frame(PS_SOLID, CEResizer::XToActual(2), RGB(255, 255, 255));
    CBrush fill(m_crButtonColor);
    dc->SelectObject(&frame);
    dc->SelectObject(&fill);
    dc->Rectangle(&swatch);
    // A white swatch would vanish in its white frame: a black one inside.
    if (m_crButtonColor == RGB(255, 255, 255)) {
        const int width = CEResizer::XToActual(1);
        CPen inner(PS_SOLID, width, RGB(0, 0, 0));
        dc->SelectObject(&inner);
        // Shrunk by the inner pen's width, so the black line sits just inside the white frame.
        swatch.DeflateRect(width, width);
        dc->Rectangle(&swatch);
    }
    // Restores the DC before the local pens and brush are destroyed.
    dc->RestoreDC(saved);
}
