/*
 * Keeps a clip region as a list of rectangles and draws only inside it. Rectangles are half-open:
 * right and bottom are outside, so a rectangle with right <= left or bottom <= top is empty.
 * IntersectClip narrows each rectangle of the list, ExcludeClip cuts a rectangle out of each, and
 * FillRect and Pixel draw through the result.
 */
#include "Raster.h"

#include <algorithm>

namespace mfc::raster {

RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

void IntersectClip(std::vector<RECT>& clip, const RECT& r)
{
    // Intersect can give an inverted rectangle when there is no overlap; such a rectangle is
    // dropped here.
    for (RECT& c : clip) c = Intersect(c, r);
    std::erase_if(clip, [](const RECT& c) { return IsEmpty(c); });
}

void ExcludeClip(std::vector<RECT>& clip, const RECT& r)
{
    std::vector<RECT> rest;
    for (const RECT& c : clip) {
        // For example, c {0,0,10,10} with r {3,3,5,5} leaves a top band {0,0,10,3}, a bottom band
        // {0,5,10,10}, a left piece {0,3,3,5} and a right piece {5,3,10,5}, which do not overlap.
        const RECT cut = Intersect(c, r);
        if (IsEmpty(cut)) {
            rest.push_back(c);
            continue;
        }
        // What is left of c: the bands above and below the cut, and the
        // pieces to its left and right.
        const RECT pieces[] = {{c.left, c.top, c.right, cut.top},
                               {c.left, cut.bottom, c.right, c.bottom},
                               {c.left, cut.top, cut.left, cut.bottom},
                               {cut.right, cut.top, c.right, cut.bottom}};
        for (const RECT& p : pieces)
            if (!IsEmpty(p)) rest.push_back(p);
    }
    clip = std::move(rest);
}

bool InClip(std::span<const RECT> clip, int x, int y)
{
    return std::any_of(clip.begin(), clip.end(), [&](const RECT& c) {
        return x >= c.left && x < c.right && y >= c.top && y < c.bottom;
    });
}

void FillRect(Surface& surface, std::span<const RECT> clip, const RECT& r, Ink ink)
{
    for (const RECT& c : clip) {
        const RECT part = Intersect(c, r);
        if (IsEmpty(part)) continue;
        // A spot covered by two clip rectangles is filled once for each.
        for (int y = part.top; y < part.bottom; ++y) surface.FillSpan(y, part.left, part.right, ink);
    }
}

void Pixel(Surface& surface, std::span<const RECT> clip, int x, int y, Ink ink)
{
    if (InClip(clip, x, y)) surface.SetPixel(x, y, ink);
}

} // namespace mfc::raster
