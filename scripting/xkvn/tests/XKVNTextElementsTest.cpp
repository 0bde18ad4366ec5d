// The XKVN text and bar-code elements with their sizing and data sources:
// document text against the label commands it produces, at 300 dpi in
// inches.
#include "XkvnParserFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Text, Source and Sizing wrap a string in the opening and closing tags of their element.
std::string Text(const std::string& attributes, const std::string& inside)
{
    return "<TEXT " + attributes + ">" + inside + "</TEXT>";
}

std::string Source(const std::string& tag)
{
    return "<DATASOURCE>" + tag + "</DATASOURCE>";
}

std::string Sizing(const std::string& tag)
{
    return "<TEXT-SIZING>" + tag + "</TEXT-SIZING>";
}

// 0.5 and 1 inch, which are 150 and 300 dots.
const std::string kAt = "POSITION-X=\"0.5\" POSITION-Y=\"1\"";
// What a text at kAt, without sizing, sends after its text.
const std::string kPlainText = "|150|300|0|0|Arial|FREEFORM|0|C||0|F|1|F|F|F|F|F";
// The height of 0.5 inch is the 150 that follows the position in each bar code command.
const std::string kBarcodeAt = "POSITION-X=\"0.5\" POSITION-Y=\"1\" HEIGHT=\"0.5\"";

class XKVNTextElements : public XkvnParserFixture {};

TEST_F(XKVNTextElements, ATextSendsItsAttributesInDots)
{
    // FREEFORM HEIGHT 0.25 gives the 75, and the width field stays 0.
    EXPECT_EQ(ObjectsOf(Text(kAt, Sizing("<FREEFORM HEIGHT=\"0.25\"/>") + Source("<STATIC-TEXT VALUE=\"Ship To\"/>"))),
              Commands{"19|Ship To|150|300|0|75|Arial|FREEFORM|0|C||0|F|1|F|F|F|F|F"});
    // With every attribute given, 0.1 and 0.2 inch are 30 and 60, WIDTH 2 and HEIGHT 0.5 are 600
    // and 150, the font name comes out upper-cased and right alignment as R; a 12 command precedes
    // the text's 19.
    EXPECT_EQ(ObjectsOf(Text("POSITION-X=\"0.1\" POSITION-Y=\"0.2\" ROTATION=\"90\" ALIGN=\"right\" FONT-NAME=\"Arial\" "
                             "ITALIC=\"TRUE\" BOLD=\"true\" UNDERLINE=\"FALSE\" VERTICAL-TEXT=\"T\" REVERSE-TEXT=\"TRUE\" "
                             "SHOW-BOUNDING-BOX=\"TRUE\" BOUNDING-BOX-LINE-THICKNESS=\"3\" MIRROR-TEXT=\"TRUE\"",
                             Sizing("<MANUAL HEIGHT=\"0.5\" WIDTH=\"2\" FONT-SIZE=\"24\"/>") +
                                 Source("<STATIC-TEXT=\"x\"/>"))),
              (Commands{"12|Y", "19|x|30|60|600|150|ARIAL|MANUAL|24|R||90|T|3|T|T|F|T|F"}));
    // An unknown ALIGN is reported and the text falls back to C, so the rest equals the plain
    // text.
    EXPECT_EQ(ObjectsOf(Text(kAt + " ALIGN=\"MIDDLE\"", Source("<STATIC-TEXT=\"x\"/>"))),
              (Commands{"37|Incorrect align parameter", "19|x" + kPlainText}));
}

TEST_F(XKVNTextElements, SizingModesReadTheirOwnAttributes)
{
    const struct {
        const char* sizing;
        Commands commands;
    } cases[] = {
        {"<AUTOSIZE HEIGHT=\"0.5\" WIDTH=\"2\"/>", {"19|x|150|300|600|150|Arial|AUTOSIZE|0|C||0|F|1|F|F|F|F|F"}},
        {"<AUTOSIZE HEIGHT=\"0.5\"/>",
         {"37|No width found in text command", "19|x|150|300|0|150|Arial|AUTOSIZE|0|C||0|F|1|F|F|F|F|F"}},
        {"<Manual WIDTH=\"1\"/>",
         {"37|No height found in text command", "37|No font-size found in text command",
          "19|x|150|300|300|0|Arial|MANUAL|0|C||0|F|1|F|F|F|F|F"}},
        {"<FREEFORM/>", {"37|No height found in text command", "19|x" + kPlainText}},
        {"<SOMETHING HEIGHT=\"1\"/>", {"19|x" + kPlainText}},
    };
    // A known mode missing a measure reports it and sends 0; an unknown mode takes the freeform
    // values without a report; the mode name is matched in any case, as Manual shows.
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectsOf(Text(kAt, Sizing(c.sizing) + Source("<STATIC-TEXT=\"x\"/>"))), c.commands) << c.sizing;
    }
}

TEST_F(XKVNTextElements, TheDataSourceDecidesTheTextCommand)
{
    const struct {
        const char* source;
        Commands commands;
    } cases[] = {
        {"<STATIC-TEXT=\"Mixed Case\"/>", {"19|Mixed Case" + kPlainText}},
        {"<PROMPT-TEXT PROMPT=\"Lot number?\" DEFAULT=\"L-1\"/>", {"20|L-1" + kPlainText + "|Lot number?"}},
        {"<PROMPT-TEXT DEFAULT=\"L-1\"/>", {"37|No Prompt found for DataSource", "20|L-1" + kPlainText + "|"}},
        {"<DATE-TIME DATE-TIME-FORMAT=\"7\"/>", {"22|" + kPlainText + "|dddd, MMMM d, yyyy"}},
        {"<DATE-TIME DATE-TIME-FORMAT=\"20\"/>", {"22|" + kPlainText + "|MM/dd/yyyy"}},
        // Prefix and postfix are read upper-cased, as every value but the
        // data and the prompt.
        {"<SEQUENCE START=\"100\" INCREMENT=\"5\" NUMBER-OF-LABELS=\"3\" PREFIX=\"Lot\" POSTFIX=\"-x\"/>",
         {"21|" + kPlainText + "|100|5|3|LOT|-X"}},
        {"<SEQUENCE START=\"1\"/>",
         {"37|No increment Sequence value found for DataSource",
          "37|No number-of-labels value found for DataSource", "21|" + kPlainText + "|1|1|1||"}},
        {"<TODAY/>", {"37|No DataSource Found.", "19|" + kPlainText}},
    };
    // A prompt's default is the 20's text with the prompt last; date-time sends an empty text and
    // its format number as a pattern, such as MM/dd/yyyy for 20; a sequence sends start,
    // increment, label count, prefix and postfix; an unknown source is reported and leaves a 19
    // with empty text.
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectsOf(Text(kAt, Source(c.source))), c.commands) << c.source;
    }
}

TEST_F(XKVNTextElements, ATextWithoutADataSourceHasFixedDataWhateverCameBefore)
{
    // The second text has no data source, so it comes out as a 19 with empty text, not as a second
    // prompt.
    EXPECT_EQ(ObjectsOf(Text(kAt, Source("<PROMPT-TEXT PROMPT=\"Who?\"/>")) + Text(kAt, "")),
              (Commands{"20|" + kPlainText + "|Who?", "19|" + kPlainText}));
}

TEST_F(XKVNTextElements, BarcodeTypesBecomeTheDrawingLibrarysNames)
{
    const struct {
        const char* type;
        const char* name;
    } cases[] = {
        {"UPCE", "UPCA"},
        {"UPC A", "UPCA"},
        {"UPC E", "UPCA"},
        {"code 128 a", "CODE 128 AUTO"},
        {"CODE 128 B", "CODE 128 AUTO"},
        {"CODE 128 C", "CODE 128 AUTO"},
        {"CODABAR A/F", "CODABAR"},
        {"EAN 8", "EAN/JAN-8"},
        {"JAN 8", "EAN/JAN-8"},
        {"EAN 13", "EAN/JAN-13"},
        {"JAN 13", "EAN/JAN-13"},
        {"EAN 128", "UCC128"},
        {"EAN/UCC 128", "UCC128"},
        {"EAN/UPC EXT2", "UPCE2"},
        {"UPC E EXT2", "UPCE2"},
        {"EAN/UPC EXT5", "UPCE5"},
        {"UPC E EXT5", "UPCE5"},
        {"Interleaved 2 of 5", "INTERLEAVED 2-OF-5"},
        {"MICRO PDF 417", "MICRO 417"},
        {"UPS MAXICODE", "MAXICODE"},
        {"qr-code", "QRCODE"},
        {"Code 39", "CODE 39"},
        {"Datamatrix", "DATAMATRIX"},
    };
    // Each bar code is parsed in its own document, so no earlier type can carry over; the type is
    // matched in any case, and an empty data field with the defaults follows the name.
    for (const auto& c : cases) {
        const Commands commands = ObjectsOf("<BARCODE " + kBarcodeAt + " TYPE=\"" + c.type + "\"></BARCODE>");
        ASSERT_EQ(commands.size(), 1u) << c.type;
        EXPECT_EQ(commands[0], std::string("9|") + c.name + "||150|300|150|0|F|BOTTOM|0|0|F") << c.type;
    }
}

TEST_F(XKVNTextElements, ABarcodeTakesWhatItDoesNotGiveFromTheOneBefore)
{
    // Each bar code fills what it leaves out from the one before: the second takes the data,
    // rotation, human-readable settings, density, ratio and check character of the first, with
    // HEIGHT 1 as 300; the third, with no type, is reported and takes QRCODE from the second, only
    // its human-readable flag turning to F.
    EXPECT_EQ(ObjectsOf("<BARCODE " + kBarcodeAt +
                        " TYPE=\"CODE 39\" ROTATION=\"90\" HUMAN-READABLE-LOCATION=\"top\" HUMAN-READABLE=\"TRUE\" "
                        "DENSITY=\"20\" CHECK-CHARACTER=\"TRUE\" RATIO=\"2.5\">" +
                        Source("<STATIC-TEXT=\"Abc-123\"/>") +
                        "</BARCODE>"
                        "<BARCODE POSITION-X=\"0\" POSITION-Y=\"0\" HEIGHT=\"1\" TYPE=\"QR-CODE\"></BARCODE>"
                        "<BARCODE POSITION-X=\"0\" POSITION-Y=\"0\" HEIGHT=\"1\" HUMAN-READABLE=\"FALSE\"></BARCODE>"),
              (Commands{"9|CODE 39|Abc-123|150|300|150|90|T|TOP|20|2.5|T",
                        "9|QRCODE|Abc-123|0|0|300|90|T|TOP|20|2.5|T",
                        "37|No type found in barcode command", "9|QRCODE|Abc-123|0|0|300|90|F|TOP|20|2.5|T"}));
    // In a fresh parse there is nothing to take, so the missing positions and height are reported
    // and sent as 0, and the other fields come out F, BOTTOM and 0.
    EXPECT_EQ(ObjectsOf("<BARCODE TYPE=\"CODE 39\"></BARCODE>"),
              (Commands{"37|No position-x found in barcode command", "37|No position-y found in barcode command",
                        "37|No height found in barcode command", "9|CODE 39||0|0|0|0|F|BOTTOM|0|0|F"}));
}

TEST_F(XKVNTextElements, TheDataSourceDecidesTheBarcodeCommand)
{
    // The shared tail: x 150, y 300, height 150 and the default settings.
    const std::string fixed = "|150|300|150|0|F|BOTTOM|0|0|F";
    const struct {
        const char* source;
        std::string command;
    } cases[] = {
        {"<PROMPT-TEXT PROMPT=\"Serial?\" DEFAULT=\"0001\"/>", "23|CODE 39|0001" + fixed + "|Serial?"},
        {"<SEQUENCE START=\"7\" INCREMENT=\"1\" NUMBER-OF-LABELS=\"4\"/>", "24|CODE 39|" + fixed + "|7|1|4||"},
        {"<DATE-TIME DATE-TIME-FORMAT=\"3\"/>", "9|CODE 39|" + fixed},
    };
    for (const auto& c : cases) {
        // A prompt turns the 9 into a 23 with the default as data and the prompt last; a sequence
        // gives a 24 with start, increment and count and empty prefix and postfix; date-time
        // leaves a plain 9 with empty data and no report.
        EXPECT_EQ(ObjectsOf("<BARCODE " + kBarcodeAt + " TYPE=\"CODE 39\">" + Source(c.source) + "</BARCODE>"),
                  Commands{c.command})
            << c.source;
    }
}

} // namespace
