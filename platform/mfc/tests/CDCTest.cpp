/*
 * Checks CDC drawing on a one-bit surface by comparing pictures written as rows of '#' for black
 * and '.' for white. Each DrawCase draws through a context attached to a new white surface whose
 * size comes from its expected rows, and the parameterised test compares the result row by row.
 * The plain tests after it cover what selection hands back, objects deleted while selected, the
 * handle functions, bitmaps from the resource finder, and pixels against the clip.
 */
#include "mfc/CDC.h"

#include "SurfaceArt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using mfc_test::FromArt;
using mfc_test::ToArt;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A memory context holding a bitmap made from padded one-bit rows; by
// default 4 x 2, "#.#." over "..##".
struct SourceBitmap {
    // Each row takes two bytes, highest bit leftmost, and a set bit is white: 0x50 is 0101 0000,
    // giving "#.#.", and 0xC0 gives "..##".
    explicit SourceBitmap(CDC& dc, int width = 4, int height = 2, std::vector<BYTE> rows = {0x50, 0x00, 0xC0, 0x00})
    {
        bitmap.CreateBitmap(width, height, 1, 1, rows.data());
        memory.CreateCompatibleDC(&dc);
        // memory is declared after bitmap, so it is destroyed first, while the bitmap it holds
        // still exists.
        memory.SelectObject(&bitmap);
    }
    CBitmap bitmap;
    CDC memory;
};

struct DrawCase {
    const char* name;
    std::function<void(CDC&)> draw;
    std::vector<std::string> expected;
};

// Makes gtest print the case's name instead of a byte dump of the struct.
void PrintTo(const DrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawingOnSurface : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawingOnSurface, GivesThePicture)
{
    const DrawCase& c = GetParam();
    // Width comes from the first row and height from the row count, so every expected row must be
    // the same length.
    mfc::Surface surface(static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size()));
    CDC dc;
    // Origin at 0,0 and a clip covering the whole surface.
    dc.AttachSurface(surface, POINT{0, 0}, RECT{0, 0, surface.Width(), surface.Height()});
    c.draw(dc);
    EXPECT_EQ(ToArt(surface), ToArt(c.expected));
}

const DrawCase kDrawCases[] = {
    {"rectangle_frames_with_the_pen",
     [](CDC& dc) { dc.Rectangle(1, 1, 7, 5); },
     {"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}},
    {"rectangle_without_pen_is_a_pixel_smaller",
     [](CDC& dc) {
         // With no pen the fill stops one pixel short of right and bottom: (1,1,7,5) fills columns
         // 1..5 and rows 1..3.
         dc.SelectStockObject(NULL_PEN);
         dc.SelectStockObject(BLACK_BRUSH);
         dc.Rectangle(1, 1, 7, 5);
     },
     {"........", ".#####..", ".#####..", ".#####..", "........", "........"}},
    {"hollow_brush_leaves_the_inside",
     [](CDC& dc) {
         // A black band on rows 2..3: the hollow brush keeps it, and the white pen clears columns
         // 1 and 6 where the frame crosses it.
         dc.FillSolidRect(0, 2, 8, 2, kBlack);
         dc.SelectStockObject(NULL_BRUSH);
         dc.SelectStockObject(WHITE_PEN);
         dc.Rectangle(1, 1, 7, 5);
     },
     {"........", "........", "#.####.#", "#.####.#", "........", "........"}},
    {"wide_pen_frames_outward_to_the_right_and_below",
     [](CDC& dc) {
         // A width-2 pen on (1,1,6,5) reaches column 6 and row 5, leaving white only at columns
         // 3..4 of row 3.
         CPen pen(PS_SOLID, 2, kBlack);
         dc.SelectObject(&pen);
         dc.Rectangle(1, 1, 6, 5);
     },
     {"........", ".######.", ".######.", ".##..##.", ".######.", ".######."}},
    {"fill_rect_stops_before_right_and_bottom",
     [](CDC& dc) {
         CBrush black(kBlack);
         const CRect r(2, 1, 5, 3);
         dc.FillRect(&r, &black);
     },
     {"........", "..###...", "..###...", "........"}},
    {"colours_darker_than_middle_grey_draw_black",
     [](CDC& dc) {
         CBrush light(RGB(250, 250, 250));
         CBrush dark(RGB(100, 100, 100));
         const CRect r(0, 0, 2, 1);
         // (100,100,100) gives columns 0..1 black and (250,250,250) gives columns 4..5 white; pure
         // red (200,0,0) goes black and pure green goes white.
         dc.FillRect(&r, &dark);
         const CRect right(4, 0, 6, 1);
         dc.FillRect(&right, &light);
         dc.SetPixel(2, 0, RGB(200, 0, 0));
         dc.SetPixel(3, 0, RGB(0, 255, 0));
         dc.SetPixel(6, 0, kWhite);
     },
     {"###...."}},
    {"frame_rect",
     [](CDC& dc) {
         CBrush black(kBlack);
         const CRect r(1, 0, 5, 3);
         // Frames (1,0,5,3) one pixel thick, covering columns 1..4 and rows 0..2.
         dc.FrameRect(&r, &black);
     },
     {".####.", ".#..#.", ".####."}},
    {"invert_rect",
     [](CDC& dc) {
         dc.FillSolidRect(0, 0, 4, 6, kBlack);
         const CRect r(2, 1, 6, 5);
         // Over the black left half, inverting (2,1,6,5) turns columns 2..3 white and columns 4..5
         // black on rows 1..4.
         dc.InvertRect(&r);
     },
     {"####....", "##..##..", "##..##..", "##..##..", "##..##..", "####...."}},
    {"lines_stop_before_their_end_point",
     [](CDC& dc) {
         // End points are left out: 1..6 sets columns 1..5, the diagonal sets (0,2) to (2,4), and
         // the upward line sets rows 5, 4 and 3 of column 7.
         dc.MoveTo(1, 1);
         dc.LineTo(6, 1);
         dc.MoveTo(0, 2);
         dc.LineTo(3, 5);
         dc.MoveTo(7, 5);
         dc.LineTo(7, 2);
     },
     {"........", ".#####..", "#.......", ".#.....#", "..#....#", ".......#"}},
    {"two_pixel_pen_draws_a_rule_below_the_line",
     [](CDC& dc) {
         CPen pen(PS_SOLID, 2, kBlack);
         dc.SelectObject(&pen);
         dc.MoveTo(1, 1);
         // The two-pixel line from 1 to 4 covers columns 1..5 on rows 1 and 2.
         dc.LineTo(4, 1);
     },
     {"........", ".#####..", ".#####..", "........"}},
    {"polygon_fills_and_outlines",
     [](CDC& dc) {
         dc.SelectStockObject(BLACK_BRUSH);
         const POINT arrow[] = {{1, 4}, {7, 4}, {4, 1}};
         dc.Polygon(arrow, 3);
     },
     {"........", "....#...", "...###..", "..#####.", ".#######", "........"}},
    // Slanted edges steeper than one pixel a row: the fill reaches the
    // pen's pixels on every row.
    {"polygon_edges_meet_their_fill",
     [](CDC& dc) {
         dc.SelectStockObject(BLACK_BRUSH);
         const POINT down[] = {{0, 1}, {8, 1}, {4, 7}};
         dc.Polygon(down, 3);
     },
     {".........", "#########", ".#######.", ".#######.", "..#####..", "...###...", "...###...", "....#...."}},
    {"polygon_with_white_pen_and_brush_erases",
     [](CDC& dc) {
         dc.FillSolidRect(0, 0, 6, 4, kBlack);
         dc.SelectStockObject(WHITE_BRUSH);
         dc.SelectStockObject(WHITE_PEN);
         const POINT dot[] = {{4, 1}, {2, 1}, {2, 2}, {4, 2}, {4, 1}};
         // The last point repeats the first; white pen and brush clear columns 2..4 of rows 1..2.
         dc.Polygon(dot, 5);
     },
     {"######", "##...#", "##...#", "######"}},
    {"pattern_blits",
     [](CDC& dc) {
         dc.FillSolidRect(0, 0, 4, 6, kBlack);
         dc.SelectStockObject(WHITE_BRUSH);
         // A white brush with PATINVERT inverts row 1 and a black one leaves row 2. DSTINVERT
         // inverts row 3 whatever the brush, WHITENESS clears row 4, and PATCOPY lays the black
         // brush on row 5.
         dc.PatBlt(0, 1, 8, 1, PATINVERT);
         dc.SelectStockObject(BLACK_BRUSH);
         dc.PatBlt(0, 2, 8, 1, PATINVERT);
         dc.PatBlt(0, 3, 8, 1, DSTINVERT);
         dc.PatBlt(0, 4, 8, 1, WHITENESS);
         dc.PatBlt(0, 5, 8, 1, PATCOPY);
     },
     {"####....", "....####", "####....", "....####", "........", "########"}},
    {"bitblt_copy_inverse_and_and",
     [](CDC& dc) {
         SourceBitmap source(dc);
         dc.FillSolidRect(4, 0, 4, 6, kBlack);
         // The left copy lands on white and the right on black: SRCCOPY gives the source on both,
         // NOTSRCCOPY its inverse, and SRCAND leaves the right half all black.
         for (int x : {0, 4}) {
             dc.BitBlt(x, 0, 4, 2, &source.memory, 0, 0, SRCCOPY);
             dc.BitBlt(x, 2, 4, 2, &source.memory, 0, 0, NOTSRCCOPY);
             dc.BitBlt(x, 4, 4, 2, &source.memory, 0, 0, SRCAND);
         }
     },
     {"#.#.#.#.", "..##..##", ".#.#.#.#", "##..##..", "#.#.####", "..######"}},
    {"bitblt_xor_counts_white_as_one",
     [](CDC& dc) {
         SourceBitmap source(dc);
         dc.FillSolidRect(4, 0, 4, 2, kBlack);
         // Over white the source comes out inverted ("#.#." becomes ".#.#"); over black it comes
         // out unchanged.
         dc.BitBlt(0, 0, 4, 2, &source.memory, 0, 0, SRCINVERT);
         dc.BitBlt(4, 0, 4, 2, &source.memory, 0, 0, SRCINVERT);
     },
     {".#.##.#.", "##....##"}},
    {"bitblt_copies_only_the_source_that_exists",
     [](CDC& dc) {
         SourceBitmap source(dc);
         dc.FillSolidRect(0, 0, 8, 2, kBlack);
         // From x=2 only source columns 2..3 exist, so destination columns 2..7 keep their black.
         dc.BitBlt(0, 0, 8, 2, &source.memory, 2, 0, SRCCOPY);
     },
     {"#.######", "########"}},
    {"bitblt_within_one_surface_reads_the_pixels_as_they_were",
     [](CDC& dc) {
         dc.SetPixel(0, 0, kBlack);
         dc.SetPixel(2, 0, kBlack);
         // The copy reads the row as it was before writing: "#.#..." shifted right by one over
         // column 0 gives "##.#..".
         dc.BitBlt(1, 0, 5, 1, &dc, 0, 0, SRCCOPY);
     },
     {"##.#.."}},
    {"stretchblt_doubles",
     [](CDC& dc) {
         SourceBitmap source(dc, 2, 2, {0x40, 0x00, 0x80, 0x00}); // "#." over ".#"
         // Each pixel of the 2 x 2 source becomes a 2 x 2 block starting at (1,1).
         dc.StretchBlt(1, 1, 4, 4, &source.memory, 0, 0, 2, 2, SRCCOPY);
     },
     {"......", ".##...", ".##...", "...##.", "...##."}},
    {"origin_and_clip",
     [](CDC& dc) {
         // Origin (2,1) and clip (1,1,6,5) are in surface pixels: the rect (-2,0,1,10) moves to
         // (0,1,3,11) and is cut to columns 1..2, rows 1..4.
         dc.AttachSurface(*dc.GetSurface(), POINT{2, 1}, RECT{1, 1, 6, 5});
         CBrush black(kBlack);
         const CRect r(-2, 0, 1, 10);
         dc.FillRect(&r, &black);
     },
     {"........", ".##.....", ".##.....", ".##.....", ".##.....", "........"}},
    {"exclude_clip_rect",
     [](CDC& dc) {
         // The hole makes the clip COMPLEXREGION, and the fill skips columns 2..5 of rows 2..3.
         EXPECT_EQ(dc.ExcludeClipRect(2, 2, 6, 4), COMPLEXREGION);
         dc.FillSolidRect(0, 0, 8, 6, kBlack);
     },
     {"########", "########", "##....##", "##....##", "########", "########"}},
    {"restore_dc_brings_back_objects_and_clip",
     [](CDC& dc) {
         const int saved = dc.SaveDC();
         dc.SelectStockObject(BLACK_BRUSH);
         dc.IntersectClipRect(0, 0, 2, 2);
         dc.SaveDC();
         dc.SelectStockObject(NULL_PEN);
         // Restoring to the first save drops both saved states, so the later -1 finds nothing. The
         // rectangle then uses the pen, brush and clip from before the first save: a black frame,
         // white inside, drawn in full.
         EXPECT_TRUE(dc.RestoreDC(saved));
         EXPECT_FALSE(dc.RestoreDC(-1)); // nothing left to restore
         dc.Rectangle(0, 0, 4, 3);
     },
     {"####....", "#..#....", "####...."}},
    // The theme's colours, one bit a pixel: fills by their lightness, pens on
    // the background colour (here the theme's dark grey) readable against it.
    {"theme_fills_by_lightness",
     [](CDC& dc) {
         // The two dark greys and the blue go black; the lighter greys and the grey-blue go white.
         dc.FillSolidRect(0, 0, 2, 1, RGB(51, 51, 51));
         dc.FillSolidRect(2, 0, 2, 1, RGB(102, 102, 102));
         dc.FillSolidRect(4, 0, 2, 1, RGB(160, 160, 160));
         dc.FillSolidRect(6, 0, 2, 1, RGB(177, 193, 203));
         dc.FillSolidRect(0, 1, 4, 1, RGB(33, 93, 132));
         dc.FillSolidRect(4, 1, 4, 1, RGB(197, 195, 198));
     },
     {"####....", "####...."}},
    // A grey away from black and white: half the pixels of each.
    {"grey_shapes_draw_as_a_chequer",
     [](CDC& dc) {
         CPen pen(PS_SOLID, 1, RGB(165, 162, 165));
         CBrush brush(RGB(165, 162, 165));
         dc.SelectObject(&pen);
         dc.SelectObject(&brush);
         // The grey fills and frames as a chequer that starts black at (0,0).
         dc.Rectangle(0, 0, 4, 3);
     },
     {"#.#.", ".#.#", "#.#."}},
    {"grey_pens_on_dark_grey_stay_readable",
     [](CDC& dc) {
         dc.FillSolidRect(0, 0, 9, 3, RGB(51, 51, 51)); // sets the background colour too
         // Each line covers columns x and x+1 of row 1. The 85 and 192 greys and even black draw
         // white on the dark grey background, while the pen in the background's own colour at
         // column 8 draws black.
         for (const auto& [x, color] : {std::pair{0, RGB(85, 85, 85)}, std::pair{3, RGB(192, 192, 192)},
                                        std::pair{6, RGB(0, 0, 0)}}) {
             CPen pen(PS_SOLID, 1, color);
             CPen* old = dc.SelectObject(&pen);
             dc.MoveTo(x, 1);
             dc.LineTo(x + 2, 1);
             dc.SelectObject(old);
         }
         CPen same(PS_SOLID, 1, RGB(51, 51, 51)); // the background's own colour stays black
         dc.SelectObject(&same);
         dc.MoveTo(8, 1);
         dc.LineTo(9, 1);
     },
     {"#########", "..#..#..#", "#########"}},
    {"xor_pen_inverts_and_a_second_pass_restores",
     [](CDC& dc) {
         dc.FillSolidRect(0, 0, 3, 2, kBlack);
         dc.SetBkColor(RGB(197, 195, 198));
         CPen caret(PS_SOLID, 1, RGB(213, 211, 245));
         dc.SelectObject(&caret);
         // The default mode, R2_COPYPEN, comes back. Two passes over columns 1..4 cancel out;
         // column 5, drawn once, turns from white to black.
         EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
         for (int pass = 0; pass < 2; ++pass) {
             for (int x = 1; x <= 4; ++x) {
                 dc.MoveTo(x, 0);
                 dc.LineTo(x, 2);
             }
         }
         dc.MoveTo(5, 0);
         dc.LineTo(5, 2); // once
     },
     {"###..#", "###..#"}},
    {"raster_operations_of_pens",
     [](CDC& dc) {
         dc.FillSolidRect(0, 0, 5, 1, kBlack);
         dc.SelectStockObject(WHITE_PEN);
         // Each column runs from black row 0 into white row 1. R2_BLACK gives black on both;
         // R2_NOP keeps both; R2_NOT inverts; R2_COPYPEN lays white; R2_MASKPEN with a white pen
         // keeps both.
         const int modes[] = {R2_BLACK, R2_NOP, R2_NOT, R2_COPYPEN, R2_MASKPEN};
         for (int x = 0; x < 5; ++x) {
             dc.SetROP2(modes[x]);
             dc.MoveTo(x, 0);
             dc.LineTo(x, 2);
         }
         // An unknown mode returns 0 and leaves R2_MASKPEN in place.
         EXPECT_EQ(dc.SetROP2(0), 0) << "no such operation";
         EXPECT_EQ(dc.GetROP2(), R2_MASKPEN);
     },
     {"##..#", "#.#.."}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DrawingOnSurface, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawingObjects, SelectionHandsBackWhatWasSelected)
{
    mfc::Surface surface(4, 4);
    CDC dc;
    dc.AttachSurface(surface, POINT{0, 0}, RECT{0, 0, 4, 4});
    CPen pen(PS_SOLID, 1, kBlack);
    // The first selection hands back the stock black pen, and selecting it again hands back the
    // pen it replaced.
    CPen* stock = dc.SelectObject(&pen);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(stock), &pen);
    EXPECT_EQ(dc.GetCurrentPen(), stock);

    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 2, 2);
    // This context is attached to a surface, so selecting a bitmap into it gives null.
    EXPECT_EQ(dc.SelectObject(&bitmap), nullptr) << "only a memory context takes a bitmap";
}

TEST(DrawingObjects, ObjectDeletedWhileSelectedStaysUsable)
{
    mfc::Surface surface(4, 4);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    {
        auto bitmap = std::make_unique<CBitmap>();
        bitmap->CreateCompatibleBitmap(&memory, 4, 4);
        auto brush = std::make_unique<CBrush>(kBlack);
        memory.SelectObject(bitmap.get());
        memory.SelectObject(brush.get());
    }
    memory.PatBlt(0, 0, 2, 2, PATCOPY);
    CDC dc;
    dc.AttachSurface(surface, POINT{0, 0}, RECT{0, 0, 4, 4});
    dc.BitBlt(0, 0, 4, 4, &memory, 0, 0, SRCCOPY);
    EXPECT_EQ(ToArt(surface), ToArt({"##..", "##..", "....", "...."}));
    EXPECT_NE(memory.GetCurrentBrush(), nullptr);
}

TEST(DrawingObjects, HandlesAreMadeDescribedAndDeleted)
{
    HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(CPen::FromHandle(pen)->m_hObject, pen);
    EXPECT_TRUE(DeleteObject(pen));
    // The handle is already deleted, so the second DeleteObject fails.
    EXPECT_FALSE(DeleteObject(pen));

    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 20, 3);
    BITMAP info;
    // GetObject returns the number of bytes written, which is the whole BITMAP here.
    ASSERT_EQ(GetObject(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 1);

    CBitmap held;
    held.Attach(bitmap);
    EXPECT_EQ(held.GetSize(), CSize(20, 3));
    // 99 is not a stock object index and gives null.
    EXPECT_EQ(GetStockObject(99), nullptr);
    // A bitmap of 8 bits per pixel is refused.
    EXPECT_FALSE(held.CreateBitmap(2, 2, 1, 8, nullptr)) << "only one-bit bitmaps";
}

TEST(DrawingObjects, BitmapsComeFromTheResourceFinder)
{
    // The finder answers only id 4012; after it is reset to null, even that id fails to load.
    mfc::SetBitmapResourceFinder([](UINT id) -> std::optional<mfc::Surface> {
        if (id != 4012) return std::nullopt;
        return FromArt({"#.", ".#"});
    });
    CBitmap found;
    CBitmap missing;
    EXPECT_TRUE(found.LoadBitmap(4012));
    EXPECT_FALSE(missing.LoadBitmap(4013));
    EXPECT_EQ(ToArt(*found.GetSurface()), ToArt({"#.", ".#"}));
    mfc::SetBitmapResourceFinder(nullptr);
    EXPECT_FALSE(missing.LoadBitmap(4012));
}

TEST(DrawingObjects, PixelsOutsideTheClipAreInvalid)
{
    mfc::Surface surface(4, 4);
    CDC dc;
    // Origin (1,1) and clip (1,1,3,3) in surface pixels make logical (0,0,2,2) the drawable area,
    // as GetClipBox reports.
    dc.AttachSurface(surface, POINT{1, 1}, RECT{1, 1, 3, 3});
    // SetPixel returns the colour it actually drew: the dark (9,9,9) becomes black.
    EXPECT_EQ(dc.SetPixel(0, 0, RGB(9, 9, 9)), kBlack);
    EXPECT_EQ(dc.GetPixel(0, 0), kBlack);
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
    // Logical (2,0) is surface pixel (3,1), outside the clip, so the call gives CLR_INVALID.
    EXPECT_EQ(dc.SetPixel(2, 0, kBlack), CLR_INVALID);
    EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 2, 2));
}

} // namespace
