// CFont: a font described by a LOGFONT record, drawn from a font file without
// anti-aliasing.
#pragma once

#include "mfc/CGdiObject.h"

class CFont : public CGdiObject {
public:
    CFont() = default;

    // A negative height is the character height in pixels, a positive one the
    // cell height, zero a default size; a weight of 600 or more is bold. A face
    // without a font file falls back to the default face.
    BOOL CreateFontIndirect(const LOGFONTW* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCWSTR faceName);
    // Sizes in tenths of a point, at the LCD's 96 pixels an inch.
    BOOL CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONTW* logFont, CDC* dc = nullptr);

    int GetLogFont(LOGFONTW* logFont) const;

    static CFont* FromHandle(HFONT handle) { return static_cast<CFont*>(CGdiObject::FromHandle(handle)); }
};

HFONT CreateFontIndirect(const LOGFONTW* logFont);
