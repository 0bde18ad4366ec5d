// The parameter helpers that the comma-separated script languages share.
#include "ScriptParams.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Copies the parameters into wide strings so gtest can compare and print them.
std::vector<std::wstring> ParamsOf(const LabelCommand& command)
{
    std::vector<std::wstring> params;
    for (const CString& p : command.params) {
        params.push_back(p.str());
    }
    return params;
}

// Leading blanks are skipped and one sign is read. Reading stops at the first non-digit, so "12.9"
// gives 12 and "x1" gives 0. Out-of-range values clamp to INT_MAX or INT_MIN.
TEST(ScriptParams, ConvertToIntReadsTheLeadingNumber)
{
    const struct {
        const wchar_t* text;
        int value;
    } cases[] = {{L"42", 42}, {L"  -7px", -7}, {L"+3", 3}, {L"12.9", 12}, {L"x1", 0}, {L"", 0},
                 {L"99999999999", INT_MAX}, {L"-99999999999", INT_MIN}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptParams::ConvertToInt(c.text), c.value) << c.text;
    }
}

// Only digits pass, with one leading minus and, when the second argument is true, one point. The
// empty string, a lone "-" and, for decimals, a lone "." also pass. A plus sign, blanks and commas
// fail.
TEST(ScriptParams, IsNumericAllowsOneLeadingMinusAndOnePoint)
{
    const struct {
        const wchar_t* text;
        bool whole, decimal;
    } cases[] = {
        {L"", true, true},       {L"-5", true, true},      {L"12", true, true},   {L"-", true, true},
        {L"3.0", false, true},   {L".", false, true},      {L"5-", false, false}, {L"--5", false, false},
        {L"1.2.3", false, false}, {L"1,5", false, false},  {L"+5", false, false}, {L" 5", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptParams::IsNumeric(c.text, false), c.whole) << c.text;
        EXPECT_EQ(ScriptParams::IsNumeric(c.text, true), c.decimal) << c.text;
    }
}

// Pieces are appended after the entries already there, each trimmed of spaces and tabs. Every
// comma ends a piece, so n commas give n + 1 entries, and empty text gives one empty entry.
TEST(ScriptParams, SplitParamsAppendsTrimmedPiecesAndAlwaysOne)
{
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> params;
    } cases[] = {
        {L"a , b ,,", {L"a", L"b", L"", L""}},
        {L"", {L""}},
        {L" only ", {L"only"}},
        {L",", {L"", L""}},
        {L"\t1\t,2", {L"1", L"2"}},
    };
    for (const auto& c : cases) {
        LabelCommand command;
        command.params.Add(L"before");
        ScriptParams::SplitParams(c.text, &command);
        std::vector<std::wstring> expected{L"before"};
        expected.insert(expected.end(), c.params.begin(), c.params.end());
        EXPECT_EQ(ParamsOf(command), expected) << c.text;
    }
}

// Pads with empty entries up to the index and writes the default only where the entry is empty.
// Index 1 was padding and gets "e", while "kept" and "d" stay as they were.
TEST(ScriptParams, SetDefaultParamFillsOnlyMissingOrEmptyEntries)
{
    LabelCommand command;
    command.params.Add(L"kept");
    ScriptParams::SetDefaultParam(&command, 3, L"d");
    EXPECT_EQ(ParamsOf(command), (std::vector<std::wstring>{L"kept", L"", L"", L"d"}));

    ScriptParams::SetDefaultParam(&command, 1, L"e");
    ScriptParams::SetDefaultParam(&command, 0, L"x");
    ScriptParams::SetDefaultParam(&command, 3, L"y");
    EXPECT_EQ(ParamsOf(command), (std::vector<std::wstring>{L"kept", L"e", L"", L"d"}));
}

} // namespace
