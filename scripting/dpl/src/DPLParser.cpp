// The DPL parser's frame: construction, the line dispatcher, the refused
// commands, the system commands behind STX, the format commands and the DPL
// units.
#include "DPLParser.h"

#include "ScriptLanguage.h"

#include "wince/Excerpt.h"

#include <climits>
#include <cwchar>

namespace {

// The letters behind STX that this printer does not carry out.
constexpr const wchar_t* kRefusedSystemLetters = L"ABCDEFGHJKMNOPQRSTUVWXYZabdefgikopqrstvwxyz";
// The first characters of the other lines it does not carry out.
constexpr const wchar_t* kRefusedLineStarts = L"+-DGSTUXYZ^prsz";

bool Contains(const wchar_t* set, wchar_t c)
{
    return c != L'\0' && std::wcschr(set, c) != nullptr;
}

bool IsDigits(const CString& text)
{
    if (text.IsEmpty()) {
        return false;
    }
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            return false;
        }
    }
    return true;
}

wchar_t CharAt(const CString& text, int index)
{
    return index < text.GetLength() ? text[index] : L'\0';
}

// The print speeds of the speed letters.
struct SpeedLetter {
    const wchar_t* letter;
    const wchar_t* speed;
};
const SpeedLetter kSpeeds[] = {{L"A", L"1000"}, {L"C", L"2000"}, {L"E", L"3000"}, {L"G", L"4000"}};

} // namespace

DPLParser::DPLParser(ScriptData* data) : CLanguageParserBase(data), m_pKVNData(dynamic_cast<KVNData*>(data))
{
    if (!m_pKVNData) {
        m_pOwnData = std::make_unique<KVNData>();
        m_pKVNData = m_pOwnData.get();
    }
    m_pLog = std::make_unique<CLogging>(ScriptLanguageLogName(SCRIPT_LANGUAGE_DPL));
    m_pKVNData->ResetAllDefaults();
}

bool DPLParser::ParseData(unsigned char* buffer, int length, LabelCommandList* out)
{
    // A line at a time, from the job's bytes: only the line being run is
    // held as wide text.
    DeleteCommands();
    TakeScriptLines(buffer, length, [this](CString line) {
        if (!PassOnCommands()) {
            return false;
        }
        RunLine(line);
        return true;
    });
    HandOverCommands(out);
    return true;
}

bool DPLParser::parseCommandList(const ScriptLineList& lines)
{
    DeleteCommands();
    for (const CString& line : lines) {
        if (!PassOnCommands()) {
            break;
        }
        RunLine(line);
    }
    return true;
}

void DPLParser::RunLine(const CString& line)
{
    if (line.IsEmpty() || IsCommandUnsupported(line)) {
        return;
    }
    if (line[0] == STX && HandleSTXCommand(line)) {
        return;
    }
    if (HandleLabelFormatCommand(line)) {
        return;
    }
    // A line that no step takes is dropped.
    HandleObjectCreation(line);
}

LabelCommand& DPLParser::AddCommand(int id)
{
    auto* command = new LabelCommand(id);
    m_LabelCommands.Add(command);
    return *command;
}

void DPLParser::Log(const CString& message)
{
    m_pLog->Log(message);
}

bool DPLParser::ReportError(const CString& message)
{
    Log(message);
    AddScriptError(message);
    return true;
}

// Line dispatch.

bool DPLParser::IsCommandUnsupported(const CString& line)
{
    const wchar_t first = CharAt(line, 0);
    if (first == SOH) {
        return true;
    }
    if (first == STX) {
        const wchar_t letter = CharAt(line, 1);
        if (Contains(kRefusedSystemLetters, letter)) {
            Log(CString(L"Unsupported Command <STX>") + letter);
            return true;
        }
        return false;
    }
    if (Contains(kRefusedLineStarts, first)) {
        Log(CString(L"Unsupported Command ") + first);
        return true;
    }
    return false;
}

bool DPLParser::HandleSTXCommand(const CString& line)
{
    switch (CharAt(line, 1)) {
    case L'L':
        AddState(DPL_LABEL_FORMAT);
        AddCommand(LC_NEW_LABEL);
        // A new label starts at the media's length: the length this job gave
        // goes to every label format after it.
        if (m_bLengthGiven) {
            AddLabelLengthCommand();
        }
        return true;
    case L'c':
        if (ParseLabelLength(line)) {
            m_bLengthGiven = true;
            AddLabelLengthCommand();
        }
        return true;
    case L'm':
        SetParserUnits(L"MM");
        return true;
    case L'n':
        SetParserUnits(L"INCHES");
        return true;
    default:
        ReportError(L"Unknown command " + wince::Excerpt(line.str()));
        return false;
    }
}

bool DPLParser::HandleLabelFormatCommand(const CString& line)
{
    const wchar_t command = CharAt(line, 0);
    if (!Contains(L"EHPQA", command)) {
        return false;    // an object record, of any length: not copied here
    }
    const CString value = line.Mid(1);
    switch (command) {
    case L'E':
        AddCommand(LC_PRINT_LABEL);
        RemoveState(DPL_LABEL_FORMAT);
        // Object attributes only: copies, speed and heat are label settings,
        // which no reset touches, so they last from job to job.
        m_pKVNData->ResetAllDefaults();
        return true;
    case L'H':
        ParseHeatSetting(value);
        return true;
    case L'P':
        ParsePrintSpeed(value);
        return true;
    case L'Q':
        ParsePrintQuantity(value);
        return true;
    case L'A':
        if (value != L"2") {
            Log(L"A command (Set Format Attribute) only supports the value 2,  Transparent Mode");
        }
        return true;
    default:
        return false;
    }
}

// System and format commands.

bool DPLParser::ParseLabelLength(const CString& line)
{
    const CString length = line.Mid(2);
    if (length.GetLength() != 4) {
        ReportError(L"Incorrect length in Paramer for <Stx>c command, length must be 4 characters");
        return false;
    }
    if (!IsDigits(length)) {
        ReportError(L"Incorrect value in Paramer for <Stx>c command, length must be 4 digits: " + length);
        return false;
    }
    // Kept in dots, as every parser of the family keeps the label length.
    m_pKVNData->LabelLength = ToDots(length);
    return true;
}

void DPLParser::AddLabelLengthCommand()
{
    auto command = std::make_unique<LabelCommand>();
    if (GenerateLabelLengthCommand(command.get())) {
        m_LabelCommands.Add(command.release());
    }
}

bool DPLParser::GenerateLabelLengthCommand(LabelCommand* cmd)
{
    // A length of 0 leaves the label's length as it is.
    if (DecimalTextToInt(m_pKVNData->LabelLength) == 0) {
        return false;
    }
    cmd->id = LC_LABEL_LENGTH;
    cmd->params.Add(m_pKVNData->LabelLength);
    return true;
}

void DPLParser::ParseHeatSetting(const CString& value)
{
    // The leading integer, 0 when there is none; the session holds the
    // density within the engine's range.
    const double heat = DecimalTextToInt(value) * 1.75 + 80.0;
    m_pKVNData->Heat.Format(L"%d", TruncateToInt(heat));
    AddCommand(LC_PRINT_DENSITY).params.Add(m_pKVNData->Heat);
}

void DPLParser::ParsePrintSpeed(const CString& value)
{
    const SpeedLetter* known = nullptr;
    for (const SpeedLetter& speed : kSpeeds) {
        if (value == speed.letter) {
            known = &speed;
        }
    }
    if (known) {
        m_pKVNData->Speed = known->speed;
    } else {
        Log(L"Invalid Parameter for P (Set Print Speed Command. Only Values of A, C, E, G are valid");
    }
    // Before any job set a speed there is none to send: the printer keeps
    // its own.
    if (!m_pKVNData->Speed.IsEmpty()) {
        AddCommand(LC_PRINT_SPEED).params.Add(m_pKVNData->Speed);
    }
}

void DPLParser::ParsePrintQuantity(const CString& value)
{
    if (value.GetLength() != 4) {
        ReportError(L"Incorrect length in Paramer for Q command, length must be 4 characters");
        m_pKVNData->Copies = L"1";
    } else if (!IsDigits(value)) {
        ReportError(L"Incorrect value in Paramer for Q command, quantity must be 4 digits: " + value);
        m_pKVNData->Copies = L"1";
    } else {
        m_pKVNData->Copies = value;
    }
    AddCommand(LC_PRINT_QUANTITY).params.Add(m_pKVNData->Copies);
}

// Units.

void DPLParser::ConvertDPLUnits(CString& value) const
{
    const int divisor = GetParserUnits() == UNITS_MILLIMETRES ? 10 : 100;
    value.Format(L"%d", DecimalTextToInt(value) / divisor);
}

CString DPLParser::ToDots(CString value) const
{
    ConvertUnitsToDots(value);
    ConvertDPLUnits(value);
    return value;
}
