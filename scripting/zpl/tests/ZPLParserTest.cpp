// The ZPL parser's frame: cutting a job into command segments, dispatch,
// handing the commands over, unsupported commands and a field without its
// origin, which ends the run.
#include "CParserFactory.h"
#include "ScriptLanguage.h"
#include "ZplParserFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs the static cutter on a job and narrows each segment to a std::string, so that a case's
// expected segments can be written as plain literals.
std::vector<std::string> SegmentsOf(const char* job)
{
    SegmentList segments;
    CZPLParser::CutIntoSegments(CString(job), &segments);
    std::vector<std::string> shown;
    for (const CString& segment : segments) {
        shown.push_back(wince::Narrow(segment.str()));
    }
    return shown;
}

TEST(ZplSegments, CutAtEveryCaretAndTilde)
{
    // The cases show how a job is cut. Text before the first caret or tilde is dropped. CR and LF
    // are removed even inside field data, so "^FDAB\r\nC" gives "^FDABC". Spaces and tabs stay. A
    // tilde starts a segment just as a caret does, and "^^~" gives three segments even though they
    // carry nothing. A job with no command gives no segment at all.
    const struct {
        const char* job;
        std::vector<std::string> segments;
    } cases[] = {
        {"^XA^FO10,20^XZ", {"^XA", "^FO10,20", "^XZ"}},
        {"leading text ^XA", {"^XA"}},
        {"no commands at all", {}},
        {"", {}},
        {"^FDAB\r\nC^FS", {"^FDABC", "^FS"}},
        {"^XA\r\n^FO1,2 \t\r\n", {"^XA", "^FO1,2 \t"}},
        {"^FDA~B", {"^FDA", "~B"}},
        {"^XZ~WC", {"^XZ", "~WC"}},
        {"^^~", {"^", "^", "~"}},
    };
    for (const auto& c : cases) {
        // The job is streamed into the message so that a failure names its case.
        EXPECT_EQ(SegmentsOf(c.job), c.segments) << c.job;
    }
}

// Runs once for every JobCase row of each table that instantiates ZplJobs.
TEST_P(ZplJobs, GiveTheirCommands)
{
    EXPECT_EQ(Parse(GetParam().job), GetParam().commands);
}

class ZplParser : public ZplParserFixture {};

TEST_F(ZplParser, ParsesAJobInOrder)
{
    // The text command comes out only when ^FS closes the field. It carries the ^FO origin 10,20,
    // and then ^A0N,30,20 as width 20 before height 30.
    EXPECT_EQ(Parse("^XA^FO10,20^A0N,30,20^FDABC^FS^XZ"),
              (Commands{"1", "19|ABC|10|20|20|30|Arial|FREEFORM|11|L||0|F|1|F|F|F|F|F", "2", "5"}));
    // ~WC after ^XZ still gives a command of its own, after those of the label's end.
    EXPECT_EQ(Parse("^XA^XZ~WC"), (Commands{"1", "2", "5", "15"}));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(ZplParser, ReportsUnsupportedCommandsAndGoesOn)
{
    // An unsupported command, whether the lowercase ^xa or the ~B that splits "^FDA~B", takes its
    // place in the list as a report and parsing goes on. The field still prints "A" at 1,1.
    EXPECT_EQ(Parse("^XA^xa^FT100,100^FO1,1^A0^FDA~B^FS^LH0,0\r\n^XZ"),
              (Commands{"1", "37|Unsupported command: ^xa", "37|Unsupported command: ^FT100,100",
                        "19|A|1|1|5|9|Arial|FREEFORM|3|L||0|F|1|F|F|F|F|F", "37|Unsupported command: ~B",
                        "37|Unsupported command: ^LH0,0", "2", "5"}));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Unsupported command: ^xa", "Unsupported command: ^FT100,100",
                                                    "Unsupported command: ~B", "Unsupported command: ^LH0,0"}));
}

TEST_F(ZplParser, AFieldWithoutOriginEndsTheRunKeepingWhatCameBefore)
{
    // After ^FS ends the first box, ^GB100,100,2 has no origin. The run stops there: the commands
    // before it stay, and the later ^FO and ^FD give nothing.
    EXPECT_EQ(Parse("^XA^FO0,0^GB10,10,1^FS^GB100,100,2^FO0,0^A0^FDnever^FS^XZ"),
              (Commands{"1", "18|RECTANGLE|0|0|10|10|1|B|0||", "37|ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED"}));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"ERROR CREATING RECTANGLE, NO FIELD ORIGIN DEFINED"}));

    CZPLParser parser(&m_data);
    SegmentList segments;
    CZPLParser::CutIntoSegments(L"^XA^GC5^XZ", &segments);
    // parseCommandList answers false when a segment ends the run and true for a whole job. The
    // same parser serves again after a failure.
    EXPECT_FALSE(parser.parseCommandList(&segments));
    SegmentList whole;
    CZPLParser::CutIntoSegments(L"^XA^XZ", &whole);
    EXPECT_TRUE(parser.parseCommandList(&whole));
}

TEST_F(ZplParser, AJobOfNothingButFaultsKeepsABoundedNumberOfReports)
{
    // Far more faults than one batch of segments holds, a field between
    // them, and more faults.
    const std::string faults(10000, '^');
    const Commands commands = Parse("^XA" + faults + "^FO1,1^A0^FDok^FS" + faults + "^XZ");
    // The 10000 carets twice make 20000 faults. The command list keeps 200 reports but still has
    // the field between them and the label's end.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "37|Unsupported command: ^"), 200);
    EXPECT_NE(std::find(commands.begin(), commands.end(), "19|ok|1|1|5|9|Arial|FREEFORM|3|L||0|F|1|F|F|F|F|F"),
              commands.end());
    EXPECT_EQ(commands.back(), "5");
    const auto lines = LogLines();
    // The log keeps 50 reports and one summary line, and 20000 - 50 = 19950 left out.
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines.back(), "19950 more lines like \"Unsupported command: ^\" were left out");
}

TEST_F(ZplParser, HandsEveryCommandOverAfterWhatTheCallerHeld)
{
    CZPLParser parser(&m_data);
    LabelCommandList out;
    out.Add(new LabelCommand(LC_NEW_LABEL));
    unsigned char job[] = "^XA^PQ2^XZ";
    // The length leaves out the literal's terminating NUL.
    EXPECT_TRUE(parser.ParseData(job, sizeof job - 1, &out));
    // The caller's command stays first: it is followed by those of ^XA, ^PQ2 and ^XZ plus one
    // more, so ^PQ2's command sits at index 2.
    ASSERT_EQ(out.GetSize(), 5);
    EXPECT_EQ(Shown(*out[2]), "14|2|0|0|N");
    for (LabelCommand* command : out) {
        delete command;
    }

    // Nothing to parse is no failure.
    EXPECT_TRUE(parser.ParseData(nullptr, 10, &out));
    // Null data or a zero length returns true.
    EXPECT_TRUE(parser.ParseData(job, 0, &out));
}

TEST_F(ZplParser, TheFactoryGivesZplParsersOnLabelDataKeptBetweenJobs)
{
    CParserFactory factory;
    const auto run = [&](const std::string& job) {
        auto parser = factory.GetParser(SCRIPT_LANGUAGE_ZPL);
        EXPECT_NE(dynamic_cast<CZPLParser*>(parser.get()), nullptr);
        return ParseJob(*parser, job, kDpi);
    };
    // This job only sets defaults: ^CF0,60,40, ^BY4,3.0,120 and ^FWB.
    run("^XA^CF0,60,40^BY4,3.0,120^FWB^XZ");
    // A new parser from the same factory still uses them. ^A with no size gives 40|60, and the bar
    // code takes height 120, ratio 3.0 and the rotation 90 set by ^FWB.
    EXPECT_EQ(run("^FO0,0^A^FDX^FS^FO5,5^BC^FD42^FS"),
              (Commands{"19|X|0|0|40|60|Arial|FREEFORM|21|L||0|F|1|F|F|F|F|F",
                        "9|Code 128 Auto|42|5|5|120|90|T|BOTTOM|20|3.0|F"}));
    EXPECT_TRUE(LogExists(L"ZPL_ERROR_LOG.TXT"));
}

} // namespace
