/*
 * Builds bitmap objects around one-bit surfaces. A surface can come from rows of packed bits, be
 * blank, come from a resource found by a replaceable finder, or be a copy of a given surface. Each
 * creator wraps its surface in shared BitmapData and passes it to Hold, and GetSurface gets it
 * back by a dynamic_cast of the held handle. Replacing the finder bumps a counter that
 * BitmapResourceChanges adds to the resource chain's own count.
 */
#include "mfc/CBitmap.h"

#include "mfc/GdiData.h"
#include "mfc/Resources.h"

#include <utility>

namespace mfc {

namespace {

// Bitmaps come from the resource chain unless a finder was set.
BitmapResourceFinder& ResourceFinder()
{
    // A function-local static, so it exists at first use; SetBitmapResourceFinder assigns over it
    // in place.
    static BitmapResourceFinder finder = FindBitmapResource;
    return finder;
}

std::uint64_t& FinderChanges()
{
    // Counts finder replacements, so BitmapResourceChanges moves even when the resource chain
    // itself is unchanged.
    static std::uint64_t changes = 0;
    return changes;
}

// Rows of one bit a pixel padded to 16 bits, set bits white, as bitmap data
// of the drawing interface come.
Surface FromWordAlignedRows(int width, int height, const void* bits)
{
    Surface surface(width, height);
    // Without data the whole bitmap starts black.
    if (!bits) {
        surface.Fill(Ink::Black);
        return surface;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    // Each source row holds width bits rounded up to whole 16-bit words, in bytes: width 20 gives
    // (20 + 15) / 16 * 2 = 4 bytes a row.
    const int sourceStride = (width + 15) / 16 * 2;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * sourceStride;
        // Bits are read most significant first. A clear bit is passed as true, which GetPixel
        // reads as black; a set bit is passed as false, which reads as white.
        for (int x = 0; x < width; ++x) surface.SetPixel(x, y, (row[x >> 3] & (0x80 >> (x & 7))) == 0);
    }
    return surface;
}

std::shared_ptr<GdiData> MakeBitmap(Surface surface)
{
    return std::make_shared<BitmapData>(std::move(surface));
}

} // namespace

void SetBitmapResourceFinder(BitmapResourceFinder finder)
{
    // An empty finder puts the default lookup back instead of leaving loading disabled.
    ResourceFinder() = finder ? std::move(finder) : BitmapResourceFinder(FindBitmapResource);
    ++FinderChanges();
}

std::uint64_t BitmapResourceChanges()
{
    return ResourceChainChanges() + FinderChanges();
}

} // namespace mfc

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // Only single-plane, one-bit-a-pixel bitmaps of positive size are accepted.
    if (width <= 0 || height <= 0 || planes != 1 || bitsPerPixel != 1) return FALSE;
    Hold(mfc::MakeBitmap(mfc::FromWordAlignedRows(width, height, bits)));
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (width <= 0 || height <= 0) return FALSE;
    Hold(mfc::MakeBitmap(mfc::Surface(width, height)));
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    auto& finder = mfc::ResourceFinder();
    if (!finder) return FALSE;
    std::optional<mfc::Surface> picture = finder(id);
    // A missing or empty picture fails before Hold, so the object held so far stays.
    if (!picture || picture->IsEmpty()) return FALSE;
    Hold(mfc::MakeBitmap(std::move(*picture)));
    return TRUE;
}

BOOL CBitmap::CreateFromSurface(const mfc::Surface& surface)
{
    if (surface.IsEmpty()) return FALSE;
    Hold(mfc::MakeBitmap(surface));
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* info) const
{
    return GetObject(sizeof(BITMAP), info);
}

CSize CBitmap::GetSize() const
{
    const mfc::Surface* surface = GetSurface();
    return surface ? CSize(surface->Width(), surface->Height()) : CSize(0, 0);
}

mfc::Surface* CBitmap::GetSurface() const
{
    auto* data = dynamic_cast<mfc::BitmapData*>(m_hObject);
    return data ? &data->surface : nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(width, height, planes, bitsPerPixel, bits)) return nullptr;
    // Detach takes the handle out of the temporary so that it can be returned to the caller.
    return bitmap.Detach();
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(dc, width, height)) return nullptr;
    return bitmap.Detach();
}
