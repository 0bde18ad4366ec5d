#include "mfc/NarrowFont.h"

#include <algorithm>
#include <span>

namespace mfc {

namespace {

// Of two text widths, whether one is better than the other for room: one
// that fits over one that does not, the wider of two that fit, the narrower
// of two that do not.
bool FitsBetter(int one, int other, int room)
{
    if ((one <= room) != (other <= room)) {
        return one <= room;
    }
    return one <= room ? one > other : one < other;
}

} // namespace

CSize SelectNarrowFont(CDC& dc, const CFont& font, const CString& text, int width, CFont& narrow,
                       LONG narrowestAverage)
{
    LOGFONTW cut{};
    font.GetLogFont(&cut);
    TEXTMETRICW metrics{};
    dc.GetTextMetrics(&metrics);
    const LONG weight = cut.lfWeight;
    const LONG fontWidth = cut.lfWidth;
    LOGFONTW chosen = cut;
    CSize chosenExtent = dc.GetTextExtent(text);
    // A font of regular weight has one cut a width.
    const LONG weights[] = {weight, FW_NORMAL};
    const size_t weightCount = weight == FW_NORMAL ? 1 : 2;
    for (LONG average = metrics.tmAveCharWidth; average >= std::max<LONG>(narrowestAverage, 1); --average) {
        for (const LONG cutWeight : std::span(weights, weightCount)) {
            cut.lfWidth = average == metrics.tmAveCharWidth ? 0 : average;
            cut.lfWeight = cutWeight;
            if (cut.lfWidth == fontWidth && cutWeight == weight) {
                continue; // the font itself, measured above
            }
            narrow.DeleteObject();
            narrow.CreateFontIndirect(&cut);
            dc.SelectObject(&narrow);
            const CSize extent = dc.GetTextExtent(text);
            if (FitsBetter(extent.cx, chosenExtent.cx, width)) {
                chosen = cut;
                chosenExtent = extent;
            }
        }
    }
    narrow.DeleteObject();
    narrow.CreateFontIndirect(&chosen);
    dc.SelectObject(&narrow);
    return chosenExtent;
}

CSize SelectReadableFont(CDC& dc, const CFont& font, const CString& text, int width, CFont& narrow)
{
    const CSize extent = dc.GetTextExtent(text);
    if (extent.cx <= width) {
        return extent;
    }
    TEXTMETRICW metrics{};
    dc.GetTextMetrics(&metrics);
    return SelectNarrowFont(dc, font, text, width, narrow, (3 * metrics.tmAveCharWidth + 3) / 4);
}

} // namespace mfc
