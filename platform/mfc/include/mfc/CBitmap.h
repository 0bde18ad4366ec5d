// CBitmap: a one-bit bitmap for memory device contexts, made blank, from
// one-bit rows or from the resource chain.
#pragma once

#include "mfc/CGdiObject.h"
#include "mfc/Geometry.h"
#include "mfc/Surface.h"

#include <cstdint>
#include <functional>
#include <optional>

class CBitmap : public CGdiObject {
public:
    CBitmap() = default;

    // bits: rows of one bit a pixel, each padded to 16 bits, bit 7 of a byte
    // the leftmost pixel, a set bit white. Only one plane of one bit a pixel
    // is taken; null bits give a black bitmap.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    // A white bitmap that a memory context of dc can draw into.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A bitmap resource by id, found along the resource chain.
    BOOL LoadBitmap(UINT id);
    // A copy of surface.
    BOOL CreateFromSurface(const mfc::Surface& surface);

    int GetBitmap(BITMAP* info) const;
    CSize GetSize() const;
    // The pixels, null without a bitmap.
    mfc::Surface* GetSurface() const;

    static CBitmap* FromHandle(HBITMAP handle) { return static_cast<CBitmap*>(CGdiObject::FromHandle(handle)); }
};

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

namespace mfc {
// LoadBitmap asks the resource chain (mfc::FindBitmapResource) for the one-bit
// picture of a bitmap id; a finder set here answers instead, until null puts
// the chain back.
using BitmapResourceFinder = std::function<std::optional<Surface>(UINT id)>;
void SetBitmapResourceFinder(BitmapResourceFinder finder);
// Counts the changes of what LoadBitmap can find (the resource chain's, and a
// finder set); a bitmap kept from an earlier load is good while it stays.
std::uint64_t BitmapResourceChanges();
} // namespace mfc
