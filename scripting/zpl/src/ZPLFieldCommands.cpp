// The ZPL field, text, graphic and job-setting commands: field origin and
// data, fonts, boxes, circles, ellipses and diagonal lines, the defaults that
// carry over to later jobs, and the print settings.
#include "CZPLParser.h"

#include "ScriptParams.h"

#include "wince/Excerpt.h"
#include "wince/Time.h"

#include <algorithm>
#include <climits>
#include <cwctype>

using ScriptParams::ConvertToInt;
using ScriptParams::SetDefaultParam;

namespace {

// ZPL's largest character height, in dots.
constexpr long long kMostFontDots = 32000;

// The point size at which a font is heightDots high on the printer; empty
// when the height is not a positive number.
CString PointsOfHeight(int heightDots, int dpi)
{
    if (heightDots <= 0 || dpi <= 0) {
        return CString();
    }
    const long long dots = std::min<long long>(heightDots, kMostFontDots);
    CString points;
    points.Format(L"%d", static_cast<int>(std::max<long long>(1, (dots * 72 + dpi / 2) / dpi)));
    return points;
}

// The rotation of an orientation letter: N normal, R turned, I inverted, B
// read from the bottom up.
const wchar_t* RotationOfLetter(wchar_t letter)
{
    switch (std::towupper(letter)) {
    case L'B':
        return L"90";
    case L'I':
        return L"180";
    case L'R':
        return L"270";
    default:
        return L"0";
    }
}

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

CString Decimal(long long value)
{
    CString text;
    text.Format(L"%d", ClampToInt(value));
    return text;
}

// The report of a field or graphic without its origin.
constexpr const wchar_t* kNoFieldOrigin = L"ERROR CREATING FIELD DATA, NO FIELD ORIGIN DEFINED";

} // namespace

const CZPLParser::GraphicCommand CZPLParser::kGraphicCommands[] = {
    {L"^GB", LC_SHAPE, L"RECTANGLE", OBJECT_BOX, &CZPLParser::ParseRectangle,
     L"ERROR CREATING RECTANGLE, NO FIELD ORIGIN DEFINED"},
    {L"^GC", LC_SHAPE, L"CIRCLE", OBJECT_CIRCLE, &CZPLParser::ParseCircle,
     L"ERROR CREATING CIRCLE, NO FIELD ORIGIN DEFINED"},
    {L"^GE", LC_SHAPE, L"CIRCLE", OBJECT_ELLIPSE, &CZPLParser::ParseEllipse,
     L"ERROR CREATING ELLIPSE, NO FIELD ORIGIN DEFINED"},
    {L"^GD", LC_LINE, nullptr, OBJECT_DIAGONAL_LINE, &CZPLParser::ParseDiagonalLine,
     L"ERROR CREATING DIAGONAL LINE, NO FIELD ORIGIN DEFINED"},
};

// Field origin and field data.

bool CZPLParser::SetFieldOrigin(const CString& segment)
{
    LabelCommand origin;
    if (ParseFieldOrigin(&origin, segment)) {
        m_strOriginX = origin.params[0];
        m_strOriginY = origin.params[1];
        m_nState = ZPL_ORIGIN;
    }
    return true;
}

bool CZPLParser::ParseFieldOrigin(LabelCommand* command, CString segment)
{
    return TakeParamsWithDefaults(command, segment, 2, L"FIELD ORIGIN", 0, {L"0", L"0"}, {0, 1});
}

bool CZPLParser::ParseFieldData(LabelCommand* command, const CString& segment)
{
    CString data = segment.Mid(3);
    data.Trim();
    command->params.Add(std::move(data));
    return true;
}

bool CZPLParser::UseFieldData(const CString& segment)
{
    if (m_nParserValue == OBJECT_TEXT) {
        if (!MakeTextField(segment)) {
            return false;
        }
    } else if (m_nParserValue == OBJECT_BARCODE) {
        if (!MakeBarcodeField(segment)) {
            return false;
        }
    } else {
        // Data that no font or bar code will print: the label would lose it
        // without a word, so the operator hears of it.
        CString data = segment.Mid(3);
        if (!data.Trim().IsEmpty()) {
            const CString message = L"ERROR CREATING FIELD DATA, NO FONT DEFINED: " + wince::Excerpt(data.str());
            LogAndReport(message, message);
        }
    }
    m_nState = ZPL_DATA;
    m_nParserValue = OBJECT_NONE;
    return true;
}

// Fonts and text fields.

bool CZPLParser::TakeFont(const CString& segment)
{
    m_PendingFont.params.RemoveAll();
    // A refused font still marks the next field as text, with the
    // parameters it was given.
    ParseFont(&m_PendingFont, segment);
    m_nParserValue = OBJECT_TEXT;
    return true;
}

bool CZPLParser::ParseFont(LabelCommand* command, CString segment)
{
    if (!TakeParams(command, segment, 2, 3, L"SCALABLE/BITMAPPED FONT")) {
        return false;
    }
    Data().TextSizing = L"FREEFORM";
    SetDefaultParam(command, 0, Data().GetDefaultFontName());
    SetDefaultParam(command, 1, Data().GetDefaultFontHeight());
    SetDefaultParam(command, 2, Data().GetDefaultFontWidth());
    return AreWholeNumbers(*command, {1, 2});
}

bool CZPLParser::MakeTextField(const CString& segment)
{
    if (m_nState != ZPL_ORIGIN) {
        return MissingOrigin(kNoFieldOrigin, kNoFieldOrigin);
    }
    ZPLData& data = Data();
    data.ResetTextDefaults();
    LabelCommand field;
    ParseFieldData(&field, segment);
    const CString width = m_PendingFont.GetParam(2);
    const CString height = m_PendingFont.GetParam(1);
    CString font = m_PendingFont.GetParam(0);
    font.Trim();
    data.FontName = data.GetFontName(font.Left(1));
    // The characters are as high as the font command asks.
    const CString points = PointsOfHeight(ConvertToInt(height), m_nDPI);
    if (!points.IsEmpty()) {
        data.FontSize = points;
    }
    data.Rotation = font.GetLength() > 1 ? RotationOfLetter(font[1]) : L"0";

    auto text = std::make_unique<LabelCommand>(LC_STATIC_TEXT);
    const CString* values[] = {&field.params[0], &m_strOriginX, &m_strOriginY, &width, &height,
                               &data.FontName, &data.TextSizing, &data.FontSize, &data.Align, &data.TextValue,
                               &data.Rotation, &data.ShowBoundingBox, &data.LineThickness, &data.Bold, &data.Italic,
                               &data.Underline, &data.ReverseText, &data.VerticalText};
    // Sized once: a text field is the commonest command of a job.
    text->params.SetSize(std::size(values));
    // The field's data are moved, the other values copied.
    text->params[0] = std::move(field.params[0]);
    for (size_t i = 1; i < std::size(values); ++i) {
        text->params[static_cast<INT_PTR>(i)] = *values[i];
    }
    m_PendingFont.params.RemoveAll();
    Append(std::move(text));
    return true;
}

// Graphic objects.

bool CZPLParser::MakeGraphic(const CString& segment)
{
    const GraphicCommand* graphic =
        std::find_if(std::begin(kGraphicCommands), std::end(kGraphicCommands),
                     [&](const GraphicCommand& g) { return segment.Find(g.name) == 0; });
    if (m_nState != ZPL_ORIGIN) {
        return MissingOrigin(graphic->missingOriginLog, kNoFieldOrigin);
    }
    auto command = std::make_unique<LabelCommand>(graphic->id);
    if (graphic->shape) {
        command->params.Add(graphic->shape);
    }
    command->params.Add(m_strOriginX);
    command->params.Add(m_strOriginY);
    if (!(this->*graphic->handler)(command.get(), segment)) {
        m_nState = ZPL_IDLE;
        return true;
    }
    Append(std::move(command));
    m_nState = ZPL_OBJECT;
    m_nParserValue = graphic->kind;
    return true;
}

bool CZPLParser::ParseRectangle(LabelCommand* command, CString segment)
{
    // Width, height, thickness, colour and corner rounding; no fill, no
    // rotation.
    if (!TakeParamsWithDefaults(command, segment, 8, L"RECTANGLE", 3, {L"1", L"1", L"1", L"B", L"0"}, {3, 4, 5, 7})) {
        return false;
    }
    command->params.SetAtGrow(8, L"");
    command->params.SetAtGrow(9, L"");
    return true;
}

bool CZPLParser::ParseCircle(LabelCommand* command, CString segment)
{
    // Diameter, thickness and colour.
    if (!TakeParamsWithDefaults(command, segment, 6, L"CIRCLE", 3, {L"3", L"1", L"B"}, {3, 4})) {
        return false;
    }
    // As wide as it is high.
    command->params.InsertAt(3, command->params[3]);
    for (int index : {7, 8, 9}) {
        command->params.SetAtGrow(index, L"");
    }
    return true;
}

bool CZPLParser::ParseEllipse(LabelCommand* command, CString segment)
{
    // Width, height, thickness and colour.
    if (!TakeParamsWithDefaults(command, segment, 7, L"ELLIPSE", 3, {L"1", L"1", L"1", L"B"}, {3, 4, 5})) {
        return false;
    }
    for (int index : {7, 8, 9}) {
        command->params.SetAtGrow(index, L"");
    }
    return true;
}

bool CZPLParser::ParseDiagonalLine(LabelCommand* command, CString segment)
{
    // Width, height, thickness, colour and the way the line leans.
    if (!TakeParamsWithDefaults(command, segment, 7, L"DIAGONAL LINE", 2, {L"1", L"1", L"1", L"B", L"R"}, {2, 3, 4})) {
        return false;
    }
    const long long x = ConvertToInt(command->params[0]);
    const long long y = ConvertToInt(command->params[1]);
    const long long width = ConvertToInt(command->params[2]);
    const long long height = ConvertToInt(command->params[3]);
    const CString thickness = command->params[4];
    const CString lean = command->params[6];
    // Leaning right ("/") it rises from the bottom left to the top right.
    const bool rising = lean.CompareNoCase(L"R") == 0 || lean == L"/";
    command->params.RemoveAll();
    command->params.Add(Decimal(x));
    command->params.Add(Decimal(rising ? y + height : y));
    command->params.Add(Decimal(x + width));
    command->params.Add(Decimal(rising ? y : y + height));
    command->params.Add(thickness);
    return true;
}

// Defaults that carry over to later jobs.

bool CZPLParser::TakeFieldOrientation(const CString& segment)
{
    LabelCommand scratch;
    if (ParseFieldOrientation(&scratch, segment)) {
        Data().SetFieldOrientation(scratch.params[0]);
    }
    return true;
}

bool CZPLParser::ParseFieldOrientation(LabelCommand* command, CString segment)
{
    return TakeParamsWithDefaults(command, segment, 1, L"Field Orientation", 0, {Data().GetFieldOrientation()}, {});
}

bool CZPLParser::TakeDefaultFont(const CString& segment)
{
    LabelCommand scratch;
    if (ParseDefaultFont(&scratch, segment)) {
        Data().SetDefaultFontName(scratch.params[0]);
        Data().SetDefaultFontHeight(scratch.params[1]);
        Data().SetDefaultFontWidth(scratch.params[2]);
    }
    return true;
}

bool CZPLParser::ParseDefaultFont(LabelCommand* command, CString segment)
{
    const ZPLData& data = Data();
    return TakeParamsWithDefaults(command, segment, 3, L"CHANGE ALPHANUMERIC DEFAULT FONT", 0,
                                  {data.GetDefaultFontName(), data.GetDefaultFontHeight(), data.GetDefaultFontWidth()},
                                  {1, 2});
}

bool CZPLParser::TakeUnits(const CString& segment)
{
    // Units stay dots: the command is only checked.
    m_Units.params.RemoveAll();
    ParseUnitsOfMeasure(&m_Units, segment);
    return true;
}

bool CZPLParser::ParseUnitsOfMeasure(LabelCommand* command, CString segment)
{
    return TakeParamsWithDefaults(command, segment, 3, L"ParseUnitsOfMeasure", 0, {L"D"}, {});
}

// Job and printer settings.

bool CZPLParser::SetDateAndTime(const CString& segment)
{
    return AppendWhenTaken(LC_DATE_TIME, &CZPLParser::ParseSetDateAndTime, segment);
}

bool CZPLParser::ParseSetDateAndTime(LabelCommand* command, CString segment)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return TakeParamsWithDefaults(command, segment, 7, L"SET DATE AND TIME", 0,
                                  {Decimal(now.wMonth), Decimal(now.wDay), Decimal(now.wYear), Decimal(now.wHour),
                                   Decimal(now.wMinute), Decimal(now.wSecond), L"M"},
                                  {0, 1, 2, 3, 4, 5});
}

bool CZPLParser::SetMirror(const CString& segment)
{
    return AppendWhenTaken(LC_MIRROR, &CZPLParser::ParsePrintMirror, segment);
}

bool CZPLParser::ParsePrintMirror(LabelCommand* command, CString segment)
{
    return TakeParamsWithDefaults(command, segment, 1, L"PRINT MIRROR", 0, {L"N"}, {});
}

bool CZPLParser::SetQuantity(const CString& segment)
{
    return AppendWhenTaken(LC_PRINT_QUANTITY, &CZPLParser::ParsePrintQuantity, segment);
}

bool CZPLParser::ParsePrintQuantity(LabelCommand* command, CString segment)
{
    return TakeParamsWithDefaults(command, segment, 4, L"PRINT QUANTITY", 0, {L"1", L"0", L"0", L"N"}, {0, 1, 2});
}

bool CZPLParser::SetLabelLength(const CString& segment)
{
    return AppendWhenTaken(LC_LABEL_LENGTH, &CZPLParser::ParseLabelLength, segment);
}

bool CZPLParser::ParseLabelLength(LabelCommand* command, CString segment)
{
    return TakeParamsWithDefaults(command, segment, 1, L"LABEL LENGTH", 0, {}, {0});
}

bool CZPLParser::AdjustTearoff(const CString& segment)
{
    return AppendWhenTaken(LC_TEAR_OFF, &CZPLParser::ParseTearoffAdjust, segment);
}

bool CZPLParser::ParseTearoffAdjust(LabelCommand* command, CString segment)
{
    return TakeParamsWithDefaults(command, segment, 1, L"TEAROFF ADJUST", 0, {}, {0});
}

bool CZPLParser::ReverseField(const CString&)
{
    auto command = std::make_unique<LabelCommand>(LC_LABEL_NEGATIVE);
    command->params.Add(Data().LabelLength);
    Append(std::move(command));
    return true;
}

bool CZPLParser::SetPrintOrientation(const CString& segment)
{
    auto command = std::make_unique<LabelCommand>(LC_PRINT_ROTATION);
    const bool inverted = std::towupper(segment[segment.GetLength() - 1]) == L'I';
    command->params.Add(inverted ? L"180" : L"0");
    Append(std::move(command));
    return true;
}

bool CZPLParser::RequestConfigLabel(const CString&)
{
    Append(std::make_unique<LabelCommand>(LC_CONFIG_LABEL));
    return true;
}

bool CZPLParser::PlaceStoredGraphic(const CString&)
{
    // The graphic's own data are not read: the stored logo stands in.
    auto command = std::make_unique<LabelCommand>(LC_GRAPHIC);
    for (const wchar_t* value : {L"ZLOGO.BMP", L"0", L"0", L"300", L"300", L"N"}) {
        command->params.Add(value);
    }
    Append(std::move(command));
    return true;
}
