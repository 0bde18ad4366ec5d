// ScriptData: the label data of a language family: the current attribute
// values of label objects and label settings, kept between commands and from
// one job to the next. Each family's data class gives them their defaults.
#pragma once

#include "mfc/CString.h"

class ScriptData {
public:
    ScriptData() = default;
    ScriptData(const ScriptData&) = delete;
    ScriptData& operator=(const ScriptData&) = delete;
    // Virtual, so that a family's data object can be deleted through the base.
    virtual ~ScriptData() = default;

    virtual void ResetAllDefaults() = 0;
    // Shapes, graphics and lines start alike in every family.
    virtual void ResetShapeDefaults();
    virtual void ResetGraphicsDefaults();
    virtual void ResetLineDefaults();
    virtual void ResetTextDefaults() = 0;

    // Objects.
    CString ObjectType;
    CString PositionX;
    CString PositionY;
    CString Width;
    CString Height;
    CString LineThickness;
    CString ShapeValue;
    CString RoundedCorners;
    CString Fill;
    CString Rotation;
    // Text.
    CString ShowBoundingBox;
    CString Bold;
    CString Underline;
    CString Italic;
    CString ReverseText;
    CString VerticalText;
    // Bar codes.
    CString HumanReadable;
    CString HumanReadableLocation;
    CString Density;
    CString Ratio;
    CString CheckCharacter;
    // Lines.
    CString StartX;
    CString StartY;
    CString EndX;
    CString EndY;
    // Text and bar-code data, fonts.
    CString Data;
    CString FontName;
    CString TextSizing;
    CString FontSize;
    CString TextValue;
    CString Align;
    // Label and print settings.
    CString Copies;
    CString LabelLength;
    CString LabelHeight;
    CString LabelValue;
    CString LabelRotate;
    CString TearOrCut;
    CString Orientation;
    CString OffsetX;
    CString OffsetY;
    CString Speed;
    CString Heat;
    CString Units;
    // Sequences and date-time fields.
    CString SequenceStart;
    CString SequenceIncrement;
    CString NumberOfLabels;
    CString Prefix;
    CString Postfix;
    CString DateTimeFormat;
    // Graphics and supplies.
    CString FileName;
    CString GraphicValue;
    CString MatchRibbon;
    CString MatchMedia;

protected:
    // What shapes and arrows share: name, frame, outline, fill, rotation.
    void ResetOutlineDefaults();
};
