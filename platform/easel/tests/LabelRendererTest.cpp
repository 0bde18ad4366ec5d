/*
 * Draws labels through LabelRenderer and checks the raster dot by dot: its size at the printer's
 * resolution, placement of shapes and text, label and object transforms, limits on huge objects
 * and texts, font lookup, field values, and drawings reused from the label before; SerialValue and
 * FormatDateTime are checked on their own. Label units are thousandths of an inch, so at the
 * default 203 dpi, 1000 units are 203 dots. The tests compare Render's return with the number of
 * objects left out.
 */
#include "TestSupport.h"
#include "easel/LabelRenderer.h"
#include "easel/YInterface.h"
#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

using easel_test::BlackBox;
using easel_test::Box;

class LabelRendererTest : public testing::Test {
protected:
    void SetUp() override { easel_test::UseMachineFonts(); }
    // The finder is set through a free function, so it is reset here before the next test runs.
    void TearDown() override { easel::SetFontFileFinder(nullptr); }

    template <class T = YDrawObj>
    T* Make(int type, CRect frame)
    {
        auto* object = static_cast<T*>(yi.CreateNewObject(type, frame, yi.GetNextFreeObjectId(), 0));
        // Each object is made with the next free id and selected, so yi setters that follow, such
        // as SetPenWidth and SetHatchPattern, act on the newest one.
        yi.SetSelectByObject(object, 0);
        return object;
    }
    YDrawText* MakeText(CRect frame, const wchar_t* text, int points = 20)
    {
        auto* t = Make<YDrawText>(117, frame);
        t->SetText(text);
        t->m_nPointSize = points;
        return t;
    }
    int Render(easel::PrintOptions options = {}, int serial = 0)
    {
        easel::FieldContext context;
        context.serialIndex = serial;
        return yi.Renderer().Render(yi.CurrentLabel(), yi.GetPrinterProfile(), options, context, raster);
    }

    YInterface yi;
    easel::Raster raster;
    easel_test::LogCollector log;
};

TEST_F(LabelRendererTest, RasterIsTheLabelAtThePrinterResolution)
{
    Render();
    // The default label is 4 by 6 inches: 4 x 203 = 812 and 6 x 203 = 1218; the next label, 2000
    // by 1000 at 300 dpi, is 600 by 300.
    EXPECT_EQ(raster.Width(), 812);
    EXPECT_EQ(raster.Height(), 1218);
    EXPECT_EQ(raster.CountBlack(), 0);
    easel::PrinterProfile printer;
    printer.dpi = 300;
    yi.SetPrinterProfile(printer);
    yi.CreateLabel(L"", 2000, 1000, 0, 0, 1);
    Render();
    EXPECT_EQ(raster.Width(), 600);
    EXPECT_EQ(raster.Height(), 300);
}

TEST_F(LabelRendererTest, ShapesAndLinesLandWhereTheyArePlaced)
{
    YDrawObj* box = Make(114, CRect(1000, 1000, 2000, 1500));
    yi.SetPenWidth(0.02f);    // 4 dots at 203 dpi
    Render();
    const Box b = BlackBox(raster);
    EXPECT_EQ(b.x0, 203);
    EXPECT_EQ(b.y0, 203);
    EXPECT_EQ(b.x1, 406);
    EXPECT_EQ(b.y1, 305);
    // The frame maps to dots 203..406 across and 203..305 down, and the 4-dot pen fills only
    // columns 203 to 206.
    EXPECT_TRUE(raster.Get(206, 250));
    EXPECT_FALSE(raster.Get(207, 250));
    EXPECT_FALSE(raster.Get(300, 250)) << "a hollow box is white inside";
    yi.SetHatchPattern(HATCH_SOLID, 1);
    Render();
    EXPECT_TRUE(raster.Get(300, 250));
    yi.CurrentLabel().Remove(box);

    auto* line = Make<YDrawLine>(124, CRect(0, 3000, 4000, 3000));
    line->m_fLineWidth = 3;
    Make(113, CRect(2000, 4000, 3000, 5000));
    yi.SetHatchPattern(HATCH_SOLID, 1);
    Render();
    // The line at y = 3000 lies near row 609; only rows 500 to 700 are searched, so the circle at
    // rows 812..1015 is not counted.
    const Box l = BlackBox(raster, 0, 500, 812, 700);
    EXPECT_EQ(l.x0, 0);
    EXPECT_EQ(l.x1, 812);
    EXPECT_EQ(l.y1 - l.y0, 3);
    EXPECT_TRUE(raster.Get(507, 913)) << "centre of the solid circle";
    EXPECT_FALSE(raster.Get(410, 815)) << "corner of the circle's box";
}

TEST_F(LabelRendererTest, ObjectAndLabelTransforms)
{
    Make(114, CRect(500, 1000, 1500, 1500));
    yi.SetHatchPattern(HATCH_SOLID, 1);
    YDrawObj* object = yi.GetSelectedObjects()->GetHeadObject();
    easel::Label& label = yi.CurrentLabel();
    struct Case {
        const char* name;
        std::function<void(easel::PrintOptions&)> set;
        Box expected;
    };
    // The box is dots 102..305 across by 203..305 down. Turned 180 it starts at 812 - 305 = 507
    // and 1218 - 305 = 913. An offset of 0.5 inch adds 102 dots and 0.25 inch adds 51. At -0.6
    // inch it moves 122 dots left, so 102 - 122 is cut at 0 and the right edge lands at 183.
    const Case cases[] = {
        {"as placed", [](easel::PrintOptions&) {}, {102, 203, 305, 305}},
        {"object turned 90", [&](easel::PrintOptions&) { object->m_nRotation = 90; }, {102, 203, 204, 406}},
        {"label turned 180", [&](easel::PrintOptions&) { label.rotationTenths = 1800; }, {507, 913, 710, 1015}},
        {"offsets", [&](easel::PrintOptions&) { label.offsetXInches = 0.5f, label.offsetYInches = 0.25f; },
         {204, 254, 407, 356}},
        {"offset partly off the label", [&](easel::PrintOptions&) { label.offsetXInches = -0.6f; },
         {0, 203, 183, 305}},
        {"mirror", [](easel::PrintOptions& o) { o.mirror = 1; }, {507, 203, 710, 305}},
        {"landscape", [&](easel::PrintOptions&) { label.portrait = false; }, {507, 102, 609, 305}},
    };
    // Every case starts from the untouched label, since the lambdas change the shared object and
    // label.
    for (const Case& c : cases) {
        object->m_nRotation = 0;
        label.rotationTenths = 0;
        label.offsetXInches = label.offsetYInches = 0;
        label.portrait = true;
        easel::PrintOptions options;
        c.set(options);
        Render(options);
        const Box b = BlackBox(raster);
        EXPECT_EQ((std::array{b.x0, b.y0, b.x1, b.y1}),
                  (std::array{c.expected.x0, c.expected.y0, c.expected.x1, c.expected.y1}))
            << c.name;
    }
    easel::PrintOptions negative;
    negative.negative = 1;
    object->m_nRotation = 45;
    Render(negative);
    // 203 x 102 dots is the box's area; negative prints the rest of the 812 x 1218 dots black,
    // within 2% to allow for the edges of the turned box.
    const int boxDots = 203 * 102;
    EXPECT_NEAR(raster.CountBlack(), 812 * 1218 - boxDots, boxDots / 50) << "a turned box keeps its area";
}

TEST_F(LabelRendererTest, TextLiesInItsFrameAsJustified)
{
    // The frame spans dots 102 to 711 across and 102 to 203 down, and each justification must keep
    // the ink inside it.
    YDrawText* text = MakeText(CRect(500, 500, 3500, 1000), L"HELLO");
    struct Case {
        int justification;
        int left, right;    // where the text's ink must start or end, in dots
    };
    for (const Case c : {Case{JUSTIFY_LEFT, 102, 0}, Case{JUSTIFY_CENTER, 0, 0}, Case{JUSTIFY_RIGHT, 0, 711}}) {
        text->m_nJustification = c.justification;
        ASSERT_EQ(Render(), 0);
        const Box b = BlackBox(raster);
        ASSERT_FALSE(b.Empty());
        EXPECT_GE(b.x0, 102);
        EXPECT_LE(b.x1, 711);
        EXPECT_GE(b.y0, 102);
        EXPECT_LE(b.y1, 203);
        EXPECT_GT(b.y1 - b.y0, 35) << "20 points at 203 dpi: capitals about 40 dots tall";
        if (c.left) {
            EXPECT_LE(b.x0, c.left + 6);
        }
        if (c.right) {
            EXPECT_GE(b.x1, c.right - 6);
        }
        if (c.justification == JUSTIFY_CENTER) {
            EXPECT_NEAR((b.x0 + b.x1) / 2, (102 + 711) / 2, 4);
        }
    }
    const int regular = raster.CountBlack();
    text->m_Font.lfWeight = FW_BOLD;
    Render();
    EXPECT_GT(raster.CountBlack(), regular * 6 / 5);
    text->m_bReverse = true;
    Render();
    // The reversed frame is about 609 by 101 dots; more than half of it black means its background
    // was filled.
    EXPECT_GT(raster.CountBlack(), 609 * 101 / 2) << "white on a black frame";
}

TEST_F(LabelRendererTest, ObjectsTooLargeToDrawAreLeftOutAndTheRestPrints)
{
    Make(114, CRect(0, 0, 2000000000, 2000000000));
    auto* line = Make<YDrawLine>(124, CRect(0, 0, 100, 100));
    line->m_fLineWidth = 1e9f;
    MakeText(CRect(-2000000000, 0, 2000000000, 1000), L"wide");
    auto* barcode = Make<YDrawBarCode>(118, CRect(0, 0, 3000, 500));
    barcode->m_strSymbology = L"QRCode";
    barcode->m_nXDimension = 1000;
    barcode->SetBarcodeData(std::wstring(500, L'Q').c_str());
    Make(114, CRect(1000, 1000, 2000, 1500));
    yi.SetHatchPattern(HATCH_SOLID, 1);
    // With this label far longer than the engine takes, plus the four oversized objects above,
    // Render counts four objects left out and logs one line for each, yet still draws the small
    // box.
    yi.SetLabelData(4.0f, 0.0f, 1e9f, 0, 0, 0, 0, 1);
    EXPECT_EQ(Render(), 4);
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(raster.Height(), 65535) << "the longest label the engine takes";
    EXPECT_TRUE(raster.Get(300, 250)) << "the box that fits is drawn";
}

TEST_F(LabelRendererTest, AHugeTextPrintsWhatFits)
{
    // A megabyte of one line, of short lines, and of words wrapped in a
    // frame: each prints from its start as far as the label goes.
    std::wstring lines;
    while (lines.size() < (1u << 20)) {
        lines += L"LINE OF TEXT\n";
    }
    std::wstring words;
    while (words.size() < (1u << 20)) {
        words += L"WORD ";
    }
    const struct {
        std::wstring text;
        int sizing;         // 0 the text's own size, 1 the frame's
        int right, lowest;  // how far its ink reaches at least, in dots
    } cases[] = {
        {std::wstring(1 << 20, L'A'), 0, 811, 120},    // to the label's edge
        {lines, 0, 280, 1200},                          // down to the label's end
        {words, 1, 811, 1000},                          // the frame, to the label's edge
    };
    for (const auto& c : cases) {
        yi.DeleteAllLabelObjects();
        YDrawText* field = MakeText(CRect(500, 500, 4500, 5500), L"", 10);
        field->SetText(CString(c.text));
        field->m_nSizing = c.sizing;
        ASSERT_EQ(Render(), 0);
        const Box b = BlackBox(raster);
        // Every case starts at the frame's corner, dot 102 across and down, give or take the
        // glyphs' own margins.
        EXPECT_NEAR(b.x0, 104, 4);
        EXPECT_NEAR(b.y0, 108, 8);
        EXPECT_GE(b.x1, c.right);
        EXPECT_GE(b.y1, c.lowest);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LabelRendererTest, TextOfAnyPointSizeDrawsAtMostAtTheLargestSize)
{
    // Point sizes come from label scripts as they are written.
    YDrawText* text = MakeText(CRect(0, 0, 4000, 6000), L"I", INT_MAX);
    ASSERT_EQ(Render(), 0);
    const int largest = raster.CountBlack();
    EXPECT_GT(largest, 0);
    text->m_nPointSize = 1420;    // an em just over the 4000 dots the engine draws at most
    ASSERT_EQ(Render(), 0);
    // Both INT_MAX and 1420 points (1420 / 72 x 203 is about 4003 dots) are cut to the same
    // largest size, so both give the same ink.
    EXPECT_EQ(raster.CountBlack(), largest);
}

TEST_F(LabelRendererTest, TextWithoutAFontIsNotDrawnAndLogged)
{
    easel::SetFontFileFinder([](const LOGFONTW&) { return std::optional<std::filesystem::path>(); });
    MakeText(CRect(0, 0, 2000, 500), L"lost");
    // The finder gives no file for any face: Render counts the one text left out and draws
    // nothing, and the logged line names Arial.
    EXPECT_EQ(Render(), 1);
    EXPECT_EQ(raster.CountBlack(), 0);
    EXPECT_TRUE(log.Has(L"Arial"));
}

TEST_F(LabelRendererTest, TextsFindTheirFontsInTheDeviceFolder)
{
    const auto folder = std::filesystem::path(testing::TempDir()) / ("easel-fonts-" + std::to_string(::getpid()));
    wince::SetDeviceFolder(folder);
    ASSERT_TRUE(wince::EnsureDeviceFolder());
    // With no finder set, the face is looked up among the fonts of the device folder that
    // EnsureDeviceFolder made.
    easel::SetFontFileFinder(nullptr);
    YDrawText* text = MakeText(CRect(500, 500, 3500, 1000), L"Tahoma text");
    wcscpy(text->m_Font.lfFaceName, L"Tahoma");
    EXPECT_EQ(Render(), 0);
    EXPECT_GT(raster.CountBlack(), 500);
    std::filesystem::remove_all(folder);
}

TEST_F(LabelRendererTest, VariableFieldsTakeTheirValueForEachLabel)
{
    YDrawText* serial = MakeText(CRect(0, 0, 3000, 500), L"");
    yi.SetSelectedDataSourceType(DATASOURCE_SEQUENCE);
    yi.SetSelectedSequence(L"SN0098", 5, 1, 1, L"<", L">", L"");
    // Serial index 3 counts three steps from SN0098 to SN0101, keeping the four digits, between
    // the < and > given to SetSelectedSequence.
    EXPECT_EQ(easel::LabelRenderer::FieldValue(*serial, {0}), CString(L"<SN0098>"));
    EXPECT_EQ(easel::LabelRenderer::FieldValue(*serial, {3}), CString(L"<SN0101>"));
    yi.SetSelectedDataSourceType(DATASOURCE_DATETIME);
    yi.SetSelectedDateTimeFormat(L"dddd, MMMM d, yyyy' at 'hh:mm tt", 1);
    easel::FieldContext context;
    context.time = {2026, 3, 2, 10, 14, 5, 9, 0};
    // The time 14:05:09 on 10 March 2026 prints as 02:05 PM under hh and tt; text between quotes
    // is copied as it stands.
    EXPECT_EQ(easel::LabelRenderer::FieldValue(*serial, context), CString(L"Tuesday, March 10, 2026 at 02:05 PM"));
}

bool SameDots(const easel::Raster& a, const easel::Raster& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        if (!std::equal(a.Row(y), a.Row(y) + a.Stride(), b.Row(y))) {
            return false;
        }
    }
    return true;
}

// The renderer takes an object that the label before drew the same way from
// that label: after any change that its drawing depends on, the label must
// still print as a renderer that never drew it prints it.
TEST_F(LabelRendererTest, ObjectsDrawnAsOnTheLastLabelPrintAsIfDrawnAnew)
{
    YDrawText* text = MakeText(CRect(200, 200, 3000, 600), L"PARCEL 1", 16);
    auto* barcode = Make<YDrawBarCode>(118, CRect(200, 1000, 3000, 1800));
    barcode->SetBarcodeData(L"TVR0001");
    YDrawObj* box = Make(114, CRect(100, 100, 3800, 2000));
    // Draws the label with the renderer that drew the label before, then with a new LabelRenderer
    // that has kept nothing, and the two rasters must match dot for dot.
    const auto mustPrintAsNew = [&](const char* change) {
        Render();
        easel::LabelRenderer fresh;
        easel::Raster anew;
        fresh.Render(yi.CurrentLabel(), yi.GetPrinterProfile(), {}, {}, anew);
        EXPECT_TRUE(SameDots(raster, anew)) << change;
        EXPECT_GT(raster.CountBlack(), 0) << change;
    };
    mustPrintAsNew("first label");
    mustPrintAsNew("the same label again");
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"text value", [&] { text->SetText(L"PARCEL 2"); }},
        {"point size", [&] { text->m_nPointSize = 18; }},
        {"bold", [&] { text->m_Font.lfWeight = FW_BOLD; }},
        {"white on black", [&] { text->m_bReverse = true; }},
        {"frame kept and text centred", [&] { text->m_nSizing = 1, text->m_nJustification = JUSTIFY_CENTER; }},
        {"frame width", [&] { text->m_rcFrame.right = 2500; }},
        {"border", [&] { text->m_nBorderThickness = 2; }},
        {"bar-code data", [&] { barcode->SetBarcodeData(L"TVR0002"); }},
        {"symbology", [&] { barcode->m_strSymbology = L"Code 39"; }},
        {"no interpretation line", [&] { barcode->m_nHumanReadable = HUMANREADABLE_NONE; }},
        {"module width", [&] { barcode->m_nXDimension = 30; }},
        {"bar height", [&] { barcode->m_fBarHeight = 0.7f; }},
        {"pen width", [&] { box->m_fPenWidth = 0.03f; }},
        {"solid", [&] { box->m_nHatch = HATCH_SOLID; }},
        {"rounded", [&] { box->m_nHatch = HATCH_NONE, box->m_ptRoundness = CPoint(200, 200); }},
        {"resolution", [&] {
             easel::PrinterProfile printer = yi.GetPrinterProfile();
             printer.dpi = 300;
             yi.SetPrinterProfile(printer);
         }},
        {"font files of the next job", [&] {
             // A finder set between jobs gives every face the mono font; the next label must draw
             // with it, not with glyphs kept from the last one.
             easel::SetFontFileFinder([](const LOGFONTW&) -> std::optional<std::filesystem::path> {
                 return "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
             });
         }},
    };
    // The changes build on each other: each is made to the label as the earlier ones left it.
    for (const Change& change : changes) {
        const easel::Raster before = raster;
        change.make();
        mustPrintAsNew(change.what);
        // Each change must also alter the dots; otherwise a drawing kept from the label before
        // would pass unnoticed.
        EXPECT_FALSE(SameDots(raster, before)) << change.what << " changes the label";
    }
}

TEST(SerialValueTest, CountsTheTrailingNumberKeepingItsWidth)
{
    struct Case {
        const wchar_t* start;
        int increment;
        int steps;
        const wchar_t* expected;
    };
    // 001 plus 9 gives 010, keeping three digits; -5 plus 7 counts across zero; LOT has no
    // trailing number and stays as it is; an empty start counts from 0, so 3 steps of 2 give 6;
    // the 20-digit value is past the signed 64-bit range and still counts up by one.
    const Case cases[] = {
        {L"0", 1, 0, L"0"},       {L"001", 1, 9, L"010"},     {L"A099", 1, 1, L"A100"},  {L"-5", 1, 7, L"2"},
        {L"10", -3, 4, L"-2"},    {L"LOT", 1, 3, L"LOT"},     {L"", 2, 3, L"6"},
        {L"12345678901234567890", 1, 1, L"12345678901234567891"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(easel::SerialValue({c.start, 10, c.increment, L"", L""}, c.steps), CString(c.expected)) << c.start;
    }
}

TEST(DateTimeTest, PicturesOfTheScriptLanguages)
{
    const SYSTEMTIME t{2026, 1, 0, 4, 9, 7, 3, 0};    // Sunday 4 January 2026, 09:07:03
    struct Case {
        const wchar_t* picture;
        const wchar_t* expected;
    };
    // An empty picture gives the month, the day and the four-digit year, 01/04/2026.
    const Case cases[] = {
        {L"M/d/yyyy", L"1/4/2026"},        {L"MM/dd/yy", L"01/04/26"},   {L"yyyy-MM-dd", L"2026-01-04"},
        {L"d-MMM-yy", L"4-Jan-26"},        {L"H:mm:ss", L"9:07:03"},     {L"hh:mm:ss tt", L"09:07:03 AM"},
        {L"dd.MM.yy' 'hh:mm tt", L"04.01.26 09:07 AM"}, {L"", L"01/04/2026"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(easel::FormatDateTime(c.picture, t), CString(c.expected)) << c.picture;
    }
}

} // namespace
