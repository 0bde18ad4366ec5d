/*
 * Holds the attributes of the label object being built, all as wide strings, together with
 * defaults that carry over between objects (field orientation, bar-code module width, ratio and
 * height, default font) and a table from font letter to font name. The constructor resets
 * everything, then fills the table. ResetAllDefaults sets the general attributes and calls the
 * shape, graphics, line and text resets, while ResetTextDefaults restores only the text field's
 * attributes. GetFontName looks a letter up in any case and falls back to Arial.
 */
#include "ZPLData.h"

ZPLData::ZPLData()
{
    ZPLData::ResetAllDefaults();
    m_FontNames = {
        {L"A", L"Arial"},
        {L"B", L"Courier New"},
        {L"C", L"Tahoma"},
        {L"D", L"Times New Roman"},
    };
}

void ZPLData::ResetAllDefaults()
{
    ObjectType = L"";
    Data = L"";
    PositionX = L"0";
    PositionY = L"0";
    Height = L"0";
    Rotation = L"0";
    HumanReadable = L"F";
    HumanReadableLocation = L"BOTTOM";
    // The bar-code density and ratio stay "0" until a ^BY sets them.
    Density = L"0";
    Ratio = L"0";
    CheckCharacter = L"F";
    SequenceStart = L"0";
    SequenceIncrement = L"1";
    NumberOfLabels = L"1";
    Prefix = L"";
    Postfix = L"";

    // ResetTextDefaults runs last, so its values win for Data, PositionX, PositionY, Height and
    // Rotation; Height ends as "75", not the "0" set above.
    ResetShapeDefaults();
    ResetGraphicsDefaults();
    ResetLineDefaults();
    ResetTextDefaults();

    // Only this method sets these carried-over defaults; ResetTextDefaults leaves them alone, so
    // they survive from one object to the next.
    m_strFieldOrientation = L"N";
    m_strBarcodeModuleWidth = L"2";
    m_strBarcodeRatio = L"3.0";
    m_strBarcodeHeight = L"600";
    m_strDefaultFontName = L"A";
    m_strDefaultFontHeight = L"9";
    m_strDefaultFontWidth = L"5";
}

void ZPLData::ResetTextDefaults()
{
    Data = L"";
    FontName = L"Arial";
    PositionX = L"0";
    PositionY = L"0";
    Width = L"75";
    Height = L"75";
    TextSizing = L"FREEFORM";
    FontSize = L"36";
    Align = L"L";
    Rotation = L"0";
    TextValue = L"";
    ShowBoundingBox = L"F";
    LineThickness = L"1";
    Bold = L"F";
    Underline = L"F";
    Italic = L"F";
    ReverseText = L"F";
    VerticalText = L"F";
}

CString ZPLData::GetFontName(CString letter) const
{
    // letter is a copy, so MakeUpper changes only the key: "b" finds "B" and gives Courier New,
    // while an empty or unknown letter gives Arial.
    const auto it = m_FontNames.find(letter.MakeUpper());
    return it == m_FontNames.end() ? CString(L"Arial") : it->second;
}
