// The nesting of an XKVN document: which tags open and close its blocks,
// what a tag in the wrong place or a block left open reports, and that
// every report is also a line of the XKVN log.
#include "CParserFactory.h"
#include "ScriptLanguage.h"
#include "XkvnParserFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<int>;

// The commands of a label without attributes.
const Ids kLabel = {1, 16, 30, 29, 14};
// A text object with both positions and a static data source; inside a label it parses without
// reports into a single command of id 19, as the first well-formed case shows.
const char* const kText = "<TEXT POSITION-X=\"1\" POSITION-Y=\"1\"><DATASOURCE><STATIC-TEXT=\"t\"/></DATASOURCE></TEXT>";

// Concatenates the id lists in the order given, so Join({kLabel, {5}}) is {1, 16, 30, 29, 14, 5}:
// one label with no objects, closed by its 5.
Ids Join(std::initializer_list<Ids> parts)
{
    Ids all;
    for (const Ids& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Checks a document's commands, its script-error reports and the XKVN log against one another.
class XKVNNesting : public XkvnParserFixture {
protected:
    // The document yields the commands of the ids, and its problems are
    // reported to the session and logged in the same words.
    void ExpectReports(const char* what, const std::string& document, const Ids& ids, const Lines& reports)
    {
        // The log file outlives each parse, so without deleting it first the lines of earlier
        // cases would come before this document's and the last check would fail.
        ClearXkvnLog();
        const Commands commands = ParseXkvn(document);
        // Only the ids are compared here, so parameters may change without breaking these tests; a
        // dropped tag shows as a 37.
        EXPECT_EQ(IdsOf(commands), ids) << what;
        // Reports are the messages of the 37 commands in order; the log must then hold exactly the
        // same lines in the same order, with none of its own.
        EXPECT_EQ(Reports(commands), reports) << what;
        EXPECT_EQ(XkvnLogLines(), reports) << what;
    }
};

TEST_F(XKVNNesting, TheFactoryParsesXkvnOnTheDataOfTheKvnFamily)
{
    CParserFactory factory;
    auto kvn = factory.GetParser(SCRIPT_LANGUAGE_KVN);
    auto xkvn = factory.GetParser(SCRIPT_LANGUAGE_XKVN);
    // The ASSERT stops the test before any parse if the XKVN language does not yield an
    // XKVNParser.
    ASSERT_NE(dynamic_cast<XKVNParser*>(xkvn.get()), nullptr);
    // The KVN job's commands are shown and thrown away; it only has to parse before the XKVN job
    // on the same factory.
    ParseAndShow(*kvn, "STARTKVN\r\nLABELWIDTH 1\r\nENDKVN\r\n");
    // An empty label gives its five commands and the closing 5, with 300 in its 16 and 1 in its
    // 14.
    EXPECT_EQ(ParseAndShow(*xkvn, OneLabel("")), (Commands{"1", "16|300", "30|0|0", "29|", "14|1", "5"}));
}

TEST_F(XKVNNesting, WellFormedDocumentsReportNothing)
{
    // Each case's ids must come out with no report at all; the first case joins two documents, so
    // three labels are parsed in one job, each closed by its own 5.
    const struct {
        const char* what;
        std::string document;
        Ids ids;
    } cases[] = {
        {"two labels, in order", OneLabel(kText) + Document("<LABELS><LABEL></LABEL><LABEL></LABEL></LABELS>"),
         Join({kLabel, {19, 5}, kLabel, {5}, kLabel, {5}})},
        {"declaration, comments and text between tags",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- a label > here -->" +
             OneLabel("\r\n  some words <!-- <TEXT> --> ", "<LABEL>"),
         Join({kLabel, {5}})},
        {"names in lower case", "<kvn-document><labels><label><text position-x=\"1\" position-y=\"1\"><datasource>"
                                "<static-text=\"t\"/></datasource></text></label></labels></kvn-document>",
         Join({kLabel, {19, 5}})},
        {"defaults before the labels",
         Document("<DEFAULTS><PRINTER SPEED=\"2\"/><DOCUMENT UNITS=\"DOTS\"/></DEFAULTS><LABELS><LABEL></LABEL>"
                  "</LABELS>"),
         Join({{33}, kLabel, {5}})},
        {"element names inside values are values",
         OneLabel("<TEXT POSITION-X=\"1\" POSITION-Y=\"1\"><DATASOURCE><STATIC-TEXT=\"</LABEL> GRAPHIC BARCODE\"/>"
                  "</DATASOURCE></TEXT>"),
         Join({kLabel, {19, 5}})},
    };
    // ParseXkvn keeps GetState after each parse, and every well-formed case must leave it at 0.
    for (const auto& c : cases) {
        ExpectReports(c.what, c.document, c.ids, {});
        EXPECT_EQ(m_xkvnState, 0u) << c.what;
    }
}

TEST_F(XKVNNesting, ATagInTheWrongPlaceIsReportedAndDropped)
{
    // Each dropped tag yields one 37 in document order and no command of its own, while the tags
    // around it still parse; the report strings must match letter for letter, case and angle
    // brackets included.
    const struct {
        const char* what;
        std::string document;
        Ids ids;
        Lines reports;
    } cases[] = {
        {"labels after the document's end", "<KVN-DOCUMENT></KVN-DOCUMENT><LABELS><LABEL></LABEL></LABELS>",
         {37, 37, 37, 37},
         {"XMl KVN labels command encountered at incorrect point.",
          "XMl KVN label command encountered at incorrect point.",
          "XMl KVN /label command encountered at incorrect point.",
          "XMl KVN /labels command encountered at incorrect point."}},
        {"a label outside the labels", Document("<LABEL></LABEL>"),
         {37, 37},
         {"XMl KVN label command encountered at incorrect point.",
          "XMl KVN /label command encountered at incorrect point."}},
        {"defaults outside the document", "<DEFAULTS></DEFAULTS>" + Document(""),
         {37, 37},
         {"XML KVN <defaults> command encountered at incorrect point.",
          "XML KVN </defaults> command encountered at incorrect point."}},
        {"a second label before the first closes", OneLabel("<LABEL HEIGHT=\"9\">"),
         Join({kLabel, {37, 5}}),
         {"XMl KVN label command encountered at incorrect point."}},
        {"a second document inside the first", OneLabel("", "<LABEL><KVN-DOCUMENT>"),
         Join({kLabel, {37, 5}}),
         {"XMl KVN document command encountered at incorrect point."}},
        {"a text inside a text", OneLabel("<TEXT><TEXT POSITION-X=\"1\" POSITION-Y=\"1\"></TEXT>"),
         Join({kLabel, {37, 37, 37, 19, 5}}),
         {"No position-x found in shape command", "No position-y found in shape command",
          "XML KVN text command encountered at incorrect point."}},
        {"a text outside a label", Document("<LABELS>" + std::string(kText) + "</LABELS>"),
         {37, 37, 37, 37, 37},
         {"XML KVN text command encountered at incorrect point.",
          "XML KVN datasource command encountered at incorrect point.",
          "XML KVN static-text command encountered at incorrect point.",
          "XML KVN /datasource command encountered at incorrect point.",
          "XML KVN /text command encountered at incorrect point."}},
        {"a shape outside a label",
         Document("<LABELS><RECTANGLE POSITION-X=\"1\" POSITION-Y=\"1\" HEIGHT=\"1\" WIDTH=\"1\"/></LABELS>"),
         {37},
         {"XML KVN rectangle command encountered at incorrect point."}},
        {"printer settings outside the defaults", OneLabel("<PRINTER SPEED=\"2\"/>"),
         Join({kLabel, {37, 5}}),
         {"XML KVN printer command encountered at incorrect point."}},
        {"sizing outside its block", OneLabel("<TEXT POSITION-X=\"1\" POSITION-Y=\"1\"><FREEFORM HEIGHT=\"1\"/>"
                                              "</TEXT><TEXT-SIZING></TEXT-SIZING>"),
         Join({kLabel, {37, 19, 37, 37, 5}}),
         {"XML KVN freeform command encountered at incorrect point.",
          "XML KVN text-sizing command encountered at incorrect point.",
          "XML KVN /text-sizing command encountered at incorrect point."}},
        {"closing tags of blocks not open", OneLabel("</TEXT></BARCODE></DATASOURCE>"),
         Join({kLabel, {37, 37, 37, 5}}),
         {"XML KVN /text command encountered at incorrect point.",
          "XML KVN /barcode command encountered at incorrect point.",
          "XML KVN /datasource command encountered at incorrect point."}},
    };
    // The log is cleared before each case, so each case's log lines stand alone.
    for (const auto& c : cases) {
        ExpectReports(c.what, c.document, c.ids, c.reports);
    }
}

TEST_F(XKVNNesting, ABlockClosedWithBlocksStillOpenInsideDropsTheirObjects)
{
    // A closing tag reached with inner blocks open reports them from outer to inner; in the first
    // case the early </LABEL> gives a 37 and the label's 5 but no 19, so the unfinished text is
    // lost, while the next label, holding kText, parses in full.
    const struct {
        const char* what;
        std::string document;
        Ids ids;
        Lines reports;
    } cases[] = {
        {"a label closed inside its text, then a whole text",
         OneLabel("<TEXT POSITION-X=\"1\" POSITION-Y=\"1\"><DATASOURCE><STATIC-TEXT=\"t\"/></LABEL><LABEL>" +
                  std::string(kText)),
         Join({kLabel, {37, 5}, kLabel, {19, 5}}),
         {"XML KVN </LABEL> encountered while these are still open: <TEXT> <DATASOURCE>. Please check your "
          "script"}},
        {"the labels closed inside a label: it is not printed",
         Document("<LABELS><LABEL><BARCODE POSITION-X=\"1\" POSITION-Y=\"1\" HEIGHT=\"1\" TYPE=\"CODE 39\"></LABELS>"),
         Join({kLabel, {37}}),
         {"XML KVN </LABELS> encountered while these are still open: <LABEL> <BARCODE>. Please check your script"}},
        {"a text closed inside its data source still makes the text",
         OneLabel("<TEXT POSITION-X=\"1\" POSITION-Y=\"1\"><DATASOURCE><STATIC-TEXT=\"t\"/></TEXT>"),
         Join({kLabel, {37, 19, 5}}),
         {"XML KVN </TEXT> encountered while these are still open: <DATASOURCE>. Please check your script"}},
    };
    for (const auto& c : cases) {
        ExpectReports(c.what, c.document, c.ids, c.reports);
        // Whatever a closing tag left open, the parser must be back at state 0 afterwards.
        EXPECT_EQ(m_xkvnState, 0u) << c.what;
    }
}

TEST_F(XKVNNesting, ADocumentCutShortReportsWhatItLeftOpen)
{
    // The job road hands over a job once it holds the end marker; what
    // comes before it may still be cut short.
    const struct {
        const char* what;
        std::string document;
        Ids ids;
        // One string, as each cut-short document makes exactly one report; a document the cutter
        // refuses, inside a tag or inside a value, gives only that 37 and no label commands.
        std::string report;
    } cases[] = {
        {"inside a tag", "<KVN-DOCUMENT><LABELS><LABEL><TEXT POSITION-X=\"1\" </KVN-DOCUMENT>", {37},
         "No > (End XML Line) for corresponding < (Start XML Line). Please check your script"},
        {"inside a value", "<KVN-DOCUMENT><LABELS><LABEL><TEXT POSITION-X=\"1></TEXT></LABEL></LABELS></KVN-DOCUMENT>",
         {37},
         "No closing \" for a quoted value (End XML Line). Please check your script"},
        {"before the label closes", "<KVN-DOCUMENT><LABELS><LABEL>" + std::string(kText), Join({kLabel, {19, 37}}),
         "XML KVN document ends with these still open: <KVN-DOCUMENT> <LABELS> <LABEL>. Please check your script"},
        {"the document closed around an open label", "<KVN-DOCUMENT><LABELS><LABEL></KVN-DOCUMENT>",
         Join({kLabel, {37}}),
         "XML KVN </KVN-DOCUMENT> encountered while these are still open: <LABELS> <LABEL>. Please check your "
         "script"},
    };
    // At the end of the text the report names every block still open, outermost first and
    // KVN-DOCUMENT included, and the label's 5 never comes.
    for (const auto& c : cases) {
        ExpectReports(c.what, c.document, c.ids, {c.report});
    }
}

TEST_F(XKVNNesting, AnAttributeWithoutQuotesIsReportedAndReadsEmpty)
{
    // START-X has no quotes; the other three coordinates are quoted.
    const std::string line = "<LINE START-X=1 START-Y=\"0.5\" END-X=\"1\" END-Y=\"0.5\"/>";
    // The report comes before the line's 10 command, which is still made.
    ExpectReports("unquoted", OneLabel(line), Join({kLabel, {37, 10, 5}}),
                  {"XML KVN attribute START-X has no quoted value. Please check your script"});
    // A second parse of the same line, read without the label commands: the empty START-X becomes
    // 0, START-Y 0.5 becomes 150, END-X 1 becomes 300 and END-Y 0.5 becomes 150, at 300 dots an
    // inch.
    EXPECT_EQ(ObjectsOf(line).back(), "10|0|150|300|150|1");
}

TEST_F(XKVNNesting, NoDocumentTextCanOverrunTheParser)
{
    // Pieces of documents strung together in every order a fuzzer might
    // try: each must parse without a fault, and whatever is wrong is
    // reported.
    const char* const pieces[] = {"<KVN-DOCUMENT>", "</KVN-DOCUMENT>", "<LABELS>", "</LABELS>", "<LABEL HEIGHT=\"1\">",
                                  "</LABEL>", kText, "<TEXT>", "</TEXT>", "<DATASOURCE>", "<BARCODE TYPE=\"QR-CODE\">",
                                  "</BARCODE>", "<TEXT-SIZING>", "<MANUAL>", "<SEQUENCE START=\"1\"/>", "\"", "<", ">",
                                  "<A B=\"", "=", "<ARROW TYPE=\"", "</DATASOURCE>"};
    // 22 pieces, so 22 × 22 = 484 documents are parsed.
    const size_t count = std::size(pieces);
    // For each ordered pair a, b the third and fourth pieces come from the sum and product modulo
    // count; for a = 3, b = 5 that is pieces 3, 5, 8 and 15, "</LABELS></LABEL></TEXT>" followed
    // by a lone quote.
    for (size_t a = 0; a < count; ++a) {
        for (size_t b = 0; b < count; ++b) {
            const std::string document =
                std::string(pieces[a]) + pieces[b] + pieces[(a + b) % count] + pieces[(a * b) % count];
            // The commands are discarded; what is checked is that ParseData returns true inside
            // ParseAndShow for every document and that the parse does not crash.
            ParseXkvn(document);
        }
    }
}

} // namespace
