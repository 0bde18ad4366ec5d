// The XKVN label, printer settings and drawing elements: the LABEL and PRINTER
// elements and the units of the defaults block, shapes, arrows, lines and
// graphics.
#include "XKVNNamedValues.h"
#include "XKVNParser.h"
#include "wince/Excerpt.h"

namespace {

// The engine prints at 1 to 4 inches per second.
constexpr int kSlowestSpeed = 1;
constexpr int kFastestSpeed = 4;

// Tried in this order; the first a tag holds is its shape.
const wchar_t* const kShapeNames[] = {L"<RECTANGLE", L"<CIRCLE", L"<CROSS", L"<NOT",
                                      L"<SEAL",      L"<STAR",   L"<TRIANGLE", L"<DIAMOND"};

// Looked up with the upper-cased TYPE value, so a name must match a row exactly, as in LEFT-ARROW.
const XKVNNamedValue kArrowTypes[] = {
    {L"LEFT-ARROW", L"ARROW_LEFT"},
    {L"RIGHT-ARROW", L"ARROW_RIGHT"},
    {L"UP-ARROW", L"ARROW_UP"},
    {L"DOWN-ARROW", L"ARROW_DOWN"},
    {L"ROTATIONAL-ARROW-CLOCKWISE", L"ARROW_CLOCKWISE"},
    {L"ROTATIONAL-ARROW-COUNTER-CLOCKWISE", L"ARROW_COUNTERCLOCKWISE"},
    {L"ROTATIONAL-ARROW-BOTH-DIRECTIONS", L"ARROW_BOTHDIRECTIONS"},
    {L"ANGLED-ARROW-RIGHT", L"ARROW_ANGLED_RIGHT"},
    {L"ANGLED-ARROW-LEFT", L"ARROW_ANGLED_LEFT"},
};

// The arrows that the drawing library has no object for.
const wchar_t* const kUndrawableArrows[] = {L"ARROW_ANGLED_RIGHT", L"ARROW_ANGLED_LEFT"};

// The value is what LC_CUT_OPTION carries; an unknown word falls back to "1".
const XKVNNamedValue kCutOptions[] = {
    {L"BETWEEN-LABELS", L"0"},
    {L"AFTER-JOB", L"1"},
    {L"NEVER", L"2"},
};

// Values come upper-cased from GetValue, so "true", "T" and "TRUE" all count. An empty value does
// not.
bool BeginsWithT(const CString& value)
{
    return !value.IsEmpty() && value[0] == L'T';
}

} // namespace

// Sends, in order, a new label, its length, offsets and orientation, optionally negative, mirror
// and tear-off, and last the print quantity.
void XKVNParser::ParseLabelCommand(const XKVNTag& tag)
{
    KVNData& data = Data();
    AddCommand(LC_NEW_LABEL);

    // The label lengths are kept in dots, as every parser of the family
    // keeps them: a label without its height sends the last one as it is.
    CString height;
    // An absent or refused HEIGHT keeps the previous LabelLength, which is then sent again.
    if (ReadNumber(tag, L"HEIGHT", height) == NumberRead::TAKEN) {
        ConvertUnitsToDots(height);
        data.LabelLength = height;
        data.LabelHeight = height;
    }
    AddCommand(LC_LABEL_LENGTH, data.LabelLength);

    // The offsets start at "0" for every label because ReadNumber leaves them untouched when
    // absent or refused.
    CString offsetX = L"0";
    CString offsetY = L"0";
    ReadNumber(tag, L"OFFSET-X", offsetX);
    ReadNumber(tag, L"OFFSET-Y", offsetY);
    ConvertUnitsToDots(offsetX);
    ConvertUnitsToDots(offsetY);
    data.OffsetX = offsetX;
    data.OffsetY = offsetY;
    LabelCommand& offsets = AddCommand(LC_LABEL_OFFSET);
    offsets.params.Add(data.OffsetX);
    offsets.params.Add(data.OffsetY);

    // Without ORIENTATION the previous label's orientation is sent.
    GetValue(tag, L"ORIENTATION", data.Orientation);
    AddCommand(LC_LABEL_ORIENTATION, data.Orientation);

    CString flag;
    // flag is reused for both attributes. GetValue's result guards the test, because a flag left
    // at "TRUE" from LABEL-NEGATIVE would otherwise turn on the mirror.
    if (GetValue(tag, L"LABEL-NEGATIVE", flag) && BeginsWithT(flag)) {
        AddCommand(LC_LABEL_NEGATIVE, data.LabelLength);
    }
    if (GetValue(tag, L"LABEL-MIRROR", flag) && BeginsWithT(flag)) {
        AddCommand(LC_MIRROR, L"Y");
    }
    CString tearBar;
    if (ReadNumber(tag, L"TEAR-BAR-ADJUSTMENT", tearBar) == NumberRead::TAKEN) {
        ConvertUnitsToDots(tearBar);
        AddCommand(LC_TEAR_OFF, tearBar);
    }
    // Kept for the texts, which start from their own font all the same.
    GetValue(tag, L"FONT-NAME", data.FontName);
    GetValue(tag, L"FONT-SIZE", data.FontSize);

    // Each label prints one copy unless it names COPIES; the previous label's count does not carry
    // over.
    data.Copies = L"1";
    ReadNumber(tag, L"COPIES", data.Copies);
    AddCommand(LC_PRINT_QUANTITY, data.Copies);
}

// Only the attributes the PRINTER tag holds send their commands; the others keep their earlier
// values.
void XKVNParser::ParseDefaultsValues(const XKVNTag& tag)
{
    KVNData& data = Data();
    if (GetValue(tag, L"MATCH-MEDIA", data.MatchMedia)) {
        AddCommand(LC_MATCH_TAPE, data.MatchMedia);
    }
    if (GetValue(tag, L"MATCH-RIBBON", data.MatchRibbon)) {
        AddCommand(LC_MATCH_RIBBON, data.MatchRibbon);
    }
    CString value;
    if (ReadNumber(tag, L"SPEED", value) == NumberRead::TAKEN) {
        // Inches per second to the thousandths the engine counts in.
        const int speed = DecimalTextToInt(value);
        // Out of range, for example 5, the speed is reported and no command is sent, so data.Speed
        // keeps its last value. A speed of 3 is sent as "3000".
        if (speed < kSlowestSpeed || speed > kFastestSpeed) {
            ReportError(L"Invalid Value for SPEED Parameter: " + wince::Excerpt(value.str()) + L" (1 to 4 inches per second)");
        } else {
            data.Speed.Format(L"%d", speed * 1000);
            AddCommand(LC_PRINT_SPEED, data.Speed);
        }
    }
    if (ReadNumber(tag, L"HEAT", value) == NumberRead::TAKEN) {
        const long long heat = DecimalTextToInt(value);
        // A heat of 0 is sent as 100; a heat of 10 is sent as 10 * 1.75 + 97 = 114.5, which is cut
        // to 114.
        data.Heat.Format(L"%lld", heat == 0 ? 100LL : static_cast<long long>(heat * 1.75 + 97.0));
        AddCommand(LC_PRINT_DENSITY, data.Heat);
    }
    if (GetValue(tag, L"TEAR-OR-CUT-BETWEEN", value)) {
        const wchar_t* option = FindNamedValue(kCutOptions, value);
        // An unknown word is reported and still sends "1", the AFTER-JOB value.
        if (!option) {
            ReportError(L"Invalid Value for TEAR-OR-CUT-BETWEEN Parameter");
        }
        data.TearOrCut = option ? option : L"1";
        AddCommand(LC_CUT_OPTION, data.TearOrCut);
    }
}

void XKVNParser::ParseDocumentUnits(const XKVNTag& tag)
{
    CString units;
    if (GetValue(tag, L"UNITS", units)) {
        SetParserUnits(units);
    }
}

// Holds matches part of the tag, so the first name in kShapeNames that the tag holds decides the
// shape. The shape defaults are reset first so that attributes the tag lacks do not carry over
// from the last shape.
bool XKVNParser::IsHotShape(const XKVNTag& tag)
{
    for (const wchar_t* name : kShapeNames) {
        if (tag.Holds(name)) {
            Data().ResetShapeDefaults();
            // Skips the "<", so "<STAR" becomes "STAR".
            Data().ObjectType = name + 1;
            ParseObjectParameters(tag);
            // An id-0 command is added at the end of the list and handed to the builder to fill.
            Builder().GenerateShapeCommand(&AddCommand(0));
            return true;
        }
    }
    return false;
}

void XKVNParser::ParseObjectParameters(const XKVNTag& tag)
{
    KVNData& data = Data();
    ReadFrame(tag, L"shape", FRAME_HEIGHT | FRAME_WIDTH);
    GetValue(tag, L"ROTATION", data.Rotation);
    GetValue(tag, L"LINE-THICKNESS", data.LineThickness);
    GetValue(tag, L"FILL", data.Fill);
    GetValue(tag, L"ROUNDED-CORNERS", data.RoundedCorners);
}

// No object defaults are reset here, so ROTATION, FILL and the other attributes the tag lacks keep
// the values of the previous object.
void XKVNParser::ParseArrowCommand(const XKVNTag& tag)
{
    CString type;
    if (!GetValue(tag, L"TYPE", type)) {
        ReportError(L"<Arrow> command must have a type specified. Type missing");
    }
    Data().ObjectType = MapArrowTypetoAPI(type);
    ParseObjectParameters(tag);
    Builder().GenerateArrowCommand(&AddCommand(0));
}

CString XKVNParser::MapArrowTypetoAPI(const CString& type)
{
    const wchar_t* arrow = FindNamedValue(kArrowTypes, type);
    // A missing TYPE leaves type empty; ParseArrowCommand has already reported it, so only a
    // non-empty unknown type is reported here. Both cases print a left arrow.
    if (!arrow) {
        if (!type.IsEmpty()) {
            ReportError(L"XML KVN arrow type " + wince::Excerpt(type.str()) + L" is unknown; a left arrow is printed");
        }
        return L"ARROW_LEFT";
    }
    // Sent all the same, so that the session's log names the arrow; reported,
    // so that the label does not print without the operator's consent.
    for (const wchar_t* undrawable : kUndrawableArrows) {
        if (CString(arrow) == undrawable) {
            ReportError(L"XML KVN arrow type " + wince::Excerpt(type.str()) + L" cannot be printed by this printer");
        }
    }
    return arrow;
}

// Each coordinate is required; an absent one is reported, and an absent or refused one keeps its
// previous text.
void XKVNParser::ParseLineCommand(const XKVNTag& tag)
{
    KVNData& data = Data();
    ReadRequiredNumber(tag, L"START-X", data.StartX, L"No start-x for <line> command");
    ReadRequiredNumber(tag, L"START-Y", data.StartY, L"No start-y for <line> command");
    ReadRequiredNumber(tag, L"END-X", data.EndX, L"No end-x for <line> command");
    ReadRequiredNumber(tag, L"END-Y", data.EndY, L"No end-y for <line> command");
    GetValue(tag, L"LINE-THICKNESS", data.LineThickness);
    Builder().GenerateLineCommand(&AddCommand(0));
}

void XKVNParser::ParseGraphic(const XKVNTag& tag)
{
    KVNData& data = Data();
    data.ResetGraphicsDefaults();
    ReadFrame(tag, L"graphic", FRAME_HEIGHT | FRAME_WIDTH);
    // FILE-NAME is read without keepCase, so the name is stored upper-cased.
    ReadRequired(tag, L"FILE-NAME", data.FileName, L"No file-name found in graphic command");
    Builder().GenerateGraphicsCommand(&AddCommand(0));
}
