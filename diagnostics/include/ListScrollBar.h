// The scroll bar of the diagnostics program's windows: 9 pixels wide along
// the right edge of the area above the key-hint bar, black, with an arrow box
// at each end (the arrow that moves now shows pressed) and a white thumb
// that spans the visible part of the content.
#pragma once

#include "wince/WinTypes.h"

class CBrush;
class CDC;
class CPen;

struct ListScrollBar {
    static constexpr int WIDTH = 9;

    RECT bar{};
    RECT upBox{};
    RECT downBox{};
    RECT track{};
    POINT upTriangle[3]{};
    POINT downTriangle[3]{};

    // For an area width pixels wide and height high.
    void Layout(int width, int height);
    // The thumb for content pixels of which visible show from offset.
    RECT Thumb(int offset, int visible, int content) const;
    void Draw(CDC* dc, int offset, int visible, int content, bool upPressed, bool downPressed) const;
};
