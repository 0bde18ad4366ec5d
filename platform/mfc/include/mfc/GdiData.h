// The records behind drawing-object handles. A record is shared: the object
// that made it and every device context it is selected into keep it alive, so
// deleting a font that a context still holds frees nothing under it.
#pragma once

#include "mfc/Gdi.h"
#include "mfc/Surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGdiObject;

namespace mfc {

class FontFace;

enum class GdiKind { Pen, Brush, Font, Bitmap };

class GdiData : public std::enable_shared_from_this<GdiData> {
public:
    explicit GdiData(GdiKind kind);
    GdiData(const GdiData&) = delete;
    GdiData& operator=(const GdiData&) = delete;
    virtual ~GdiData();

    GdiKind Kind() const { return m_kind; }

    // The C++ object that holds this record, if one does.
    CGdiObject* m_wrapper = nullptr;
    // A wrapper made for a handle that no object holds (CGdiObject::FromHandle).
    std::unique_ptr<CGdiObject> m_standIn;

private:
    GdiKind m_kind;
};

struct PenData final : GdiData {
    PenData(int style, int width, COLORREF color) : GdiData(GdiKind::Pen), style(style), width(width), color(color) {}
    int style;
    int width;
    COLORREF color;
};

struct BrushData final : GdiData {
    BrushData(int style, COLORREF color) : GdiData(GdiKind::Brush), style(style), color(color) {}
    int style;
    COLORREF color;
};

struct FontData final : GdiData {
    FontData(const LOGFONTW& logFont, std::shared_ptr<FontFace> face, std::uint64_t turn)
        : GdiData(GdiKind::Font), logFont(logFont), face(std::move(face)), checkedTurn(turn)
    {
    }
    LOGFONTW logFont;
    // Made again for what logFont asks when the fonts changed: a paint draws
    // what the font files hold now.
    std::shared_ptr<FontFace> face;
    std::uint64_t checkedTurn; // of the message loop, when face was last found current
};

// A text drawn into a memory bitmap while the text journal records, so that
// the journal reads it once the bitmap is copied onto the LCD.
struct BitmapText {
    std::wstring text;
    RECT cell;  // on the bitmap: the run's whole cell
    RECT place; // the part of it the clip let it draw
    bool blackInk = true;
};

struct BitmapData final : GdiData {
    explicit BitmapData(Surface surface) : GdiData(GdiKind::Bitmap), surface(std::move(surface)) {}
    Surface surface;
    // The texts on it, oldest first; a black or white fill over one wholly
    // takes it away.
    std::vector<BitmapText> texts;
};

// Whether a handle still names a record: handles kept after their object was
// deleted are refused instead of followed.
bool IsLive(const GdiData* handle);

// The one-bit rule of the LCD: a colour draws black when it is darker than
// middle grey (luminance below 128 of 255, weighing red, green and blue as
// the eye does), else white. The theme's dark grey (51, 51, 51) is black,
// its light grey (192, 192, 192) white.
constexpr int Luminance(COLORREF color)
{
    const int red = color & 0xFF;
    const int green = (color >> 8) & 0xFF;
    const int blue = (color >> 16) & 0xFF;
    return (299 * red + 587 * green + 114 * blue) / 1000;
}

constexpr bool IsBlack(COLORREF color)
{
    return Luminance(color) < 128;
}

// A grey well away from both black and white. Shapes (lines, rectangles,
// polygons) of such a grey draw as a chequer of black and white, as a one-bit
// display shows grey: a grey arrow stays apart from a black one and from a
// white one. Backgrounds and text keep to black and white.
constexpr bool IsGrey(COLORREF color)
{
    const int luminance = Luminance(color);
    return luminance >= 96 && luminance < 176;
}

// Text, pens and brushes drawn on a background colour: a colour that differs
// from the background but falls on the same bit takes the other bit, so that
// grey on dark grey (disabled text (85, 85, 85) on (51, 51, 51)) stays
// readable instead of black on black.
constexpr bool IsBlackOn(COLORREF color, COLORREF background)
{
    const bool black = IsBlack(color);
    if ((color & 0x00FFFFFF) != (background & 0x00FFFFFF) && black == IsBlack(background)) {
        return !black;
    }
    return black;
}

} // namespace mfc
