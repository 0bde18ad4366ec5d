// What KZCheckBox and KZRadioButton share: their box pictures and the place
// of box and text.
#pragma once

#include "gadgetry/CEThreeStateButton.h"

namespace kzcontrols {

// The box pictures, font 8, and the box on the left (alignment 0).
void ApplyBoxLook(CEThreeStateButton* button);
// Box and text from the left edge for alignment 0, else from the right.
void PlaceBox(CEThreeStateButton* button, int alignment);

} // namespace kzcontrols
