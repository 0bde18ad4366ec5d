// The ZPL field, text, graphic and job-setting commands: the label commands
// each job gives, the defaults they take, and their error reports.
#include "ZplParserFixture.h"

#include <gtest/gtest.h>

namespace {

// Text fields at 203 dpi: the font size is the point size at which the
// characters are as high as ^A asks.
INSTANTIATE_TEST_SUITE_P(
    TextFields, ZplJobs,
    ::testing::Values(
        JobCase{"^FO10,10^A0N,30,20^FDHello, World^FS",
                {"19|Hello, World|10|10|20|30|Arial|FREEFORM|11|L||0|F|1|F|F|F|F|F"}},
        JobCase{"^FO10,10^A0N,60,40^FD  spaced  ^FS", {"19|spaced|10|10|40|60|Arial|FREEFORM|21|L||0|F|1|F|F|F|F|F"}},
        // The later ^A replaces the earlier one; orientation R turns by 270.
        JobCase{"^A0N,30^A0R,40,40^FO0,0^FDX^FS", {"19|X|0|0|40|40|Arial|FREEFORM|14|L||270|F|1|F|F|F|F|F"}},
        JobCase{"^FO0,0^ADB,36,20^FDX^FS", {"19|X|0|0|20|36|Times New Roman|FREEFORM|13|L||90|F|1|F|F|F|F|F"}},
        JobCase{"^FO0,0^AbI^FDX^FS", {"19|X|0|0|5|9|Courier New|FREEFORM|3|L||180|F|1|F|F|F|F|F"}},
        JobCase{"^FO0,0^A0x,20,10^FDX^FS", {"19|X|0|0|10|20|Arial|FREEFORM|7|L||0|F|1|F|F|F|F|F"}},
        // Only the field right after ^A is text.
        JobCase{"^A0N,30,20^FO10,10^FDA^FS^FO10,50^FDB^FS",
                {"19|A|10|10|20|30|Arial|FREEFORM|11|L||0|F|1|F|F|F|F|F",
                 "37|ERROR CREATING FIELD DATA, NO FONT DEFINED: B"}},
        // A refused ^A (a height that is no number) still makes the text.
        JobCase{"^FO0,0^A0N,big^FDX^FS", {"19|X|0|0|5|big|Arial|FREEFORM|36|L||0|F|1|F|F|F|F|F"}},
        JobCase{"^FO0,0^A0N,1,2,3^FDX^FS",
                {"37|Incorrect Number of Parameters for SCALABLE/BITMAPPED FONT",
                 "19|X|0|0|2|1|Arial|FREEFORM|1|L||0|F|1|F|F|F|F|F"}},
        // Field data with nothing to show it: reported, not silently lost.
        JobCase{"^FO10,10^FDHello^FS", {"37|ERROR CREATING FIELD DATA, NO FONT DEFINED: Hello"}},
        JobCase{"^FO10,10^FD ^FS^FO0,0^GB5,5^FD^FS", {"18|RECTANGLE|0|0|5|5|1|B|0||"}},
        JobCase{"^A0N,30,20^FDX^FS^XZ", {"37|ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED"}},
        // The origin stays across fields and labels, until the next ^FO.
        JobCase{"^FO7,8^FS^XA^A0^FO^FDX", {"1", "19|X|0|0|5|9|Arial|FREEFORM|3|L||0|F|1|F|F|F|F|F"}},
        JobCase{"^FO7,8^FO1.5,2^A0^FDX", {"19|X|7|8|5|9|Arial|FREEFORM|3|L||0|F|1|F|F|F|F|F"}},
        JobCase{"^FO1,2,3^FS", {"37|Incorrect Number of Parameters for FIELD ORIGIN"}}));

// ^CF stores the default font in the label data, where it outlasts the job that set it. A later ^A
// with no parameters takes name "0", height 60 and width 40.
TEST_F(ZplParserFixture, ADefaultFontCarriesOverToLaterJobs)
{
    Parse("^XA^CF0,60,40^XZ");
    // "0" is not in the font table, so the font is Arial. The 60-dot height at 203 dpi gives
    // (60*72+101)/203 = 21 points.
    EXPECT_EQ(Parse("^FO0,0^A^FDX^FS"), (Commands{"19|X|0|0|40|60|Arial|FREEFORM|21|L||0|F|1|F|F|F|F|F"}));
    // Refused: a height that is no whole number, too many parameters.
    Parse("^CFB,x,1");
    // A height of "x" is not a whole number, so the command is refused without a log line and the
    // name stays "0".
    EXPECT_EQ(m_data.GetDefaultFontName(), CString(L"0"));
    // Four parameters exceed the three that ^CF takes, so the command is refused and this count
    // error is logged.
    Parse("^CFB,1,2,3");
    EXPECT_EQ(m_data.GetDefaultFontName(), CString(L"0"));
    // Only the count error is logged; the refusal for a non-number height is silent.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Incorrect Number of Parameters for CHANGE ALPHANUMERIC DEFAULT FONT"}));
}

TEST_F(ZplParserFixture, TheFontSizeFollowsTheHeightAtThePrintersResolution)
{
    // The point size is (height*72 + dpi/2)/dpi. 30 dots gives 11 at 203 dpi and 7 at 300 dpi, and
    // 300 dots at 300 dpi gives 72. A zero or negative height keeps the default 36. 99999999 is
    // first cut to 32000 dots, giving 2304101/203 = 11350.
    const struct {
        const char* job;
        int dpi;
        const char* points;
    } cases[] = {{"^A0N,30", 203, "11"}, {"^A0N,30", 300, "7"}, {"^A0N,300", 300, "72"},
                 {"^A0N,0", 203, "36"},  {"^A0N,-5", 203, "36"}, {"^A0N,99999999", 203, "11350"}};
    for (const auto& c : cases) {
        // The second argument to Parse sets the printer's resolution for this run.
        const Commands commands = Parse(std::string("^FO0,0") + c.job + "^FDX^FS", c.dpi);
        // ASSERT ends the test if there is not exactly one command, so commands[0] below is always
        // present.
        ASSERT_EQ(commands.size(), 1u) << c.job;
        // In a text command, the point size comes right after the sizing field, so it is matched
        // between "|FREEFORM|" and the next bar.
        EXPECT_NE(commands[0].find(std::string("|FREEFORM|") + c.points + "|"), std::string::npos)
            << c.job << " at " << c.dpi << ": " << commands[0];
    }
}

// A circle repeats its diameter as both width and height. A diagonal line becomes two end points
// and a thickness. Leaning L it falls: start (10,20), end (110,70). Leaning R or "/" it rises from
// (10,70) to (110,20). Coordinates are clamped to int, so 2147483000+1000 prints as 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Graphics, ZplJobs,
    ::testing::Values(
        JobCase{"^FO10,10^GB200,100,3^FS", {"18|RECTANGLE|10|10|200|100|3|B|0||"}},
        JobCase{"^FO10,10^GB^FS", {"18|RECTANGLE|10|10|1|1|1|B|0||"}},
        JobCase{"^FO0,0^GB50,50,2,W,8^FS", {"18|RECTANGLE|0|0|50|50|2|W|8||"}},
        JobCase{"^FO0,0^GC50^FS", {"18|CIRCLE|0|0|50|50|1|B|||"}},
        JobCase{"^FO0,0^GC^FS", {"18|CIRCLE|0|0|3|3|1|B|||"}},
        JobCase{"^FO5,6^GE80,40,2^FS", {"18|CIRCLE|5|6|80|40|2|B|||"}},
        JobCase{"^FO10,20^GD100,50,2,B,L^FS", {"10|10|20|110|70|2"}},
        JobCase{"^FO10,20^GD100,50,2,B,r^FS", {"10|10|70|110|20|2"}},
        JobCase{"^FO10,20^GD100,50,2,B,/^FS", {"10|10|70|110|20|2"}},
        JobCase{"^FO10,20^GD100,50^FS", {"10|10|70|110|20|1"}},
        JobCase{"^FO2147483000,0^GD1000,1000^FS", {"10|2147483000|1000|2147483647|0|1"}},
        // One object per field: a second needs its own ^FO.
        JobCase{"^FO10,10^GB100,100,2^GB50,50,2^FS",
                {"18|RECTANGLE|10|10|100|100|2|B|0||", "37|ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED"}},
        // A refused graphic closes the field.
        JobCase{"^FO0,0^GB1,2,3,B,0,9^GB1,1^FS",
                {"37|Incorrect Number of Parameters for RECTANGLE", "37|ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED"}},
        JobCase{"^FO0,0^GBx,10^GC5^FS", {"37|ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED"}},
        JobCase{"^FO0,0^GC5,1,B,X^FS", {"37|Incorrect Number of Parameters for CIRCLE"}},
        JobCase{"^FO0,0^GE1,1,1,B,X^FS", {"37|Incorrect Number of Parameters for ELLIPSE"}},
        JobCase{"^FO0,0^GD1,1,1,B,R,X^FS", {"37|Incorrect Number of Parameters for DIAGONAL LINE"}},
        JobCase{"^FO0,0^GE1.5^FS^FO0,0^GD1,x^FS", {}}));

// Each case gives "1" for ^XA and then the generic field-data report, while the log holds the
// graphic's own message from its table entry.
TEST_F(ZplParserFixture, AGraphicWithoutOriginEndsTheRunWithItsOwnLogLineAndTheFieldDataReport)
{
    const struct {
        const char* job;
        const char* log;
    } cases[] = {
        {"^GB1,1", "ERROR CREATING RECTANGLE, NO FIELD ORIGIN DEFINED"},
        {"^GC1", "ERROR CREATING CIRCLE, NO FIELD ORIGIN DEFINED"},
        {"^GE1,1", "ERROR CREATING ELLIPSE, NO FIELD ORIGIN DEFINED"},
        {"^GD1,1", "ERROR CREATING DIAGONAL LINE, NO FIELD ORIGIN DEFINED"},
    };
    // Log lines build up over every Parse call, so the expected list grows with each case and is
    // compared once at the end.
    std::vector<std::string> logged;
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(std::string("^XA") + c.job + "^XZ"),
                  (Commands{"1", "37|ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED"}))
            << c.job;
        logged.push_back(c.log);
    }
    EXPECT_EQ(LogLines(), logged);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ZplJobs,
    ::testing::Values(
        JobCase{"^PQ", {"14|1|0|0|N"}},
        JobCase{"^PQ5,1,,Y", {"14|5|1|0|Y"}},
        JobCase{"^PQ2.5^PQ1,2,3,N,5",
                {"37|Incorrect Number of Parameters for PRINT QUANTITY"}},
        JobCase{"^LL600^LL^LL-1", {"16|600", "16|", "16|-1"}},
        JobCase{"^LL600,1^LL6.5", {"37|Incorrect Number of Parameters for LABEL LENGTH"}},
        JobCase{"~TA-20~TA~TA1,2", {"17|-20", "17|", "37|Incorrect Number of Parameters for TEAROFF ADJUST"}},
        JobCase{"^POI^POi^PON^PO", {"32|180", "32|180", "32|0", "32|0"}},
        JobCase{"^PMY^PM^PMY,N", {"12|Y", "12|N", "37|Incorrect Number of Parameters for PRINT MIRROR"}},
        JobCase{"^FR~WC^FXa comment, ^with^FO", {"28|", "15", "37|Unsupported command: ^with"}},
        JobCase{"^GFA,8,8,1,FFFF0000", {"27|ZLOGO.BMP|0|0|300|300|N"}},
        // The parser's clock stands at 7 March 2026, 09:05:04.
        JobCase{"^ST", {"11|3|7|2026|9|5|4|M"}},
        JobCase{"^ST12,25,,,,,A", {"11|12|25|2026|9|5|4|A"}},
        JobCase{"^STx^ST1,2,3,4,5,6,7,8", {"37|Incorrect Number of Parameters for SET DATE AND TIME"}},
        JobCase{"^MUD^MUI,300,300,1^MUX", {"37|Incorrect Number of Parameters for ParseUnitsOfMeasure"}},
        JobCase{"^FWR,1", {"37|Incorrect Number of Parameters for Field Orientation"}}));

} // namespace
