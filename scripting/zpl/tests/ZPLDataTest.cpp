// The ZPL label data: its defaults, what each reset sets, and the font
// letters.
#include "ZPLData.h"

#include <gtest/gtest.h>

namespace {

// A fresh object holds the ResetAllDefaults values. Density and Ratio read "0" even though the
// module width is "2" and the ratio "3.0". FontName, FontSize and Width come from
// ResetTextDefaults, which runs last in the constructor.
TEST(ZplData, StartsWithTheZplDefaults)
{
    ZPLData data;
    const struct {
        const char* name;
        CString value;
        const wchar_t* expected;
    } cases[] = {
        {"FieldOrientation", data.GetFieldOrientation(), L"N"},
        {"BarcodeModuleWidth", data.GetBarcodeModuleWidth(), L"2"},
        {"BarcodeRatio", data.GetBarcodeRatio(), L"3.0"},
        {"BarcodeHeight", data.GetBarcodeHeight(), L"600"},
        {"DefaultFontName", data.GetDefaultFontName(), L"A"},
        {"DefaultFontHeight", data.GetDefaultFontHeight(), L"9"},
        {"DefaultFontWidth", data.GetDefaultFontWidth(), L"5"},
        {"HumanReadableLocation", data.HumanReadableLocation, L"BOTTOM"},
        {"Density", data.Density, L"0"},
        {"Ratio", data.Ratio, L"0"},
        {"FontName", data.FontName, L"Arial"},
        {"FontSize", data.FontSize, L"36"},
        {"TextSizing", data.TextSizing, L"FREEFORM"},
        {"Width", data.Width, L"75"},
        {"Fill", data.Fill, L"NONE"},
        {"LineThickness", data.LineThickness, L"1"},
        {"EndY", data.EndY, L"0"},
        {"NumberOfLabels", data.NumberOfLabels, L"1"},
        {"LabelLength", data.LabelLength, L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value, CString(c.expected)) << c.name;
    }
}

// One attribute from each reset group is marked "changed". Each reset is then run alone, and the
// test checks that its own attribute was restored while another group's attribute still reads
// "changed".
TEST(ZplData, EachResetSetsOnlyItsOwnAttributes)
{
    ZPLData data;
    for (CString* attribute : {&data.FontSize, &data.Fill, &data.EndX, &data.Density, &data.Data}) {
        *attribute = L"changed";
    }
    data.ResetLineDefaults();
    EXPECT_EQ(data.EndX, CString(L"0"));
    EXPECT_EQ(data.FontSize, CString(L"changed"));
    data.ResetShapeDefaults();
    EXPECT_EQ(data.Fill, CString(L"NONE"));
    EXPECT_EQ(data.FontSize, CString(L"changed"));
    // The text reset also clears Data, but Density is set only by ResetAllDefaults, so it keeps
    // "changed".
    data.ResetTextDefaults();
    EXPECT_EQ(data.FontSize, CString(L"36"));
    EXPECT_EQ(data.Data, CString(L""));
    EXPECT_EQ(data.Density, CString(L"changed"));
}

// Lower-case letters are upper-cased before the lookup. "0" and the empty string are not in the
// table, so both fall back to Arial.
TEST(ZplData, NamesTheFontOfALetterInEitherCase)
{
    ZPLData data;
    const struct {
        const wchar_t* letter;
        const wchar_t* font;
    } cases[] = {{L"A", L"Arial"},           {L"b", L"Courier New"}, {L"C", L"Tahoma"},
                 {L"d", L"Times New Roman"}, {L"0", L"Arial"},       {L"", L"Arial"}};
    for (const auto& c : cases) {
        EXPECT_EQ(data.GetFontName(c.letter), CString(c.font)) << c.letter;
    }
}

} // namespace
