// The JPL label data: the ZPL family's defaults with a JPL bar-code height
// and a text reset that leaves the size to the drawing library.
#include "JPLData.h"

#include <gtest/gtest.h>

namespace {

// A fresh JPLData holds ZPLData's values in every checked field except the bar-code height.
TEST(JplData, StartsWithTheZplDefaultsAndItsOwnBarCodeHeight)
{
    JPLData jpl;
    ZPLData zpl;
    // The JPL height of 10 and ZPL's 600 show that JPLData's reset overrides the inherited one.
    EXPECT_EQ(jpl.GetBarcodeHeight(), CString(L"10"));
    EXPECT_EQ(zpl.GetBarcodeHeight(), CString(L"600"));
    // Values are copied into the table when it is built, so each row compares what the constructor
    // left.
    const struct {
        const char* name;
        CString value;
        const wchar_t* expected;
    } cases[] = {
        {"CheckCharacter", jpl.CheckCharacter, L"F"},
        {"Density", jpl.Density, L"0"},
        {"Ratio", jpl.Ratio, L"0"},
        {"Copies", jpl.Copies, L""},
        {"OffsetX", jpl.OffsetX, L""},
        {"FileName", jpl.FileName, L""},
        {"TextSizing", jpl.TextSizing, L"AUTOSIZE"},
        {"FontSize", jpl.FontSize, L"0"},
        {"Width", jpl.Width, L"0"},
        {"FontName", jpl.FontName, L"Arial"},
        {"Fill", jpl.Fill, L"NONE"},
        {"BarcodeRatio", jpl.GetBarcodeRatio(), L"3.0"},
        {"DefaultFontHeight", jpl.GetDefaultFontHeight(), L"9"},
        {"FontLetterD", jpl.GetFontName(L"d"), L"Times New Roman"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value, CString(c.expected)) << c.name;
    }
}

// Both objects are reset through a ScriptData pointer, so the JPL values below hold only if the
// call reaches JPLData's own reset.
TEST(JplData, TheTextResetLeavesTheSizeToTheDrawingLibrary)
{
    JPLData jpl;
    ZPLData zpl;
    for (ScriptData* data : {static_cast<ScriptData*>(&jpl), static_cast<ScriptData*>(&zpl)}) {
        data->FontSize = L"12";
        data->Height = L"40";
        data->Bold = L"T";
        data->Density = L"20";
        data->ResetTextDefaults();
    }
    EXPECT_EQ(jpl.TextSizing, CString(L"AUTOSIZE"));
    EXPECT_EQ(jpl.FontSize, CString(L"0"));
    EXPECT_EQ(jpl.Height, CString(L"0"));
    EXPECT_EQ(zpl.TextSizing, CString(L"FREEFORM"));
    EXPECT_EQ(zpl.FontSize, CString(L"36"));
    EXPECT_EQ(zpl.Height, CString(L"75"));
    // Bold is cleared by the inherited text reset; Density is not a text setting and keeps its 20.
    EXPECT_EQ(jpl.Bold, CString(L"F"));
    EXPECT_EQ(jpl.Density, CString(L"20"));
}

} // namespace
