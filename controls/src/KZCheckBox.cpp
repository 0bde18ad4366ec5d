/*
 * Defines the box look that KZBoxLook.h declares, shared with the radio button.
 * KZThreeStateCheckboxButton adds the common button settings when it subclasses a window.
 * KZCheckBox then records the box as on the left and applies the box pictures and placement.
 */
#include "KZCheckBox.h"

#include "KZBitmaps.h"
#include "KZBoxLook.h"
#include "KZSettings.h"
#include "KZThreeStateButton.h"

IMPLEMENT_DYNAMIC(KZThreeStateCheckboxButton, CEThreeStateCheckboxButton)
IMPLEMENT_DYNAMIC(KZCheckBox, KZThreeStateCheckboxButton)

namespace kzcontrols {

void ApplyBoxLook(CEThreeStateButton* button)
{
    button->ImageNormal(kzbitmaps::CHECKBOX_NORMAL);
    button->ImageDown(kzbitmaps::CHECKBOX_DOWN);
    button->ImageDisabled(kzbitmaps::CHECKBOX_DISABLED);
    PlaceBox(button, 0);
    // m_fonts[7], the eighth font.
    button->Font(&OrbelSettings()->m_fonts[7]);
}

// Alignment 0 means left; any other value means right.
void PlaceBox(CEThreeStateButton* button, int alignment)
{
    // The text starts 45 logical pixels from the box's edge.
    const int edge = alignment == 0 ? CEControl::Align_Left : CEControl::Align_Right;
    button->TextAlignment(edge, 45);
    button->ImageAlignment(edge, 0);
}

} // namespace kzcontrols

void KZThreeStateCheckboxButton::PreSubclassWindow()
{
    CEThreeStateCheckboxButton::PreSubclassWindow();
    KZThreeStateButton::SetOrbelButtonCommonSettings(this);
}

void KZCheckBox::PreSubclassWindow()
{
    KZThreeStateCheckboxButton::PreSubclassWindow();
    // Recorded as left to match the PlaceBox call with 0 inside ApplyBoxLook.
    m_eCheckboxAlignment = Checkbox_Left;
    kzcontrols::ApplyBoxLook(this);
}

void KZCheckBox::CheckboxAlignment(CheckboxAlignment_t alignment)
{
    m_eCheckboxAlignment = alignment;
    kzcontrols::PlaceBox(this, alignment);
}
