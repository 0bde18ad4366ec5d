// The KVN parser's frame: the keyword table, the line dispatcher, the script
// header, labels, object blocks, data sources and label-level keywords.
#include "KVNParser.h"

#include "KVNKeyword.h"

#include "wince/Excerpt.h"

#include <algorithm>
#include <cwchar>

namespace {

// This is the log file that the constructor hands to CLogging.
constexpr const wchar_t* kLogName = L"KVN_ERROR_LOG.TXT";
// What a line's start may hold before its keyword.
constexpr const wchar_t* kBlanks = L" \t\n\v\f\r";

constexpr const wchar_t* kNoLabel = L"No StartLabel found, please check your script";
constexpr const wchar_t* kNoLabelForText = L"No StartLabel Found. Please check your script";
constexpr const wchar_t* kNoText = L"No StartText Found. Please check your script";
constexpr const wchar_t* kNoBarcode = L"No StartBarcode Found. Please check your script";
constexpr const wchar_t* kNoSource = L"No StartText or StartBarcode Found. Please check your script";

// These are the data-source bits. SelectSource keeps at most one of them, and they are cleared
// once a text or bar code is built, so the next object starts as fixed data.
constexpr UINT kSourceBits =
    KVNParser::KVN_SOURCE_PROMPT | KVNParser::KVN_SOURCE_SEQUENCE | KVNParser::KVN_SOURCE_DATE_TIME;

} // namespace

using K = KVNParser;

// Tried in this order; a line belongs to the first keyword it begins with.
const KVNParser::Keyword KVNParser::kKeywords[] = {
    {.name = L"STARTKVN", .handler = &K::StartKvn},
    {.name = L"ENDKVN", .handler = &K::Ignore},
    {.name = L"STARTLABEL", .handler = &K::StartLabel},
    {.name = L"ENDLABEL", .handler = &K::EndLabel},
    {.name = L"TEARORCUTBETWEENEACHLABEL", .handler = &K::TearOrCutBetweenEachLabel},
    {.name = L"TEARORCUTATENDOFJOB", .handler = &K::TearOrCutAtEndOfJob},
    {.name = L"DONTTEARORCUT", .handler = &K::DontTearOrCut},
    {.name = L"LABELWIDTH", .handler = &K::StoreLabelLength, .first = &KVNData::LabelLength, .command = LC_LABEL_LENGTH,
     .perLabel = true},
    {.name = L"LABELNEGATIVE", .handler = &K::LabelNegative, .command = LC_LABEL_NEGATIVE, .perLabel = true},
    {.name = L"SETPRINTSPEED", .handler = &K::StoreAndSend, .first = &KVNData::Speed, .command = LC_PRINT_SPEED},
    {.name = L"SETPRINTDENSITY", .handler = &K::StoreAndSend, .first = &KVNData::Heat, .command = LC_PRINT_DENSITY},
    {.name = L"LABELMIRROR", .handler = &K::LabelMirror},
    {.name = L"LABELROTATE", .handler = &K::StoreAndSend, .first = &KVNData::LabelRotate,
     .command = LC_PRINT_ROTATION, .perLabel = true},
    {.name = L"SETUNITS", .handler = &K::SetUnits},
    {.name = L"LABELORIENTATION", .handler = &K::StoreAndSend, .first = &KVNData::Orientation,
     .command = LC_LABEL_ORIENTATION, .perLabel = true},
    {.name = L"LABELOFFSET", .handler = &K::LabelOffset, .first = &KVNData::OffsetX, .second = &KVNData::OffsetY,
     .syntax = L"Invalid Syntax for LABELOFFSET command: ", .command = LC_LABEL_OFFSET},
    {.name = L"LABELHEIGHT", .handler = &K::StoreLabelLength, .first = &KVNData::LabelHeight, .command = LC_LABEL_LENGTH,
     .perLabel = true},
    {.name = L"MATCHTAPE", .handler = &K::StoreAndSend, .first = &KVNData::MatchMedia, .command = LC_MATCH_TAPE},
    {.name = L"MATCHRIBBON", .handler = &K::StoreAndSend, .first = &KVNData::MatchRibbon, .command = LC_MATCH_RIBBON},
    {.name = L"STARTSHAPE", .handler = &K::OpenBlock, .blocks = KVN_LABEL, .refusal = kNoLabel, .block = KVN_SHAPE,
     .reset = &KVNData::ResetShapeDefaults},
    {.name = L"STARTGRAPHICS", .handler = &K::OpenBlock, .blocks = KVN_LABEL, .refusal = kNoLabel,
     .block = KVN_GRAPHICS, .reset = &KVNData::ResetGraphicsDefaults},
    {.name = L"ENDSHAPE", .handler = &K::CloseBlock, .block = KVN_SHAPE,
     .build = &KVNCommandBuilder::GenerateShapeCommand, .required = &KVNData::ObjectType},
    {.name = L"ENDGRAPHICS", .handler = &K::CloseBlock, .block = KVN_GRAPHICS,
     .build = &KVNCommandBuilder::GenerateGraphicsCommand, .required = &KVNData::FileName},
    {.name = L"STARTLINE", .handler = &K::OpenBlock, .blocks = KVN_LABEL, .refusal = kNoLabel, .block = KVN_LINE,
     .reset = &KVNData::ResetLineDefaults},
    {.name = L"ENDLINE", .handler = &K::CloseBlock, .block = KVN_LINE, .build = &KVNCommandBuilder::GenerateLineCommand},
    {.name = L"STARTARROW", .handler = &K::OpenBlock, .blocks = KVN_LABEL, .refusal = kNoLabel, .block = KVN_ARROW,
     .reset = &KVNData::ResetArrowDefaults},
    {.name = L"ENDARROW", .handler = &K::CloseBlock, .block = KVN_ARROW,
     .build = &KVNCommandBuilder::GenerateArrowCommand},
    {.name = L"STARTPOINT", .handler = &K::StorePair, .blocks = KVN_LINE,
     .refusal = L"No StartLine Defined, Cannot create StartPoint", .first = &KVNData::StartX,
     .second = &KVNData::StartY, .syntax = L"Invalid Syntax for STARTPOINT command: "},
    {.name = L"ENDPOINT", .handler = &K::StorePair, .blocks = KVN_LINE,
     .refusal = L"No StartLine Defined, Cannot create EndPoint", .first = &KVNData::EndX, .second = &KVNData::EndY,
     .syntax = L"Invalid Syntax for ENDPOINT command: "},
    {.name = L"SHAPETYPE", .handler = &K::ShapeType, .blocks = KVN_SHAPE,
     .refusal = L"No StartShape Defined, Cannot create Shape Type"},
    {.name = L"ARROWTYPE", .handler = &K::ArrowType, .blocks = KVN_ARROW,
     .refusal = L"No StartShape Defined, Cannot create Arrow Type"},
    {.name = L"DEGREESOFARC", .handler = &K::Store, .blocks = KVN_ARROW,
     .refusal = L"No StartShape Defined, Cannot create DegreesOfArc", .first = &KVNData::DegreesOfArc},
    {.name = L"ARROWHEADLENGTH", .handler = &K::Store, .blocks = KVN_ARROW,
     .refusal = L"No StartShape Defined, Cannot create ArrowHeadLength", .first = &KVNData::ArrowHeadLength},
    {.name = L"ARROWHEADOVERHANG", .handler = &K::Store, .blocks = KVN_ARROW,
     .refusal = L"No StartShape Defined, Cannot create ArrowHeadOverhang", .first = &KVNData::ArrowHeadOverhang},
    {.name = L"ARROWSTEMWIDTH", .handler = &K::Store, .blocks = KVN_ARROW,
     .refusal = L"No StartShape Defined, Cannot create ArrowStemWidth", .first = &KVNData::ArrowStemWidth},
    {.name = L"POSITION", .handler = &K::StorePair, .blocks = KVN_SHAPE | KVN_TEXT | KVN_ARROW | KVN_GRAPHICS | KVN_BARCODE,
     .refusal = L"No StartShape Defined, Cannot create object Position", .first = &KVNData::PositionX,
     .second = &KVNData::PositionY, .syntax = L"Invalid Syntax for POSITION command: "},
    {.name = L"IMAGENAME", .handler = &K::Store, .blocks = KVN_GRAPHICS,
     .refusal = L"No StartGraphics Defined, Cannot create object Imagename", .first = &KVNData::FileName},
    {.name = L"WIDTH", .handler = &K::Store, .blocks = KVN_SHAPE | KVN_ARROW | KVN_GRAPHICS,
     .refusal = L"No StartShape Defined, Cannot create ObjectWidth", .first = &KVNData::Width},
    {.name = L"HEIGHT", .handler = &K::Store, .blocks = KVN_SHAPE | KVN_ARROW | KVN_GRAPHICS | KVN_BARCODE,
     .refusal = L"No StartShape Defined, Cannot create ObjectHeight", .first = &KVNData::Height},
    {.name = L"ROUNDEDCORNERS", .handler = &K::Store, .blocks = KVN_SHAPE | KVN_ARROW,
     .refusal = L"No StartShape Defined, Cannot create CornerRoundness", .first = &KVNData::RoundedCorners},
    {.name = L"LINETHICKNESS", .handler = &K::Store, .blocks = KVN_SHAPE | KVN_LINE | KVN_ARROW,
     .refusal = L"No StartShape or StartLine Defined, Cannot create LineThickness", .first = &KVNData::LineThickness},
    {.name = L"ROTATION", .handler = &K::Store, .blocks = KVN_SHAPE | KVN_TEXT | KVN_ARROW | KVN_BARCODE,
     .refusal = L"No StartShape Defined, Cannot create ObjectRotation", .first = &KVNData::Rotation},
    {.name = L"STARTTEXT", .handler = &K::OpenBlock, .blocks = KVN_LABEL, .refusal = kNoLabelForText,
     .block = KVN_TEXT, .reset = &KVNData::ResetTextDefaults},
    {.name = L"ENDTEXT", .handler = &K::EndText},
    {.name = L"GETTEXT", .handler = &K::GetText, .keepsCase = true, .blocks = KVN_TEXT | KVN_BARCODE, .refusal = kNoSource},
    {.name = L"GETSERIAL", .handler = &K::GetSerial, .keepsCase = true, .blocks = KVN_TEXT | KVN_BARCODE,
     .refusal = kNoSource},
    {.name = L"GETDATETIME", .handler = &K::GetDateTime, .keepsCase = true, .blocks = KVN_TEXT, .refusal = kNoSource},
    {.name = L"TEXT", .handler = &K::Store, .keepsCase = true, .blocks = KVN_TEXT, .refusal = kNoText,
     .first = &KVNData::Data},
    {.name = L"FONTNAME", .handler = &K::FontName, .blocks = KVN_TEXT, .refusal = kNoText},
    {.name = L"STYLES", .handler = &K::Styles, .blocks = KVN_TEXT | KVN_GRAPHICS, .refusal = kNoText},
    {.name = L"JUSTIFICATION", .handler = &K::Justification, .blocks = KVN_TEXT, .refusal = kNoText},
    {.name = L"FONTTYPE", .handler = &K::FontType, .blocks = KVN_TEXT, .refusal = kNoText},
    {.name = L"BOUNDINGBOX", .handler = &K::Store, .blocks = KVN_TEXT, .refusal = kNoText,
     .first = &KVNData::ShowBoundingBox},
    {.name = L"STARTBARCODE", .handler = &K::OpenBlock, .blocks = KVN_LABEL, .refusal = kNoLabel,
     .block = KVN_BARCODE, .reset = &KVNData::ResetBarcodeDefaults},
    {.name = L"ENDBARCODE", .handler = &K::EndBarcode},
    {.name = L"DATA", .handler = &K::Store, .blocks = KVN_BARCODE, .refusal = kNoBarcode, .first = &KVNData::Data},
    {.name = L"BARCODETYPE", .handler = &K::Store, .blocks = KVN_BARCODE, .refusal = kNoBarcode,
     .first = &KVNData::ObjectType},
    {.name = L"HUMANREADABLE", .handler = &K::StorePair, .blocks = KVN_BARCODE, .refusal = kNoBarcode,
     .first = &KVNData::HumanReadable, .second = &KVNData::HumanReadableLocation,
     .syntax = L"Invalid Syntax for HUMAN READABLE command: "},
    {.name = L"DENSITY", .handler = &K::Store, .blocks = KVN_BARCODE, .refusal = kNoBarcode, .first = &KVNData::Density},
    {.name = L"RATIO", .handler = &K::Store, .blocks = KVN_BARCODE, .refusal = kNoBarcode, .first = &KVNData::Ratio},
    {.name = L"CHECKCHARACTER", .handler = &K::Store, .blocks = KVN_BARCODE, .refusal = kNoBarcode,
     .first = &KVNData::CheckCharacter},
};

KVNParser::KVNParser(ScriptData* data) : CLanguageParserBase(data), m_pKVNData(dynamic_cast<KVNData*>(data))
{
    // The dynamic_cast is null when the given data is not KVNData; the parser then owns fresh
    // data, so m_pKVNData is never null after this.
    if (!m_pKVNData) {
        m_pOwnData = std::make_unique<KVNData>();
        m_pKVNData = m_pOwnData.get();
    }
    m_pLog = std::make_unique<CLogging>(kLogName);
    // This resets the caller's data too, so values from an earlier script do not carry into this
    // one.
    m_pKVNData->ResetAllDefaults();
}

bool KVNParser::ParseData(unsigned char* buffer, int length, LabelCommandList* out)
{
    // A line at a time, from the job's bytes: only the line being run is
    // held as wide text.
    DeleteCommands();
    // The lambda yields false once PassOnCommands refuses or a line fails, for example STARTKVN
    // with a version above 1.0. The commands gathered so far are still handed over, and the result
    // is true either way.
    TakeScriptLines(buffer, length, [this](CString line) { return PassOnCommands() && RunLine(std::move(line)); });
    HandOverCommands(out);
    return true;
}

bool KVNParser::parseCommandList(const ScriptLineList& lines)
{
    DeleteCommands();
    for (const CString& line : lines) {
        // When PassOnCommands refuses, the loop stops and reports success; only a failing line
        // returns false. Commands stay in the parser rather than being handed over.
        if (!PassOnCommands()) {
            break;
        }
        if (!RunLine(line)) {
            return false;
        }
    }
    return true;
}

bool KVNParser::RunLine(CString line)
{
    // The keyword is read from the line's start, upper-cased; the rest of
    // the line becomes its value in place: a line of megabytes is not
    // copied.
    const size_t first = line.str().find_first_not_of(kBlanks);
    if (first == std::wstring::npos) {
        // A blank line is accepted without effect.
        return true;
    }
    const int start = static_cast<int>(first);
    const int length = line.GetLength() - start;
    // Longer than any keyword, and as long as a log line quotes.
    CString key = line.Mid(start, static_cast<int>(wince::kMostQuoted));
    key.MakeUpper();
    // A comment is any line whose first non-blank characters are "//".
    if (key.Find(L"//") == 0) {
        return true;
    }
    const Keyword* keyword = FindKeyword(key);
    if (!keyword) {
        // An unknown line is logged and skipped, and parsing goes on.
        Log(L"Invalid command found:" + wince::ExcerptOfStart(key.str(), static_cast<size_t>(length)));
        return true;
    }
    // The keyword needs at least one of its blocks open. For example, POSITION is accepted inside
    // any of five object blocks; outside them the refusal is logged and the line skipped. Keywords
    // with no blocks always run.
    if (keyword->blocks != 0 && (m_nState & keyword->blocks) == 0) {
        Log(keyword->refusal);
        return true;
    }
    const int nameLength = static_cast<int>(std::wcslen(keyword->name));
    CString value = std::move(line);
    // The value takes over the line's buffer, and the leading blanks and keyword name are cut off.
    // For "  position 10, 20", the key matches POSITION and the value becomes "10, 20" after
    // upper-casing and trimming.
    value.Delete(0, start + nameLength);
    if (!keyword->keepsCase) {
        // In the table, only GETTEXT, GETSERIAL, GETDATETIME and TEXT keep their case, so a bar
        // code's DATA value is upper-cased.
        value.MakeUpper();
    }
    value.Trim();
    // A stored value is moved into the label data: TEXT and DATA lines
    // may hold megabytes.
    if (keyword->handler == &KVNParser::Store) {
        m_pKVNData->*keyword->first = std::move(value);
        return true;
    }
    // Of the handlers shown, only StartKvn can return false, for a version above 1.0, and that
    // ends the run.
    return (this->*keyword->handler)(*keyword, value);
}

const KVNParser::Keyword* KVNParser::FindKeyword(const CString& key) const
{
    for (const Keyword& keyword : kKeywords) {
        // The match is on the keyword's length only, so a keyword must start the key, and the
        // first matching row wins. A keyword that begins a longer one therefore has to come after
        // it in the table.
        if (std::wcsncmp(key.GetString(), keyword.name, std::wcslen(keyword.name)) == 0) {
            return &keyword;
        }
    }
    return nullptr;
}

LabelCommand& KVNParser::AddCommand(int id)
{
    // The command is added to m_LabelCommands, and a reference is returned so that callers can
    // append parameters.
    auto* command = new LabelCommand(id);
    m_LabelCommands.Add(command);
    return *command;
}

void KVNParser::AddCommand(int id, const CString& param)
{
    AddCommand(id).params.Add(param);
}

void KVNParser::AddLabelSetting(const Keyword& keyword, const CString& value)
{
    // The command is always sent at once. Per-label commands are also remembered, so that
    // StartLabel can repeat them for every later label.
    AddCommand(keyword.command, value);
    if (!keyword.perLabel) {
        return;
    }
    // A length, by LABELWIDTH, LABELHEIGHT or LABELNEGATIVE, is one setting;
    // an empty one changes nothing.
    const int id = keyword.command == LC_LABEL_NEGATIVE ? LC_LABEL_LENGTH : keyword.command;
    if (id == LC_LABEL_LENGTH && value.IsEmpty()) {
        // An empty length is still sent above, but it does not replace the remembered one.
        return;
    }
    auto same = std::find_if(m_LabelSettings.begin(), m_LabelSettings.end(),
                             [&](const auto& setting) { return setting.first == id; });
    if (same == m_LabelSettings.end()) {
        // The list holds one entry per command id; a repeat overwrites the value in place and
        // keeps its place in the order.
        m_LabelSettings.emplace_back(id, value);
    } else {
        same->second = value;
    }
}

void KVNParser::Log(const CString& message)
{
    m_pLog->Log(message);
}

// Script header and labels.

bool KVNParser::CheckVersion(const CString& version)
{
    // wcstod reads the leading number: "1" and "1.0" pass and "1.1" is refused. An empty version
    // passes, and so does text that does not start with a number, which reads as 0.
    if (!version.IsEmpty() && std::wcstod(version.GetString(), nullptr) > 1.0) {
        Log(L"Invalid KVN Version: " + wince::Excerpt(version.str()) + L" Script will not be processed.");
        return false;
    }
    return true;
}

bool KVNParser::StartKvn(const Keyword&, const CString& value)
{
    if (!CheckVersion(value)) {
        return false;
    }
    AddState(KVN_HEADER);
    return true;
}

bool KVNParser::Ignore(const Keyword&, const CString&)
{
    return true;
}

bool KVNParser::StartLabel(const Keyword&, const CString&)
{
    // The new-label command goes first, so the replayed settings follow it and apply to this
    // label.
    AddCommand(LC_NEW_LABEL);
    // A new label starts at the media's length, orientation and rotation:
    // those this job gave go to every label after them.
    for (const auto& [id, value] : m_LabelSettings) {
        AddCommand(id, value);
    }
    AddState(KVN_LABEL);
    return true;
}

bool KVNParser::EndLabel(const Keyword&, const CString& value)
{
    if (!IsState(KVN_LABEL)) {
        Log(L"No StartLabel Found, EndLabel not Valid, Please check your script");
        return true;
    }
    // "ENDLABEL 5" sends a quantity of 5 and then the print command; without a value, one label is
    // printed.
    AddCommand(LC_PRINT_QUANTITY, value.IsEmpty() ? CString(L"1") : value);
    AddCommand(LC_PRINT_LABEL);
    RemoveState(KVN_LABEL);
    return true;
}

// Label-level keywords.

bool KVNParser::TearOrCutBetweenEachLabel(const Keyword&, const CString&)
{
    // The three cut options are sent as "0", "1" and "2" and are also kept in TearOrCut.
    m_pKVNData->TearOrCut = L"0";
    AddCommand(LC_CUT_OPTION, m_pKVNData->TearOrCut);
    return true;
}

bool KVNParser::TearOrCutAtEndOfJob(const Keyword&, const CString&)
{
    m_pKVNData->TearOrCut = L"1";
    AddCommand(LC_CUT_OPTION, m_pKVNData->TearOrCut);
    return true;
}

bool KVNParser::DontTearOrCut(const Keyword&, const CString&)
{
    m_pKVNData->TearOrCut = L"2";
    AddCommand(LC_CUT_OPTION, m_pKVNData->TearOrCut);
    return true;
}

bool KVNParser::StoreLabelLength(const Keyword& keyword, const CString& value)
{
    // Kept in dots, so that a later job of the family can send it as it is.
    CString& length = m_pKVNData->*keyword.first;
    length = Builder().Dots(value);
    // The value sent and remembered is the converted one, not the script's text.
    AddLabelSetting(keyword, length);
    return true;
}

bool KVNParser::LabelNegative(const Keyword& keyword, const CString&)
{
    // The script's value is ignored; the stored LabelLength from the last LABELWIDTH is sent and
    // remembered as the label length.
    AddLabelSetting(keyword, m_pKVNData->LabelLength);
    return true;
}

bool KVNParser::LabelMirror(const Keyword&, const CString&)
{
    // Mirroring is sent only once, since its row is not per-label, so StartLabel does not repeat
    // it.
    AddCommand(LC_MIRROR, L"Y");
    return true;
}

bool KVNParser::StoreAndSend(const Keyword& keyword, const CString& value)
{
    // This is used for speed, density, rotation, orientation, tape and ribbon; only rotation and
    // orientation are repeated on each new label.
    m_pKVNData->*keyword.first = value;
    AddLabelSetting(keyword, value);
    return true;
}

bool KVNParser::SetUnits(const Keyword&, const CString& value)
{
    m_pKVNData->Units = value;
    // The units are kept in the data and handed to SetParserUnits as well.
    SetParserUnits(value);
    return true;
}

bool KVNParser::LabelOffset(const Keyword& keyword, const CString& value)
{
    const int comma = value.Find(L',');
    if (comma < 0) {
        // Without a comma the offsets keep their earlier values, and the command below still sends
        // them.
        Log(keyword.syntax + wince::Excerpt(value.str()));
    } else {
        // Kept in dots, as the label lengths are.
        m_pKVNData->OffsetX = Builder().Dots(value.Left(comma).Trim());
        // For "1, 2", each side is trimmed and converted separately, giving Dots("1") and
        // Dots("2").
        m_pKVNData->OffsetY = Builder().Dots(value.Mid(comma + 1).Trim());
    }
    LabelCommand& command = AddCommand(keyword.command);
    command.params.Add(m_pKVNData->OffsetX);
    command.params.Add(m_pKVNData->OffsetY);
    return true;
}

// Object blocks.

bool KVNParser::OpenBlock(const Keyword& keyword, const CString&)
{
    // The table only lets this run while a label is open. Opening a block does not close others,
    // and the reset clears the new object's attributes before its keywords arrive.
    AddState(keyword.block);
    (m_pKVNData->*keyword.reset)();
    return true;
}

bool KVNParser::CloseBlock(const Keyword& keyword, const CString&)
{
    if (IsState(KVN_LABEL)) {
        // The block bit is cleared only while a label is open; otherwise the missing label is
        // logged, and the object may still be built below.
        RemoveState(keyword.block);
    } else {
        Log(kNoLabel);
    }
    // Shapes need an ObjectType and graphics need a FileName. Lines and arrows name no required
    // attribute, so they are always built. The builder fills a new command created with id 0.
    if (!keyword.required || !(m_pKVNData->*keyword.required).IsEmpty()) {
        (Builder().*keyword.build)(&AddCommand(0));
    }
    return true;
}

bool KVNParser::EndText(const Keyword&, const CString&)
{
    if (!IsState(KVN_TEXT)) {
        Log(kNoText);
        return true;
    }
    RemoveState(KVN_TEXT);
    // The first source bit found wins. SelectSource leaves at most one set, so the order only
    // shows which bit is checked first; without any of them the text is fixed.
    const DataSourceKind source = IsState(KVN_SOURCE_PROMPT)      ? DATA_SOURCE_PROMPT
                                  : IsState(KVN_SOURCE_SEQUENCE)  ? DATA_SOURCE_SEQUENCE
                                  : IsState(KVN_SOURCE_DATE_TIME) ? DATA_SOURCE_DATE_TIME
                                                                  : DATA_SOURCE_FIXED;
    Builder().GenerateTextCommand(&AddCommand(0), source);
    // All source bits are cleared so that the next object does not inherit this text's source.
    RemoveState(kSourceBits);
    return true;
}

bool KVNParser::EndBarcode(const Keyword&, const CString&)
{
    if (IsState(KVN_LABEL)) {
        RemoveState(KVN_BARCODE);
    } else {
        Log(kNoLabel);
    }
    if (m_pKVNData->ObjectType.IsEmpty()) {
        Log(L"Invalid barcode type. Please check your script");
        // Without a bar code type, no command is built.
        return true;
    }
    const DataSourceKind source = IsState(KVN_SOURCE_PROMPT)     ? DATA_SOURCE_PROMPT
                                  : IsState(KVN_SOURCE_SEQUENCE) ? DATA_SOURCE_SEQUENCE
                                                                 : DATA_SOURCE_FIXED;
    Builder().GenerateBarcodeCommand(&AddCommand(0), source);
    // A bar code has no date-and-time source; that bit belongs to a text.
    RemoveState(KVN_SOURCE_PROMPT | KVN_SOURCE_SEQUENCE);
    return true;
}

// Data sources.

void KVNParser::SelectSource(UINT sourceBit)
{
    // This is true only when a different source is already set. For example, GETTEXT then
    // GETSERIAL in one text keeps the sequence and logs the warning, while the same source twice
    // does not warn.
    const bool another = (m_nState & kSourceBits & ~sourceBit) != 0;
    RemoveState(kSourceBits);
    AddState(sourceBit);
    if (another) {
        Log(L"Warning: GetText, GetSerial, and GetDateTime cannot be used simultaneously.");
    }
}

bool KVNParser::GetText(const Keyword&, const CString& value)
{
    // The prompt keeps the script's case, since GETTEXT keeps case.
    m_pKVNData->PromptText = value;
    SelectSource(KVN_SOURCE_PROMPT);
    return true;
}

bool KVNParser::GetSerial(const Keyword&, const CString& value)
{
    // The source holds also when the values are refused: the sequence then
    // counts with the values it had.
    ParseSerial(value);
    SelectSource(KVN_SOURCE_SEQUENCE);
    return true;
}

bool KVNParser::GetDateTime(const Keyword&, const CString& value)
{
    // The script's format is converted by the builder's static GetDateTimeFormat before it is
    // stored.
    m_pKVNData->DateTimeFormat = KVNCommandBuilder::GetDateTimeFormat(value);
    SelectSource(KVN_SOURCE_DATE_TIME);
    return true;
}
