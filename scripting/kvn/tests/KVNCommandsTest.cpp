// The label commands of a KVN job: label-level keywords send theirs at
// once, objects when their block closes, with positions and sizes in
// printer dots; the date and time formats.
#include "KVNCommandBuilder.h"
#include "KvnParserFixture.h"

#include "easel/LabelRenderer.h"
#include "wince/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the parameterised suite: the script lines fed in, the commands the parse must return
// in order, and the lines the log must hold afterwards. The log defaults to empty, so a row that
// names no log also asserts that nothing was logged.
struct JobCase {
    const char* name;
    Lines lines;
    Commands commands;
    Lines log = {};
};

// gtest finds this overload by argument-dependent lookup and uses it to label a failing row by its
// name instead of printing the struct's bytes.
void PrintTo(const JobCase& c, std::ostream* os)
{
    *os << c.name;
}

// gtest builds a new fixture for each parameter, so label state can carry only between the lines
// of one row, never from one row into the next.
class KvnCommands : public KvnParserFixture, public ::testing::WithParamInterface<JobCase> {};

TEST_P(KvnCommands, GiveTheirCommands)
{
    // The lines are joined with bare LF ends; the keyword tests join theirs with CR LF, so both
    // line ends reach the parser.
    std::string script;
    for (const std::string& line : GetParam().lines) {
        script += line + "\n";
    }
    // The whole command list is compared in order, so a keyword that still sends after being
    // refused shows up: the second LABELOFFSET, refused for having a single value, repeats the
    // last offsets 30|30|60. Sizes scale at 300 dots per inch and are cut, not rounded: LABELWIDTH
    // 50 in millimetres is 50 / 25.4 * 300 = 590.55, sent as 590.
    EXPECT_EQ(Parse(script), GetParam().commands);
    EXPECT_EQ(LogLines(), GetParam().log);
}

// At 300 dots per inch; every job starts in inches.
INSTANTIATE_TEST_SUITE_P(LabelLevel, KvnCommands, ::testing::Values(
    JobCase{"tear or cut", {"TEARORCUTBETWEENEACHLABEL", "TEARORCUTATENDOFJOB X", "DONTTEARORCUT"},
            {"26|0", "26|1", "26|2"}},
    JobCase{"width and height in dots", {"LABELWIDTH 2", "LABELHEIGHT 1.5"}, {"16|600", "16|450"}},
    JobCase{"width in millimetres", {"SETUNITS MM", "LABELWIDTH 50"}, {"16|590"}},
    JobCase{"width in dots", {"SETUNITS DOTS", "LABELWIDTH 812"}, {"16|812"}},
    JobCase{"negative sends the width in dots", {"LABELWIDTH 2", "LABELHEIGHT 3", "SETUNITS MM", "LABELNEGATIVE"},
            {"16|600", "16|900", "28|600"}},
    JobCase{"negative before any width", {"LABELHEIGHT 2", "LABELNEGATIVE"}, {"16|600", "28|"}},
    JobCase{"speed and density as written", {"SETPRINTSPEED 3000", "SETPRINTDENSITY 100"}, {"33|3000", "34|100"}},
    JobCase{"mirror always asks for it", {"LABELMIRROR N"}, {"12|Y"}},
    JobCase{"rotation and orientation", {"LABELROTATE 180", "LABELORIENTATION landscape"},
            {"32|180", "29|LANDSCAPE"}},
    JobCase{"offsets in dots", {"LABELOFFSET 0.1, 0.2", "LABELOFFSET 0.5"}, {"30|30|60", "30|30|60"},
            {"Invalid Syntax for LABELOFFSET command: 0.5"}},
    JobCase{"supplies", {"MATCHTAPE t-100", "MATCHRIBBON R-2"}, {"36|T-100", "35|R-2"}},
    JobCase{"units send nothing", {"SETUNITS MM", "SETUNITS"}, {}},
    JobCase{"print quantity", {"STARTLABEL", "ENDLABEL 3", "STARTLABEL", "ENDLABEL"},
            {"1", "14|3", "5", "1", "14|1", "5"}},
    // A new label starts at the media's length, orientation and rotation.
    JobCase{"length, orientation and rotation reach every later label",
            {"LABELWIDTH 2", "LABELROTATE 90", "SETPRINTSPEED 3", "LABELORIENTATION L", "LABELHEIGHT 1",
             "STARTLABEL", "ENDLABEL", "LABELROTATE 180", "STARTLABEL"},
            {"16|600", "32|90", "33|3", "29|L", "16|300", "1", "16|300", "32|90", "29|L", "14|1", "5", "32|180", "1",
             "16|300", "32|180", "29|L"}},
    JobCase{"a negative length is the length; an empty one is not given",
            {"LABELNEGATIVE", "STARTLABEL", "LABELWIDTH 1", "LABELNEGATIVE", "STARTLABEL"},
            {"28|", "1", "16|300", "28|300", "1", "16|300"}}));

// Object keywords only fill the label data; one command with every field of the object is sent
// when its END keyword closes the block, after the 1 from STARTLABEL. Positions and sizes in
// inches are scaled, so POSITION 1.5, 0.25 gives 450|75, while under SETUNITS DOTS the same line
// is sent as 1.5|0.25. The text rows fix the order as width then height: AUTOSIZE 2, 1 (height 2,
// width 1) sends 300|600, and MANUAL 10, 50 in millimetres sends 590|118. Font names, image names
// and bar-code types and data are upper-cased, but text and prompts keep their case.
INSTANTIATE_TEST_SUITE_P(Objects, KvnCommands, ::testing::Values(
    JobCase{"shape", {"STARTLABEL", "STARTSHAPE", "SHAPETYPE RECTANGLE", "POSITION 1.5, 0.25", "WIDTH 1",
                      "HEIGHT 0.5", "LINETHICKNESS 3", "ROUNDEDCORNERS 2", "ROTATION 90", "ENDSHAPE"},
            {"1", "18|RECTANGLE|450|75|300|150|3|0|2|NONE|90"}},
    JobCase{"shape in dots", {"SETUNITS DOTS", "STARTLABEL", "STARTSHAPE", "SHAPETYPE DIAMOND", "POSITION 1.5, 0.25",
                              "ENDSHAPE"},
            {"1", "18|DIAMOND|1.5|0.25|0|0|1|0|0|NONE|0"}},
    JobCase{"line", {"STARTLABEL", "STARTLINE", "STARTPOINT 0, 1", "ENDPOINT 2, 1", "LINETHICKNESS 4", "ENDLINE"},
            {"1", "10|0|300|600|300|4"}},
    JobCase{"arrow", {"STARTLABEL", "STARTARROW", "ARROWTYPE ARROW_LEFT", "POSITION 1, 1", "WIDTH 1", "HEIGHT 0.5",
                      "ROTATION 45", "LINETHICKNESS 2", "DEGREESOFARC 90", "ROUNDEDCORNERS 1", "ARROWHEADLENGTH 3",
                      "ARROWHEADOVERHANG 4", "ARROWSTEMWIDTH 5", "ENDARROW"},
            {"1", "25|ARROW_LEFT|300|300|300|150|45|2|NONE|90|1|3|4|5"}},
    JobCase{"graphic", {"STARTLABEL", "STARTGRAPHICS", "IMAGENAME logo.bmp", "POSITION 0.5, 0.5", "WIDTH 1",
                        "HEIGHT 1", "STYLES REVERSE", "ENDGRAPHICS"},
            {"1", "27|LOGO.BMP|150|150|300|300|T"}},
    JobCase{"static text, sized in dots", {"STARTLABEL", "STARTTEXT", "TEXT Hello", "POSITION 1, 2", "FONTNAME Arial",
                                           "FONTTYPE AUTOSIZE 2, 1", "JUSTIFICATION L", "ROTATION 90",
                                           "BOUNDINGBOX T", "STYLES B,I,U,REVERSE,VERTICAL", "ENDTEXT"},
            {"1", "19|Hello|300|600|300|600|ARIAL|AUTOSIZE|0|L||90|T|1|T|T|T|T|T"}},
    JobCase{"manual text in millimetres", {"SETUNITS MM", "STARTLABEL", "STARTTEXT", "TEXT A",
                                           "FONTTYPE MANUAL 10, 50, 12", "ENDTEXT"},
            {"1", "19|A|0|0|590|118|Arial|MANUAL|12|C||0|F|1|F|F|F|F|F"}},
    JobCase{"prompted text", {"STARTLABEL", "STARTTEXT", "TEXT Default", "GETTEXT Your name?", "ENDTEXT"},
            {"1", "20|Default|0|0|0|0|Arial|FREEFORM|0|C||0|F|1|F|F|F|F|F|Your name?"}},
    JobCase{"serial text", {"STARTLABEL", "STARTTEXT", "GETSERIAL 7,2,3,No. ,!", "ENDTEXT"},
            {"1", "21||0|0|0|0|Arial|FREEFORM|0|C||0|F|1|F|F|F|F|F|7|2|3|No.|!"}},
    JobCase{"date and time text", {"STARTLABEL", "STARTTEXT", "GETDATETIME 7", "ENDTEXT", "STARTTEXT",
                                   "GETDATETIME 20", "ENDTEXT"},
            {"1", "22||0|0|0|0|Arial|FREEFORM|0|C||0|F|1|F|F|F|F|F|dddd, MMMM d, yyyy",
             "22||0|0|0|0|Arial|FREEFORM|0|C||0|F|1|F|F|F|F|F|MM/dd/yyyy"}},
    JobCase{"bar code", {"STARTLABEL", "STARTBARCODE", "BARCODETYPE Code 39", "DATA abc123", "POSITION 0.5, 1",
                         "HEIGHT 0.5", "ROTATION 90", "HUMANREADABLE T, TOP", "DENSITY 20", "RATIO 2.5",
                         "CHECKCHARACTER T", "ENDBARCODE"},
            {"1", "9|CODE 39|ABC123|150|300|150|90|T|TOP|20|2.5|T"}},
    JobCase{"prompted bar code", {"STARTLABEL", "STARTBARCODE", "BARCODETYPE QRCODE", "DATA 1", "GETTEXT Lot?",
                                  "ENDBARCODE"},
            {"1", "23|QRCODE|1|0|0|0|0|F|BOTTOM|0|0|F|Lot?"}},
    JobCase{"serial bar code", {"STARTLABEL", "STARTBARCODE", "BARCODETYPE CODE 128 AUTO", "GETSERIAL 100,1,50,SN,X",
                                "ENDBARCODE"},
            {"1", "24|CODE 128 AUTO||0|0|0|0|F|BOTTOM|0|0|F|100|1|50|SN|X"}}));

// The length already held in the label data is sent as it stands: it is not converted again under
// the job's units, so 1200 stays 1200 even after SETUNITS MM.
TEST_F(KvnParserFixture, ALabelLengthFromAnotherJobOfTheFamilyIsSentAsItStands)
{
    // Another language of the family left a length of 1200 dots.
    m_data.LabelLength = L"1200";
    EXPECT_EQ(Parse({"SETUNITS MM", "LABELNEGATIVE"}), (Commands{"28|1200"}));
}

// Each code is checked by rendering one fixed moment through easel::FormatDateTime rather than by
// comparing pattern strings, so a case passes whatever the pattern text is, as long as it prints
// the expected result.
TEST(KvnDateTimeFormats, ACodeGivesItsPatternAndAnyOtherMonthDayYear)
{
    // Saturday, 5 March 2016, 21:07:03, written out by hand in each format.
    SYSTEMTIME time{};
    time.wYear = 2016;
    time.wMonth = 3;
    // The day of the week is filled in by hand to agree with the date, so the day names for codes
    // 7 and 9 hold whether the formatter reads this field or works the day out itself.
    time.wDayOfWeek = 6;
    time.wDay = 5;
    // An hour of 21 tells the 12-hour codes from the 24-hour one: 9 or 09 with PM, against 21.
    time.wHour = 21;
    time.wMinute = 7;
    time.wSecond = 3;
    const struct {
        const wchar_t* code;
        const wchar_t* printed;
    } cases[] = {
        {L"0", L"3/5/2016"},
        {L"2", L"03/05/16"},
        {L"4", L"16/03/05"},
        {L"6", L"5-Mar-16"},
        {L"7", L"Saturday, March 5, 2016"},
        {L"9", L"Saturday, 5 March, 2016"},
        {L"11", L"9:07:03 PM"},
        {L"12", L"09:07:03 PM"},
        {L"13", L"21:07:03"},
        {L"15", L"03/05/16 9:07 PM"},
        {L"18", L"05.03.16 09:07 PM"},
        {L"19", L"09:07 PM"},
        // Only the exact keys count.
        {L"03", L"03/05/2016"},
        {L"20", L"03/05/2016"},
        {L"", L"03/05/2016"},
        {L" 1", L"03/05/2016"},
        {L"A", L"03/05/2016"},
    };
    for (const auto& c : cases) {
        // The wide code is narrowed only so that a failing case is labelled in gtest's output.
        EXPECT_EQ(easel::FormatDateTime(KVNCommandBuilder::GetDateTimeFormat(c.code), time), CString(c.printed))
            << wince::Narrow(c.code);
    }
}

} // namespace
