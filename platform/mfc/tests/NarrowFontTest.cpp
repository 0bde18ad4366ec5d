// The cut a text is narrowed to: the widest that fits, in the font's weight
// before regular at each width, the narrowest when none fits; the screens
// show these cuts, so each pick is pinned here.
#include "mfc/NarrowFont.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

struct Narrowing {
    const wchar_t* face;
    LONG height;
    LONG weight;
    const wchar_t* text;
    int room;
    bool readable; // SelectReadableFont, else SelectNarrowFont down to an average of 1
    // The cut chosen and the text's width in it.
    LONG width;
    LONG chosenWeight;
    int extent;
};

class NarrowFont : public ::testing::TestWithParam<Narrowing> {};

TEST_P(NarrowFont, PicksTheWidestCutThatFits)
{
    const Narrowing& c = GetParam();
    wince::EnsureDeviceFolder();
    mfc::Surface surface(132, 64);
    CDC dc;
    dc.AttachSurface(surface, POINT{0, 0}, RECT{0, 0, 132, 64});
    LOGFONTW logFont;
    logFont.lfHeight = c.height;
    logFont.lfWeight = c.weight;
    std::wcsncpy(logFont.lfFaceName, c.face, LF_FACESIZE - 1);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    dc.SelectObject(&font);

    CFont narrow;
    const CString text(c.text);
    const CSize extent = c.readable ? mfc::SelectReadableFont(dc, font, text, c.room, narrow)
                                    : mfc::SelectNarrowFont(dc, font, text, c.room, narrow);
    LOGFONTW chosen{};
    if (narrow.GetSafeHandle()) {
        narrow.GetLogFont(&chosen);
    } else {
        font.GetLogFont(&chosen);
    }
    EXPECT_EQ(chosen.lfWidth, c.width);
    EXPECT_EQ(chosen.lfWeight, c.chosenWeight);
    EXPECT_EQ(extent.cx, c.extent);
    EXPECT_EQ(dc.GetTextExtent(text).cx, c.extent) << "the cut is selected";
}

INSTANTIATE_TEST_SUITE_P(Cuts, NarrowFont,
                         ::testing::Values(
                             // The status screen's supply names, in its bold font.
                             Narrowing{L"Arial", 14, FW_BOLD, L"LABEL 4.00 x 6.00", 102, true, 7, FW_NORMAL, 99},
                             Narrowing{L"Arial", 14, FW_BOLD, L"RIBBON 4.33 BLACK", 102, true, 6, FW_BOLD, 100},
                             // Fits as it is.
                             Narrowing{L"Arial", 14, FW_BOLD, L"Ready", 102, true, 0, FW_BOLD, 40},
                             // A regular font, narrowed as far as it goes.
                             Narrowing{L"Tahoma", -11, FW_NORMAL, L"Calibrating the media sensor", 90, false, 3, FW_NORMAL, 90},
                             Narrowing{L"Tahoma", -11, FW_NORMAL, L"Calibrating the media sensor", 120, false, 4, FW_NORMAL, 116},
                             // None fits: the narrowest readable cut.
                             Narrowing{L"Arial", 14, FW_BOLD, L"RIBBON 4.33 BLACK WAX RESIN", 60, true, 6, FW_BOLD, 160},
                             // A weight between regular and bold is drawn regular.
                             Narrowing{L"Arial", 14, FW_MEDIUM, L"LABEL 4.00 x 6.00", 90, false, 6, FW_MEDIUM, 89}));

} // namespace
