// CGdiObject and the simple drawing objects CPen and CBrush, with the global
// functions that make, select and delete drawing-object handles.
#pragma once

#include "mfc/CObject.h"
#include "mfc/Gdi.h"

#include <memory>

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // Takes over a handle (made by CreatePen, CreateFontIndirect, ...);
    // Detach gives it back to the program, which deletes it with DeleteObject.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    // Lets go of the object's record; a device context that still has it
    // selected keeps drawing with it until something else is selected.
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);
    // Copies the object's description (LOGPEN-like records are not kept: a pen
    // or brush gives 0; a font its LOGFONTW; a bitmap its BITMAP).
    int GetObject(int size, void* buffer) const;

    // The object that holds a handle; for a handle that no object holds, a
    // stand-in that lives as long as the handle.
    static CGdiObject* FromHandle(HGDIOBJ handle);

    HGDIOBJ m_hObject = nullptr;

protected:
    void Hold(std::shared_ptr<mfc::GdiData> data);

private:
    std::shared_ptr<mfc::GdiData> m_data;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    static CPen* FromHandle(HPEN handle) { return static_cast<CPen*>(CGdiObject::FromHandle(handle)); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    static CBrush* FromHandle(HBRUSH handle) { return static_cast<CBrush*>(CGdiObject::FromHandle(handle)); }
};

namespace mfc {
// The shared record of a stock object; null for an index that has none.
std::shared_ptr<GdiData> StockObject(int index);
// The shared record behind a handle (null for null).
std::shared_ptr<GdiData> Share(HGDIOBJ handle);
// Keeps a record that the program owns through its bare handle until
// DeleteObject; returns the handle.
HGDIOBJ KeepLoose(std::shared_ptr<GdiData> data);
} // namespace mfc

HGDIOBJ GetStockObject(int index);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
BOOL DeleteObject(HGDIOBJ handle);
int GetObject(HGDIOBJ handle, int size, void* buffer);
