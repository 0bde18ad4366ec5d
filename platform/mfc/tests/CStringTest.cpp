/*
 * Checks the CString replacement against expected text through two gtest parameter tables, plus a
 * few plain tests for behaviour that needs several steps. Each Case pairs a name, a lambda that
 * builds a CString and the wide text it must equal, so every row runs through the same single
 * EXPECT_EQ. Indexes, counts and comparison signs are turned into text with Num first, which lets
 * numeric results share the string tables. Buffers, tokenizing, exceptions and operators are
 * tested at the end, where the order of calls or shared state matters.
 */
#include "mfc/CString.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One table row: name becomes the instantiated test's suffix and what PrintTo shows, and run is
// only called inside the test body, so each row builds its own fresh string.
struct Case {
    const char* name;
    std::function<CString()> run;
    const wchar_t* expected;
};

// gtest finds this by argument-dependent lookup and prints a failing parameter by its name instead
// of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class CStringOperation : public ::testing::TestWithParam<Case> {};

TEST_P(CStringOperation, GivesTheDocumentedResult)
{
    // Both sides are CStrings, so the check goes through CString's own equality, not pointer
    // comparison of the wide literal.
    EXPECT_EQ(GetParam().run(), CString(GetParam().expected));
}

// Makes a temporary so a row can call a const member on a literal within one expression.
CString S(const wchar_t* text)
{
    return CString(text);
}

// Applies a mutating member to a local copy, drops that member's return value and returns the
// changed string, so in-place operations fit the same table as those returning a new string.
template <class F>
CString Changed(const wchar_t* text, F change)
{
    CString s(text);
    change(s);
    return s;
}

// Renders an int result in decimal, so Find's -1 becomes L"-1" and Compare's sign becomes L"-1",
// L"0" or L"1".
CString Num(int n)
{
    CString s;
    s.Format(L"%d", n);
    return s;
}

// Rows pin the clamping rules. Mid(-2, 3) starts at 0 and gives "abc", Mid with a start past the
// end or a negative count gives "". Find with an empty needle returns its start (1), and a start
// at or past the length returns -1. Replace_grows shows that replacements are not scanned again:
// "aaa" becomes "aaaaaa", with a count of 3. An empty old text replaces nothing. The narrow
// constructor reads bytes as Windows-1252, so 0x80 becomes U+20AC. MakeUpper maps U+00FF to
// U+0178, outside Latin-1.
const Case kCases[] = {
    {"Mid", [] { return S(L"abcdef").Mid(2, 3); }, L"cde"},
    {"Mid_to_end", [] { return S(L"abcdef").Mid(4); }, L"ef"},
    {"Mid_negative_first", [] { return S(L"abcdef").Mid(-2, 3); }, L"abc"},
    {"Mid_count_past_end", [] { return S(L"abcdef").Mid(4, 99); }, L"ef"},
    {"Mid_first_past_end", [] { return S(L"abc").Mid(5, 2); }, L""},
    {"Mid_negative_count", [] { return S(L"abc").Mid(1, -1); }, L""},
    {"Left", [] { return S(L"abcdef").Left(2); }, L"ab"},
    {"Left_too_many", [] { return S(L"ab").Left(9); }, L"ab"},
    {"Left_negative", [] { return S(L"ab").Left(-1); }, L""},
    {"Right", [] { return S(L"abcdef").Right(2); }, L"ef"},
    {"Right_too_many", [] { return S(L"ab").Right(9); }, L"ab"},
    {"Find_char", [] { return Num(S(L"abcabc").Find(L'c')); }, L"2"},
    {"Find_char_from", [] { return Num(S(L"abcabc").Find(L'a', 1)); }, L"3"},
    {"Find_char_start_at_length", [] { return Num(S(L"abc").Find(L'a', 3)); }, L"-1"},
    {"Find_text", [] { return Num(S(L"^XA^FO^XZ").Find(L"^XZ")); }, L"6"},
    {"Find_text_missing", [] { return Num(S(L"abc").Find(L"x")); }, L"-1"},
    {"Find_empty_text", [] { return Num(S(L"abc").Find(L"", 1)); }, L"1"},
    {"Find_text_start_past_length", [] { return Num(S(L"abc").Find(L"a", 4)); }, L"-1"},
    {"Find_negative_start", [] { return Num(S(L"abc").Find(L"a", -1)); }, L"-1"},
    {"ReverseFind", [] { return Num(S(L"a\\b\\c").ReverseFind(L'\\')); }, L"3"},
    {"FindOneOf", [] { return Num(S(L"abc,d;").FindOneOf(L";,")); }, L"3"},
    {"MakeUpper", [] { return Changed(L"abc\xE9\xFF", [](CString& s) { s.MakeUpper(); }); }, L"ABC\xC9\x178"},
    {"MakeLower", [] { return Changed(L"ABC\xC9", [](CString& s) { s.MakeLower(); }); }, L"abc\xE9"},
    {"Trim", [] { return Changed(L" \t ab c \r\n", [](CString& s) { s.Trim(); }); }, L"ab c"},
    {"TrimLeft", [] { return Changed(L"  ab ", [](CString& s) { s.TrimLeft(); }); }, L"ab "},
    {"TrimRight", [] { return Changed(L"  ab \n", [](CString& s) { s.TrimRight(); }); }, L"  ab"},
    {"TrimRight_char", [] { return Changed(L"12.500", [](CString& s) { s.TrimRight(L'0'); }); }, L"12.5"},
    {"TrimLeft_set", [] { return Changed(L"\"'x'\"", [](CString& s) { s.TrimLeft(L"\"'"); }); }, L"x'\""},
    {"Trim_set_all", [] { return Changed(L"xxx", [](CString& s) { s.Trim(L"x"); }); }, L""},
    {"Replace_text", [] { return Changed(L"a--b--c", [](CString& s) { s.Replace(L"--", L"+"); }); }, L"a+b+c"},
    {"Replace_count", [] { CString s(L"aaa"); return Num(s.Replace(L"a", L"aa")); }, L"3"},
    {"Replace_grows", [] { return Changed(L"aaa", [](CString& s) { s.Replace(L"a", L"aa"); }); }, L"aaaaaa"},
    {"Replace_empty_old", [] { CString s(L"abc"); return Num(s.Replace(L"", L"x")); }, L"0"},
    {"Replace_char", [] { return Changed(L"a.b.c", [](CString& s) { s.Replace(L'.', L','); }); }, L"a,b,c"},
    {"Remove", [] { CString s(L"a b c"); int n = s.Remove(L' '); return s + Num(n); }, L"abc2"},
    {"Insert_char", [] { CString s(L"ac"); int n = s.Insert(1, L'b'); return s + Num(n); }, L"abc3"},
    {"Insert_past_end", [] { return Changed(L"ab", [](CString& s) { s.Insert(10, L"cd"); }); }, L"abcd"},
    {"Insert_negative", [] { return Changed(L"ab", [](CString& s) { s.Insert(-3, L"x"); }); }, L"xab"},
    {"Delete", [] { CString s(L"abcdef"); int n = s.Delete(1, 2); return s + Num(n); }, L"adef4"},
    {"Delete_past_end", [] { return Changed(L"abc", [](CString& s) { s.Delete(1, 10); }); }, L"a"},
    {"Delete_index_past_end", [] { return Changed(L"abc", [](CString& s) { s.Delete(5); }); }, L"abc"},
    {"Compare_equal", [] { return Num(S(L"abc").Compare(L"abc")); }, L"0"},
    {"Compare_less", [] { return Num(S(L"abc").Compare(L"abd")); }, L"-1"},
    {"Compare_case_matters", [] { return Num(S(L"a").Compare(L"A")); }, L"1"},
    {"CompareNoCase_equal", [] { return Num(S(L"Hard Disk").CompareNoCase(L"HARD DISK")); }, L"0"},
    {"CompareNoCase_greater", [] { return Num(S(L"b").CompareNoCase(L"A")); }, L"1"},
    {"Collate_less", [] { return Num(S(L"apple").Collate(L"banana")); }, L"-1"},
    {"SpanIncluding", [] { return S(L"123abc").SpanIncluding(L"0123456789"); }, L"123"},
    {"SpanExcluding", [] { return S(L"key=value").SpanExcluding(L"="); }, L"key"},
    {"GetLength", [] { return Num(S(L"abc").GetLength()); }, L"3"},
    {"GetAt", [] { return CString(S(L"abc").GetAt(1)); }, L"b"},
    {"Narrow_constructor_1252", [] { return CString("\x80\xE9"); }, L"\x20AC\xE9"},
    {"Repeat_constructor", [] { return CString(L'-', 3); }, L"---"},
};

// The generator uses each row's name as the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CStringOperation, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Forwards any argument pack to Format. The abbreviated template with auto... needs C++20.
CString F(const wchar_t* format, auto... args)
{
    CString s;
    s.Format(format, args...);
    return s;
}

// Expectations follow printf rounding. 1.005 is stored slightly below 1.005, so %2.2f gives 1.00,
// and 101.6 with %.0f gives 102. %u of -1 reads the 32-bit pattern as 4294967295. Other rows fix
// how lenient Format is: a missing argument prints nothing, a string passed for %d prints 0, a
// number passed for %s prints nothing, and a lone trailing % is dropped. A CString can be passed
// straight to %s.
const Case kFormatCases[] = {
    {"d", [] { return F(L"%d", -42); }, L"-42"},
    {"d_width", [] { return F(L"[%5d]", 42); }, L"[   42]"},
    {"d_zero_pad", [] { return F(L"%02d:%02d", 7, 5); }, L"07:05"},
    {"i_log_stamp", [] { return F(L"[%02i/%02i/%4i, %02i:%02i:%02i] ", 3, 9, 2026, 14, 5, 0); },
     L"[03/09/2026, 14:05:00] "},
    {"u", [] { return F(L": %u", 4000000000u); }, L": 4000000000"},
    {"x", [] { return F(L"0x%x", 255); }, L"0xff"},
    {"X", [] { return F(L"%X", 0xBEEFu); }, L"BEEF"},
    {"negative_as_unsigned", [] { return F(L"%u", -1); }, L"4294967295"},
    {"f_precision", [] { return F(L"%2.2f", 1.005); }, L"1.00"},
    {"f_no_decimals", [] { return F(L"%2.0f mmps", 101.6); }, L"102 mmps"},
    {"lf", [] { return F(L"%lf", 0.5); }, L"0.500000"},
    {"s_wide", [] { return F(L"%s  /  %s", CString(L"a"), L"b"); }, L"a  /  b"},
    {"S_narrow", [] { return F(L"%S", "narrow"); }, L"narrow"},
    {"s_left_justified", [] { return F(L"[%-4s]", L"ab"); }, L"[ab  ]"},
    {"s_precision", [] { return F(L"%.2s", L"abcdef"); }, L"ab"},
    {"c", [] { return F(L"%c%c", L'o', L'k'); }, L"ok"},
    {"percent", [] { return F(L"100%%"); }, L"100%"},
    {"star_width", [] { return F(L"[%*d]", 4, 7); }, L"[   7]"},
    {"missing_argument", [] { return F(L"%d and %s", 1); }, L"1 and "},
    {"string_for_number", [] { return F(L"%d", L"x"); }, L"0"},
    {"number_for_string", [] { return F(L"%s", 5); }, L""},
    {"I64d", [] { return F(L"%I64d", 1LL << 40); }, L"1099511627776"},
    {"trailing_percent", [] { return F(L"abc%"); }, L"abc"},
};

// A separate fixture keeps the Format rows under their own suite name while reusing Case.
class CStringFormat : public ::testing::TestWithParam<Case> {};

TEST_P(CStringFormat, PrintsLikeMfc)
{
    EXPECT_EQ(GetParam().run(), CString(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table, CStringFormat, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// AppendFormat formats onto the end, so the existing "Label " prefix survives.
TEST(CString, AppendFormatKeepsWhatWasThere)
{
    CString s(L"Label ");
    s.AppendFormat(L"%d of %d", 1, 3);
    EXPECT_EQ(s, L"Label 1 of 3");
}

// GetBuffer(10) hands out writable room for at least 10 characters. ReleaseBuffer with no length
// finds the zero written at index 2, so the length becomes 2, not 10.
TEST(CString, BufferRoundTrip)
{
    CString s;
    wchar_t* buffer = s.GetBuffer(10);
    buffer[0] = L'h';
    buffer[1] = L'i';
    buffer[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"hi");
    EXPECT_EQ(s.GetLength(), 2);
}

// Leading and doubled commas are skipped, so empty fields never come back. The call after the last
// field returns "" and sets pos to -1, which is the loop's signal to stop.
TEST(CString, TokenizeWalksFieldsAndEnds)
{
    const CString s(L",a,,b,");
    int pos = 0;
    EXPECT_EQ(s.Tokenize(L",", pos), L"a");
    EXPECT_EQ(s.Tokenize(L",", pos), L"b");
    EXPECT_EQ(s.Tokenize(L",", pos), L"");
    EXPECT_EQ(pos, -1);
}

// Valid indexes run from 0 to GetLength()-1, so for a length of 2 both 2 and -1 throw instead of
// reading past the text.
TEST(CString, IndexOutsideTheTextThrows)
{
    const CString s(L"ab");
    EXPECT_THROW(s.GetAt(2), std::out_of_range);
    EXPECT_THROW(s.GetAt(-1), std::out_of_range);
}

// Covers equality with a literal on either side and operator< ordering. It also covers chained
// operator+ over a CString, a wide literal, a wchar_t and another CString.
TEST(CString, ComparesAndOrders)
{
    EXPECT_TRUE(CString(L"a") == L"a");
    EXPECT_TRUE(L"a" == CString(L"a"));
    EXPECT_TRUE(CString(L"a") != CString(L"b"));
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
    EXPECT_EQ(CString(L"a") + L"b" + L'c' + CString(L"d"), L"abcd");
}

} // namespace
