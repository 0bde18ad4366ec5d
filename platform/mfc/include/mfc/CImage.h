// CImage: a picture to draw on device contexts, here a one-bit bitmap from
// the resource chain or from a PNG file of the device folder.
#pragma once

#include "mfc/CBitmap.h"
#include "mfc/Gdi.h"

class CImage {
public:
    CImage() = default;
    virtual ~CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    bool IsNull() const { return m_bitmap.GetSafeHandle() == nullptr; }
    int GetWidth() const { return IsNull() ? 0 : static_cast<int>(m_bitmap.GetSize().cx); }
    int GetHeight() const { return IsNull() ? 0 : static_cast<int>(m_bitmap.GetSize().cy); }
    int GetBPP() const { return IsNull() ? 0 : 1; }
    operator HBITMAP() const { return m_bitmap.GetSafeHandle(); }
    CBitmap& Bitmap() { return m_bitmap; }

    BOOL Create(int width, int height, int bitsPerPixel);
    void Destroy() { m_bitmap.DeleteObject(); }
    // A bitmap of the resource chain (the module argument is not needed:
    // the chain is searched as for every lookup).
    BOOL LoadFromResource(void* module, UINT id);
    // A PNG file at a Windows CE path of the device folder.
    BOOL Load(LPCTSTR cePath);

    BOOL BitBlt(HDC dc, int x, int y, DWORD rop = SRCCOPY) const;
    BOOL BitBlt(HDC dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dc, int xDest, int yDest, int width, int height, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dc, const RECT& dest, DWORD rop = SRCCOPY) const;
    BOOL Draw(HDC dc, int x, int y) const { return BitBlt(dc, x, y); }
    BOOL Draw(HDC dc, const RECT& dest) const { return StretchBlt(dc, dest); }

private:
    CBitmap m_bitmap;
};
