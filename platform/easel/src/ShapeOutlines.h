// The shapes of the drawing library drawn into a box of w x h dots:
// rectangles (rounded), ellipses, stars, seals, crosses, triangles, diamonds,
// the "not" sign and the straight and rotational arrows.
#pragma once

#include "easel/Raster.h"

namespace easel {

// pen is the outline's width in dots; a solid shape is filled.
void PaintShape(Raster& raster, int type, int w, int h, double pen, bool solid, int roundX, int roundY);

} // namespace easel
