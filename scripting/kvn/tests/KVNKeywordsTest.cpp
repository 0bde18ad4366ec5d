// The KVN keywords that describe an object: the blocks each one is taken
// in, and the values each family stores in the label data or refuses.
#include "KvnParserFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Field = CString KVNData::*;

// Runs each case inside an open label, so object keywords are judged only by the block they
// follow; the fixture's label data is read afterwards through Attribute.
class KvnKeywords : public KvnParserFixture {
protected:
    // The lines inside an open label, as a new job with a fresh log.
    void Run(const Lines& lines)
    {
        // Only the log is cleared here, so LogLines holds just this run's messages.
        ClearLog();
        // STARTLABEL opens the label that the object blocks are started in; lines here end in CR
        // LF, against the bare LF of the commands test.
        std::string script = "STARTLABEL\r\n";
        for (const std::string& line : lines) {
            script += line + "\r\n";
        }
        // The returned commands are dropped: these tests judge a keyword by what it stored and
        // what it logged.
        Parse(script);
    }
};

// The block name used in failure messages, paired with the keyword that opens the block; each
// attribute case runs once in every block.
const std::vector<std::pair<std::string, std::string>> kBlocks = {
    {"shape", "STARTSHAPE"}, {"graphics", "STARTGRAPHICS"}, {"line", "STARTLINE"},
    {"arrow", "STARTARROW"}, {"text", "STARTTEXT"},         {"bar code", "STARTBARCODE"},
};

TEST_F(KvnKeywords, EachAttributeKeywordIsTakenOnlyInItsBlocks)
{
    const struct {
        const char* line;
        Field attribute;
        // The value the attribute holds once the line is taken. Pairs check one half, such as
        // StartY 2 from STARTPOINT 1, 2, and GETDATETIME 4 stores the pattern yy/MM/dd, not the
        // code.
        const char* stored;
        std::vector<std::string> blocks;
        // The exact message logged when the line comes in any block that is not listed.
        const char* refusal;
    } cases[] = {
        {"STARTPOINT 1, 2", &KVNData::StartY, "2", {"line"}, "No StartLine Defined, Cannot create StartPoint"},
        {"ENDPOINT 3, 4", &KVNData::EndX, "3", {"line"}, "No StartLine Defined, Cannot create EndPoint"},
        {"SHAPETYPE CIRCLE", &KVNData::ObjectType, "CIRCLE", {"shape"},
         "No StartShape Defined, Cannot create Shape Type"},
        {"ARROWTYPE ARROW_UP", &KVNData::ObjectType, "ARROW_UP", {"arrow"},
         "No StartShape Defined, Cannot create Arrow Type"},
        {"DEGREESOFARC 90", &KVNData::DegreesOfArc, "90", {"arrow"},
         "No StartShape Defined, Cannot create DegreesOfArc"},
        {"ARROWHEADLENGTH 5", &KVNData::ArrowHeadLength, "5", {"arrow"},
         "No StartShape Defined, Cannot create ArrowHeadLength"},
        {"ARROWHEADOVERHANG 6", &KVNData::ArrowHeadOverhang, "6", {"arrow"},
         "No StartShape Defined, Cannot create ArrowHeadOverhang"},
        {"ARROWSTEMWIDTH 7", &KVNData::ArrowStemWidth, "7", {"arrow"},
         "No StartShape Defined, Cannot create ArrowStemWidth"},
        {"POSITION 1.5, 2", &KVNData::PositionX, "1.5", {"shape", "graphics", "arrow", "text", "bar code"},
         "No StartShape Defined, Cannot create object Position"},
        {"IMAGENAME logo.bmp", &KVNData::FileName, "LOGO.BMP", {"graphics"},
         "No StartGraphics Defined, Cannot create object Imagename"},
        {"WIDTH 3", &KVNData::Width, "3", {"shape", "graphics", "arrow"},
         "No StartShape Defined, Cannot create ObjectWidth"},
        {"HEIGHT 4", &KVNData::Height, "4", {"shape", "graphics", "arrow", "bar code"},
         "No StartShape Defined, Cannot create ObjectHeight"},
        {"ROUNDEDCORNERS 2", &KVNData::RoundedCorners, "2", {"shape", "arrow"},
         "No StartShape Defined, Cannot create CornerRoundness"},
        {"LINETHICKNESS 9", &KVNData::LineThickness, "9", {"shape", "line", "arrow"},
         "No StartShape or StartLine Defined, Cannot create LineThickness"},
        {"ROTATION 90", &KVNData::Rotation, "90", {"shape", "arrow", "text", "bar code"},
         "No StartShape Defined, Cannot create ObjectRotation"},
        {"TEXT Hi", &KVNData::Data, "Hi", {"text"}, "No StartText Found. Please check your script"},
        {"FONTNAME Courier", &KVNData::FontName, "COURIER", {"text"}, "No StartText Found. Please check your script"},
        {"STYLES B", &KVNData::Bold, "T", {"graphics", "text"}, "No StartText Found. Please check your script"},
        {"JUSTIFICATION L", &KVNData::Align, "L", {"text"}, "No StartText Found. Please check your script"},
        {"FONTTYPE FREEFORM 12", &KVNData::FontSize, "12", {"text"}, "No StartText Found. Please check your script"},
        {"BOUNDINGBOX T", &KVNData::ShowBoundingBox, "T", {"text"}, "No StartText Found. Please check your script"},
        {"DATA 123", &KVNData::Data, "123", {"bar code"}, "No StartBarcode Found. Please check your script"},
        {"BARCODETYPE UPCA", &KVNData::ObjectType, "UPCA", {"bar code"},
         "No StartBarcode Found. Please check your script"},
        {"HUMANREADABLE T, TOP", &KVNData::HumanReadableLocation, "TOP", {"bar code"},
         "No StartBarcode Found. Please check your script"},
        {"DENSITY 20", &KVNData::Density, "20", {"bar code"}, "No StartBarcode Found. Please check your script"},
        {"RATIO 2.5", &KVNData::Ratio, "2.5", {"bar code"}, "No StartBarcode Found. Please check your script"},
        {"CHECKCHARACTER T", &KVNData::CheckCharacter, "T", {"bar code"},
         "No StartBarcode Found. Please check your script"},
        {"GETTEXT Name?", &KVNData::PromptText, "Name?", {"text", "bar code"},
         "No StartText or StartBarcode Found. Please check your script"},
        {"GETSERIAL 5,1,2", &KVNData::SequenceStart, "5", {"text", "bar code"},
         "No StartText or StartBarcode Found. Please check your script"},
        {"GETDATETIME 4", &KVNData::DateTimeFormat, "yy/MM/dd", {"text"},
         "No StartText or StartBarcode Found. Please check your script"},
    };
    for (const auto& c : cases) {
        for (const auto& [block, start] : kBlocks) {
            // The data test shows that ResetAllDefaults keeps DateTimeFormat, so without this a
            // pattern stored in an earlier run could still read yy/MM/dd when a later GETDATETIME
            // is refused.
            m_data.DateTimeFormat.Empty();
            Run({start, c.line});
            const bool taken = std::find(c.blocks.begin(), c.blocks.end(), block) != c.blocks.end();
            const std::string where = std::string(c.line) + " in a " + block + " block";
            if (taken) {
                EXPECT_EQ(Attribute(c.attribute), c.stored) << where;
                EXPECT_EQ(LogLines(), Lines{}) << where;
            } else {
                // A refusal need only leave the attribute short of the value the line would store;
                // the log must then hold exactly the case's message and nothing else.
                EXPECT_NE(Attribute(c.attribute), c.stored) << where;
                EXPECT_EQ(LogLines(), Lines{c.refusal}) << where;
            }
        }
    }
}

// Pairs are cut at the first comma only, and each half is trimmed: 1, 2, 3 gives 1 and 2, 3, and a
// lone comma gives two empty halves without a log line. A line with no comma is refused and
// logged, and the attributes keep what they had: the 4 and 5 from the line before, or the line
// block's 0.
TEST_F(KvnKeywords, PairsAreCutAtTheirFirstComma)
{
    const struct {
        Lines lines;
        std::string first, second;
        Lines log;
    } cases[] = {
        {{"STARTSHAPE", "POSITION 1.5, 2"}, "1.5", "2", {}},
        {{"STARTSHAPE", "POSITION 1, 2, 3"}, "1", "2, 3", {}},
        {{"STARTSHAPE", "POSITION ,"}, "", "", {}},
        {{"STARTSHAPE", "POSITION 4, 5", "POSITION 1.5"}, "4", "5", {"Invalid Syntax for POSITION command: 1.5"}},
        {{"STARTLINE", "STARTPOINT 7"}, "0", "0", {"Invalid Syntax for STARTPOINT command: 7"}},
    };
    for (const auto& c : cases) {
        Run(c.lines);
        // A STARTLINE case is read through StartX and StartY, every other case through the
        // position.
        const bool line = c.lines[0] == "STARTLINE";
        EXPECT_EQ(Attribute(line ? &KVNData::StartX : &KVNData::PositionX), c.first) << c.lines.back();
        EXPECT_EQ(Attribute(line ? &KVNData::StartY : &KVNData::PositionY), c.second) << c.lines.back();
        EXPECT_EQ(LogLines(), c.log) << c.lines.back();
    }
    // HUMANREADABLE needs its pair too: a lone T is refused, and the flag stays at the bar-code
    // block's F.
    Run({"STARTBARCODE", "HUMANREADABLE T"});
    EXPECT_EQ(Attribute(&KVNData::HumanReadable), "F");
    EXPECT_EQ(LogLines(), Lines{"Invalid Syntax for HUMAN READABLE command: T"});
}

// Eight shape names and seven arrow names are taken, upper-cased first. Any other name, or none,
// is logged as upper-cased and leaves ObjectType empty; an empty name leaves two spaces in the
// message.
TEST_F(KvnKeywords, ShapeAndArrowNamesAreThoseTheSessionDraws)
{
    const struct {
        const char* line;
        const char* stored;
        const char* log;
    } cases[] = {
        {"SHAPETYPE RECTANGLE", "RECTANGLE", nullptr},
        {"SHAPETYPE circle", "CIRCLE", nullptr},
        {"SHAPETYPE CROSS", "CROSS", nullptr},
        {"SHAPETYPE NOT", "NOT", nullptr},
        {"SHAPETYPE TRIANGLE", "TRIANGLE", nullptr},
        {"SHAPETYPE STAR", "STAR", nullptr},
        {"SHAPETYPE SEAL", "SEAL", nullptr},
        {"SHAPETYPE DIAMOND", "DIAMOND", nullptr},
        {"SHAPETYPE ROUNDRECTANGLE", "", "Invalid Shape Type, ROUNDRECTANGLE unsupported"},
        {"SHAPETYPE NOTCH", "", "Invalid Shape Type, NOTCH unsupported"},
        {"SHAPETYPE POLYGON", "", "Invalid Shape Type, POLYGON unsupported"},
        {"SHAPETYPE", "", "Invalid Shape Type,  unsupported"},
        {"ARROWTYPE arrow_up", "ARROW_UP", nullptr},
        {"ARROWTYPE ARROW_RIGHT", "ARROW_RIGHT", nullptr},
        {"ARROWTYPE ARROW_LEFT", "ARROW_LEFT", nullptr},
        {"ARROWTYPE ARROW_DOWN", "ARROW_DOWN", nullptr},
        {"ARROWTYPE ARROW_CLOCKWISE", "ARROW_CLOCKWISE", nullptr},
        {"ARROWTYPE ARROW_COUNTERCLOCKWISE", "ARROW_COUNTERCLOCKWISE", nullptr},
        {"ARROWTYPE ARROW_BOTHDIRECTIONS", "ARROW_BOTHDIRECTIONS", nullptr},
        {"ARROWTYPE RIGHTARROW", "", "Invalid Arrow Type, RIGHTARROW unsupported"},
    };
    for (const auto& c : cases) {
        // A prefix test: ARROWTYPE lines open an arrow block, and every other line opens a shape
        // block.
        const bool arrow = std::string(c.line).rfind("ARROWTYPE", 0) == 0;
        Run({arrow ? "STARTARROW" : "STARTSHAPE", c.line});
        EXPECT_EQ(Attribute(&KVNData::ObjectType), c.stored) << c.line;
        EXPECT_EQ(LogLines(), c.log ? Lines{c.log} : Lines{}) << c.line;
    }
}

// STYLES takes a comma list of B, I, U, VERTICAL and REVERSE, each switching its flag to T; the
// test keys them by first letter. An empty item between commas is logged by its empty name while
// the items around it still count. A trailing comma is not logged, an unknown word such as BOLD
// sets nothing, and a bare STYLES sets nothing and logs nothing.
TEST_F(KvnKeywords, StylesSwitchFlagsOnUntilTheNextText)
{
    using Flags = std::map<std::string, std::string>;
    const struct {
        const char* line;
        Flags flags;
        Lines log;
    } cases[] = {
        {"STYLES B, I", {{"B", "T"}, {"I", "T"}}, {}},
        {"STYLES U,VERTICAL,REVERSE", {{"U", "T"}, {"V", "T"}, {"R", "T"}}, {}},
        {"STYLES B,,I", {{"B", "T"}, {"I", "T"}}, {"Invalid parameter for Font Style: "}},
        {"STYLES B,", {{"B", "T"}}, {}},
        {"STYLES BOLD", {}, {"Invalid parameter for Font Style: BOLD"}},
        {"STYLES", {}, {}},
    };
    // Maps each test key to the attribute it checks; a flag missing from a case's map must read F.
    const std::vector<std::pair<std::string, Field>> names = {{"B", &KVNData::Bold},
                                                                  {"I", &KVNData::Italic},
                                                                  {"U", &KVNData::Underline},
                                                                  {"V", &KVNData::VerticalText},
                                                                  {"R", &KVNData::ReverseText}};
    for (const auto& c : cases) {
        Run({"STARTTEXT", c.line});
        for (const auto& [name, attribute] : names) {
            EXPECT_EQ(Attribute(attribute), c.flags.count(name) ? "T" : "F") << c.line << " " << name;
        }
        EXPECT_EQ(LogLines(), c.log) << c.line;
    }
    // A graphic's REVERSE stays on until a text block starts.
    Run({"STARTGRAPHICS", "STYLES REVERSE", "STARTGRAPHICS"});
    // The second STARTGRAPHICS leaves the flag on, which agrees with the graphics reset in the
    // data test, whose set has no ReverseText.
    EXPECT_EQ(Attribute(&KVNData::ReverseText), "T");
}

// A refused or empty value leaves the attribute as it was. An empty JUSTIFICATION keeps C without
// a log line, a lower-case left is logged as LEFT and keeps C, and an empty FONTNAME is logged
// while the stored name stays Arial.
TEST_F(KvnKeywords, JustificationAndFontNameKeepTheirValueWhenRefused)
{
    const struct {
        const char* line;
        const char* align;
        const char* font;
        Lines log;
    } cases[] = {
        {"JUSTIFICATION R", "R", "Arial", {}},
        {"JUSTIFICATION", "C", "Arial", {}},
        {"JUSTIFICATION left", "C", "Arial",
         {"Invalid Text Justification Parameter:LEFT Justification will be set to default value"}},
        {"FONTNAME", "C", "Arial", {"Not Font Name defined, Font name will be set to SystemDefault"}},
    };
    for (const auto& c : cases) {
        Run({"STARTTEXT", c.line});
        EXPECT_EQ(Attribute(&KVNData::Align), c.align) << c.line;
        EXPECT_EQ(Attribute(&KVNData::FontName), c.font) << c.line;
        EXPECT_EQ(LogLines(), c.log) << c.line;
    }
}

// FONTTYPE picks the sizing mode and reads its numbers according to it: AUTOSIZE takes height and
// width with size 0, FREEFORM takes a size with height and width at 75, and MANUAL takes height,
// width and size. FREEFORM without a size stores an empty size. Any failure falls back to
// FREEFORM, 75 by 75, at size 36, which are the text-sizing reset's values.
TEST_F(KvnKeywords, FontTypeSetsTheSizingModeAndItsNumbers)
{
    // This note is appended to the failing line's message with no separator, as the expected lines
    // show.
    const std::string fallback = "Style defaulted to FreeForm with 1/2 inch font size";
    const struct {
        const char* line;
        const char* sizing;
        const char* height;
        const char* width;
        const char* size;
        Lines log;
    } cases[] = {
        {"FONTTYPE AUTOSIZE 2, 1", "AUTOSIZE", "2", "1", "0", {}},
        {"FONTTYPE FREEFORM 12", "FREEFORM", "75", "75", "12", {}},
        {"FONTTYPE FREEFORM", "FREEFORM", "75", "75", "", {}},
        {"FONTTYPE MANUAL 1, 2, 24", "MANUAL", "1", "2", "24", {}},
        {"FONTTYPE AUTOSIZE 2", "FREEFORM", "75", "75", "36",
         {"Invalid Syntax for AUTOSIZE command: 2", "Invalid FontStyle: AUTOSIZE 2" + fallback}},
        {"FONTTYPE MANUAL 5", "FREEFORM", "75", "75", "36",
         {"Invalid Syntax for AUTOSIZE command: 5", "Invalid Syntax for AUTOSIZE command: 5",
          "Invalid FontStyle: MANUAL 5" + fallback}},
        {"FONTTYPE 12", "FREEFORM", "75", "75", "36", {"Invalid FontStyle: 12" + fallback}},
    };
    for (const auto& c : cases) {
        Run({"STARTTEXT", c.line});
        EXPECT_EQ(Attribute(&KVNData::TextSizing), c.sizing) << c.line;
        EXPECT_EQ(Attribute(&KVNData::Height), c.height) << c.line;
        EXPECT_EQ(Attribute(&KVNData::Width), c.width) << c.line;
        EXPECT_EQ(Attribute(&KVNData::FontSize), c.size) << c.line;
        // MANUAL 5 logs the AUTOSIZE syntax message twice before the fallback note, so the log is
        // compared in full and in order.
        EXPECT_EQ(LogLines(), c.log) << c.line;
    }
}

// Start, increment and count must be whole numbers: a leading minus is allowed and a plus is
// refused. Prefix and suffix are trimmed, so Lot with its space becomes Lot, and fields past the
// fifth are ignored. Fewer than three fields is a syntax error and a bad number is a parameter
// error; either way the five values read 0, 1, 1 and two empties, the bar-code reset's values.
TEST_F(KvnKeywords, SerialValuesAreThreeWholeNumbersAndTwoTexts)
{
    const struct {
        const char* line;
        std::vector<std::string> stored; // start, increment, count, prefix, postfix
        Lines log;
    } cases[] = {
        {"GETSERIAL -5,1,10,Lot ,A", {"-5", "1", "10", "Lot", "A"}, {}},
        {"GETSERIAL 100, 2, 50", {"100", "2", "50", "", ""}, {}},
        {"GETSERIAL 1,1,5,P,S,more", {"1", "1", "5", "P", "S"}, {}},
        {"GETSERIAL 1,1", {"0", "1", "1", "", ""}, {"Invalid Syntax for GetSerial command: 1,1"}},
        {"GETSERIAL 1,+1,5", {"0", "1", "1", "", ""}, {"Invalid parameter(s) for GetSerial command: 1,+1,5"}},
        {"GETSERIAL 1,,5", {"0", "1", "1", "", ""}, {"Invalid parameter(s) for GetSerial command: 1,,5"}},
        {"GETSERIAL 1-,1,5", {"0", "1", "1", "", ""}, {"Invalid parameter(s) for GetSerial command: 1-,1,5"}},
    };
    for (const auto& c : cases) {
        Run({"STARTBARCODE", c.line});
        // All five are compared as one vector, so a failure shows the whole set at once.
        EXPECT_EQ((std::vector<std::string>{Attribute(&KVNData::SequenceStart), Attribute(&KVNData::SequenceIncrement),
                                            Attribute(&KVNData::NumberOfLabels), Attribute(&KVNData::Prefix),
                                            Attribute(&KVNData::Postfix)}),
                  c.stored)
            << c.line;
        EXPECT_EQ(LogLines(), c.log) << c.line;
    }
}

} // namespace
