// Pixel work of the device contexts: spans and pixels on a surface, cut to a
// clip list of disjoint rectangles, and the raster-operation truth tables.
#pragma once

#include "mfc/Surface.h"
#include "wince/WinTypes.h"

#include <span>
#include <vector>

namespace mfc::raster {

RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);

// Clip lists.
void IntersectClip(std::vector<RECT>& clip, const RECT& r);
void ExcludeClip(std::vector<RECT>& clip, const RECT& r);
bool InClip(std::span<const RECT> clip, int x, int y);

void FillRect(Surface& surface, std::span<const RECT> clip, const RECT& r, Ink ink);
void Pixel(Surface& surface, std::span<const RECT> clip, int x, int y, Ink ink);

// A raster operation's result for one pixel; the arguments are ink bits (set
// for black) and so is the answer.
inline bool ApplyRop(DWORD rop, bool patternBlack, bool sourceBlack, bool destBlack)
{
    // The truth table counts white as 1.
    const unsigned index = (patternBlack ? 0u : 4u) | (sourceBlack ? 0u : 2u) | (destBlack ? 0u : 1u);
    return ((rop >> (16 + index)) & 1u) == 0;
}
inline bool RopUsesPattern(DWORD rop)
{
    const unsigned table = (rop >> 16) & 0xFF;
    return (table >> 4) != (table & 0x0F);
}
inline bool RopUsesSource(DWORD rop)
{
    const unsigned table = (rop >> 16) & 0xFF;
    return ((table >> 2) & 0x33) != (table & 0x33);
}

} // namespace mfc::raster
