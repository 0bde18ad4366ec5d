// CEResizer: maps the logical screen that the controls lay out in (set with
// AppResolution, 800 x 480 for the control library) onto the LCD.
#pragma once

#include "mfc/Geometry.h"

class CEResizer {
public:
    static void AppResolution(int width, int height);
    static CRect ToActual(const RECT& logical);
    static CPoint ToActual(POINT logical);
    static CSize ToActual(SIZE logical);
    static CRect ToApp(const RECT& actual);
    static CPoint ToApp(POINT actual);
    static CSize ToApp(SIZE actual);
    static int XToActual(int x);
    static int YToActual(int y);
    static int XToApp(int x);
    static int YToApp(int y);
    // A font size in tenths of a point, scaled as heights are, but at least
    // 6 points: scaled down to the LCD, the theme's 10 to 16 point fonts
    // would be two or three pixels high, which no one reads.
    static int FontSizeToActual(int tenthsOfPoint);
};
