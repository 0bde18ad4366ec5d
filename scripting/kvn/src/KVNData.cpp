/*
 * Resets the label data's string attributes to their starting values, one group per object kind,
 * with the sequence fields shared by text and bar codes. The constructor runs the full reset, and
 * the parser runs a single group when an object block opens. The text and bar code resets give
 * Data, PositionX, PositionY, Height and Rotation the same starting values, so their order changes
 * none of those.
 */
#include "KVNData.h"

KVNData::KVNData()
{
    // The qualified name binds this call to this class's own reset, even if a derived class
    // overrides it.
    KVNData::ResetAllDefaults();
}

void KVNData::ResetAllDefaults()
{
    // Where the resets overlap, the later one wins.
    ResetArrowDefaults();
    ResetLineDefaults();
    ResetShapeDefaults();
    ResetGraphicsDefaults();
    ResetTextDefaults();
    ResetBarcodeDefaults();
    // A job checks a tape or ribbon only when it names one itself.
    MatchRibbon.Empty();
    MatchMedia.Empty();
}

void KVNData::ResetArrowDefaults()
{
    // The outline reset runs first, then the arrow's own sizes are set to "0".
    ResetOutlineDefaults();
    DegreesOfArc = L"0";
    ArrowHeadLength = L"0";
    ArrowHeadOverhang = L"0";
    ArrowStemWidth = L"0";
}

void KVNData::ResetTextDefaults()
{
    Data.Empty();
    FontName = L"Arial";
    PositionX = L"0";
    PositionY = L"0";
    Width = L"0";
    Height = L"0";
    // TextSizing is FREEFORM but FontSize is "0" here, unlike the fallback sizing below, which
    // gives 36.
    TextSizing = L"FREEFORM";
    FontSize = L"0";
    Align = L"C";
    Rotation = L"0";
    TextValue.Empty();
    ShowBoundingBox = L"F";
    LineThickness = L"1";
    Bold = L"F";
    Underline = L"F";
    Italic = L"F";
    ReverseText = L"F";
    VerticalText = L"F";
    ResetSequenceDefaults();
    FileName.Empty();
}

void KVNData::ResetBarcodeDefaults()
{
    // An empty ObjectType makes EndBarcode build nothing, so a bar code block needs its own
    // BARCODETYPE line.
    ObjectType.Empty();
    Data.Empty();
    PositionX = L"0";
    PositionY = L"0";
    Height = L"0";
    Rotation = L"0";
    HumanReadable = L"F";
    HumanReadableLocation = L"BOTTOM";
    Density = L"0";
    Ratio = L"0";
    CheckCharacter = L"F";
    ResetSequenceDefaults();
}

void KVNData::ResetTextSizingDefaults()
{
    // This is the fallback sizing used by ParseFontType and ParseFreeform: freeform, font size 36,
    // and 75 by 75.
    TextSizing = L"FREEFORM";
    FontSize = L"36";
    Width = L"75";
    Height = L"75";
}

void KVNData::ResetSequenceDefaults()
{
    PromptText.Empty();
    // With start 0, increment 1 and one label, a serial counts 0, 1, 2 and so on, with no prefix
    // or postfix.
    SequenceStart = L"0";
    SequenceIncrement = L"1";
    NumberOfLabels = L"1";
    Prefix.Empty();
    Postfix.Empty();
}
