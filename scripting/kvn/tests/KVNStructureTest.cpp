// The KVN script's structure: lines and keywords, the version check, labels,
// object blocks, data sources, the log, and the parser in the factory.
#include "CParserFactory.h"
#include "KvnParserFixture.h"
#include "ScriptLanguage.h"

#include <gtest/gtest.h>

namespace {

class KvnStructure : public KvnParserFixture {};

// Here STARTLABEL gives command 1, and ENDLABEL gives 14 with its count (1 when none is written)
// followed by 5.
TEST_F(KvnStructure, ALastLineWithoutLineEndIsRead)
{
    EXPECT_EQ(Parse("STARTKVN\nSTARTLABEL\nENDLABEL"), (Commands{"1", "14|1", "5"}));
    // A lone CR among LF line ends used to join the lines around it.
    EXPECT_EQ(Parse("STARTKVN\nSTARTLABEL\rENDLABEL 2\nENDKVN"), (Commands{"1", "14|2", "5"}));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(KvnStructure, ChecksTheScriptVersion)
{
    const struct {
        const char* line;
        bool accepted;
    } cases[] = {
        {"STARTKVN", true},      {"STARTKVN 1.0", true}, {"STARTKVN 1", true},   {"STARTKVN 0.5", true},
        {"STARTKVN -2", true},   {"STARTKVN ABC", true}, {"STARTKVN 1.1", false}, {"STARTKVN 2", false},
        {"startkvn 1.01", false},
    };
    // Each case gets a fresh log, so a refusal is checked on its own.
    for (const auto& c : cases) {
        ClearLog();
        const Commands commands = Parse({c.line, "STARTLABEL", "ENDLABEL"});
        // The table accepts a missing number, numbers not above 1 and text that is no number;
        // 1.01, 1.1 and 2 refuse the whole job, the lower-case keyword included.
        EXPECT_EQ(commands.size(), c.accepted ? 3u : 0u) << c.line;
        EXPECT_EQ(LogLines().empty(), c.accepted) << c.line;
        // m_state is the parser's GetState after the job, which Parse copies.
        EXPECT_EQ((m_state & KVNParser::KVN_HEADER) != 0, c.accepted) << c.line;
    }
    ClearLog();
    // The commands made before a refused header are still handed on.
    EXPECT_EQ(Parse({"STARTLABEL", "STARTKVN 1.1", "ENDLABEL"}), (Commands{"1"}));
    EXPECT_EQ(LogLines(), (Lines{"Invalid KVN Version: 1.1 Script will not be processed."}));
}

TEST_F(KvnStructure, MatchesKeywordsAtTheStartOfALineInAnyCase)
{
    // Leading blanks are skipped, and neither the commented line nor the blank one logs anything.
    // A word before the keyword makes the line an invalid command. ENDLABEL3 takes 3 as its count
    // with no space before it.
    EXPECT_EQ(Parse({"STARTKVN", "   startlabel", "// STARTLABEL", "", "X STARTLABEL", "EndLabel", "ENDKVN",
                     "STARTLABEL", "ENDLABEL3"}),
              (Commands{"1", "14|1", "5", "1", "14|3", "5"}));
    EXPECT_EQ(LogLines(), (Lines{"Invalid command found:X STARTLABEL"}));
    // After ENDKVN the state holds exactly the header flag, so the closed label leaves no flag of
    // its own.
    EXPECT_EQ(m_state, UINT(KVNParser::KVN_HEADER));
    // Only the header guards the version: keywords work without it.
    EXPECT_EQ(Parse({"STARTLABEL", "ENDLABEL"}), (Commands{"1", "14|1", "5"}));
}

TEST_F(KvnStructure, TextDataAndSourcesKeepTheirLetterCaseOthersAreUpperCased)
{
    // Every Parse works on the same m_data, so Attribute reads what the last job left there. TEXT
    // and GETTEXT keep their case, while FONTNAME is upper-cased.
    Parse({"STARTLABEL", "STARTTEXT", "Text Hello World", "GETTEXT Your Name?", "FONTNAME Courier New"});
    EXPECT_EQ(Attribute(&KVNData::Data), "Hello World");
    EXPECT_EQ(Attribute(&KVNData::PromptText), "Your Name?");
    EXPECT_EQ(Attribute(&KVNData::FontName), "COURIER NEW");
    // A bar code's DATA is upper-cased, unlike a text's. The fourth and fifth GETSERIAL fields
    // become the prefix and postfix, and both keep their case.
    Parse({"STARTLABEL", "STARTBARCODE", "DATA abc", "GETSERIAL 1,1,5,Lot,x"});
    EXPECT_EQ(Attribute(&KVNData::Data), "ABC");
    EXPECT_EQ(Attribute(&KVNData::Prefix), "Lot");
    EXPECT_EQ(Attribute(&KVNData::Postfix), "x");
}

TEST_F(KvnStructure, LabelsPrintOnlyWhenOpenAndClosed)
{
    // The first ENDLABEL comes before any label. The second STARTLABEL, given while a label is
    // open, gives another 1 and no log line. The last ENDLABEL finds no open label, so the log
    // gets the same line twice.
    EXPECT_EQ(Parse({"ENDLABEL", "STARTLABEL", "STARTLABEL", "ENDLABEL", "ENDLABEL"}),
              (Commands{"1", "1", "14|1", "5"}));
    EXPECT_EQ(LogLines(), (Lines(2, "No StartLabel Found, EndLabel not Valid, Please check your script")));
    // A label still open at the end of the job is not printed.
    EXPECT_EQ(Parse({"STARTLABEL", "STARTSHAPE", "SHAPETYPE CIRCLE", "ENDSHAPE"}).back().substr(0, 2), "18");
    // The label flag is still set, and the last command is the shape's 18, not 14.
    EXPECT_NE(m_state & KVNParser::KVN_LABEL, 0u);
}

TEST_F(KvnStructure, ObjectBlocksNeedAnOpenLabel)
{
    // Each of the five lines logs once, in order. The ENDLINE is logged as well, yet it still
    // makes a line command 10 from its default attributes.
    EXPECT_EQ(Parse({"STARTSHAPE", "SHAPETYPE CIRCLE", "STARTTEXT", "ENDTEXT", "ENDLINE"}),
              (Commands{"10|0|0|0|0|1"}));
    EXPECT_EQ(LogLines(), (Lines{"No StartLabel found, please check your script",
                                 "No StartShape Defined, Cannot create Shape Type",
                                 "No StartLabel Found. Please check your script",
                                 "No StartText Found. Please check your script",
                                 "No StartLabel found, please check your script"}));
}

TEST_F(KvnStructure, ClosingKeywordsBuildOnlyWhatTheyCan)
{
    const struct {
        Lines lines;
        Commands commands;
        Lines log;
    } cases[] = {
        {{"STARTSHAPE", "ENDSHAPE"}, {}, {}},
        {{"STARTGRAPHICS", "ENDGRAPHICS"}, {}, {}},
        {{"STARTBARCODE", "ENDBARCODE"}, {}, {"Invalid barcode type. Please check your script"}},
        // Without a new START the same attributes build again; a text does not.
        {{"STARTLINE", "ENDLINE", "ENDLINE"}, {"10|0|0|0|0|1", "10|0|0|0|0|1"}, {}},
        {{"STARTTEXT", "ENDTEXT", "ENDTEXT"},
         {"19||0|0|0|0|Arial|FREEFORM|0|C||0|F|1|F|F|F|F|F"},
         {"No StartText Found. Please check your script"}},
        // An image named before a text block is forgotten by it.
        {{"STARTGRAPHICS", "IMAGENAME LOGO.BMP", "STARTTEXT", "ENDTEXT", "ENDGRAPHICS"},
         {"19||0|0|0|0|Arial|FREEFORM|0|C||0|F|1|F|F|F|F|F"},
         {}},
    };
    // Each case runs inside an open label, so command 1 comes first. The lines are joined with LF.
    for (const auto& c : cases) {
        ClearLog();
        Lines job = {"STARTLABEL"};
        job.insert(job.end(), c.lines.begin(), c.lines.end());
        Commands expected = {"1"};
        expected.insert(expected.end(), c.commands.begin(), c.commands.end());
        std::string script;
        for (const std::string& line : job) {
            script += line + "\n";
        }
        EXPECT_EQ(Parse(script), expected) << script;
        EXPECT_EQ(LogLines(), c.log) << script;
    }
}

TEST_F(KvnStructure, TheLastDataSourceOfABlockWins)
{
    // The serial wins: command 21 carries the text's parameters followed by 1|1|5 and an empty
    // prefix and postfix. The warning is logged once.
    EXPECT_EQ(Parse({"STARTLABEL", "STARTTEXT", "GETTEXT Name", "GETSERIAL 1,1,5", "ENDTEXT"}),
              (Commands{"1", "21||0|0|0|0|Arial|FREEFORM|0|C||0|F|1|F|F|F|F|F|1|1|5||"}));
    EXPECT_EQ(LogLines(), (Lines{"Warning: GetText, GetSerial, and GetDateTime cannot be used simultaneously."}));
    ClearLog();
    // A refused serial still makes a serial number, from the values before.
    EXPECT_EQ(Parse({"STARTLABEL", "STARTBARCODE", "BARCODETYPE CODE 39", "GETSERIAL X", "ENDBARCODE"}),
              (Commands{"1", "24|CODE 39||0|0|0|0|F|BOTTOM|0|0|F|0|1|1||"}));
    EXPECT_EQ(LogLines(), (Lines{"Invalid Syntax for GetSerial command: X"}));
    ClearLog();
    // A GETTEXT before any label and a GETDATETIME inside a bar code block are both refused with
    // the same message. No block closes, so only the label's 1 is made.
    EXPECT_EQ(Parse({"GETTEXT A", "STARTLABEL", "STARTBARCODE", "GETDATETIME 1"}), (Commands{"1"}));
    EXPECT_EQ(LogLines(), (Lines(2, "No StartText or StartBarcode Found. Please check your script")));
}

TEST_F(KvnStructure, ABarCodeInsideATextKeepsItsOwnSource)
{
    // The bar code opened inside the text builds a plain bar code, command 9. The text then closes
    // with the date command 22 and its format.
    EXPECT_EQ(Parse({"STARTLABEL", "STARTTEXT", "GETDATETIME 5", "STARTBARCODE", "BARCODETYPE UPCA", "ENDBARCODE",
                     "ENDTEXT"}),
              (Commands{"1", "9|UPCA||0|0|0|0|F|BOTTOM|0|0|F",
                        "22||0|0|0|0|Arial|FREEFORM|0|C||0|F|1|F|F|F|F|F|yyyy-MM-dd"}));
    // The closing keywords clear the sources they own.
    EXPECT_EQ(m_state & 0xF00u, 0u);
    // GETTEXT inside a bar code sets the prompt source, and ENDBARCODE clears it again.
    Parse({"STARTLABEL", "STARTBARCODE", "GETTEXT Q", "BARCODETYPE UPCA", "ENDBARCODE"});
    EXPECT_EQ(m_state & KVNParser::KVN_SOURCE_PROMPT, 0u);
}

TEST_F(KvnStructure, EachJobStartsItsObjectsAndSupplyChecksAfreshAndKeepsTheLabelSettings)
{
    // The first job leaves a text block open with its attributes, and its units are dots, so 600
    // is a length in dots.
    Parse({"SETUNITS DOTS", "LABELWIDTH 600", "LABELOFFSET 3,4", "SETPRINTSPEED 2000", "MATCHRIBBON R-1",
           "MATCHTAPE T-1", "STARTLABEL", "STARTTEXT", "TEXT A", "FONTTYPE FREEFORM 12", "GETDATETIME 3"});
    // The reset happens in this constructor alone, since nothing is parsed with next before m_data
    // is read.
    KVNParser next(&m_data);
    EXPECT_EQ(Attribute(&KVNData::Data), "");
    EXPECT_EQ(Attribute(&KVNData::FontSize), "0");
    EXPECT_EQ(Attribute(&KVNData::MatchRibbon), "");
    EXPECT_EQ(Attribute(&KVNData::MatchMedia), "");
    EXPECT_EQ(Attribute(&KVNData::LabelLength), "600");
    // OffsetY takes the second value of LABELOFFSET 3,4.
    EXPECT_EQ(Attribute(&KVNData::OffsetY), "4");
    EXPECT_EQ(Attribute(&KVNData::Speed), "2000");
    EXPECT_EQ(Attribute(&KVNData::Units), "DOTS");
    // The date format reads MM/dd/yyyy after the reset, whatever the first job set.
    EXPECT_EQ(Attribute(&KVNData::DateTimeFormat), "MM/dd/yyyy");
    // Every job starts in inches.
    EXPECT_EQ(next.GetParserUnits(), CLanguageParserBase::UNITS_INCHES);
}

TEST_F(KvnStructure, TheFactoryGivesKvnJobsAParserOnTheSharedData)
{
    CParserFactory factory;
    // The caller owns the parser, and it owns each command the parser hands to its list, which is
    // why they are deleted below.
    std::unique_ptr<CLanguageParserBase> first = factory.GetParser(SCRIPT_LANGUAGE_KVN);
    ASSERT_NE(dynamic_cast<KVNParser*>(first.get()), nullptr);
    std::string job = Script({"STARTKVN", "LABELWIDTH 2", "MATCHTAPE T-1", "STARTLABEL", "STARTTEXT", "TEXT A",
                              "ENDTEXT", "ENDLABEL", "ENDKVN"});
    LabelCommandList out;
    first->ParseData(reinterpret_cast<unsigned char*>(job.data()), static_cast<int>(job.size()), &out);
    ASSERT_EQ(out.GetSize(), 7);
    for (LabelCommand* command : out) {
        delete command;
    }
    // The first parser is destroyed before the second is made, so the second can rely only on the
    // shared data.
    first.reset();

    // The next job's parser works on the same data.
    std::unique_ptr<CLanguageParserBase> second = factory.GetParser(SCRIPT_LANGUAGE_KVN);
    std::string negative = "LABELNEGATIVE\r\n";
    LabelCommandList again;
    second->ParseData(reinterpret_cast<unsigned char*>(negative.data()), static_cast<int>(negative.size()), &again);
    ASSERT_EQ(again.GetSize(), 1);
    // LABELNEGATIVE gives 28 with 600, the length the first job's LABELWIDTH 2 left in the shared
    // data.
    EXPECT_EQ(Shown(*again[0]), "28|600");
    delete again[0];
}

} // namespace
