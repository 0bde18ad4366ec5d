/*
 * Builds label commands from the current KVNData values: each Generate method sets the command's
 * id and appends its parameters in a fixed order. Lengths (positions, widths, heights and line
 * ends) go through Dots, which converts them with the parser's units at the moment the command is
 * built. Every other attribute is passed as its text. Text and bar code commands move the object's
 * data out of KVNData, so they must be built only after all of the object's attributes are set. A
 * text also moves its prompt and its sequence prefix and postfix, so the next object starts
 * without them.
 */
#include "KVNCommandBuilder.h"

#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

// The parameters are added in list order, and that position is what the session reads each value
// by.
void Append(LabelCommand* cmd, std::initializer_list<CString> params)
{
    for (const CString& param : params) {
        cmd->params.Add(param);
    }
}

// Patterns of the date and time format codes, by code; quoted text stands
// for itself.
const wchar_t* const kDateTimeFormats[] = {
    L"M/d/yyyy",
    L"M/d/yy",
    L"MM/dd/yy",
    L"MM/dd/yyyy",
    L"yy/MM/dd",
    L"yyyy-MM-dd",
    L"d-MMM-yy",
    L"dddd, MMMM d, yyyy",
    L"MMMM d, yyyy",
    L"dddd, d MMMM, yyyy",
    L"d MMMM, yyyy",
    L"h:mm:ss tt",
    L"hh:mm:ss tt",
    L"H:mm:ss",
    L"HH:mm:ss",
    L"MM/dd/yy' 'h:mm tt",
    L"MM.dd.yy' 'h:mm tt",
    L"dd/MM/yy' 'h:mm tt",
    L"dd.MM.yy' 'hh:mm tt",
    L"hh:mm tt",
};

constexpr const wchar_t* kDefaultDateTimeFormat = L"MM/dd/yyyy";

} // namespace

// The value arrives by copy, so the converted text is returned and the KVNData attribute keeps the
// job's own units.
CString KVNCommandBuilder::Dots(CString value) const
{
    m_parser.ConvertUnitsToDots(value);
    return value;
}

void KVNCommandBuilder::GenerateShapeCommand(LabelCommand* cmd) const
{
    cmd->id = LC_SHAPE;
    Append(cmd, {m_data.ObjectType, Dots(m_data.PositionX), Dots(m_data.PositionY), Dots(m_data.Width),
                 Dots(m_data.Height), m_data.LineThickness, m_data.ShapeValue, m_data.RoundedCorners, m_data.Fill,
                 m_data.Rotation});
}

void KVNCommandBuilder::GenerateLineCommand(LabelCommand* cmd) const
{
    cmd->id = LC_LINE;
    Append(cmd, {Dots(m_data.StartX), Dots(m_data.StartY), Dots(m_data.EndX), Dots(m_data.EndY),
                 m_data.LineThickness});
}

void KVNCommandBuilder::GenerateArrowCommand(LabelCommand* cmd) const
{
    cmd->id = LC_ARROW;
    Append(cmd, {m_data.ObjectType, Dots(m_data.PositionX), Dots(m_data.PositionY), Dots(m_data.Width),
                 Dots(m_data.Height), m_data.Rotation, m_data.LineThickness, m_data.Fill, m_data.DegreesOfArc,
                 m_data.RoundedCorners, m_data.ArrowHeadLength, m_data.ArrowHeadOverhang, m_data.ArrowStemWidth});
}

void KVNCommandBuilder::GenerateGraphicsCommand(LabelCommand* cmd) const
{
    cmd->id = LC_GRAPHIC;
    Append(cmd, {m_data.FileName, Dots(m_data.PositionX), Dots(m_data.PositionY), Dots(m_data.Width),
                 Dots(m_data.Height), m_data.ReverseText});
}

// Any source other than prompt, sequence or date and time gives a static text.
void KVNCommandBuilder::GenerateTextCommand(LabelCommand* cmd, DataSourceKind source)
{
    switch (source) {
    case DATA_SOURCE_PROMPT:
        cmd->id = LC_PROMPT_TEXT;
        break;
    case DATA_SOURCE_SEQUENCE:
        cmd->id = LC_SEQUENCE_TEXT;
        break;
    case DATA_SOURCE_DATE_TIME:
        cmd->id = LC_DATE_TIME_TEXT;
        break;
    default:
        cmd->id = LC_STATIC_TEXT;
        break;
    }
    // The data are moved in first, so they are parameter 0 whatever the text's id.
    cmd->params.Add(std::move(m_data.Data));
    Append(cmd, {Dots(m_data.PositionX), Dots(m_data.PositionY), Dots(m_data.Width),
                 Dots(m_data.Height), m_data.FontName, m_data.TextSizing, m_data.FontSize, m_data.Align,
                 m_data.TextValue, m_data.Rotation, m_data.ShowBoundingBox, m_data.LineThickness, m_data.Bold,
                 m_data.Italic, m_data.Underline, m_data.ReverseText, m_data.VerticalText});
    // A text's source values go with it too: every text starts from its
    // defaults again.
    if (cmd->id == LC_PROMPT_TEXT) {
        // Moved here, so a later text has no prompt unless it sets one again.
        cmd->params.Add(std::move(m_data.PromptText));
    } else if (cmd->id == LC_DATE_TIME_TEXT) {
        // Copied, not moved: the format stays for the texts after this one.
        cmd->params.Add(m_data.DateTimeFormat);
    } else if (cmd->id == LC_SEQUENCE_TEXT) {
        AppendSequence(cmd, true);
    }
}

void KVNCommandBuilder::GenerateBarcodeCommand(LabelCommand* cmd, DataSourceKind source)
{
    // A date and time source falls through to fixed data, since a bar code has no date-time id.
    cmd->id = source == DATA_SOURCE_PROMPT     ? LC_PROMPT_BARCODE
              : source == DATA_SOURCE_SEQUENCE ? LC_SEQUENCE_BARCODE
                                               : LC_BARCODE;
    // The session tells the kinds apart by the count: 11, 12 with the
    // prompt, 16 with the sequence.
    cmd->params.Add(m_data.ObjectType);
    cmd->params.Add(std::move(m_data.Data));
    Append(cmd, {Dots(m_data.PositionX), Dots(m_data.PositionY), Dots(m_data.Height), m_data.Rotation,
                 m_data.HumanReadable, m_data.HumanReadableLocation, m_data.Density, m_data.Ratio,
                 m_data.CheckCharacter});
    if (cmd->id == LC_PROMPT_BARCODE) {
        // Copied, unlike a text's prompt, so the question stays for the next bar code.
        cmd->params.Add(m_data.PromptText);
    } else if (cmd->id == LC_SEQUENCE_BARCODE) {
        // A bar code of XKVN takes what it does not give from the one
        // before: its sequence stays.
        AppendSequence(cmd, false);
    }
}

void KVNCommandBuilder::AppendSequence(LabelCommand* cmd, bool takeTexts)
{
    // The start, increment and label count are always copied; only the prefix and postfix may be
    // moved.
    Append(cmd, {m_data.SequenceStart, m_data.SequenceIncrement, m_data.NumberOfLabels});
    for (CString* text : {&m_data.Prefix, &m_data.Postfix}) {
        // With takeTexts false, a copy is added and KVNData keeps the prefix and postfix.
        cmd->params.Add(takeTexts ? std::move(*text) : CString(*text));
    }
}

CString KVNCommandBuilder::GetDateTimeFormat(const CString& code)
{
    // The code is compared with each index written in decimal. For example, "5" gives
    // "yyyy-MM-dd", while "05" or " 5" matches no key.
    for (int i = 0; i < static_cast<int>(std::size(kDateTimeFormats)); ++i) {
        CString key;
        key.Format(L"%d", i);
        if (code == key) {
            return kDateTimeFormats[i];
        }
    }
    // Reached for any code that is not exactly "0" to "19", including an empty one.
    return kDefaultDateTimeFormat;
}
