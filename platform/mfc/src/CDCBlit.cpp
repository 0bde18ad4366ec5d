// The blits of CDC: pattern, bit-block and stretched copies under a raster
// operation.
#include "mfc/CDC.h"

#include "Raster.h"

#include <optional>

namespace {

// Where the source pixel of a destination pixel lies.
struct SourceMap {
    const mfc::Surface* surface = nullptr;
    int left = 0; // destination x of the source's first column
    int top = 0;
    int srcX = 0; // that column on the source surface
    int srcY = 0;
    int width = 1; // destination size over source size (1/1 for a plain copy)
    int srcWidth = 1;
    int height = 1;
    int srcHeight = 1;

    // Nearest source pixel to the destination pixel's centre.
    bool At(int x, int y) const
    {
        const int sx = srcX + static_cast<int>((2LL * (x - left) + 1) * srcWidth / (2LL * width));
        const int sy = srcY + static_cast<int>((2LL * (y - top) + 1) * srcHeight / (2LL * height));
        return surface->GetPixel(sx, sy);
    }
};

} // namespace

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return BitBlt(x, y, width, height, nullptr, 0, 0, rop);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    if (!m_surface || width <= 0 || height <= 0) return FALSE;
    const bool usesSource = mfc::raster::RopUsesSource(rop);
    if (usesSource && (!source || !source->m_surface || srcWidth <= 0 || srcHeight <= 0)) return FALSE;
    const bool usesPattern = mfc::raster::RopUsesPattern(rop);
    if (usesPattern && Brush().style == BS_NULL) return TRUE; // a hollow pattern paints nothing
    const bool patternBlack = usesPattern && BrushInk() == mfc::Ink::Black;

    RECT dest = ToSurface(RECT{x, y, x + width, y + height});
    SourceMap map;
    std::optional<mfc::Surface> snapshot;
    if (usesSource) {
        const int sx = xSrc + source->m_origin.x;
        const int sy = ySrc + source->m_origin.y;
        map = SourceMap{source->m_surface, dest.left, dest.top, sx, sy, width, srcWidth, height, srcHeight};
        // Only the part of the source that exists is copied.
        const RECT inside = mfc::raster::Intersect(
            RECT{sx, sy, sx + srcWidth, sy + srcHeight},
            RECT{0, 0, source->m_surface->Width(), source->m_surface->Height()});
        const auto toDestX = [&](int srcX) { return map.left + static_cast<int>((srcX - sx) * 1LL * width / srcWidth); };
        const auto toDestY = [&](int srcY) { return map.top + static_cast<int>((srcY - sy) * 1LL * height / srcHeight); };
        dest = mfc::raster::Intersect(
            dest, RECT{toDestX(inside.left), toDestY(inside.top), toDestX(inside.right), toDestY(inside.bottom)});
        if (source->m_surface == m_surface) { // overlapping copies read the pixels as they were
            snapshot = *m_surface;
            map.surface = &*snapshot;
        }
    }

    for (const RECT& c : m_state.clip) {
        const RECT part = mfc::raster::Intersect(c, dest);
        for (int py = part.top; py < part.bottom; ++py) {
            for (int px = part.left; px < part.right; ++px) {
                const bool sourceBlack = usesSource && map.At(px, py);
                const bool black = mfc::raster::ApplyRop(rop, patternBlack, sourceBlack, m_surface->GetPixel(px, py));
                m_surface->SetPixel(px, py, black);
            }
        }
    }
    ForgetTextsUnder(dest);
    const mfc::BitmapData* bitmap = usesSource ? source->MemoryBitmap() : nullptr;
    if (bitmap && !bitmap->texts.empty() && (rop == SRCCOPY || rop == NOTSRCCOPY)) {
        const int sx = xSrc + source->m_origin.x;
        const int sy = ySrc + source->m_origin.y;
        JournalCopiedTexts(*bitmap, RECT{sx, sy, sx + srcWidth, sy + srcHeight},
                           RECT{map.left, map.top, map.left + width, map.top + height}, rop == NOTSRCCOPY);
    }
    return TRUE;
}
