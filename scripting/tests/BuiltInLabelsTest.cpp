// The built-in configuration, font and graphics labels: their layout by the
// printer's width, their fonts, print data and print options.
#include "SessionFixture.h"

#include "wince/DeviceFolder.h"

#include <filesystem>

namespace {

// Installs Arial and Courier so that the labels can find their faces.
class BuiltInLabels : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        InstallFonts({L"Arial", L"Courier"});
    }

    // A printer whose printable width is the given number of drawing units.
    void PrintableWidth(int units)
    {
        easel::PrinterProfile printer;
        // Dots and units per inch are equal, so the printable width in dots is also the width in
        // drawing units.
        printer.dpi = 300;
        printer.unitsPerInch = 300;
        printer.printWidthDots = units;
        drawing.SetPrinterProfile(printer);
    }

    static CArray<CString, CString> Names(std::initializer_list<const wchar_t*> names)
    {
        CArray<CString, CString> list;
        for (const wchar_t* name : names) {
            list.Add(name);
        }
        return list;
    }

    // Returns the drawing's current cut option, which the font label must leave unchanged.
    int Cut()
    {
        easel::PrintOptions o;
        drawing.GetPrintOptions(o.negative, o.separator, o.cut, o.pause, o.collate, o.mirror);
        return o.cut;
    }
};

TEST_F(BuiltInLabels, SizesFollowThePrintableWidth)
{
    const struct {
        int width;
        int fontSize;
        int configLine;
        int listLine;
        int fontLineWidth;
    } cases[] = {{600, 9, 70, 140, 1500}, {601, 10, 80, 160, 1500}, {1000, 10, 80, 160, 1500},
                 {1001, 14, 100, 200, 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        PrintableWidth(c.width);
        // Cleared so that prints 0 to 2 are the three labels of this case.
        printer.prints.clear();
        CString text = L"line";
        session->PrintConfigLabel(text, 10);
        const auto names = Names({L"Arial", L"Courier"});
        session->PrintFontLabel(&names);
        session->PrintGraphicsLabel(&names);
        ASSERT_EQ(printer.prints.size(), 3u);

        const ObjectRecord& config = printer.prints[0].objects.at(0);
        // The text keeps a 50-unit margin on each side and starts 20 units down, with a height of
        // 11 configuration lines. For example, width 600 gives a bottom of 11 * 70 + 20 = 790.
        EXPECT_EQ(config.frame, CRect(50, 20, c.width - 50, 11 * c.configLine + 20));
        EXPECT_EQ(config.pointSize, c.fontSize);
        // Object 1 is the second list entry, one list line below the first at top 20.
        const ObjectRecord& font = printer.prints[1].objects.at(1);
        EXPECT_EQ(font.frame, CRect(100, 20 + c.listLine, c.fontLineWidth + 100, 20 + 2 * c.listLine));
        EXPECT_EQ(font.pointSize, c.fontSize);
        const ObjectRecord& graphics = printer.prints[2].objects.at(1);
        // The graphics list runs to the full printable width instead of a fixed line width.
        EXPECT_EQ(graphics.frame, CRect(100, 20 + c.listLine, c.width, 20 + 2 * c.listLine));
        EXPECT_EQ(graphics.pointSize, c.fontSize);
    }
}

TEST_F(BuiltInLabels, ConfigurationLabelIsOneFramedTextPrintedOnceAfterTheChecks)
{
    PrintableWidth(800);
    session->SetInstalledRotation(0x80); // landscape, half turn
    session->setXOffset(0.1f);
    // The job prints first, so the configuration label is prints[1].
    RunJob("1\n14|5\n5\n");
    CString text = L"Version\r\n Firmware: 1.0\r\n";
    EXPECT_TRUE(session->PrintConfigLabel(text, 2));
    ASSERT_EQ(printer.prints.size(), 2u);
    const PrintRecord& label = printer.prints[1];
    ASSERT_EQ(label.objects.size(), 1u);
    const ObjectRecord& o = label.objects[0];
    EXPECT_EQ(o.type, OBJ_TEXT);
    EXPECT_EQ(o.text, text);
    EXPECT_EQ(o.face, L"Arial");
    EXPECT_EQ(o.border, 2);
    // Not free-form, left-justified and without word wrap, so the lines break only where the text
    // has CRLF.
    EXPECT_EQ(o.sizing, 0);
    EXPECT_EQ(o.justification, JUSTIFY_LEFT);
    EXPECT_EQ(o.wordWrap, 0);
    EXPECT_TRUE(label.portrait);
    // The installed half turn shows as 1800 tenths of a degree.
    EXPECT_EQ(label.rotationTenths, 1800);
    EXPECT_FLOAT_EQ(label.offsetX, 0.1f);
    EXPECT_EQ(label.entries.at(0).quantity, 1);
    // The label's object is removed afterwards, leaving the drawing with no objects.
    EXPECT_EQ(drawing.GetLabelObjectCount(), 0);
    // Printing is asked for once for the job and once for the configuration label.
    EXPECT_EQ(CallbackLog::asked, (std::vector<std::string>{"print", "print"}));
}

TEST_F(BuiltInLabels, FontLabelShowsEachNameInItsFontAndCutsAfterTheJobOnlyForItself)
{
    // The drawing starts with cut 2, never.
    drawing.SetPrintOptions(0, 0, 2, 0, 0, 0);
    const auto names = Names({L"courier", L"Arial", L"Missing Face"});
    EXPECT_TRUE(session->PrintFontLabel(&names));
    ASSERT_EQ(printer.prints.size(), 1u);
    const PrintRecord& label = printer.prints[0];
    ASSERT_EQ(label.objects.size(), 3u);
    EXPECT_EQ(label.options.cut, 1);
    // The label is printed with cut 1, after the job, while the drawing's own option is still 2
    // afterwards.
    EXPECT_EQ(Cut(), 2);
    // The face is found regardless of case and shown in its installed spelling, while the text
    // keeps the given spelling.
    EXPECT_EQ(label.objects[0].face, L"Courier");
    EXPECT_EQ(label.objects[0].text, CString(L"courier"));
    EXPECT_EQ(label.objects[1].face, L"Arial");
    // The missing face falls back to Arial and is logged once.
    EXPECT_EQ(label.objects[2].face, L"Arial");
    for (int i = 0; i < 3; ++i) {
        // Each row sits one 200-unit list line below the last, starting at 20.
        EXPECT_EQ(label.objects[i].frame.top, 20 + i * 200);
    }
    EXPECT_EQ(SessionLogLines(),
              std::vector<std::string>{"Unable to locate font: Missing Face, System Default will be used"});
    EXPECT_EQ(drawing.GetLabelObjectCount(), 0);
}

TEST_F(BuiltInLabels, GraphicsLabelPrintsItsOwnPrintDataWithoutChecksOrTurn)
{
    session->SetInstalledRotation(0x80);
    session->SetInstalledPartNames(L"TAPE-1", L"RIB-1");
    // A job with one text command prints first, as prints[0].
    RunJob("1\n14|5\n21|1|0|0|10|10|Arial|MANUAL|12|L||0|F|1|F|F|F|F|F|1|1|9||\n5\n");
    const auto empty = Names({});
    // An empty list still prints a label, which has no objects.
    EXPECT_TRUE(session->PrintGraphicsLabel(&empty));
    const auto lines = Names({L"LOGO.BMP", L"MARK.PNG"});
    EXPECT_TRUE(session->PrintGraphicsLabel(&lines));

    ASSERT_EQ(printer.prints.size(), 3u);
    for (size_t i : {1u, 2u}) {
        const PrintRecord& label = printer.prints[i];
        ASSERT_EQ(label.entries.size(), 1u);
        EXPECT_EQ(label.entries[0].quantity, 1);
        EXPECT_EQ(label.entries[0].sequenceCount, 1);
        EXPECT_EQ(label.entries[0].kind, easel::PRINTDATA_FIXED);
        // The half turn installed above is not applied to these labels.
        EXPECT_EQ(label.rotationTenths, 0);
        EXPECT_EQ(label.options.cut, 1);
    }
    EXPECT_TRUE(printer.prints[1].objects.empty());
    EXPECT_EQ(printer.prints[2].texts, (std::vector<CString>{L"LOGO.BMP", L"MARK.PNG"}));
    EXPECT_EQ(printer.prints[2].objects[0].face, L"Arial");
    EXPECT_EQ(CallbackLog::asked, (std::vector<std::string>{"print", "print", "print"}));
    // The label file stays in the store after printing.
    EXPECT_TRUE(std::filesystem::exists(*wince::MapCePath(L"\\SD\\Store\\TestLabel.vx")));
    EXPECT_EQ(drawing.GetLabelObjectCount(), 0);
}

} // namespace
