// DPL object records: texts, bar codes, boxes, lines, circles and polygons
// against the label commands they give, and records that cannot be read.
#include "DplParserFixture.h"

#include <gtest/gtest.h>

namespace {

class DplRecords : public DplParserFixture {};

// The static-text command of a DPL text: ARIAL, free-form, the KVN text
// defaults apart from position, height, size and rotation.
std::string Text(const std::string& data, const std::string& x, const std::string& y, const std::string& height,
                 const std::string& points, const std::string& rotation = "0")
{
    return "19|" + data + "|" + x + "|" + y + "|0|" + height + "|ARIAL|FREEFORM|" + points + "|C||" + rotation +
           "|F|1|F|F|F|F|F";
}

// A bar-code record at row 0100, column 0050 with the ratio characters 32 and
// bar height 000, and its command (150, 300, 90 dots high, ratio 2:1).
std::string BarcodeRecord(const std::string& letter, const std::string& data)
{
    return "1" + letter + "32000" + "0100" + "0050" + data;
}
std::string Barcode(const std::string& type, const std::string& data, const std::string& readable,
                    const std::string& check)
{
    return "9|" + type + "|" + data + "|150|300|90|0|" + readable + "|BOTTOM|0|2:1|" + check;
}

TEST_F(DplRecords, TextRecordsGiveStaticTexts)
{
    ExpectEachCase({
        // Font 9, multipliers 1 and 2, size 010: twice 41 dots, 20 points.
        {"191201001000050TEXT", {Text("TEXT", "150", "300", "82", "20")}, {}},
        // A size field in points replaces size and multiplier; a second one
        // is passed over.
        {"191201001000050P012TEXT", {Text("TEXT", "150", "300", "50", "12")}, {}},
        {"191201001000050P012P010TEXT", {Text("TEXT", "150", "300", "50", "12")}, {}},
        // A text that begins with P but holds no size is all text.
        {"191101001000050PRICE 12", {Text("PRICE 12", "150", "300", "41", "10")}, {}},
        // Multipliers of 0 count as 1.
        {"190001001000050Z", {Text("Z", "150", "300", "41", "10")}, {}},
        {"291101001000050R", {Text("R", "150", "300", "41", "10", "90")}, {}},
        {"391101001000050R", {Text("R", "150", "300", "41", "10", "180")}, {}},
        {"491101001000050R", {Text("R", "150", "300", "41", "10", "270")}, {}},
    });
    // The height follows the printer's resolution.
    ExpectEachCase({{"191101001000050T", {Text("T", "101", "203", "28", "10")}, {}}}, 203);
}

TEST_F(DplRecords, BarcodeRecordsGiveTheirSymbologyFlagsAndData)
{
    ExpectEachCase({
        {BarcodeRecord("A", "ABC"), {Barcode("Code 39", "ABC", "T", "F")}, {}},
        {BarcodeRecord("a", "ABC"), {Barcode("Code 39", "ABC", "F", "F")}, {}},
        {BarcodeRecord("B", "01234567890"), {Barcode("UPCA", "01234567890", "T", "T")}, {}},
        {BarcodeRecord("c", "012345678905"), {Barcode("UPCA", "012345678905", "F", "F")}, {}},
        {BarcodeRecord("D", "1234"), {Barcode("Interleaved 2-of-5", "1234", "T", "F")}, {}},
        {BarcodeRecord("J", "1234"), {Barcode("Interleaved 2-of-5", "1234", "T", "T")}, {}},
        {BarcodeRecord("E", "BHELLO"), {Barcode("Code 128 Auto", "HELLO", "T", "F")}, {}},
        {BarcodeRecord("e", "HELLO"), {Barcode("Code 128 Auto", "HELLO", "F", "F")}, {}},
        {BarcodeRecord("F", "012345678901"), {Barcode("EAN/JAN-13", "012345678901", "T", "T")}, {}},
        {BarcodeRecord("F", "0123456789012"), {Barcode("EAN/JAN-13", "0123456789012", "T", "F")}, {}},
        {BarcodeRecord("G", "1234567"), {Barcode("EAN/JAN-8", "1234567", "T", "T")}, {}},
        {BarcodeRecord("G", "12345670"), {Barcode("EAN/JAN-8", "12345670", "T", "F")}, {}},
        {BarcodeRecord("H", "A1"), {Barcode("HIBC", "A1", "T", "F")}, {}},
        {BarcodeRecord("I", "A12B"), {Barcode("Codabar", "A12B", "T", "F")}, {}},
        {BarcodeRecord("K", "1234+"), {Barcode("MSI Plessey", "1234", "T", "T")}, {}},
        {BarcodeRecord("k", "1234"), {Barcode("MSI Plessey", "123", "F", "F")}, {}},
        {BarcodeRecord("O", "AB"), {Barcode("Code 93", "AB", "T", "F")}, {}},
        {BarcodeRecord("P", "12345"), {Barcode("Postnet", "12345", "F", "F")},
         {"Postnet does not support Human Readabel Font."}},
        {BarcodeRecord("p", "12345"), {Barcode("Postnet", "12345", "F", "F")}, {}},
        {BarcodeRecord("Q", "0012"), {Barcode("UCC128", "0012", "T", "T")}, {}},
        {BarcodeRecord("U", "M"), {Barcode("Maxicode", "M", "F", "F")}, {"MAXICODE does not support Human Readabel Font."}},
        {BarcodeRecord("Z", "PDF"), {Barcode("PDF 417", "PDF", "F", "F")}, {"PDF-417 does not support Human Readabel Font."}},
        {BarcodeRecord("z", "PDF"), {Barcode("PDF 417", "PDF", "F", "F")}, {}},
        {BarcodeRecord("W", "DM"), {Barcode("Datamatrix", "DM", "F", "F")}, {}},
        // The narrow-bar character names the ratio, "0" counting as 2; a bar
        // height of its own.
        {"1A301000100" "0050X", {"9|Code 39|X|150|300|300|0|T|BOTTOM|0|2:1|F"}, {}},
        {"1A331000100" "0050X", {"9|Code 39|X|150|300|300|0|T|BOTTOM|0|3:1|F"}, {}},
        // No bar-code letter, digit or "X": no record.
        {BarcodeRecord("L", "1"), {}, {}},
        {BarcodeRecord("w", "1"), {}, {}},
        {"1", {}, {}},
    });
}

TEST_F(DplRecords, GraphicRecordsGiveShapesLinesAndPolygons)
{
    ExpectEachCase({
        // Boxes of four- and three-character fields; the top-and-bottom
        // thickness is the outline.
        {"1X1100001000050b0100005000020003", {"18|RECTANGLE|150|300|300|150|0002|0|0|NONE|0"},
         {"BottomTop differs from Side Paremeter. This is unsupported. BottomTop value used"}},
        {"2X1100001000050B100050002002", {"18|RECTANGLE|150|300|300|150|002|0|0|NONE|90"}, {}},
        // Lines run from the row and column by the width and height.
        {"1X1100001000050l04000002", {"10|150|300|1350|306|1"}, {}},
        {"1X1100001000050L400002", {"10|150|300|1350|306|1"}, {}},
        // Circles are centred on the row and column, held at 0.
        {"1X1100001000020C00100000050", {"18|CIRCLE|0|150|300|300|1|0|0|SOLID|0"}, {}},
        {"1X1100001000100C00000000050", {"18|CIRCLE|150|150|300|300|1|0|0|NONE|0"}, {}},
        {"1X1100001000100C00500000050", {"18|CIRCLE|150|150|300|300|1|0|0|SOLID|0"},
         {"Unsupported Fill pattern, Value set to Solid"}},
        // Polygon corners in dots, the record's row and column first.
        {"1X1100001000100P000000001000200" "02000150", {"39|3|300|300|600|300|450|600|NONE|1"}, {}},
        {"1X1100001000100P001000001000200", {"39|2|300|300|600|300|SOLID|1"}, {}},
        // A fragment shorter than a corner is left out; no corner but the
        // record's own is a polygon of one.
        {"1X1100001000100P000000001000200" "0020", {"39|2|300|300|600|300|NONE|1"}, {}},
        {"1X1100001000100P000000001000200" "0020002", {"39|2|300|300|600|300|NONE|1"}, {}},
        {"1X1100001000100P0000000", {"39|1|300|300|NONE|1"}, {}},
        {"1X1100001000100Q0000", {}, {"Unsupported graphic type Q"}},
    });
}

TEST_F(DplRecords, ARecordThatCannotBeReadIsLoggedAndReportedAndDrawsNothing)
{
    const struct {
        std::string record;
        std::string fault;
    } cases[] = {
        {"1911A10" "0100" "0050TEXT", "font size not numeric (\"A10\")"},
        {"19110100100", "column missing"},
        {"191", "height multiplier missing"},
        {"1A320000100" "0X50DATA", "column not numeric (\"0X50\")"},
        {"1A3x0000100" "0050DATA", "ratio not numeric (\"3x\")"},
        {"1A32", "bar height missing"},
        {"1X11000ABCD0100b0100010000020002", "row not numeric (\"ABCD\")"},
        {"1X1100001000100", "graphic type missing"},
        {"1X1100001000050b01O0005000020002", "box width not numeric (\"01O0\")"},
        {"1X1100001000050b010000500002", "side thickness missing"},
        {"1X1100001000050l0400", "line height missing"},
        {"1X1100001000020C0010000", "radius missing"},
        {"1X1100001000100C0x100000050", "fill pattern not numeric (\"0x1\")"},
        {"1X1100001000100P00000", "polygon field missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        ClearLog(kDplLog);
        const std::string message = "Record not printed, " + c.fault + ": " + c.record;
        EXPECT_EQ(ParseDpl({Stx("L"), c.record, "E"}), (Commands{"1", "37|" + message, "5"}));
        EXPECT_EQ(LogLines(kDplLog), Lines{message});
    }
}

TEST_F(DplRecords, NoValueOfOneRecordReachesTheNext)
{
    // A polygon leaves no corner for the next one; a line leaves no width
    // for a text.
    EXPECT_EQ(ParseDpl({"1X1100001000100P000000001000200" "0020", "1X1100001000100P000000001000200",
                        "1X1100001000050l04000002", "191101001000050HELLO"})
                  .back(),
              Text("HELLO", "150", "300", "41", "10"));
    EXPECT_EQ(ParseDpl({"1X1100001000100P000000001000200" "00200030", "1X1100001000100P000000001000200"}).back(),
              "39|2|300|300|600|300|NONE|1");
    // A bar code's flags do not reach a box.
    EXPECT_EQ(ParseDpl({BarcodeRecord("J", "1234"), "1X1100001000050B100050002002"}).back(),
              "18|RECTANGLE|150|300|300|150|002|0|0|NONE|0");
}

} // namespace
