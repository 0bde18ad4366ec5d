// The JPL parser's frame: construction, cutting a job into lines and fields,
// sample fields, the command table, label framing, the label and print
// settings, images and the log. Text, bar codes and graphics have files of
// their own.
#include "CJPLParser.h"

#include "CLogging.h"
#include "GraphicsStore.h"
#include "ScriptLanguage.h"
#include "ScriptParams.h"

#include "wince/CodePage.h"
#include "wince/Excerpt.h"

#include <cwchar>
#include <functional>
#include <string_view>
#include <utility>

namespace {

// Names that a bracketed field may hold, in the order they are looked for,
// and the sample value each stands for.
struct SampleField {
    const wchar_t* name;
    const wchar_t* value;
};

constexpr const wchar_t* kFirstName = L"Alex";
constexpr const wchar_t* kLastName = L"Morgan";
constexpr const wchar_t* kZipCode = L"12345";
constexpr const wchar_t* kStreetAddress = L"1 Main Street";

const SampleField kSampleFields[] = {
    {L"FIRST NAME", kFirstName},
    {L"LAST NAME", kLastName},
    {L"COMPANY NAME", L"Example Company"},
    {L"CITY", L"Springfield"},
    {L"STREET ADDRESS", kStreetAddress},
    {L"STATE", L"NY"},
    {L"ZIP CODE", kZipCode},
    {L"ZIP", kZipCode},
    {L"PHONE NUMBER", L"555-0100"},
    {L"EMAIL ADDRESS", L"alex.morgan@example.com"},
    {L"[I]", L""},
    {L"FNAME", kFirstName},
    {L"LNAME", kLastName},
    {L"STREET", kStreetAddress},
};

bool StartsWith(const CString& text, wchar_t c)
{
    return !text.IsEmpty() && text[0] == c;
}

CString LineText(std::string_view bytes)
{
    return CString(wince::Widen(bytes));
}

CString LineText(std::wstring_view text)
{
    return CString(text);
}

// Job bytes or text alike, each line handed to take as it is cut, until take
// answers false: the line feeds are the same characters in the job code page,
// so a line is widened on its own and the job is never held as wide text
// whole.
template <class Char>
void CutLines(std::basic_string_view<Char> all, const std::function<bool(CString)>& take)
{
    constexpr Char lineEnds[] = {Char('\r'), Char('\n'), Char(0)};
    size_t start = 0;
    for (;;) {
        // The line feed that ended the previous line starts this piece.
        const size_t end = all.find(Char('\n'), start + 1);
        if (end == all.npos && all.find_first_not_of(lineEnds, start) == all.npos) {
            return;    // only the line break of the job's last line is left
        }
        CString line = LineText(all.substr(start, end == all.npos ? all.npos : end - start));
        line.Remove(L'\r');
        line.Remove(L'\n');
        if (line.Left(2) != L"//" && !StartsWith(line, L';') && !take(std::move(line))) {
            return;
        }
        if (end == all.npos) {
            return;
        }
        start = end;
    }
}

} // namespace

const CJPLParser::CommandEntry CJPLParser::kCommands[] = {
    {L"J", &CJPLParser::StartOrEndLabel},    {L"m", &CJPLParser::SetUnits},
    {L"T", &CJPLParser::MakeText},           {L"M", &CJPLParser::ReportUnsupported},
    {L"z", &CJPLParser::ReportUnsupported},  {L"H", &CJPLParser::ReportUnsupported},
    {L"O", &CJPLParser::SetPrintRotation},   {L"S", &CJPLParser::SetLabelSize},
    {L"I", &CJPLParser::PlaceImage},         {L"A", &CJPLParser::SetQuantity},
    {L"D", &CJPLParser::SetLabelOffset},     {L"B", &CJPLParser::MakeBarcode},
    {L"C", &CJPLParser::ReportUnsupported},  {L"G", &CJPLParser::MakeGraphic},
};

CJPLParser::CJPLParser(ScriptData* data) : CLanguageParserBase(data), m_pJPLData(dynamic_cast<JPLData*>(data))
{
    if (!m_pJPLData) {
        m_pOwnData = std::make_unique<JPLData>();
        m_pJPLData = m_pOwnData.get();
    }
    m_pLog = std::make_unique<CLogging>(ScriptLanguageLogName(SCRIPT_LANGUAGE_JPL));
}

bool CJPLParser::ParseData(unsigned char* buffer, int length, LabelCommandList* out)
{
    // A line at a time, from the job's bytes: only the line being run is
    // held as wide text.
    const std::string_view bytes =
        buffer && length > 0 ? std::string_view(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length))
                             : std::string_view();
    BeginJob();
    CutLines(bytes, [this](CString line) {
        RunLine(std::move(line));
        return PassOnCommands();
    });
    if (!ParseStopped()) {
        EndJob();    // a cancelled job prints nothing more
    }
    HandOverCommands(out);
    return true;
}

void CJPLParser::CutIntoLines(const CString& text, JPLLines* lines)
{
    CutLines(std::wstring_view(text.str()), [lines](CString line) {
        lines->Add(std::move(line));
        return true;
    });
}

void CJPLParser::parseCommandList(JPLLines* lines)
{
    BeginJob();
    for (const CString& line : *lines) {
        RunLine(line);
        if (!PassOnCommands()) {
            return; // the job was cancelled
        }
    }
    EndJob();
}

void CJPLParser::BeginJob()
{
    DeleteCommands();
    SetParserUnits(L"m");
    m_Job = JobState{};
}

void CJPLParser::RunLine(CString line)
{
    line.Trim();
    if (line.Left(2) == L"//") {
        return;
    }
    if (m_Job.inBlock) {
        m_Job.inBlock = line.Find(L"</ABC>") < 0;
        return;
    }
    if (line.Find(L"<ABC>") >= 0) {
        m_Job.inBlock = true;
        return;
    }
    JPLFields fields;
    if (SplitFields(line, &fields) == 0) {
        ReportUnsupported(fields, line);
        return;
    }
    for (const CommandEntry& entry : kCommands) {
        if (fields[0] == entry.letter) {
            (this->*entry.handler)(fields, line);
            return;
        }
    }
    ReportUnsupported(fields, line);
}

void CJPLParser::EndJob()
{
    // A job prints once, after all of its lines, and only a label it
    // started itself: without a "J" line the current label belongs to an
    // earlier job.
    if (m_Job.labelStarted) {
        Append(LC_END_LABEL, {});
        Append(LC_PRINT_LABEL, {});
    } else {
        Log(L"The job starts no label (no J line): nothing is printed");
    }
}

int CJPLParser::SplitFields(const CString& line, JPLFields* fields)
{
    return SplitFields(line, fields, nullptr);
}

int CJPLParser::SplitFields(const CString& line, JPLFields* fields, CArray<int, int>* ends)
{
    if (fields) {
        fields->RemoveAll();
    }
    if (ends) {
        ends->RemoveAll();
    }
    int count = 0;
    const auto add = [&](CString field, int end) {
        ++count;
        if (fields) {
            fields->Add(std::move(field));
        }
        if (ends) {
            ends->Add(end);
        }
    };
    const auto addText = [&](int from, int to) {
        CString field = fields ? line.Mid(from, to - from) : CString();
        field.Trim();
        add(std::move(field), to);
    };
    const int n = line.GetLength();
    int start = 0;
    bool inBracket = false;
    for (int i = 0; i < n; ++i) {
        const wchar_t c = line[i];
        if (i == 1) {
            // The command letter is a field of its own.
            addText(start, start + 1);
            start = 1;
        }
        if (inBracket) {
            if (c == L']') {
                if (i > start) {
                    CString field = line.Mid(start, i + 1 - start);
                    GetSampleFieldValue(field.Trim());
                    add(field, i + 1);
                }
                inBracket = false;
                start = i + 1;
            }
            continue;
        }
        if (c == L'[' || c == L',' || c == L';' || c == L':') {
            if (i > start) {
                addText(start, i);
            }
            inBracket = c == L'[';
            // A bracket or a colon begins the next field; a comma or a
            // semicolon only separates.
            start = c == L'[' || c == L':' ? i : i + 1;
        }
    }
    if (start < n) {
        addText(start, n);
    }
    return count;
}

void CJPLParser::GetSampleFieldValue(CString& field)
{
    for (const SampleField& sample : kSampleFields) {
        if (field.Find(sample.name) >= 0) {
            field = sample.value;
            return;
        }
    }
}

// Label framing and settings.

void CJPLParser::StartOrEndLabel(JPLFields& fields, const CString&)
{
    if (fields.GetSize() > 1 && fields[1] == L"Z") {
        Append(LC_END_LABEL, {});
        return;
    }
    Append(LC_NEW_LABEL, {});
    m_Job.labelStarted = true;
}

void CJPLParser::SetUnits(JPLFields& fields, const CString& line)
{
    if (HasField(fields, 1, line)) {
        SetParserUnits(fields[1]);
    }
}

void CJPLParser::SetPrintRotation(JPLFields& fields, const CString&)
{
    for (INT_PTR i = 1; i < fields.GetSize(); ++i) {
        if (StartsWith(fields[i], L'R')) {
            Append(LC_PRINT_ROTATION, {L"180"});
        }
    }
}

void CJPLParser::SetLabelSize(JPLFields& fields, const CString& line)
{
    if (!HasField(fields, 4, line)) {
        return;
    }
    // A media token such as l1 comes before the sizes.
    const int first = StartsWith(fields[1], L'l') || StartsWith(fields[1], L'e') ? 2 : 1;
    if (!HasField(fields, first + 4, line)) {
        return;
    }
    Append(LC_LABEL_LENGTH, {Dots(fields[first + 4])});
    Append(LC_LABEL_OFFSET, {Dots(fields[first]), Dots(fields[first + 1])});
}

void CJPLParser::PlaceImage(JPLFields& fields, const CString& line)
{
    if (!HasField(fields, 3, line)) {
        return;
    }
    CString name = fields[1];
    name.Trim(L':');
    if (!IsGraphicsStoreFileName(name)) {
        Log(L"Image not placed, \"" + wince::Excerpt(name.str()) + L"\" is not a file name of the graphics store: " + wince::Excerpt(line.str()));
        return;
    }
    Data().FileName = name;
    const bool sized = fields.GetSize() >= 7;
    Append(LC_GRAPHIC, {name, Dots(fields[2]), Dots(fields[3]), sized ? Dots(fields[5]) : CString(L"300"),
                        sized ? Dots(fields[6]) : CString(L"300"), L"N"});
}

void CJPLParser::SetQuantity(JPLFields& fields, const CString& line)
{
    if (!HasField(fields, 1, line)) {
        return;
    }
    Data().Copies = fields[1];
    Append(LC_PRINT_QUANTITY, {fields[1]});
}

void CJPLParser::SetLabelOffset(JPLFields& fields, const CString& line)
{
    if (!HasField(fields, 2, line)) {
        return;
    }
    Data().OffsetX = fields[1];
    Data().OffsetY = fields[2];
    Append(LC_LABEL_OFFSET, {Dots(fields[1]), Dots(fields[2])});
}

void CJPLParser::ReportUnsupported(JPLFields&, const CString& line)
{
    Log(L"Unsupported command: " + wince::Excerpt(line.str()));
}

// Shared helpers.

bool CJPLParser::HasField(const JPLFields& fields, int index, const CString& line)
{
    if (index < fields.GetSize()) {
        return true;
    }
    Log(L"Too few values: " + wince::Excerpt(line.str()));
    return false;
}

CString CJPLParser::Dots(CString value) const
{
    ConvertUnitsToDots(value);
    return value;
}

CString CJPLParser::Mils(CString value) const
{
    ConvertUnitsToMils(value);
    return value;
}

CString CJPLParser::Points(CString value) const
{
    ConvertUnitsToPoints(value);
    return value;
}

int CJPLParser::DotsInt(const CString& value) const
{
    return ScriptParams::ConvertToInt(Dots(value));
}

void CJPLParser::Append(int id, std::initializer_list<CString> params)
{
    auto command = std::make_unique<LabelCommand>(id);
    for (const CString& param : params) {
        command->params.Add(param);
    }
    m_LabelCommands.Add(command.release());
}

void CJPLParser::Append(int id, CString&& first, std::initializer_list<CString> rest)
{
    auto command = std::make_unique<LabelCommand>(id);
    command->params.Add(std::move(first));
    for (const CString& param : rest) {
        command->params.Add(param);
    }
    m_LabelCommands.Add(command.release());
}

void CJPLParser::Log(const CString& message)
{
    m_pLog->Log(message);
}
