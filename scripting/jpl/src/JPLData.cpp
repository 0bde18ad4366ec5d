/*
 * Label data for JPL: the ZPL family's defaults, then a bar-code height of 10 and self-sizing
 * text.
 */
#include "JPLData.h"

JPLData::JPLData()
{
    JPLData::ResetAllDefaults();
}

void JPLData::ResetAllDefaults()
{
    ZPLData::ResetAllDefaults();
    SetBarcodeHeight(L"10");
}

void JPLData::ResetTextDefaults()
{
    ZPLData::ResetTextDefaults();
    TextSizing = L"AUTOSIZE";
    FontSize = L"0";
    Width = L"0";
    Height = L"0";
}
