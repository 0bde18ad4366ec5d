/*
 * Wraps one CBitmap, m_bitmap, as an image that can be created blank, loaded from a bitmap
 * resource, or decoded from a PNG at a device path, and then drawn onto a device context. Each
 * loader calls Destroy first, so a failed load leaves the image null. Drawing selects the bitmap
 * into a temporary memory DC compatible with the target and then copies or stretches from that DC.
 */
#include "mfc/CImage.h"

#include "mfc/CDC.h"
#include "mfc/SurfacePng.h"
#include "wince/DeviceFolder.h"

BOOL CImage::Create(int width, int height, int)
{
    Destroy();
    return m_bitmap.CreateFromSurface(mfc::Surface(width, height));
}

BOOL CImage::LoadFromResource(void*, UINT id)
{
    Destroy();
    return m_bitmap.LoadBitmap(id);
}

BOOL CImage::Load(LPCTSTR cePath)
{
    Destroy();
    // A null path, or one MapCePath cannot map, gives an empty optional; the PNG decode is then
    // skipped and the result is FALSE.
    const auto path = cePath ? wince::MapCePath(cePath) : std::nullopt;
    const auto picture = path ? mfc::LoadPng(*path) : std::nullopt;
    return picture && m_bitmap.CreateFromSurface(*picture);
}

BOOL CImage::BitBlt(HDC dc, int x, int y, DWORD rop) const
{
    // Copies the whole image at its own size, starting from its top-left corner.
    return BitBlt(dc, x, y, GetWidth(), GetHeight(), 0, 0, rop);
}

BOOL CImage::BitBlt(HDC dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc, DWORD rop) const
{
    if (!dc || IsNull()) {
        return FALSE;
    }
    CDC memory;
    memory.CreateCompatibleDC(dc);
    memory.SelectObject(const_cast<CBitmap*>(&m_bitmap));
    return dc->BitBlt(xDest, yDest, width, height, &memory, xSrc, ySrc, rop);
}

BOOL CImage::StretchBlt(HDC dc, int xDest, int yDest, int width, int height, DWORD rop) const
{
    if (!dc || IsNull()) {
        return FALSE;
    }
    CDC memory;
    memory.CreateCompatibleDC(dc);
    memory.SelectObject(const_cast<CBitmap*>(&m_bitmap));
    return dc->StretchBlt(xDest, yDest, width, height, &memory, 0, 0, GetWidth(), GetHeight(), rop);
}

BOOL CImage::StretchBlt(HDC dc, const RECT& dest, DWORD rop) const
{
    return StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, rop);
}
