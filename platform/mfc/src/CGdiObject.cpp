/*
 * Keeps GDI objects as shared GdiData records whose address is the handle. Every record registers
 * itself in a live set, and each handle-taking function checks that set before use. A CGdiObject
 * owns one share through Hold and marks itself as the record's wrapper; Detach and the free Create
 * functions park the share in a loose table, from which DeleteObject or Attach takes it. Stock
 * objects are built on first request and kept in a static array. FromHandle gives a record with no
 * wrapper a CGdiObject of matching type, owned by the record.
 */
#include "mfc/CGdiObject.h"

#include "mfc/CBitmap.h"
#include "mfc/CFont.h"
#include "mfc/GdiData.h"

#include <array>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace mfc {

namespace {

// Never destroyed: records held by static objects outlive every other static.
std::unordered_set<const GdiData*>& LiveRecords()
{
    static auto* live = new std::unordered_set<const GdiData*>;
    return *live;
}

// Records that the program owns only through a bare handle.
std::unordered_map<GdiData*, std::shared_ptr<GdiData>>& LooseRecords()
{
    // Key and value name the same record; erasing an entry drops what may be its last share.
    static std::unordered_map<GdiData*, std::shared_ptr<GdiData>> records;
    return records;
}

std::shared_ptr<GdiData> MakeStock(int index)
{
    constexpr COLORREF kWhite = 0x00FFFFFF;
    switch (index) {
    case WHITE_BRUSH:
        return std::make_shared<BrushData>(BS_SOLID, kWhite);
    case LTGRAY_BRUSH:
        return std::make_shared<BrushData>(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH:
        return std::make_shared<BrushData>(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return std::make_shared<BrushData>(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH:
        return std::make_shared<BrushData>(BS_SOLID, 0);
    case NULL_BRUSH:
        return std::make_shared<BrushData>(BS_NULL, 0);
    case WHITE_PEN:
        return std::make_shared<PenData>(PS_SOLID, 1, kWhite);
    case BLACK_PEN:
        return std::make_shared<PenData>(PS_SOLID, 1, 0);
    case NULL_PEN:
        return std::make_shared<PenData>(PS_NULL, 1, 0);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
        CFont font;
        LOGFONTW logFont;
        font.CreateFontIndirect(&logFont);
        // Share takes a second share before font goes out of scope, so the record survives the
        // CFont's destructor.
        return Share(font.m_hObject);
    }
    default:
        return nullptr;
    }
}

} // namespace

GdiData::GdiData(GdiKind kind) : m_kind(kind)
{
    // Registered on construction and removed on destruction, so membership means the pointer still
    // names a live record.
    LiveRecords().insert(this);
}

GdiData::~GdiData()
{
    LiveRecords().erase(this);
}

bool IsLive(const GdiData* handle)
{
    // A null or freed handle gives false; callers check this before dereferencing a handle.
    return handle && LiveRecords().contains(handle);
}

std::shared_ptr<GdiData> StockObject(int index)
{
    // Slots cover indices 0 through DEFAULT_GUI_FONT; each is filled on first request and kept, so
    // repeated calls return the same record. An index with no stock case stays empty and returns
    // null each time.
    static std::array<std::shared_ptr<GdiData>, DEFAULT_GUI_FONT + 1> stock;
    if (index < 0 || index >= static_cast<int>(stock.size())) return nullptr;
    if (!stock[index]) stock[index] = MakeStock(index);
    return stock[index];
}

std::shared_ptr<GdiData> Share(HGDIOBJ handle)
{
    // shared_from_this gives a new share in the record's existing ownership.
    return IsLive(handle) ? handle->shared_from_this() : nullptr;
}

HGDIOBJ KeepLoose(std::shared_ptr<GdiData> data)
{
    if (!data) return nullptr;
    HGDIOBJ handle = data.get();
    // A record passed in again replaces its own entry, so one record has at most one loose entry.
    LooseRecords()[handle] = std::move(data);
    return handle;
}

} // namespace mfc

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

void CGdiObject::Hold(std::shared_ptr<mfc::GdiData> data)
{
    // Any previous object is released first, even when data is null, which leaves the object
    // empty.
    DeleteObject();
    if (!data) return;
    m_data = std::move(data);
    m_hObject = m_data.get();
    // The back pointer lets the free DeleteObject and FromHandle reach the owning wrapper.
    m_data->m_wrapper = this;
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (!mfc::IsLive(handle)) return FALSE;
    auto data = mfc::Share(handle);
    // The loose entry is dropped after Share took a share, so ownership passes to this object
    // without the record being freed.
    mfc::LooseRecords().erase(handle);
    Hold(std::move(data));
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    if (m_data) {
        m_data->m_wrapper = nullptr;
        // The share moves to the loose table, so the record lives on under its bare handle until
        // DeleteObject.
        mfc::KeepLoose(std::move(m_data));
    }
    m_data.reset();
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // A stock record can be held by several wrappers; only the one recorded as wrapper clears the
    // back pointer.
    if (m_data && m_data->m_wrapper == this) m_data->m_wrapper = nullptr;
    m_data.reset();
    m_hObject = nullptr;
    return TRUE;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    auto data = mfc::StockObject(index);
    if (!data) return FALSE;
    Hold(std::move(data));
    return TRUE;
}

int CGdiObject::GetObject(int size, void* buffer) const
{
    return ::GetObject(m_hObject, size, buffer);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle)
{
    if (!mfc::IsLive(handle)) return nullptr;
    if (handle->m_wrapper) return handle->m_wrapper;
    // Built once per record and owned by it; it has m_hObject set but no m_data, so deleting
    // through it does not release the record.
    if (!handle->m_standIn) {
        std::unique_ptr<CGdiObject> standIn;
        switch (handle->Kind()) {
        case mfc::GdiKind::Pen:
            standIn = std::make_unique<CPen>();
            break;
        case mfc::GdiKind::Brush:
            standIn = std::make_unique<CBrush>();
            break;
        case mfc::GdiKind::Font:
            standIn = std::make_unique<CFont>();
            break;
        case mfc::GdiKind::Bitmap:
            standIn = std::make_unique<CBitmap>();
            break;
        }
        standIn->m_hObject = handle; // holds no share: the record owns its stand-in
        handle->m_standIn = std::move(standIn);
    }
    return handle->m_standIn.get();
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    // A width below 1 is raised to 1, so 0 or a negative width gives a one-pixel pen.
    Hold(std::make_shared<mfc::PenData>(style, width < 1 ? 1 : width, color));
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    Hold(std::make_shared<mfc::BrushData>(BS_SOLID, color));
    return TRUE;
}

HGDIOBJ GetStockObject(int index)
{
    return mfc::StockObject(index).get();
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    return mfc::KeepLoose(std::make_shared<mfc::PenData>(style, width < 1 ? 1 : width, color));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return mfc::KeepLoose(std::make_shared<mfc::BrushData>(BS_SOLID, color));
}

BOOL DeleteObject(HGDIOBJ handle)
{
    if (!mfc::IsLive(handle)) return FALSE;
    // A wrapped record is released through its wrapper; otherwise only a loose entry can be
    // dropped, and a record with neither gives FALSE.
    if (handle->m_wrapper) return handle->m_wrapper->DeleteObject();
    return mfc::LooseRecords().erase(handle) > 0 ? TRUE : FALSE;
}

int GetObject(HGDIOBJ handle, int size, void* buffer)
{
    if (!mfc::IsLive(handle)) return 0;
    if (auto* font = dynamic_cast<mfc::FontData*>(handle)) {
        // A null buffer asks for the size; a buffer smaller than the structure gets 0 and is left
        // untouched.
        if (!buffer) return sizeof(LOGFONTW);
        if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
        std::memcpy(buffer, &font->logFont, sizeof(LOGFONTW));
        return sizeof(LOGFONTW);
    }
    if (auto* bitmap = dynamic_cast<mfc::BitmapData*>(handle)) {
        if (!buffer) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        BITMAP info;
        info.bmWidth = bitmap->surface.Width();
        info.bmHeight = bitmap->surface.Height();
        info.bmWidthBytes = bitmap->surface.Stride();
        info.bmPlanes = 1;
        // Bitmaps are reported as one plane of one bit per pixel, with bmBits pointing at the
        // first row of the surface.
        info.bmBitsPixel = 1;
        info.bmBits = bitmap->surface.Row(0);
        std::memcpy(buffer, &info, sizeof(BITMAP));
        return sizeof(BITMAP);
    }
    // Pens, brushes and any other records give 0.
    return 0;
}
