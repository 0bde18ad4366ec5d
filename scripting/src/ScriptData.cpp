/*
 * Restores the script's shape, graphics, line and outline fields to their default texts. A shape
 * reset includes the outline reset, and a graphics reset is exactly a shape reset.
 */
#include "ScriptData.h"

void ScriptData::ResetShapeDefaults()
{
    ResetOutlineDefaults();
    ShapeValue = L"0";
}

void ScriptData::ResetGraphicsDefaults()
{
    ResetShapeDefaults();
}

void ScriptData::ResetLineDefaults()
{
    StartX = L"0";
    StartY = L"0";
    EndX = L"0";
    EndY = L"0";
    // The outline reset sets LineThickness to the same default.
    LineThickness = L"1";
}

void ScriptData::ResetOutlineDefaults()
{
    ObjectType.Empty();
    PositionX = L"0";
    PositionY = L"0";
    Width = L"0";
    Height = L"0";
    RoundedCorners = L"0";
    LineThickness = L"1";
    Fill = L"NONE";
    Rotation = L"0";
}
