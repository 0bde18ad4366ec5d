// Painting on a one-bit raster in dot coordinates: polygons, ellipses,
// thick lines, and one raster composed onto another through an affine map.
#pragma once

#include "Affine.h"
#include "easel/Raster.h"

#include <vector>

namespace easel {

struct PointD {
    double x = 0;
    double y = 0;
};

enum class Ink { Black, White, Invert };

// Dots whose centres lie inside the polygon (even-odd rule).
void FillPolygon(Raster& raster, const std::vector<PointD>& points, Ink ink = Ink::Black);
// The ellipse inside the box x0..x1, y0..y1.
void FillEllipse(Raster& raster, double x0, double y0, double x1, double y1, Ink ink = Ink::Black);
// A line of the given width between two points, with square ends.
void StrokeSegment(Raster& raster, PointD from, PointD to, double width, Ink ink = Ink::Black);
// The outline of a polygon (closed) or polyline, width dots wide, with
// round corners.
void StrokePath(Raster& raster, const std::vector<PointD>& points, bool closed, double width);

// Copies row y onto the count rows below it, as far as the raster goes.
void RepeatRow(Raster& raster, int y, int count);

// Puts the black dots of source onto target through map (source dots to
// target dots): blackening them, or inverting what lies under them. False,
// placing nothing, when the source lands wholly off the target.
bool Compose(Raster& target, const Raster& source, const Affine& map, bool invert = false);

} // namespace easel
