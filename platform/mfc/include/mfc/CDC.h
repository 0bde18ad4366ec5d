// CDC: a device context that draws on a one-bit surface (a region of the LCD,
// or the bitmap of a memory context) with pens, brushes, fonts and blits.
// Colours are one-bit: white stays white, every other colour draws black.
#pragma once

#include "mfc/CBitmap.h"
#include "mfc/CFont.h"
#include "mfc/CGdiObject.h"
#include "mfc/CString.h"
#include "mfc/Gdi.h"
#include "mfc/GdiData.h"
#include "mfc/Geometry.h"
#include "mfc/Surface.h"
#include "mfc/WinUser.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

class CDC : public CObject {
public:
    CDC();
    ~CDC() override;

    // Draws on surface: logical (0, 0) lies at origin of the surface and
    // nothing is drawn outside clip (surface coordinates). The windows build
    // their paint and client contexts on this, naming the window they draw
    // for (the text journal records it).
    void AttachSurface(mfc::Surface& surface, POINT origin, const RECT& clip, HWND window = nullptr);
    // Undoes AttachSurface or CreateCompatibleDC; drawing then does nothing.
    void DetachSurface();
    mfc::Surface* GetSurface() const { return m_surface; }
    CPoint GetSurfaceOrigin() const { return m_origin; }

    // A memory context with a 1 x 1 bitmap; select a bitmap to draw into it.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC dc) { return dc; }

    // Selection returns the object selected before; selecting a bitmap into a
    // memory context makes it the surface drawn on.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    HGDIOBJ SelectHandle(HGDIOBJ handle);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // SaveDC returns the level saved; RestoreDC takes it, or -1 for the last.
    int SaveDC();
    BOOL RestoreDC(int savedDC);

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    // How pens and shape fills combine with the pixels: R2_COPYPEN, R2_XORPEN,
    // ... (R2_BLACK 1 to R2_WHITE 16); 0 refuses anything else. Fills of
    // rectangles, text and blits keep to their own operations.
    int SetROP2(int mode);
    int GetROP2() const { return m_state.rop2; }

    // Clipping, in logical coordinates.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int GetClipBox(LPRECT rect) const;

    // Shapes. Rectangles cover left .. right - 1 and top .. bottom - 1.
    void FillRect(LPCRECT rect, CBrush* brush);
    // Also makes color the background colour, as the opaque text cells use it.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Polygon(const POINT* points, int count);
    BOOL Polyline(const POINT* points, int count);
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // The line stops before its end point, as with every one-pixel line.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_state.position; }
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;

    // Blits.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);

    // Text, in the selected font with the text colour; in OPAQUE mode the
    // cells behind the text are filled with the background colour.
    BOOL TextOut(int x, int y, const CString& text);
    BOOL TextOut(int x, int y, LPCWSTR text, int count);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx = nullptr);
    // Returns the height of the text (with DT_VCENTER or DT_BOTTOM, the offset
    // from the top of rect to the bottom of the text); DT_CALCRECT measures
    // into rect without drawing.
    int DrawText(const CString& text, LPRECT rect, UINT format);
    int DrawText(LPCWSTR text, int count, LPRECT rect, UINT format);
    CSize GetTextExtent(const CString& text) const;
    CSize GetTextExtent(LPCWSTR text, int count) const;
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const;
    // How many characters of text fit within maxExtent (when fit is asked for),
    // the extent after each character, and the extent of the whole text.
    BOOL GetTextExtentExPoint(LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, SIZE* size) const;

    HDC m_hDC = nullptr;

private:
    struct State {
        std::shared_ptr<mfc::GdiData> pen;
        std::shared_ptr<mfc::GdiData> brush;
        std::shared_ptr<mfc::GdiData> font;
        std::shared_ptr<mfc::GdiData> bitmap;
        COLORREF textColor = 0;
        COLORREF bkColor = 0x00FFFFFF;
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        CPoint position{0, 0};
        // Disjoint rectangles in surface coordinates.
        std::vector<RECT> clip;
    };

    void ResetState();
    mfc::Surface* TargetOf(const State& state) const;
    void Retarget();
    // The bitmap a memory context draws on; null for a context on the LCD.
    mfc::BitmapData* MemoryBitmap() const;
    RECT ToSurface(const RECT& logical) const;

    const mfc::PenData& Pen() const;
    const mfc::BrushData& Brush() const;
    mfc::FontFace* Face() const;
    mfc::Ink BrushInk() const;
    // What a pen or shape fill of the colour does to a pixel under the raster
    // operation; none when it leaves the pixel as it is.
    std::optional<mfc::Ink> ShapeInk(COLORREF color) const;
    void FillShapeRect(const RECT& surfaceRect, COLORREF color);
    void FillChequer(const RECT& surfaceRect);
    void FillSurfaceRect(const RECT& surfaceRect, mfc::Ink ink);
    void StampPen(int x, int y);
    void DrawLine(CPoint from, CPoint to, bool lastPixel);
    void FillPolygon(std::span<const POINT> points);
    int LayOutText(std::wstring_view text, RECT* rect, UINT format);
    void DrawTextRun(int x, int y, std::wstring_view text, int tabWidth, int underlined = -1);
    // The parts of a rectangle of the surface that the clip lets drawings reach.
    std::vector<CRect> ClipParts(const RECT& surfaceRect) const;
    void JournalRun(std::wstring_view text, const RECT& surfaceRect) const;
    void ForgetTextsUnder(const RECT& surfaceRect) const;
    void JournalCopiedTexts(const mfc::BitmapData& source, const RECT& sourceRect, const RECT& destRect,
                            bool inverted) const;

    mfc::Surface* m_surface = nullptr;
    CPoint m_origin{0, 0};
    HWND m_window = nullptr;
    bool m_memory = false;
    State m_state;
    std::vector<State> m_saved;
};

// The same operations on a device-context handle.
int DrawText(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
BOOL GetTextExtentExPoint(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, SIZE* size);
BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRICW* metrics);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
int SetROP2(HDC dc, int mode);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
