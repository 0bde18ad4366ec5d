/*
 * Keeps a device context's drawing state in one State value: pen, brush, font, selected bitmap,
 * colours, modes, clip rectangles and position. SaveDC copies that value onto a stack and
 * RestoreDC brings it back. A context either draws on an attached surface with an origin and clip,
 * or, as a memory context, on the surface of its selected bitmap, and m_surface follows that
 * target. Clip rectangles are in surface coordinates, so logical rectangles go through ToSurface
 * first. The free functions forward to the CDC an HDC points to and give a failure value on a null
 * handle.
 */
#include "mfc/CDC.h"

#include "Raster.h"

#include <algorithm>
#include <utility>

using mfc::raster::ExcludeClip;
using mfc::raster::IntersectClip;

CDC::CDC()
{
    // The HDC of a CDC is the object itself, which the free functions rely on to call its methods.
    m_hDC = this;
    ResetState();
}

CDC::~CDC() = default;

void CDC::ResetState()
{
    // Stock objects are selected again and saved states dropped, so a reused context starts like a
    // new one.
    m_state = State{};
    m_state.pen = mfc::StockObject(BLACK_PEN);
    m_state.brush = mfc::StockObject(WHITE_BRUSH);
    m_state.font = mfc::StockObject(SYSTEM_FONT);
    m_saved.clear();
}

void CDC::AttachSurface(mfc::Surface& surface, POINT origin, const RECT& clip, HWND window)
{
    ResetState();
    m_memory = false;
    m_surface = &surface;
    m_origin = origin;
    m_window = window;
    m_state.clip = {clip};
    // The clip is cut to the surface bounds, so drawing never addresses pixels outside the
    // surface.
    IntersectClip(m_state.clip, RECT{0, 0, surface.Width(), surface.Height()});
}

void CDC::DetachSurface()
{
    ResetState();
    m_memory = false;
    m_surface = nullptr;
    m_origin = CPoint(0, 0);
    m_window = nullptr;
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    ResetState();
    m_memory = true;
    m_origin = CPoint(0, 0);
    m_window = nullptr;
    // A memory context starts with a 1x1 bitmap of its own until another bitmap is selected.
    m_state.bitmap = std::make_shared<mfc::BitmapData>(mfc::Surface(1, 1));
    Retarget();
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    DetachSurface();
    return TRUE;
}

mfc::Surface* CDC::TargetOf(const State& state) const
{
    // A window context draws on its attached surface. A memory context draws on the bitmap of the
    // given state, which may be a saved one.
    if (!m_memory) return m_surface;
    auto* bitmap = static_cast<mfc::BitmapData*>(state.bitmap.get());
    return bitmap ? &bitmap->surface : nullptr;
}

mfc::BitmapData* CDC::MemoryBitmap() const
{
    return m_memory ? static_cast<mfc::BitmapData*>(m_state.bitmap.get()) : nullptr;
}

// A memory context draws on its bitmap, all of it.
void CDC::Retarget()
{
    m_surface = TargetOf(m_state);
    m_state.clip.clear();
    if (m_surface) m_state.clip.push_back(RECT{0, 0, m_surface->Width(), m_surface->Height()});
}

RECT CDC::ToSurface(const RECT& r) const
{
    return RECT{r.left + m_origin.x, r.top + m_origin.y, r.right + m_origin.x, r.bottom + m_origin.y};
}

HGDIOBJ CDC::SelectHandle(HGDIOBJ handle)
{
    if (!mfc::IsLive(handle)) return nullptr;
    std::shared_ptr<mfc::GdiData>* slot = nullptr;
    switch (handle->Kind()) {
    case mfc::GdiKind::Pen:
        slot = &m_state.pen;
        break;
    case mfc::GdiKind::Brush:
        slot = &m_state.brush;
        break;
    case mfc::GdiKind::Font:
        slot = &m_state.font;
        break;
    case mfc::GdiKind::Bitmap:
        if (!m_memory) return nullptr; // only a memory context takes a bitmap
        slot = &m_state.bitmap;
        break;
    }
    // The old object comes back as a raw pointer, while the slot takes a share of the new one.
    // Selecting a bitmap resets the target and the clip to the whole bitmap.
    HGDIOBJ old = slot->get();
    *slot = mfc::Share(handle);
    if (handle->Kind() == mfc::GdiKind::Bitmap) Retarget();
    return old;
}

CPen* CDC::SelectObject(CPen* pen)
{
    return pen ? CPen::FromHandle(SelectHandle(pen->m_hObject)) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return brush ? CBrush::FromHandle(SelectHandle(brush->m_hObject)) : nullptr;
}

CFont* CDC::SelectObject(CFont* font)
{
    return font ? CFont::FromHandle(SelectHandle(font->m_hObject)) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return bitmap ? CBitmap::FromHandle(SelectHandle(bitmap->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return object ? CGdiObject::FromHandle(SelectHandle(object->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(SelectHandle(mfc::StockObject(index).get()));
}

CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle(m_state.pen.get());
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(m_state.brush.get());
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(m_state.font.get());
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(m_state.bitmap.get());
}

int CDC::SaveDC()
{
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int savedDC)
{
    // Negative levels count back from the newest save: with three saves, -1 gives level 3 and -3
    // gives level 1. Restoring level n drops it and every later save.
    const int level = savedDC < 0 ? static_cast<int>(m_saved.size()) + 1 + savedDC : savedDC;
    if (level < 1 || level > static_cast<int>(m_saved.size())) return FALSE;
    m_state = std::move(m_saved[level - 1]);
    m_saved.resize(level - 1);
    // The restored state may hold another bitmap, so the memory target is looked up again.
    m_surface = TargetOf(m_state);
    return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    return std::exchange(m_state.textColor, color);
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    return std::exchange(m_state.bkColor, color);
}

int CDC::SetBkMode(int mode)
{
    // Other modes are refused with 0 and leave the state unchanged.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(m_state.bkMode, mode);
}

int CDC::SetROP2(int mode)
{
    // Values outside the 16 R2_ modes are refused with 0.
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(m_state.rop2, mode);
}

namespace {

int RegionKind(const std::vector<RECT>& clip)
{
    if (clip.empty()) return NULLREGION;
    // One rectangle makes a simple region, several a complex one, none a null region.
    return clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    IntersectClip(m_state.clip, ToSurface(RECT{left, top, right, bottom}));
    return RegionKind(m_state.clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    ExcludeClip(m_state.clip, ToSurface(RECT{left, top, right, bottom}));
    return RegionKind(m_state.clip);
}

int CDC::GetClipBox(LPRECT rect) const
{
    CRect box;
    // The box is the union of all clip rectangles, shifted back to logical coordinates; with no
    // clip it stays empty.
    for (const RECT& c : m_state.clip) box.UnionRect(&box, &c);
    box.OffsetRect(-m_origin.x, -m_origin.y);
    if (rect) *rect = box;
    return RegionKind(m_state.clip);
}

const mfc::PenData& CDC::Pen() const
{
    // The pen slot only ever gets pen objects, from ResetState or from SelectHandle's Pen case.
    return static_cast<const mfc::PenData&>(*m_state.pen);
}

const mfc::BrushData& CDC::Brush() const
{
    return static_cast<const mfc::BrushData&>(*m_state.brush);
}

mfc::Ink CDC::BrushInk() const
{
    // Patterns are black or white only, chosen by IsBlack on the brush colour.
    return mfc::IsBlack(Brush().color) ? mfc::Ink::Black : mfc::Ink::White;
}

void CDC::FillSurfaceRect(const RECT& surfaceRect, mfc::Ink ink)
{
    // With no target there is nothing to draw.
    if (!m_surface) return;
    mfc::raster::FillRect(*m_surface, m_state.clip, surfaceRect, ink);
    // An inverted text still reads.
    if (ink != mfc::Ink::Invert) ForgetTextsUnder(surfaceRect);
}

std::optional<mfc::Ink> CDC::ShapeInk(COLORREF color) const
{
    // Copying keeps the colour readable on the background; the other
    // operations work on the bits, white counting as 1: the result for a
    // white and for a black pixel tells whether the pixel is set, kept or
    // inverted.
    if (m_state.rop2 == R2_COPYPEN) {
        return mfc::IsBlackOn(color, m_state.bkColor) ? mfc::Ink::Black : mfc::Ink::White;
    }
    // The R2_ modes run from 1 to 16; less one, each is a four-bit result table. A black pen reads
    // bits 0 and 1, a white pen bits 2 and 3, and the lower bit of each pair is the result on a
    // black pixel. For example, R2_NOT is 6, table 0101: a black pen gets 1 on black (turns white)
    // and 0 on white (turns black), so the pixel is inverted.
    const unsigned table = static_cast<unsigned>(m_state.rop2 - 1);
    const unsigned pen = mfc::IsBlack(color) ? 0u : 2u;
    const bool onBlack = (table >> pen) & 1u;
    const bool onWhite = (table >> (pen + 1)) & 1u;
    // Equal results set one colour. White staying white and black staying black keeps the pixel,
    // so nothing is drawn.
    if (onBlack == onWhite) return onWhite ? mfc::Ink::White : mfc::Ink::Black;
    if (onWhite) return std::nullopt;
    return mfc::Ink::Invert;
}

void CDC::FillShapeRect(const RECT& surfaceRect, COLORREF color)
{
    // Grey copied shapes are drawn as a chequer, since one ink cannot show grey.
    if (m_state.rop2 == R2_COPYPEN && mfc::IsGrey(color)) {
        FillChequer(surfaceRect);
        return;
    }
    if (const auto ink = ShapeInk(color)) FillSurfaceRect(surfaceRect, *ink);
}

void CDC::FillChequer(const RECT& surfaceRect)
{
    if (!m_surface) return;
    // Black where x + y is even on the surface, so that neighbouring shapes
    // keep one pattern.
    for (int y = surfaceRect.top; y < surfaceRect.bottom; ++y) {
        for (int x = surfaceRect.left; x < surfaceRect.right; ++x) {
            const mfc::Ink ink = (x + y) % 2 == 0 ? mfc::Ink::Black : mfc::Ink::White;
            mfc::raster::Pixel(*m_surface, m_state.clip, x, y, ink);
        }
    }
}

int DrawText(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    return dc ? dc->DrawText(text, count, rect, format) : 0;
}

BOOL GetTextExtentExPoint(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, SIZE* size)
{
    return dc ? dc->GetTextExtentExPoint(text, count, maxExtent, fit, dx, size) : FALSE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, SIZE* size)
{
    // A maxExtent of -1 with no fit or dx measures the whole string.
    return dc ? dc->GetTextExtentExPoint(text, count, -1, nullptr, nullptr, size) : FALSE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRICW* metrics)
{
    return dc ? dc->GetTextMetrics(metrics) : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    return dc ? dc->SelectHandle(object) : nullptr;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return dc ? dc->SetTextColor(color) : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return dc ? dc->SetBkColor(color) : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode)
{
    return dc ? dc->SetBkMode(mode) : 0;
}

int SetROP2(HDC dc, int mode)
{
    return dc ? dc->SetROP2(mode) : 0;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!dc || !rect) return 0;
    // Returns 1 whatever the brush, since CDC::FillRect reports nothing.
    dc->FillRect(rect, CBrush::FromHandle(brush));
    return 1;
}

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop)
{
    return dc ? dc->BitBlt(x, y, width, height, source, xSrc, ySrc, rop) : FALSE;
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop)
{
    return dc ? dc->StretchBlt(x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, rop) : FALSE;
}
