// The JPL parser's frame: lines and fields, sample fields, units, label
// framing and the end of a job, the label and print settings, images,
// skipped and unsupported lines, and the factory's JPL parser.
#include "CParserFactory.h"
#include "JplParserFixture.h"
#include "ScriptLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Narrows each field to std::string so a whole list compares with an expected Lines value and
// prints on failure.
Lines Shown(const JPLFields& list)
{
    Lines shown;
    for (const CString& item : list) {
        shown.push_back(wince::Narrow(item.str()));
    }
    return shown;
}

// Lines start at column 0 with "//" or ";" are dropped, while indented ones stay. A lone carriage
// return inside a line is removed, so "A\r1" becomes "A1".
TEST(JplLinesOfAJob, CutAtLineFeedsWithoutCommentLines)
{
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"J\r\nT 1\r\nJZ", {"J", "T 1", "JZ"}},
        // The break after the last line makes no line; blank lines stay.
        {"J\r\n\r\nA 1\r\n", {"J", "", "A 1"}},
        {"J\n\n", {"J", ""}},
        {"\nJ", {"J"}},
        {"", {}},
        {"\r\n", {""}},
        {"// comment\n;comment\n  // indented\n  ;indented\nJ", {"  // indented", "  ;indented", "J"}},
        {"A\r1\nB", {"A1", "B"}},
    };
    for (const auto& c : cases) {
        JPLLines lines;
        CJPLParser::CutIntoLines(CString(c.text), &lines);
        EXPECT_EQ(Shown(lines), c.lines) << c.text;
    }
}

// SplitFields returns the field count, which must equal the number of fields it stores. The
// command letter is split from what follows ("JZ" gives "J" and "Z"). Sample fields are replaced
// while splitting, so "[ZIP]" becomes "12345" and "[I]" becomes empty.
TEST(JplFields, SplitAtSeparatorsKeepingColonsAndBrackets)
{
    const struct {
        const char* line;
        Lines fields;
    } cases[] = {
        {"T:NAME;10,20,0,3,12;Hello [ZIP] you",
         {"T", ":NAME", "10", "20", "0", "3", "12", "Hello", "12345", "you"}},
        {"JZ", {"J", "Z"}},
        {"J", {"J"}},
        {"", {}},
        {"m i", {"m", "i"}},
        {"S l1;0,0,68,71,100", {"S", "l1", "0", "0", "68", "71", "100"}},
        {"G 100,100,0;C:50,0,10", {"G", "100", "100", "0", "C", ":50", "0", "10"}},
        // Blanks between separators give an empty field; adjacent separators none.
        {"A 1, ,2,,3;;4", {"A", "1", "", "2", "3", "4"}},
        // Separators inside brackets do not separate; an unclosed bracket
        // runs to the end of the line.
        {"T [a,b;c:d] x", {"T", "", "[a,b;c:d]", "x"}},
        {"T x [open, still", {"T", "x", "[open, still"}},
        {"T [FIRST NAME],[I]", {"T", "", "Alex", ""}},
    };
    for (const auto& c : cases) {
        JPLFields fields;
        EXPECT_EQ(CJPLParser::SplitFields(CString(c.line), &fields), static_cast<int>(c.fields.size())) << c.line;
        EXPECT_EQ(Shown(fields), c.fields) << c.line;
    }
}

// The value is replaced in place. Matching is case-sensitive ("[zip]" stays as is), and the first
// known name the field contains wins: "[CITY STATE]" gives Springfield, not NY.
TEST(JplSampleFields, ReplaceTheFirstNameTheFieldHolds)
{
    const struct {
        const char* field;
        const char* value;
    } cases[] = {
        {"[FIRST NAME]", "Alex"},        {"[FNAME]", "Alex"},        {"[LAST NAME]", "Morgan"},
        {"[LNAME]", "Morgan"},           {"[ZIP CODE]", "12345"},    {"[ZIP]", "12345"},
        {"[STREET]", "1 Main Street"},   {"[STATE]", "NY"},          {"[I]", ""},
        // "CITY" comes before "STATE" and "STREET ADDRESS".
        {"[CITY STATE]", "Springfield"}, {"[STATE ZIP CODE]", "NY"}, {"[Name]", "[Name]"},
        {"[zip]", "[zip]"},
    };
    for (const auto& c : cases) {
        CString field(c.field);
        CJPLParser::GetSampleFieldValue(field);
        EXPECT_EQ(wince::Narrow(field.str()), c.value) << c.field;
    }
}

// Each case runs as its own job, "J" then the line. The expected commands are framed by "1" before
// and "2", "5" after, and the log must match line for line.
TEST_P(JplLines, GiveTheirCommands)
{
    const LineCase& c = GetParam();
    Commands expected{"1"};
    expected.insert(expected.end(), c.commands.begin(), c.commands.end());
    expected.insert(expected.end(), {"2", "5"});
    EXPECT_EQ(Parse("J\n" + c.line + "\n"), expected);
    EXPECT_EQ(LogLines(), c.log);
}

// Units, settings and images at 300 dpi: 10 mm are 118 dots.
INSTANTIATE_TEST_SUITE_P(
    Settings, JplLines,
    ::testing::Values(
        LineCase{"D 10,20", {"30|118|236"}},
        LineCase{"mi\nD 1,2", {"30|300|600"}},
        LineCase{"m i\nD 1.5,0.5", {"30|450|150"}},
        LineCase{"mi\nmm\nD 10,20", {"30|118|236"}},
        LineCase{"m d\nD 10.5,20", {"30|10.5|20"}},
        LineCase{"mx\nD 10,20", {"30|10|20"}},
        LineCase{"MM\nD 10,20", {"30|118|236"}, {"Unsupported command: MM"}},
        LineCase{"m\nD 10,20", {"30|118|236"}, {"Too few values: m"}},
        LineCase{"S l1;0,0,68,71,100", {"16|1181", "30|0|0"}},
        LineCase{"S e1;5,10,68,71,100", {"16|1181", "30|59|118"}},
        LineCase{"S 5,10,68,71,100", {"16|1181", "30|59|118"}},
        LineCase{"S l1;0,0,68", {}, {"Too few values: S l1;0,0,68"}},
        LineCase{"S l1;0,0,68,71", {}, {"Too few values: S l1;0,0,68,71"}},
        LineCase{"A 3", {"14|3"}},
        LineCase{"A", {}, {"Too few values: A"}},
        LineCase{"D 10", {}, {"Too few values: D 10"}},
        LineCase{"O R,R", {"32|180", "32|180"}},
        LineCase{"O R180,X,r", {"32|180"}},
        LineCase{"O", {}},
        LineCase{"I:LOGO.BMP;10,20,0", {"27|LOGO.BMP|118|236|300|300|N"}},
        LineCase{"I:LOGO.BMP;10,20,0,30,40", {"27|LOGO.BMP|118|236|354|472|N"}},
        LineCase{"I:LOGO.BMP;10", {}, {"Too few values: I:LOGO.BMP;10"}},
        // An image is a file of the graphics store, and nothing else.
        LineCase{"I ..\\..\\registry.dat;1,1,0",
                 {},
                 {"Image not placed, \"..\\..\\registry.dat\" is not a file name of the graphics store: "
                  "I ..\\..\\registry.dat;1,1,0"}},
        LineCase{"I Graphics/LOGO.BMP;1,1,0",
                 {},
                 {"Image not placed, \"Graphics/LOGO.BMP\" is not a file name of the graphics store: "
                  "I Graphics/LOGO.BMP;1,1,0"}},
        LineCase{"I:..;1,1,0", {}, {"Image not placed, \"..\" is not a file name of the graphics store: I:..;1,1,0"}}));

// A line containing "<ABC>" starts a skipped block up to a line containing "</ABC>", even with
// other text around the tags. An empty line is logged as an unsupported command with empty text.
INSTANTIATE_TEST_SUITE_P(
    SkippedAndUnsupportedLines, JplLines,
    ::testing::Values(
        LineCase{"  // indented comment", {}},
        LineCase{"<ABC>\nA 1\nA 2\nA 3\n</ABC>\nA 4", {"14|4"}},
        LineCase{"x <ABC> y\nA 1\nend </ABC> here", {}},
        LineCase{"", {}, {"Unsupported command: "}},
        LineCase{"  ;indented", {}, {"Unsupported command: ;indented"}},
        LineCase{"M 1", {}, {"Unsupported command: M 1"}},
        LineCase{"z", {}, {"Unsupported command: z"}},
        LineCase{"C 1,2", {}, {"Unsupported command: C 1,2"}},
        LineCase{"H", {}, {"Unsupported command: H"}},
        LineCase{"H 100", {}, {"Unsupported command: H 100"}},
        LineCase{"X 1", {}, {"Unsupported command: X 1"}},
        LineCase{"a 1", {}, {"Unsupported command: a 1"}},
        // Mid-job the label is ended, and only printed at the job's end.
        LineCase{"JZ\nA 2", {"2", "14|2"}}));

// Fixture for cases that run several lines or jobs through one parser.
class JplParser : public JplParserFixture {};

// JZ gives one "2" and the job's end another before "5". The text's top 136 is its baseline of 20
// mm (236 dots) less its size of 100 dots.
TEST_F(JplParser, PrintsOnceAfterAllOfItsLines)
{
    EXPECT_EQ(Parse({"J", "T 10,20,0,3,12;Hello", "A 2", "JZ"}),
              (Commands{"1", "19|Hello|118|136|300|100|Arial|FREEFORM|34|L||0|F|1|F|F|F|F|F", "14|2", "2", "2", "5"}));
    // A second J starts a new label in place of the first.
    EXPECT_EQ(Parse({"J", "A 2", "J", "A 3"}), (Commands{"1", "14|2", "1", "14|3", "2", "5"}));
    EXPECT_TRUE(LogLines().empty());
}

// The log is cleared on each pass so that each job's single message is checked alone. The jobs are
// empty, settings without J, and JZ without J.
TEST_F(JplParser, AJobThatStartsNoLabelPrintsNothing)
{
    for (const std::string& job : {std::string(), Job({"S l1;0,0,68,71,100", "A 2"}), Job({"JZ"})}) {
        SCOPED_TRACE(job);
        ClearLog();
        const Commands commands = Parse(job);
        EXPECT_TRUE(std::find(commands.begin(), commands.end(), "5") == commands.end());
        EXPECT_TRUE(std::find(commands.begin(), commands.end(), "1") == commands.end());
        EXPECT_EQ(LogLines(), Lines{"The job starts no label (no J line): nothing is printed"});
    }
}

// The block opened by "<ABC>" also swallows JZ, yet the job's end still closes and prints the
// label.
TEST_F(JplParser, AnUnclosedBlockSwallowsTheRestButTheLabelStillPrints)
{
    EXPECT_EQ(Parse({"J", "A 2", "<ABC>", "A 3", "JZ"}), (Commands{"1", "14|2", "2", "5"}));
}

// The first job sets inches, a field named TOWN and a bar height of 150 dots. In the second job, D
// 10,10 giving 118 shows millimetres again. "[TOWN]" prints its own name because field texts
// belong to the first job. The QR code takes a fresh height of 300, while the x dimension of 10
// mils and the ratio of 3 stay in the label data.
TEST_F(JplParser, EveryJobStartsInMillimetresWithItsOwnFieldNamesAndBarHeight)
{
    Parse({"mi", "J", "T:TOWN;1,1,0,3,10;Oslo", "B 1,1,0,CODE128,0.5,0.01,3;1"});
    EXPECT_EQ(Parse({"J", "D 10,10", "T 1,20,0,3,10;[TOWN]", "B 1,1,0,QRCODE;q"}),
              (Commands{"1", "30|118|118", "19|TOWN|11|154|300|82|Arial|FREEFORM|28|L||0|F|1|F|F|F|F|F",
                        "9|QRCode|q|11|11|300|0|T|BOTTOM|10|3|F", "2", "5"}));
}

// m_data outlives each Parse, so copies, offsets and the image name set in one job are still there
// after an empty one.
TEST_F(JplParser, SettingsOfOneJobStayInTheLabelDataForTheNext)
{
    Parse({"J", "A 4", "D 1.5,2", "I:LOGO.BMP;0,0,0"});
    Parse({"J"});
    EXPECT_EQ(m_data.Copies, CString(L"4"));
    EXPECT_EQ(m_data.OffsetX, CString(L"1.5"));
    EXPECT_EQ(m_data.OffsetY, CString(L"2"));
    EXPECT_EQ(m_data.FileName, CString(L"LOGO.BMP"));
    // A refused image name leaves the last good one.
    Parse({"J", "I:../x;0,0,0"});
    EXPECT_EQ(m_data.FileName, CString(L"LOGO.BMP"));
}

// Each run asks the factory for a new parser. The QR code in the second job still has the x
// dimension 20, ratio 2.5 and check character of the first job's Code 39, so the factory's parsers
// share one label data.
TEST_F(JplParser, TheFactoryGivesJplParsersOnLabelDataKeptBetweenJobs)
{
    CParserFactory factory;
    const auto run = [&](const std::string& job) {
        auto parser = factory.GetParser(SCRIPT_LANGUAGE_JPL);
        EXPECT_NE(dynamic_cast<CJPLParser*>(parser.get()), nullptr);
        return ParseJob(*parser, job, kDpi);
    };
    run(Job({"J", "m d", "B 10,10,0,CODE39+MOD43,100,20,2.5;A1"}));
    EXPECT_EQ(run(Job({"J", "B 1,1,0,QRCODE;hello"})), (Commands{"1", "9|QRCode|hello|11|11|300|0|T|BOTTOM|20|2.5|T", "2", "5"}));
}

} // namespace
