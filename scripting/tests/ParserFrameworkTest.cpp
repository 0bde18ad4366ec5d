// The parser base's resolution, units, conversions and state word, and the
// safe reading of label-command parameters.
#include "CLanguageParserBase.h"
#include "LabelCommand.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A minimal concrete parser with no script data, for testing the base's own members. It re-exposes
// m_nUnits so that conversion cases can set the units directly instead of through SetParserUnits.
class TestParser : public CLanguageParserBase {
public:
    TestParser() : CLanguageParserBase(nullptr) {}
    bool ParseData(unsigned char*, int, LabelCommandList*) override { return true; }
    using CLanguageParserBase::m_nUnits;
};

TEST(ParserBase, StartsInInchesAt300Dpi)
{
    TestParser parser;
    EXPECT_EQ(parser.GetParserUnits(), CLanguageParserBase::UNITS_INCHES);
    EXPECT_EQ(parser.GetParserDPI(), 300);
}

TEST(ParserBase, TakesOnlyAResolutionFrom1To1000)
{
    // Each case uses a fresh parser, so a rejected value leaves the default of 300. The 1 and 1000
    // cases show that both bounds are accepted; 0, 1001 and negatives are rejected.
    const struct {
        int given, stored;
    } cases[] = {{0, 300}, {1, 1}, {203, 203}, {1000, 1000}, {1001, 300}, {-600, 300}};
    for (const auto& c : cases) {
        TestParser parser;
        parser.SetParserDPI(c.given);
        EXPECT_EQ(parser.GetParserDPI(), c.stored) << c.given;
    }
}

TEST(ParserBase, ReadsUnitsFromTheFirstLetter)
{
    // Only the first character decides, in either case: an m gives 2 and an i gives 1. Anything
    // else gives 0, including an empty string and a leading space.
    const struct {
        const wchar_t* text;
        int units;
    } cases[] = {{L"mm", 2}, {L"Millimetres", 2}, {L"Inch", 1}, {L"i", 1}, {L"dots", 0}, {L"", 0}, {L" mm", 0}};
    for (const auto& c : cases) {
        TestParser parser;
        parser.SetParserUnits(c.text);
        EXPECT_EQ(parser.GetParserUnits(), c.units) << c.text;
    }
}

// One conversion case: a pointer to a const member that rewrites the text in place, plus the units
// and resolution to set before calling it.
struct Conversion {
    const char* name;
    void (CLanguageParserBase::*convert)(CString&) const;
    int units;
    int dpi;
    const wchar_t* value;
    const wchar_t* expected;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const Conversion& c, std::ostream* os)
{
    *os << c.name;
}

class UnitConversion : public ::testing::TestWithParam<Conversion> {};

// The text is parsed as a number, scaled by the units and resolution, truncated toward zero,
// clamped to the int range and written back. With units in dots the inches-or-mm conversions leave
// the text untouched, fraction included.
TEST_P(UnitConversion, WritesBackTheTruncatedWholeNumber)
{
    const Conversion& c = GetParam();
    TestParser parser;
    parser.SetParserDPI(c.dpi);
    parser.m_nUnits = c.units;
    CString value(c.value);
    (parser.*c.convert)(value);
    EXPECT_EQ(value, CString(c.expected));
}

constexpr int DOTS = CLanguageParserBase::UNITS_DOTS;
constexpr int INCHES = CLanguageParserBase::UNITS_INCHES;
constexpr int MM = CLanguageParserBase::UNITS_MILLIMETRES;

const Conversion kConversions[] = {
    {"dots_from_inches", &CLanguageParserBase::ConvertUnitsToDots, INCHES, 300, L"1.5", L"450"},
    {"dots_from_mm", &CLanguageParserBase::ConvertUnitsToDots, MM, 300, L"10", L"118"},
    {"dots_from_mm_whole_inch", &CLanguageParserBase::ConvertUnitsToDots, MM, 300, L"25.4", L"300"},
    {"dots_left_as_written", &CLanguageParserBase::ConvertUnitsToDots, DOTS, 300, L"12.7", L"12.7"},
    {"dots_truncated_toward_zero", &CLanguageParserBase::ConvertUnitsToDots, INCHES, 203, L"-0.5", L"-101"},
    {"dots_of_no_number", &CLanguageParserBase::ConvertUnitsToDots, INCHES, 300, L"abc", L"0"},
    {"dots_of_leading_number", &CLanguageParserBase::ConvertUnitsToDots, INCHES, 300, L" 2in", L"600"},
    {"dots_beyond_int", &CLanguageParserBase::ConvertUnitsToDots, INCHES, 1000, L"1e20", L"2147483647"},
    {"dots_below_int", &CLanguageParserBase::ConvertUnitsToDots, MM, 1000, L"-1e300", L"-2147483648"},
    {"dots_of_infinity", &CLanguageParserBase::ConvertUnitsToDots, INCHES, 300, L"inf", L"2147483647"},
    {"dots_of_nan", &CLanguageParserBase::ConvertUnitsToDots, INCHES, 300, L"nan", L"0"},
    {"mils_from_inches", &CLanguageParserBase::ConvertUnitsToMils, INCHES, 300, L"0.25", L"250"},
    {"mils_from_mm", &CLanguageParserBase::ConvertUnitsToMils, MM, 300, L"10", L"393"},
    {"mils_left_in_dots", &CLanguageParserBase::ConvertUnitsToMils, DOTS, 300, L"7.5", L"7.5"},
    {"points_from_inches", &CLanguageParserBase::ConvertUnitsToPoints, INCHES, 300, L"1", L"72"},
    {"points_from_mm", &CLanguageParserBase::ConvertUnitsToPoints, MM, 300, L"10", L"28"},
    {"points_left_in_dots", &CLanguageParserBase::ConvertUnitsToPoints, DOTS, 300, L"9.9", L"9.9"},
    {"points_to_dots", &CLanguageParserBase::ConvertPointsToDots, INCHES, 300, L"12", L"35"},
    {"points_to_dots_in_dots_too", &CLanguageParserBase::ConvertPointsToDots, DOTS, 203, L"10", L"19"},
    {"points_to_dots_beyond_int", &CLanguageParserBase::ConvertPointsToDots, DOTS, 1000, L"1e12", L"2147483647"},
};

// Each instance is named by its case's name, so names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, UnitConversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParserBase, StateWordTestsAllGivenBits)
{
    TestParser parser;
    // AddState sets bits in the state word without clearing others. IsState is true only when
    // every given bit is set, so 0x1|0x2 fails because 0x2 was never added. RemoveState clears
    // just the bits it is given.
    parser.AddState(0x1 | 0x4);
    EXPECT_TRUE(parser.IsState(0x1));
    EXPECT_TRUE(parser.IsState(0x1 | 0x4));
    EXPECT_FALSE(parser.IsState(0x1 | 0x2));
    parser.RemoveState(0x1);
    EXPECT_FALSE(parser.IsState(0x1));
    EXPECT_TRUE(parser.IsState(0x4));
}

// An index past the end, or a negative one, reads as empty text rather than failing; GetParamInt
// of a missing entry is 0.
TEST(LabelCommand, ReadsAParameterPastTheEndAsEmptyText)
{
    LabelCommand command(LC_LINE);
    command.params.Add(L"10");
    EXPECT_EQ(command.GetParam(0), CString(L"10"));
    EXPECT_EQ(command.GetParam(1), CString());
    EXPECT_EQ(command.GetParam(-1), CString());
    EXPECT_EQ(command.GetParamInt(5), 0);
}

// Leading blanks are skipped and one sign is taken. Reading stops at the first non-digit, so
// "0x10" is 0 and "1.9" is 1. Values beyond int clamp to INT_MAX or INT_MIN.
TEST(LabelCommand, ReadsNumbersAsLeadingDecimalsHeldWithinInt)
{
    const struct {
        const wchar_t* text;
        int value;
    } cases[] = {{L" 42", 42}, {L"-7x", -7}, {L"+3", 3}, {L"", 0}, {L"T", 0}, {L"0x10", 0}, {L"1.9", 1},
                 {L"99999999999", INT_MAX}, {L"-99999999999", INT_MIN}};
    for (const auto& c : cases) {
        LabelCommand command(LC_PRINT_QUANTITY);
        command.params.Add(c.text);
        EXPECT_EQ(command.GetParamInt(0), c.value) << c.text;
    }
}

} // namespace
