// DPL jobs: the label format, the refused commands, the system commands behind
// STX, the format commands, the DPL units and the label length kept for the
// whole KVN family.
#include "DplParserFixture.h"

#include <gtest/gtest.h>

namespace {

class DplCommands : public DplParserFixture {};

// A text record: font 9, size 010 (41 dots), row 0100, column 0050.
const std::string kText = "191101001000050HELLO";
const std::string kTextCommand = "19|HELLO|150|300|0|41|ARIAL|FREEFORM|10|C||0|F|1|F|F|F|F|F";

TEST_F(DplCommands, ALabelFormatIsANewLabelItsObjectsAndAPrint)
{
    EXPECT_EQ(ParseDpl({Stx("L"), kText, "Q0002"}), (Commands{"1", kTextCommand, "14|0002"}));
    EXPECT_EQ(m_state, DPLParser::DPL_LABEL_FORMAT);

    // The last line needs no line end; "E" closes the format.
    EXPECT_EQ(ParseDpl("\x02L\r\n" + kText + "\r\nE"), (Commands{"1", kTextCommand, "5"}));
    EXPECT_EQ(m_state, 0u);
    EXPECT_EQ(LogLines(kDplLog), Lines{});

    // Two formats in one job are two labels.
    EXPECT_EQ(ParseDpl({Stx("L"), kText, "E", Stx("L"), "E"}), (Commands{"1", kTextCommand, "5", "1", "5"}));
}

TEST_F(DplCommands, FormatAndSystemCommandsGiveTheirLabelCommands)
{
    // Script errors, each in the log as well.
    const std::string kQuantityLength = "Incorrect length in Paramer for Q command, length must be 4 characters";
    const std::string kQuantityDigits = "Incorrect value in Paramer for Q command, quantity must be 4 digits: 00A1";
    const std::string kLengthLength = "Incorrect length in Paramer for <Stx>c command, length must be 4 characters";
    const std::string kLengthDigits = "Incorrect value in Paramer for <Stx>c command, length must be 4 digits: 04x0";

    ExpectEachCase({
        {"H10", {"34|97"}, {}},
        {"H00", {"34|80"}, {}},
        {"H20", {"34|115"}, {}},
        // The leading integer: none gives 0.
        {"H-5", {"34|71"}, {}},
        {"H12x", {"34|101"}, {}},
        {"Hx", {"34|80"}, {}},
        // Beyond int on either side: held at the limit.
        {"H-5100000000050", {"34|-2147483648"}, {}},
        {"H5100000000050", {"34|2147483647"}, {}},
        {"PA", {"33|1000"}, {}},
        {"PC", {"33|2000"}, {}},
        {"PE", {"33|3000"}, {}},
        {"PG", {"33|4000"}, {}},
        {"Q0002", {"14|0002"}, {}},
        {"Q5", {"37|" + kQuantityLength, "14|1"}, {kQuantityLength}},
        {"Q00A1", {"37|" + kQuantityDigits, "14|1"}, {kQuantityDigits}},
        {"A2", {}, {}},
        {"A1", {}, {"A command (Set Format Attribute) only supports the value 2,  Transparent Mode"}},
        // Taken outside a label format too.
        {"E", {"5"}, {}},
        {"e", {}, {}},
        {Stx("c0000"), {}, {}},
        {Stx("c0400"), {"16|1200"}, {}},
        {Stx("c0450"), {"16|1350"}, {}},
        {Stx("c400"), {"37|" + kLengthLength}, {kLengthLength}},
        {Stx("c04x0"), {"37|" + kLengthDigits}, {kLengthDigits}},
        {Stx("m"), {}, {}},
        {Stx("n"), {}, {}},
    });
}

TEST_F(DplCommands, RefusedCommandsAreLoggedAndUnknownSystemCommandsAreLoggedScriptErrors)
{
    std::vector<DplCase> cases;
    // The edges of the refused letter ranges behind STX.
    for (const char letter : std::string("AHJKMZabdgikotvz")) {
        cases.push_back({Stx(std::string(1, letter)), {}, {"Unsupported Command <STX>" + std::string(1, letter)}});
    }
    for (const char letter : std::string("Ihjlu5#")) {
        const std::string line = Stx(std::string(1, letter));
        cases.push_back({line, {"37|Unknown command " + line}, {"Unknown command " + line}});
    }
    cases.push_back({Stx(""), {"37|Unknown command " + Stx("")}, {"Unknown command " + Stx("")}});
    for (const char start : std::string("+-DGSTUXYZ^prsz")) {
        cases.push_back({std::string(1, start) + "11", {}, {"Unsupported Command " + std::string(1, start)}});
    }
    // Taken by no step: dropped without a word.
    for (const std::string line : {"\x01" "D", "\x01" "#", "B11", "R", "q", "0911010010000500"}) {
        cases.push_back({line, {}, {}});
    }
    ExpectEachCase(cases);
}

TEST_F(DplCommands, AWrongSpeedLetterResendsTheSpeedTheLabelDataHolds)
{
    // Before any job set a speed, there is none to send.
    EXPECT_EQ(ParseDpl({"PB"}), Commands{});
    EXPECT_EQ(ParseDpl({"PC"}), Commands{"33|2000"});
    // Speed and heat stay in the family's label data from job to job.
    EXPECT_EQ(ParseDpl({"H10", "PB"}), (Commands{"34|97", "33|2000"}));
    EXPECT_EQ(Attribute(&KVNData::Heat), "97");
    // The reset at the end of a label format leaves them too.
    EXPECT_EQ(ParseDpl({"PE", "E", "PB"}), (Commands{"33|3000", "5", "33|3000"}));
    EXPECT_EQ(LogLines(kDplLog),
              Lines(3, "Invalid Parameter for P (Set Print Speed Command. Only Values of A, C, E, G are valid"));
}

TEST_F(DplCommands, MillimetreModeReadsDistancesAsTenthsOfAMillimetre)
{
    // A box at row and column 0100, 0100 wide and high, outlined 0010.
    const std::string box = "1X1100001000100b0100010000100010";
    EXPECT_EQ(ParseDpl({Stx("m"), box, Stx("c0100"), Stx("n"), box}),
              (Commands{"18|RECTANGLE|118|118|118|118|4|0|0|NONE|0", "16|118",
                        "18|RECTANGLE|300|300|300|300|0010|0|0|NONE|0"}));
    // Every job starts in inches.
    EXPECT_EQ(ParseDpl({box}), Commands{"18|RECTANGLE|300|300|300|300|0010|0|0|NONE|0"});
}

TEST_F(DplCommands, TheLabelLengthIsKeptInDotsForTheWholeFamily)
{
    ParseDpl({Stx("c0400")});
    EXPECT_EQ(Attribute(&KVNData::LabelLength), "1200");
    // A KVN job sends the length a DPL job left, as it stands.
    EXPECT_EQ(Parse({"STARTKVN", "LABELNEGATIVE"}), Commands{"28|1200"});

    // A length that cannot be read keeps the one a KVN job stored.
    Parse({"STARTKVN", "LABELWIDTH 2"});
    ParseDpl({Stx("c40"), Stx("c0A00")});
    EXPECT_EQ(Attribute(&KVNData::LabelLength), "600");

    ParseDpl({Stx("c0000")});
    EXPECT_EQ(Attribute(&KVNData::LabelLength), "0");
}

TEST_F(DplCommands, TheJobsLabelLengthGoesToEveryLabelFormatAfterIt)
{
    // Each new label starts at the media's length.
    EXPECT_EQ(ParseDpl({Stx("c0400"), Stx("L"), "E", Stx("L"), Stx("c0200"), "E", Stx("L"), "E"}),
              (Commands{"16|1200", "1", "16|1200", "5", "1", "16|1200", "16|600", "5", "1", "16|600", "5"}));
    // A job that gives no length leaves the media's.
    EXPECT_EQ(ParseDpl({Stx("L"), "E"}), (Commands{"1", "5"}));
    EXPECT_EQ(ParseDpl({Stx("c0000"), Stx("L"), "E"}), (Commands{"1", "5"}));
}

} // namespace
