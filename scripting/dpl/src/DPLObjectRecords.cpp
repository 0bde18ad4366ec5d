// The DPL object records: a line that begins with a rotation digit and holds,
// in fixed-width fields, one text, bar code, box, line, circle or polygon.
// Each record is read into the family's label data, becomes its command, and
// the label data is reset for the next record.
#include "DPLParser.h"

#include "wince/Excerpt.h"

#include <algorithm>
#include <cwctype>

namespace {

// Maps the record's first character, the rotation digit 1 to 4, to degrees as text. Any other
// character gives nullptr, which makes HandleObjectCreation decline the line.
const wchar_t* RotationOf(wchar_t c)
{
    switch (c) {
    case L'1':
        return L"0";
    case L'2':
        return L"90";
    case L'3':
        return L"180";
    case L'4':
        return L"270";
    default:
        return nullptr;
    }
}

// Used on single characters and, through std::all_of, on whole numeric fields.
bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Formats an int in decimal, for values written back into the KVN data as text.
CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The bar-code letters: symbology and, for the codes that print no text
// line, the note an upper-case letter leaves in the log.
struct BarcodeLetter {
    wchar_t letter;
    const wchar_t* symbology;
    // Set for codes that never print a text line, whatever the letter's case.
    bool neverReadable;
    // Logged only for an upper-case letter; null where nothing is logged.
    const wchar_t* note;
};

// Each letter appears at most once. B and C share a symbology, and so do D and J; J differs only
// in asking ConfigureCheckSum for an Interleaved 2-of-5 check digit.
const BarcodeLetter kBarcodeLetters[] = {
    {L'A', L"Code 39", false, nullptr},
    {L'B', L"UPCA", false, nullptr},
    {L'C', L"UPCA", false, nullptr},
    {L'D', L"Interleaved 2-of-5", false, nullptr},
    {L'E', L"Code 128 Auto", false, nullptr},
    {L'F', L"EAN/JAN-13", false, nullptr},
    {L'G', L"EAN/JAN-8", false, nullptr},
    {L'H', L"HIBC", false, nullptr},
    {L'I', L"Codabar", false, nullptr},
    {L'J', L"Interleaved 2-of-5", false, nullptr},
    {L'K', L"MSI Plessey", false, nullptr},
    {L'O', L"Code 93", false, nullptr},
    {L'P', L"Postnet", true, L"Postnet does not support Human Readabel Font."},
    {L'Q', L"UCC128", false, nullptr},
    {L'U', L"Maxicode", true, L"MAXICODE does not support Human Readabel Font."},
    {L'Z', L"PDF 417", true, L"PDF-417 does not support Human Readabel Font."},
    {L'W', L"Datamatrix", true, nullptr},
};

// Data Matrix has an upper-case letter only; every other code both.
const BarcodeLetter* FindBarcodeLetter(wchar_t c)
{
    // The letter is upper-cased for the lookup; a lower-case letter names the same code without
    // its human-readable line.
    const wchar_t upper = static_cast<wchar_t>(std::towupper(c));
    for (const BarcodeLetter& entry : kBarcodeLetters) {
        // A lower-case 'w' matches nothing. For example, 'a' finds Code 39 and 'w' returns
        // nullptr.
        if (entry.letter == upper && (c == upper || entry.letter != L'W')) {
            return &entry;
        }
    }
    return nullptr;
}

// A text record's optional size field next: "P" and a three-digit point size.
bool BeginsWithSizeField(const DPLRecord& record)
{
    // Peek does not advance the record, so a text without this field keeps its data whole. Fewer
    // than four characters left can never match.
    const CString size = record.Peek(4);
    return size.GetLength() == 4 && size[0] == L'P' && IsDigit(size[1]) && IsDigit(size[2]) && IsDigit(size[3]);
}

} // namespace

// Fields.

CString DPLParser::TakeField(DPLRecord& record, int width, const wchar_t* name, bool numeric)
{
    // Take returns fewer characters at the record's end and advances by what it returned, so a
    // short field uses up the rest of the record.
    const CString field = record.Take(width);
    // Shortness is checked first, so a short numeric field is reported as missing rather than not
    // numeric.
    if (field.GetLength() < width) {
        NoteFault(CString(name) + L" missing");
    } else if (numeric && !std::all_of(field.str().begin(), field.str().end(), IsDigit)) {
        NoteFault(CString(name) + L" not numeric (\"" + field + L"\")");
    }
    return field;
}

void DPLParser::NoteFault(const CString& fault)
{
    // Only the first fault is kept, so the error names the earliest bad field.
    // HandleObjectCreation empties it before each record.
    if (m_strRecordFault.IsEmpty()) {
        m_strRecordFault = fault;
    }
}

// Dispatch.

bool DPLParser::HandleObjectCreation(const CString& line)
{
    // An empty line gives the character 0, which RotationOf rejects, so line[0] is never read out
    // of range. A lone rotation digit is not a record either.
    const wchar_t* rotation = RotationOf(line.IsEmpty() ? L'\0' : line[0]);
    if (!rotation || line.GetLength() < 2) {
        return false;
    }
    // The rotation is stored before the type is known, because text, bar-code and shape commands
    // read it from the KVN data.
    m_pKVNData->Rotation = rotation;
    // The record starts after the rotation digit and refers to line, which outlives it within this
    // call.
    DPLRecord record(line, 1);
    m_strRecordFault.Empty();
    // A graphic starts with 'X', a bar code with a letter from the table, and a text with a digit.
    // Any other second character returns false.
    if (record.Next() == L'X') {
        ParseHotShape(record);
    } else if (isBarcode(record)) {
        if (!HasFault()) {
            GenerateBarcodeCommand();
        }
    } else if (isText(record)) {
        ParseTextCommand(record);
        if (!HasFault()) {
            GenerateTextCommand();
        }
    } else {
        // The KVN data are left untouched apart from Rotation.
        return false;
    }
    if (HasFault()) {
        // Nothing of a record that cannot be read is drawn.
        ReportError(L"Record not printed, " + m_strRecordFault + L": " + wince::Excerpt(line.str()));
        // The generators reset the data only after success, and a faulty record skipped them. This
        // reset keeps its fields and polygon corners out of the next record.
        m_pKVNData->ResetAllDefaults();
        m_PolyColumns.RemoveAll();
        m_PolyRows.RemoveAll();
    }
    return true;
}

// Texts.

int DPLParser::isText(const DPLRecord& record) const
{
    // Nonzero for a digit, which is the font field of a text record.
    return IsDigit(record.Next());
}

void DPLParser::ParseTextCommand(DPLRecord& record)
{
    // The font and width multiplier are taken only to move past them; only their absence faults
    // the record.
    TakeField(record, 1, L"font", false);
    TakeField(record, 1, L"width multiplier", false);
    // A multiplier that is no digit, or 0, counts as 1.
    const int multiplier = std::max(1, DecimalTextToInt(TakeField(record, 1, L"height multiplier", false)));
    const int size = DecimalTextToInt(TakeNumber(record, 3, L"font size"));
    m_pKVNData->PositionY = ParseRoworColumn(record, L"row");
    m_pKVNData->PositionX = ParseRoworColumn(record, L"column");

    // The size in points; the height, its dots at the printer's resolution.
    int points = multiplier * size;
    // With multiplier 2, size 010 and m_nDPI 300, points are 20 and height is 2 × (3000 / 72 = 41)
    // = 82 dots; the integer division rounds down before the multiplication.
    int height = multiplier * (size * m_nDPI / 72);
    // A "P" size field overrides the multiplied size. At 300 dpi, P012 gives 12 points and 3600 /
    // 72 = 50 dots.
    if (BeginsWithSizeField(record)) {
        points = DecimalTextToInt(record.Take(4).Mid(1));
        height = points * m_nDPI / 72;
        // A second size field is skipped so that it is not printed as text.
        if (BeginsWithSizeField(record)) {
            record.Skip(4);
        }
    }
    m_pKVNData->FontSize = Number(points);
    m_pKVNData->Height = Number(height);
    // The data run to the end of the line, spaces included.
    m_pKVNData->Data = record.Rest();
}

void DPLParser::GenerateTextCommand()
{
    KVNData& d = *m_pKVNData;
    // AddCommand appends to the command list and returns a reference that the parameters below
    // fill in place.
    LabelCommand& cmd = AddCommand(LC_STATIC_TEXT);
    // The data are moved, not copied: a record may hold megabytes.
    cmd.params.Add(std::move(d.Data));
    // This is the LC_STATIC_TEXT order after the data. Positions and width are converted to dots
    // here, while Height is already in dots from ParseTextCommand.
    for (const CString& param :
         {ToDots(d.PositionX), ToDots(d.PositionY), ToDots(d.Width), d.Height, CString(L"ARIAL"),
          CString(L"FREEFORM"), d.FontSize, d.Align, d.TextValue, d.Rotation, d.ShowBoundingBox, d.LineThickness,
          d.Bold, d.Italic, d.Underline, d.ReverseText, d.VerticalText}) {
        cmd.params.Add(param);
    }
    // Every attribute returns to its default before the next record.
    m_pKVNData->ResetAllDefaults();
}

// Bar codes.

bool DPLParser::isBarcode(DPLRecord& record)
{
    // Next gives 0 at the end of the record, which matches no letter.
    const wchar_t letter = record.Next();
    const BarcodeLetter* entry = FindBarcodeLetter(letter);
    if (!entry) {
        return false;
    }
    KVNData& d = *m_pKVNData;
    d.ObjectType = entry->symbology;
    d.HumanReadableLocation = L"BOTTOM";
    // For example, 'A' prints Code 39 with its text line, 'a' without one, and 'P' never prints
    // it.
    d.HumanReadable = std::iswupper(letter) && !entry->neverReadable ? L"T" : L"F";
    if (entry->note && std::iswupper(letter)) {
        Log(entry->note);
    }
    // Passes over the letter, which Next only looked at.
    record.Skip(1);
    d.Ratio = ParseRatio(record);
    d.Height = ParseHeight(record);
    d.PositionY = ParseRoworColumn(record, L"row");
    d.PositionX = ParseRoworColumn(record, L"column");
    d.Data = record.Rest();
    // Only J or j asks for a check digit; D shares Interleaved 2-of-5 without one.
    ConfigureCheckSum(letter == L'J' || letter == L'j');
    return true;
}

CString DPLParser::ParseRatio(DPLRecord& record)
{
    // The wide-bar character is not used; the narrow-bar one names the ratio.
    const CString field = TakeField(record, 2, L"ratio", false);
    // TakeField has already noted a short field as missing.
    if (field.GetLength() < 2) {
        return CString();
    }
    const wchar_t narrow = field[1];
    if (!IsDigit(narrow)) {
        NoteFault(L"ratio not numeric (\"" + field + L"\")");
    }
    CString ratio;
    // For example, field "24" gives "4:1", and "30" gives "2:1" because a narrow-bar 0 counts as
    // 2.
    ratio += narrow == L'0' ? L'2' : narrow;
    return ratio + L":1";
}

CString DPLParser::ParseHeight(DPLRecord& record)
{
    const int height = DecimalTextToInt(TakeNumber(record, 3, L"bar height"));
    return Number(height == 0 ? 30 : height);
}

CString DPLParser::ParseRoworColumn(DPLRecord& record, const wchar_t* name)
{
    // Rows and columns are four-digit numbers in DPL units, converted to dots only when a command
    // is generated.
    return TakeNumber(record, 4, name);
}

// Works on the data as read, so it must run after Data is set. It may remove the data's first or
// last character.
void DPLParser::ConfigureCheckSum(bool withCheckDigit)
{
    KVNData& d = *m_pKVNData;
    const CString& type = d.ObjectType;
    const int length = d.Data.GetLength();
    if (type == L"UPCA") {
        // A UPC-A of fewer than 12 characters gets its check digit added; 12 or more are taken as
        // already holding it. The EAN lengths work the same way at 13 and 8.
        d.CheckCharacter = length < 12 ? L"T" : L"F";
    } else if (type == L"EAN/JAN-13") {
        d.CheckCharacter = length < 13 ? L"T" : L"F";
    } else if (type == L"EAN/JAN-8") {
        d.CheckCharacter = length < 8 ? L"T" : L"F";
    } else if (type == L"Interleaved 2-of-5") {
        d.CheckCharacter = withCheckDigit ? L"T" : L"F";
    } else if (type == L"Code 128 Auto") {
        // A leading code-set letter chooses the set; the drawing library
        // chooses its own.
        d.CheckCharacter = L"F";
        if (length > 0 && (d.Data[0] == L'A' || d.Data[0] == L'B' || d.Data[0] == L'C')) {
            d.Data.Delete(0);
        }
    } else if (type == L"MSI Plessey") {
        // The last character asks for the check digit with "+".
        d.CheckCharacter = length > 0 && d.Data[length - 1] == L'+' ? L"T" : L"F";
        // For example, "12345+" becomes "12345" with the check digit asked for.
        d.Data.Truncate(std::max(length - 1, 0));
    } else if (type == L"UCC128") {
        d.CheckCharacter = L"T";
    } else if (type != L"PDF 417" && type != L"Datamatrix") {
        d.CheckCharacter = L"F";
    }
}

void DPLParser::GenerateBarcodeCommand()
{
    KVNData& d = *m_pKVNData;
    LabelCommand& cmd = AddCommand(LC_BARCODE);
    cmd.params.Add(d.ObjectType);
    cmd.params.Add(std::move(d.Data));
    for (const CString& param : {ToDots(d.PositionX), ToDots(d.PositionY), ToDots(d.Height),
                                 d.Rotation, d.HumanReadable, d.HumanReadableLocation, d.Density, d.Ratio,
                                 d.CheckCharacter}) {
        cmd.params.Add(param);
    }
    m_pKVNData->ResetAllDefaults();
}

// Graphics: boxes, lines, circles and polygons.

void DPLParser::ParseHotShape(DPLRecord& record)
{
    // These three fields are passed over, but a short one still faults the record.
    TakeField(record, 1, L"graphic", false);
    TakeField(record, 2, L"multipliers", false);
    TakeField(record, 3, L"graphic field", false);
    m_pKVNData->PositionY = ParseRoworColumn(record, L"row");
    m_pKVNData->PositionX = ParseRoworColumn(record, L"column");
    const CString letter = TakeField(record, 1, L"graphic type", false);
    if (HasFault()) {
        return;
    }
    // Boxes and circles share GenerateShapeCommand; lines and polygons swap in their own
    // generator.
    void (DPLParser::*generate)(LabelCommand*) = &DPLParser::GenerateShapeCommand;
    switch (letter[0]) {
    case L'b':
    case L'B':
        m_pKVNData->ObjectType = L"RECTANGLE";
        // A lower-case 'b' takes four-character fields, an upper-case 'B' three.
        ParseBoxDefinition(record, letter[0] == L'b');
        break;
    case L'l':
    case L'L':
        m_pKVNData->ObjectType = L"DRAW_DIAGONAL_LINE";
        ParseLineDefinition(record, letter[0] == L'l');
        generate = &DPLParser::GenerateLineCommand;
        break;
    case L'C':
        m_pKVNData->ObjectType = L"CIRCLE";
        ParseCircleDefinition(record);
        break;
    case L'P':
        m_pKVNData->ObjectType = L"POLYGON";
        ParsePolyDefinition(record);
        generate = &DPLParser::GeneratePolyCommand;
        break;
    // Lower-case 'c' and 'p' also land here. An unknown type is only logged, not made a script
    // error, and HandleObjectCreation still counts the line as handled.
    default:
        Log(L"Unsupported graphic type " + letter);
        m_pKVNData->ResetAllDefaults();
        return;
    }
    // AddCommand(0) appends a command whose id the chosen generator then sets.
    if (!HasFault()) {
        (this->*generate)(&AddCommand(0));
    }
}

void DPLParser::ParseBoxDefinition(DPLRecord& rest, bool fourCharacterFields)
{
    const int width = fourCharacterFields ? 4 : 3;
    KVNData& d = *m_pKVNData;
    d.Width = TakeNumber(rest, width, L"box width");
    d.Height = TakeNumber(rest, width, L"box height");
    const CString topAndBottom = TakeNumber(rest, width, L"top and bottom thickness");
    const CString sides = TakeNumber(rest, width, L"side thickness");
    if (HasFault()) {
        return;
    }
    // Only one thickness can be drawn, so the top-and-bottom value wins when the two differ.
    if (DecimalTextToInt(topAndBottom) != DecimalTextToInt(sides)) {
        Log(L"BottomTop differs from Side Paremeter. This is unsupported. BottomTop value used");
    }
    // A shape's outline goes out in hundredths of an inch.
    d.LineThickness = topAndBottom;
    if (GetParserUnits() == UNITS_MILLIMETRES) {
        // Tenths of a millimetre become hundredths of an inch, rounded to nearest: 10 (1 mm) gives
        // (1000 + 127) / 254 = 4.
        d.LineThickness = Number((DecimalTextToInt(topAndBottom) * 100 + 127) / 254);
    }
}

void DPLParser::ParseLineDefinition(DPLRecord& rest, bool fourCharacterFields)
{
    const int width = fourCharacterFields ? 4 : 3;
    KVNData& d = *m_pKVNData;
    d.Width = TakeNumber(rest, width, L"line width");
    d.Height = TakeNumber(rest, width, L"line height");
    // The end point is the start plus the extent in DPL units, so the line runs width across and
    // height down from the record's column and row.
    d.EndX = Number(DecimalTextToInt(d.PositionX) + DecimalTextToInt(d.Width));
    d.EndY = Number(DecimalTextToInt(d.PositionY) + DecimalTextToInt(d.Height));
}

void DPLParser::ParseCircleDefinition(DPLRecord& rest)
{
    KVNData& d = *m_pKVNData;
    const CString fill = TakeNumber(rest, 3, L"fill pattern");
    TakeField(rest, 4, L"circle field", false);
    const int radius = DecimalTextToInt(TakeNumber(rest, 4, L"radius"));
    if (HasFault()) {
        return;
    }
    d.Fill = GetFillPattern(fill);
    // The bounding square is centred on the record's row and column.
    d.PositionX = Number(std::max(0, DecimalTextToInt(d.PositionX) - radius));
    d.PositionY = Number(std::max(0, DecimalTextToInt(d.PositionY) - radius));
    d.Width = Number(2 * radius);
    d.Height = d.Width;
}

void DPLParser::ParsePolyDefinition(DPLRecord& rest)
{
    const CString fill = TakeNumber(rest, 3, L"fill pattern");
    TakeField(rest, 4, L"polygon field", false);
    // Corners for as long as a whole row and column remain; a shorter
    // fragment at the end is no corner.
    while (!HasFault() && rest.Remaining() >= 8) {
        // Corners arrive row first, then column, and are kept in parallel arrays so that index i
        // pairs them.
        m_PolyRows.Add(TakeNumber(rest, 4, L"corner row"));
        m_PolyColumns.Add(TakeNumber(rest, 4, L"corner column"));
    }
    if (!HasFault()) {
        // The fill is stored only for a record that read without fault.
        m_pKVNData->Fill = GetFillPattern(fill);
    }
}

// Only codes 0 and 1 are supported; any other is logged and drawn solid.
CString DPLParser::GetFillPattern(const CString& code)
{
    switch (DecimalTextToInt(code)) {
    case 0:
        return L"NONE";
    case 1:
        return L"SOLID";
    default:
        Log(L"Unsupported Fill pattern, Value set to Solid");
        return L"SOLID";
    }
}

void DPLParser::GenerateShapeCommand(LabelCommand* cmd)
{
    const KVNData& d = *m_pKVNData;
    // This is the LC_SHAPE order. ShapeValue and RoundedCorners keep their defaults, since no
    // record here sets them.
    cmd->id = LC_SHAPE;
    for (const CString& param : {d.ObjectType, ToDots(d.PositionX), ToDots(d.PositionY), ToDots(d.Width),
                                 ToDots(d.Height), d.LineThickness, d.ShapeValue, d.RoundedCorners, d.Fill,
                                 d.Rotation}) {
        cmd->params.Add(param);
    }
    m_pKVNData->ResetAllDefaults();
}

void DPLParser::GenerateLineCommand(LabelCommand* cmd)
{
    const KVNData& d = *m_pKVNData;
    cmd->id = LC_LINE;
    for (const CString& param :
         {ToDots(d.PositionX), ToDots(d.PositionY), ToDots(d.EndX), ToDots(d.EndY), d.LineThickness}) {
        cmd->params.Add(param);
    }
    // All of it: a line's width must not become the next text's.
    m_pKVNData->ResetAllDefaults();
}

void DPLParser::GeneratePolyCommand(LabelCommand* cmd)
{
    const KVNData& d = *m_pKVNData;
    cmd->id = LC_POLYGON;
    // In dots, as every position: the drawing library takes polygon
    // corners in printer dots.
    cmd->params.Add(Number(static_cast<int>(m_PolyRows.GetSize()) + 1));
    cmd->params.Add(ToDots(d.PositionX));
    cmd->params.Add(ToDots(d.PositionY));
    // Each corner goes out as column then row, x before y, although the record gives the row
    // first.
    for (INT_PTR i = 0; i < m_PolyRows.GetSize(); ++i) {
        cmd->params.Add(ToDots(m_PolyColumns[i]));
        cmd->params.Add(ToDots(m_PolyRows[i]));
    }
    cmd->params.Add(d.Fill);
    cmd->params.Add(d.LineThickness);
    m_pKVNData->ResetAllDefaults();
    // The corner arrays are members, so they are cleared here for the next polygon.
    m_PolyColumns.RemoveAll();
    m_PolyRows.RemoveAll();
}
