// The XKVN label, printer settings and drawing elements: document text
// against the label commands it produces, at 300 dpi in inches unless the
// document says otherwise.
#include "XkvnParserFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class XKVNElements : public XkvnParserFixture {};

TEST_F(XKVNElements, ALabelSendsItsSettingsInDots)
{
    // A bare label still sends each setting, with an empty height and orientation, zero offsets
    // and one copy.
    EXPECT_EQ(ParseXkvn(OneLabel("")), (Commands{"1", "16|", "30|0|0", "29|", "14|1", "5"}));
    // At 300 dpi, HEIGHT 2 becomes 600 dots, OFFSET-X 0.1 becomes 30, OFFSET-Y -0.05 becomes -15
    // and TEAR-BAR-ADJUSTMENT 0.05 becomes 15.
    EXPECT_EQ(ParseXkvn(OneLabel("", "<LABEL HEIGHT=\"2\" OFFSET-X=\"0.1\" OFFSET-Y=\"-0.05\" orientation=\"Landscape\" "
                                     "LABEL-NEGATIVE=\"T\" LABEL-MIRROR=\"TRUE\" TEAR-BAR-ADJUSTMENT=\"0.05\" "
                                     "COPIES=\"3\" FONT-NAME=\"Courier\">")),
              (Commands{"1", "16|600", "30|30|-15", "29|LANDSCAPE", "28|600", "12|Y", "17|15", "14|3", "5"}));
    // The orientation stays for the next label; negative and mirror need a
    // value that begins with T.
    EXPECT_EQ(ParseXkvn(OneLabel("", "<LABEL LABEL-NEGATIVE=\"FALSE\" LABEL-MIRROR=\"NO\">")),
              (Commands{"1", "16|600", "30|0|0", "29|LANDSCAPE", "14|1", "5"}));
    // A unit suffix such as 2in is not a number, and values are upper-cased before they are
    // reported.
    EXPECT_EQ(Reports(ParseXkvn(OneLabel("", "<LABEL HEIGHT=\"2in\" COPIES=\"many\">"))),
              (Lines{"XML KVN attribute HEIGHT is not a number: 2IN", "XML KVN attribute COPIES is not a number: MANY"}));
}

TEST_F(XKVNElements, ALabelWithoutItsHeightKeepsTheLastLengthWhateverTheLanguage)
{
    // In millimetres: 50 mm at 300 dpi.
    const std::string millimetres = Document("<DEFAULTS><DOCUMENT UNITS=\"MM\"/></DEFAULTS><LABELS>"
                                             "<LABEL HEIGHT=\"50\" LABEL-NEGATIVE=\"T\"></LABEL>"
                                             "<LABEL LABEL-NEGATIVE=\"T\"></LABEL></LABELS>");
    // 50 mm at 300 dpi is 590.55 dots, sent as 590; the second label has no HEIGHT and repeats
    // 590.
    EXPECT_EQ(ParseXkvn(millimetres),
              (Commands{"1", "16|590", "30|0|0", "29|", "28|590", "14|1", "5", "1", "16|590", "30|0|0", "29|", "28|590",
                        "14|1", "5"}));

    // The family's label data keep the length in dots for the next job of
    // any of its languages, whatever units that job is written in.
    EXPECT_EQ(Parse({"STARTKVN", "SETUNITS MM", "LABELNEGATIVE", "ENDKVN"}), Commands{"28|590"});
    // Without SETUNITS the KVN job still sends 590 dots, so the kept length is not rescaled to the
    // job's units.
    EXPECT_EQ(Parse({"STARTKVN", "LABELNEGATIVE", "ENDKVN"}), Commands{"28|590"});
    // LABELWIDTH 2 in the KVN job sets the kept length to 600 dots, which the next XKVN label
    // without a HEIGHT takes.
    Parse({"STARTKVN", "LABELWIDTH 2", "ENDKVN"});
    EXPECT_EQ(ParseXkvn(OneLabel(""))[1], "16|600");
    // Under DOTS units the kept 600 is still sent unconverted.
    EXPECT_EQ(ParseXkvn(Document("<DEFAULTS><DOCUMENT UNITS=\"DOTS\"/></DEFAULTS><LABELS><LABEL></LABEL></LABELS>"))[1],
              "16|600");
}

TEST_F(XKVNElements, PrinterSettingsOfTheDefaults)
{
    // All cases run on one fixture, so settings carry from case to case; the Speed check after the
    // loop relies on this. SPEED drops its fraction and is multiplied by 1000, so 4 gives 4000 and
    // 1.9 gives 1000.
    const struct {
        const char* printer;
        Commands commands;
    } cases[] = {
        {"<PRINTER MATCH-MEDIA=\"T-100\" MATCH-RIBBON=\"r-7\"/>", {"36|T-100", "35|R-7"}},
        {"<PRINTER SPEED=\"4\" HEAT=\"0\"/>", {"33|4000", "34|100"}},
        {"<PRINTER SPEED=\"1.9\" HEAT=\"-30\"/>", {"33|1000", "34|44"}},
        {"<PRINTER HEAT=\"10\"/>", {"34|114"}},
        {"<PRINTER HEAT=\"-10\"/>", {"34|79"}},
        {"<PRINTER HEAT=\"2147483647\"/>", {"34|3758096479"}},
        // The engine prints at 1 to 4 inches per second: other speeds are
        // refused however long they are.
        {"<PRINTER SPEED=\"0\"/>", {"37|Invalid Value for SPEED Parameter: 0 (1 to 4 inches per second)"}},
        {"<PRINTER SPEED=\"5\"/>", {"37|Invalid Value for SPEED Parameter: 5 (1 to 4 inches per second)"}},
        {"<PRINTER SPEED=\"123456789012\"/>",
         {"37|Invalid Value for SPEED Parameter: 123456789012 (1 to 4 inches per second)"}},
        {"<PRINTER SPEED=\"fast\"/>", {"37|XML KVN attribute SPEED is not a number: FAST"}},
        {"<PRINTER TEAR-OR-CUT-BETWEEN=\"between-labels\"/>", {"26|0"}},
        {"<PRINTER TEAR-OR-CUT-BETWEEN=\"after-job\"/>", {"26|1"}},
        {"<PRINTER TEAR-OR-CUT-BETWEEN=\"Never\"/>", {"26|2"}},
        {"<PRINTER TEAR-OR-CUT-BETWEEN=\"SOMETIMES\"/>", {"37|Invalid Value for TEAR-OR-CUT-BETWEEN Parameter", "26|1"}},
    };
    // HEAT has no range check, and 2147483647 gives a result larger than an int holds. MATCH
    // values are upper-cased. TEAR-OR-CUT-BETWEEN is matched without regard to case, and an
    // unknown value is reported and sends after-job, 1.
    for (const auto& c : cases) {
        const Commands all = ParseXkvn(Document(std::string("<DEFAULTS>") + c.printer + "</DEFAULTS>"));
        EXPECT_EQ(all, c.commands) << c.printer;
    }
    // A refused speed leaves the one before.
    EXPECT_EQ(Attribute(&KVNData::Speed), "1000");
}

TEST_F(XKVNElements, ShapesByTheirNames)
{
    // At 300 dpi, 0.1 and 0.2 are 30 and 60, WIDTH 0.5 is 150 and HEIGHT 1 is 300. The command
    // lists width before height, then line thickness, a 0, rounded corners, fill and rotation.
    const char* const attributes = " POSITION-X=\"0.1\" POSITION-Y=\"0.2\" HEIGHT=\"1\" WIDTH=\"0.5\"/>";
    for (const char* shape : {"RECTANGLE", "CIRCLE", "CROSS", "NOT", "SEAL", "STAR", "TRIANGLE", "DIAMOND"}) {
        EXPECT_EQ(ObjectsOf(std::string("<") + shape + attributes),
                  Commands{std::string("18|") + shape + "|30|60|150|300|1|0|0|NONE|0"})
            << shape;
    }
    // Element and attribute names are read whatever their case, and the fill value is upper-cased.
    EXPECT_EQ(ObjectsOf("<rectangle position-x=\"1\" position-y=\"1\" height=\"1\" width=\"1\" rotation=\"90\" "
                        "line-thickness=\"4\" fill=\"solid\" rounded-corners=\"2\"/>"),
              Commands{"18|RECTANGLE|300|300|300|300|4|0|2|SOLID|90"});
    // A POLYGON yields no object command.
    EXPECT_EQ(ObjectsOf("<POLYGON POINTS=\"3\"/>"), Commands{});
    // Every shape starts from the defaults; what is missing is reported.
    EXPECT_EQ(ObjectsOf("<CIRCLE POSITION-X=\"oops\"/>"),
              (Commands{"37|XML KVN attribute POSITION-X is not a number: OOPS", "37|No position-y found in shape command",
                        "37|No height found in shape command", "37|No width found in shape command",
                        "18|CIRCLE|0|0|0|0|1|0|0|NONE|0"}));
}

TEST_F(XKVNElements, ArrowsByTheirTypes)
{
    const struct {
        const char* type;
        Commands commands;
    } cases[] = {
        {"LEFT-ARROW", {"ARROW_LEFT"}},
        {"right-arrow", {"ARROW_RIGHT"}},
        {"UP-ARROW", {"ARROW_UP"}},
        {"DOWN-ARROW", {"ARROW_DOWN"}},
        {"ROTATIONAL-ARROW-CLOCKWISE", {"ARROW_CLOCKWISE"}},
        {"ROTATIONAL-ARROW-COUNTER-CLOCKWISE", {"ARROW_COUNTERCLOCKWISE"}},
        {"ROTATIONAL-ARROW-BOTH-DIRECTIONS", {"ARROW_BOTHDIRECTIONS"}},
        // The drawing library has no angled arrow: sent, and reported so that
        // the operator is asked before such a label prints.
        {"ANGLED-ARROW-RIGHT", {"37|XML KVN arrow type ANGLED-ARROW-RIGHT cannot be printed by this printer",
                                "ARROW_ANGLED_RIGHT"}},
        {"ANGLED-ARROW-LEFT", {"37|XML KVN arrow type ANGLED-ARROW-LEFT cannot be printed by this printer",
                               "ARROW_ANGLED_LEFT"}},
        {"SIDEWAYS", {"37|XML KVN arrow type SIDEWAYS is unknown; a left arrow is printed", "ARROW_LEFT"}},
    };
    for (const auto& c : cases) {
        // Each case lists any report followed by the arrow name, and the last entry becomes the
        // full 25 command: 0.1, 0.2, 0.5 and 1 inch give 30, 60, 150 and 300 dots, with rotation
        // 45.
        Commands expected = c.commands;
        expected.back() = "25|" + expected.back() + "|30|60|150|300|45|1|NONE|0|0|0|0|0";
        EXPECT_EQ(ObjectsOf(std::string("<ARROW TYPE=\"") + c.type +
                            "\" POSITION-X=\"0.1\" POSITION-Y=\"0.2\" HEIGHT=\"1\" WIDTH=\"0.5\" ROTATION=\"45\"/>"),
                  expected)
            << c.type;
    }
    // Without a TYPE the arrow is reported and drawn as a left arrow; with no ROTATION given, its
    // rotation is 0.
    EXPECT_EQ(ObjectsOf("<ARROW POSITION-X=\"0\" POSITION-Y=\"0\" HEIGHT=\"1\" WIDTH=\"1\"/>"),
              (Commands{"37|<Arrow> command must have a type specified. Type missing",
                        "25|ARROW_LEFT|0|0|300|300|0|1|NONE|0|0|0|0|0"}));
}

TEST_F(XKVNElements, LinesTakeTheThicknessThatWasLastSet)
{
    // Start 0,1 and end 2,1 inches give 0,300 and 600,300 dots; the second line gives no thickness
    // and repeats 6.
    EXPECT_EQ(ObjectsOf("<LINE START-X=\"0\" START-Y=\"1\" END-X=\"2\" END-Y=\"1\" LINE-THICKNESS=\"6\"/>"
                        "<LINE START-X=\"0.5\" START-Y=\"0\" END-X=\"0.5\" END-Y=\"3\"/>"),
              (Commands{"10|0|300|600|300|6", "10|150|0|150|900|6"}));
    // Here the thickness is back to 1; each missing end point is reported and read as 0, while
    // END-X 1 gives 300.
    EXPECT_EQ(ObjectsOf("<LINE END-X=\"1\"/>"),
              (Commands{"37|No start-x for <line> command", "37|No start-y for <line> command",
                        "37|No end-y for <line> command", "10|0|0|300|0|1"}));
}

// The first graphic sends 0.5 and 1 inch as 150 and 300, then width 0.4 as 120 and height 0.2 as
// 60, with the file name upper-cased. The second graphic keeps LOGO.PNG, but its missing width is
// sent as 0 and not taken from the first graphic.
TEST_F(XKVNElements, GraphicsNameAFileOfTheStore)
{
    // A graphic without its file name is reported and shows the one before.
    EXPECT_EQ(ObjectsOf("<GRAPHIC POSITION-X=\"0.5\" POSITION-Y=\"1\" HEIGHT=\"0.2\" WIDTH=\"0.4\" "
                        "FILE-NAME=\"logo.png\"></GRAPHIC>"
                        "<GRAPHIC POSITION-X=\"0\" POSITION-Y=\"0\" HEIGHT=\"1\"/>"),
              (Commands{"27|LOGO.PNG|150|300|120|60|F", "37|No width found in graphic command",
                        "37|No file-name found in graphic command", "27|LOGO.PNG|0|0|0|300|F"}));
}

} // namespace
