/*
 * Checks text drawing and fonts on a one-bit surface with the system fonts of a device folder made
 * in the test temp folder. TextBench bundles a white surface, a context attached to it and a
 * selected font, and Ink reduces a drawing to the box around its black pixels, so most checks
 * compare boxes, heights and widths rather than exact pixels. The tests cover DrawText measuring,
 * wrapping, alignment, prefixes, background mode, clipping and tabs; font heights, weight and
 * slant, fallback faces and sharing of font files; and extents with fit counts.
 */
#include "mfc/CDC.h"
#include "mfc/SurfacePng.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"

#include "SurfaceArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>

namespace cdc_text {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A positive height asks for a cell height and a negative one for a character height, as
// HeightsAreCharacterOrCellHeightsForEveryFace checks.
LOGFONTW Font(const wchar_t* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0)
{
    LOGFONTW logFont;
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfItalic = italic;
    std::wcsncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return logFont;
}

// A device folder with its system fonts, as the programs run on.
void UseDeviceFolder()
{
    // The static lambda sets up the folder once per process; later calls do nothing.
    static const bool ready = [] {
        wince::SetDeviceFolder(std::filesystem::path(testing::TempDir()) / "text-device");
        wince::EnsureDeviceFolder();
        return true;
    }();
    (void)ready;
}

// A context over a white surface with a font selected.
struct TextBench {
    // The font is created and selected before any text call, so every method of the bench draws or
    // measures in it.
    explicit TextBench(const LOGFONTW& logFont, int width = 132, int height = 64) : surface(width, height)
    {
        UseDeviceFolder();
        dc.AttachSurface(surface, POINT{0, 0}, RECT{0, 0, width, height});
        EXPECT_TRUE(font.CreateFontIndirect(&logFont));
        dc.SelectObject(&font);
    }
    // A length of -1 means the text ends at its terminator. The rect is taken by value, so the
    // caller's copy is never changed, and DrawText's height comes back.
    int Draw(const wchar_t* text, CRect rect, UINT format) { return dc.DrawText(text, -1, &rect, format); }
    // The smallest rectangle holding every black pixel (empty when none).
    CRect Ink() const
    {
        // A nonzero pixel is black; an empty box unioned with a pixel gives just that pixel.
        CRect box;
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                if (surface.GetPixel(x, y)) {
                    const CRect pixel(x, y, x + 1, y + 1);
                    box.UnionRect(&box, &pixel);
                }
        return box;
    }
    mfc::Surface surface;
    CDC dc;
    CFont font;
};

TEST(TextDrawing, WordWrapsIntoSixteenPixelLines)
{
    TextBench bench(Font(L"Tahoma", 16));
    const wchar_t* message = L"Printer not ready.\r\nClose and latch ribbon cover, or move cutter.";
    CRect measured(0, 0, 132, 0);
    // Measuring with DT_CALCRECT gives 64, four lines of 16 pixels, and leaves the surface white.
    EXPECT_EQ(bench.dc.DrawText(message, -1, &measured, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT), 64);
    EXPECT_EQ(measured.Height(), 64);
    EXPECT_LE(measured.Width(), 132);
    EXPECT_TRUE(bench.Ink().IsRectEmpty()) << "measuring draws nothing";

    EXPECT_EQ(bench.Draw(message, CRect(0, 0, 132, 64), DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS), 64);
    const std::optional<mfc::Surface> fixture = mfc::LoadPng(testkit::TestDataFolder() / "wrapped_text.png");
    const std::filesystem::path drawn = std::filesystem::path(testing::TempDir()) / "wrapped_text.png";
    // The drawing is saved before the fixture check, so a missing fixture can be made from it.
    mfc::SavePng(bench.surface, drawn);
    ASSERT_TRUE(fixture) << "no fixture; the drawing is in " << drawn;
    EXPECT_EQ(mfc_test::ToArt(bench.surface), mfc_test::ToArt(*fixture)) << "the drawing is in " << drawn;
}

struct PlacementCase {
    const char* name;
    UINT format;
    // Where the ink lies relative to DT_LEFT | DT_TOP, from the free space
    // left beside and below one line of text.
    int (*dx)(int freeWidth);
    int (*dy)(int freeHeight);
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TextPlacement, MovesTheLineByTheFreeSpace)
{
    // The rect is 100 x 40. If "Ready" measured 30 x 14, DT_CENTER would move the ink 35 pixels
    // right and DT_VCENTER 13 down.
    const CRect rect(10, 5, 110, 45);
    TextBench reference(Font(L"Arial", -12));
    reference.Draw(L"Ready", rect, DT_SINGLELINE | DT_NOPREFIX);
    TextBench placed(Font(L"Arial", -12));
    placed.Draw(L"Ready", rect, GetParam().format | DT_NOPREFIX);

    const CSize extent = reference.dc.GetTextExtent(CString(L"Ready"));
    CRect expected = reference.Ink();
    expected.OffsetRect(GetParam().dx(rect.Width() - extent.cx), GetParam().dy(rect.Height() - extent.cy));
    EXPECT_EQ(placed.Ink(), expected);
}

// The last two cases show that DT_VCENTER without DT_SINGLELINE leaves the line at the top, and
// that DT_CENTER also centres a wrapped line.
const PlacementCase kPlacements[] = {
    {"left_top", DT_LEFT | DT_TOP | DT_SINGLELINE, [](int) { return 0; }, [](int) { return 0; }},
    {"right", DT_RIGHT | DT_SINGLELINE, [](int w) { return w; }, [](int) { return 0; }},
    {"center", DT_CENTER | DT_SINGLELINE, [](int w) { return w / 2; }, [](int) { return 0; }},
    {"vcenter", DT_VCENTER | DT_SINGLELINE, [](int) { return 0; }, [](int h) { return h / 2; }},
    {"bottom", DT_BOTTOM | DT_SINGLELINE, [](int) { return 0; }, [](int h) { return h; }},
    {"vcenter_needs_a_single_line", DT_VCENTER | DT_WORDBREAK, [](int) { return 0; }, [](int) { return 0; }},
    {"center_of_a_wrapped_line", DT_CENTER | DT_WORDBREAK, [](int w) { return w / 2; }, [](int) { return 0; }},
};

INSTANTIATE_TEST_SUITE_P(Formats, TextPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextDrawing, LinesBreakAtLineEndsAndBlanksButNeverInsideAWord)
{
    TextBench bench(Font(L"Arial", 16));
    struct Case {
        const wchar_t* text;
        UINT format;
        int lines;
    };
    // CR LF, a lone LF and a lone CR each end a line, and an empty line still counts.
    // DT_SINGLELINE joins them all, an unsplittable word pushes the x onto a second line, and a
    // trailing break adds no line.
    const Case cases[] = {
        {L"one\r\ntwo\nthree\rfour", 0, 4},
        {L"one\r\n\r\ntwo", 0, 3},
        {L"one\r\ntwo", DT_SINGLELINE, 1},
        {L"unbreakablewordwiderthantherectangle x", DT_WORDBREAK, 2},
        {L"a b c d", DT_WORDBREAK, 1},
        {L"last line break\r\n", 0, 1},
    };
    for (const Case& c : cases) {
        CRect rect(0, 0, 60, 0);
        // At a cell height of 16 each line adds 16 pixels.
        EXPECT_EQ(bench.dc.DrawText(c.text, -1, &rect, c.format | DT_CALCRECT), 16 * c.lines) << c.text;
    }
    CRect wide(0, 0, 60, 0);
    bench.dc.DrawText(L"unbreakablewordwiderthantherectangle x", -1, &wide, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GT(wide.Width(), 60) << "a word wider than the rectangle widens it";
    // Empty text draws nothing and returns 0.
    EXPECT_EQ(bench.Draw(L"", CRect(0, 0, 60, 16), 0), 0);
}

TEST(TextDrawing, VerticallyCentredLineAnswersItsBottomOffset)
{
    TextBench bench(Font(L"Arial", 14));
    EXPECT_EQ(bench.Draw(L"Ready", CRect(0, 10, 100, 30), DT_SINGLELINE | DT_VCENTER), (20 - 14) / 2 + 14);
}

TEST(TextDrawing, PrefixesUnderlineUnlessSwitchedOff)
{
    TextBench plain(Font(L"Arial", -12));
    plain.Draw(L"File", CRect(0, 0, 100, 20), DT_SINGLELINE);
    TextBench prefixed(Font(L"Arial", -12));
    prefixed.Draw(L"&File", CRect(0, 0, 100, 20), DT_SINGLELINE);
    TextBench literal(Font(L"Arial", -12));
    literal.Draw(L"&File", CRect(0, 0, 100, 20), DT_SINGLELINE | DT_NOPREFIX);
    TextBench doubled(Font(L"Arial", -12));
    doubled.Draw(L"a&&b", CRect(0, 0, 100, 20), DT_SINGLELINE);
    TextBench ampersand(Font(L"Arial", -12));
    ampersand.Draw(L"a&b", CRect(0, 0, 100, 20), DT_SINGLELINE | DT_NOPREFIX);

    EXPECT_EQ(prefixed.Ink().right, plain.Ink().right) << "the & takes no room";
    EXPECT_GT(prefixed.Ink().bottom, plain.Ink().bottom) << "the F is underlined";
    EXPECT_GT(literal.Ink().Width(), plain.Ink().Width()) << "the & is drawn";
    // With prefixes on, "&&" draws the same pixels as a literal & under DT_NOPREFIX.
    EXPECT_EQ(doubled.surface, ampersand.surface);
}

TEST(TextDrawing, OpaqueModeFillsTheCellsWithTheBackground)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        TextBench bench(Font(L"Arial", 16));
        bench.dc.FillSolidRect(0, 0, 132, 64, kBlack);
        bench.dc.SetBkColor(kWhite);
        bench.dc.SetTextColor(kBlack);
        bench.dc.SetBkMode(mode);
        bench.dc.TextOut(0, 0, CString(L"Ready"));
        // Either of two top-left pixels being white counts as a filled cell, since a glyph stroke
        // may cover one of them.
        const bool whiteCell = !bench.surface.GetPixel(0, 0) || !bench.surface.GetPixel(1, 1);
        EXPECT_EQ(whiteCell, mode == OPAQUE) << mode;
    }
}

TEST(TextDrawing, ClipsToTheRectangleUnlessAskedNotTo)
{
    TextBench clipped(Font(L"Arial", 16));
    clipped.Draw(L"WWWWWW", CRect(0, 0, 10, 16), DT_SINGLELINE);
    EXPECT_LE(clipped.Ink().right, 10);
    TextBench unclipped(Font(L"Arial", 16));
    unclipped.Draw(L"WWWWWW", CRect(0, 0, 10, 16), DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(unclipped.Ink().right, 10);
}

TEST(TextDrawing, TabsExpandToEightAverageCharacters)
{
    TextBench bench(Font(L"Arial", 16));
    TEXTMETRICW tm;
    ASSERT_TRUE(bench.dc.GetTextMetrics(&tm));
    bench.Draw(L"\tI", CRect(0, 0, 132, 16), DT_SINGLELINE | DT_EXPANDTABS);
    const CRect ink = bench.Ink();
    // The tab moves "I" to 8 times the average character width; up to 4 pixels more allow for the
    // glyph's left bearing.
    EXPECT_GE(ink.left, 8 * tm.tmAveCharWidth);
    EXPECT_LT(ink.left, 8 * tm.tmAveCharWidth + 4);
}

TEST(Fonts, HeightsAreCharacterOrCellHeightsForEveryFace)
{
    // Height 16 gives tmHeight 16; height -12 gives tmHeight minus internal leading of 12, and the
    // text extent is then as tall as tmHeight.
    for (const wchar_t* face : {L"Arial", L"Tahoma", L"MS Sans Serif", L"Courier", L"Arial Unicode MS"}) {
        TextBench cell(Font(face, 16));
        TextBench character(Font(face, -12));
        TEXTMETRICW tm;
        ASSERT_TRUE(cell.dc.GetTextMetrics(&tm));
        EXPECT_EQ(tm.tmHeight, 16) << face;
        ASSERT_TRUE(character.dc.GetTextMetrics(&tm));
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12) << face;
        EXPECT_EQ(character.dc.GetTextExtent(CString(L"Ab")).cy, tm.tmHeight) << face;
    }
}

TEST(Fonts, WeightFromSixHundredIsBoldAndItalicSlants)
{
    const auto width = [](LONG weight, BYTE italic = 0) {
        TextBench bench(Font(L"Arial", 16, weight, italic));
        return bench.dc.GetTextExtent(CString(L"Menu Not Found")).cx;
    };
    // 599 still measures as normal; from 600 (FW_SEMIBOLD) the text is as wide as FW_BOLD.
    EXPECT_EQ(width(599), width(FW_NORMAL));
    EXPECT_GT(width(FW_SEMIBOLD), width(FW_NORMAL));
    EXPECT_EQ(width(FW_SEMIBOLD), width(FW_BOLD));

    TextBench upright(Font(L"Arial", 16));
    upright.Draw(L"l", CRect(0, 0, 20, 16), DT_SINGLELINE);
    TextBench italic(Font(L"Arial", 16, FW_NORMAL, 1));
    italic.Draw(L"l", CRect(0, 0, 20, 16), DT_SINGLELINE);
    // The upright "l" and the slanted one are compared by the width of their ink.
    EXPECT_GT(italic.Ink().Width(), upright.Ink().Width()) << "a slanted stroke spans columns";
}

// Measuring renders no glyph and drawing does: a text measures the same
// before it is drawn as after, in every style, a bold made up from a regular
// file (which widens each glyph) among them.
TEST(Fonts, ATextMeasuresTheSameBeforeAndAfterItIsDrawn)
{
    const CString text(L"Media 4.00 x 6.00 in");
    for (const wchar_t* face : {L"Arial", L"MS Sans Serif", L"Arial Unicode MS", L"Courier"}) {
        for (const auto& [weight, italic] : {std::pair{FW_NORMAL, 0}, {FW_BOLD, 0}, {FW_NORMAL, 1}, {FW_BOLD, 1}}) {
            SCOPED_TRACE(testing::Message() << face << " weight " << weight << " italic " << italic);
            // The 400-pixel-wide bench holds the whole text, so the ink is not cut short.
            TextBench bench(Font(face, 19, weight, static_cast<BYTE>(italic)), 400);
            const int measured = bench.dc.GetTextExtent(text).cx;
            bench.Draw(text, CRect(0, 0, 400, 24), DT_SINGLELINE);
            EXPECT_EQ(bench.dc.GetTextExtent(text).cx, measured);
            // The ink may end up to 2 pixels past the measured width.
            EXPECT_LE(bench.Ink().right, measured + 2) << "the drawing ends where the measure says";
        }
    }
}

TEST(Fonts, UnknownFacesAndNoFaceNameFallBackToTheDefaultFace)
{
    TextBench arial(Font(L"Arial", 16));
    arial.Draw(L"Ready", CRect(0, 0, 132, 16), DT_SINGLELINE);
    // An unknown name, an empty name and a blank-only name all draw the same pixels as Arial.
    for (const wchar_t* face : {L"No Such Face", L"", L"  "}) {
        TextBench unknown(Font(face, 16));
        unknown.Draw(L"Ready", CRect(0, 0, 132, 16), DT_SINGLELINE);
        EXPECT_EQ(unknown.surface, arial.surface) << "\"" << face << "\"";
        EXPECT_FALSE(unknown.Ink().IsRectEmpty());
    }
}

// How many descriptors the process holds open on the file a link leads to:
// the faces read a system font where it lies, through a descriptor.
int ReadingsOf(const std::filesystem::path& file)
{
    // The link is resolved once; each entry of /proc/self/fd is compared with it, and an entry
    // that cannot be read gives an empty path that matches nothing.
    const std::filesystem::path target = std::filesystem::canonical(file);
    int count = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        count += std::filesystem::read_symlink(fd.path(), error) == target ? 1 : 0;
    }
    return count;
}

// A face for each size the panel draws in reads one opening of its font file
// (micross.ttf is the same file as arial.ttf), and each draws at its size.
TEST(Fonts, TheSizesOfAFaceShareOneReadingOfItsFile)
{
    UseDeviceFolder();
    int lastHeight = 0;
    // MS Sans Serif and a negative height are among the four sizes. Each draws taller than the one
    // before, and after each one exactly one descriptor stays open on arial.ttf.
    for (const auto& [face, height] : {std::pair{L"Arial", 11}, {L"Arial", 17}, {L"MS Sans Serif", 23}, {L"Arial", -31}}) {
        TextBench bench(Font(face, height));
        const int drawn = bench.dc.GetTextExtent(CString(L"Ready")).cy;
        EXPECT_GT(drawn, lastHeight) << height;
        lastHeight = drawn;
        EXPECT_EQ(ReadingsOf(wince::DeviceFolder() / "Windows/Fonts/arial.ttf"), 1) << height;
    }
}

TEST(Fonts, KeepTheirLogfontAndPointSizes)
{
    UseDeviceFolder();
    CFont font;
    const LOGFONTW asked = Font(L"Courier", -13, FW_BOLD);
    ASSERT_TRUE(font.CreateFontIndirect(&asked));
    LOGFONTW kept;
    // GetLogFont returns the size of the LOGFONTW it filled.
    ASSERT_EQ(font.GetLogFont(&kept), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(kept.lfHeight, -13);
    EXPECT_EQ(kept.lfWeight, FW_BOLD);
    EXPECT_STREQ(kept.lfFaceName, L"Courier");

    CFont points;
    // CreatePointFont takes tenths of a point: 100 is 10 points, 10 x 96 / 72 = 13.3 pixels, kept
    // as -13.
    ASSERT_TRUE(points.CreatePointFont(100, L"Tahoma")); // 10 points at 96 pixels an inch
    points.GetLogFont(&kept);
    EXPECT_EQ(kept.lfHeight, -13);
}

TEST(TextMeasuring, ExtentsReportFitAndPartialWidths)
{
    TextBench bench(Font(L"Courier", -12));
    const int advance = bench.dc.GetTextExtent(CString(L"M")).cx;
    int fit = -1;
    int dx[6] = {};
    SIZE size{};
    // The limit of 3 advances lets exactly 3 characters fit. dx holds running widths (dx[2] is 3
    // advances), while size still covers all six characters.
    ASSERT_TRUE(GetTextExtentExPoint(bench.dc, L"MMMMMM", 6, 3 * advance, &fit, dx, &size));
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(dx[0], advance);
    EXPECT_EQ(dx[2], 3 * advance);
    EXPECT_EQ(size.cx, 6 * advance);
    ASSERT_TRUE(GetTextExtentPoint32(bench.dc, L"MM", 2, &size));
    EXPECT_EQ(size.cx, 2 * advance);
}

TEST(TextMeasuring, FontDeletedWhileSelectedKeepsDrawing)
{
    UseDeviceFolder();
    mfc::Surface surface(40, 16);
    CDC dc;
    dc.AttachSurface(surface, POINT{0, 0}, RECT{0, 0, 40, 16});
    {
        CFont font;
        const LOGFONTW logFont = Font(L"Arial", 16);
        font.CreateFontIndirect(&logFont);
        dc.SelectObject(&font);
    }
    dc.TextOut(0, 0, CString(L"OK"));
    // Comparing against a new blank surface of the same size shows that something was drawn.
    EXPECT_NE(mfc_test::ToArt(surface), mfc_test::ToArt(mfc::Surface(40, 16)));
}

} // namespace
} // namespace cdc_text
