// The ZPL parser's frame: construction, cutting a job into segments, the
// command table and dispatcher, label framing and error reports. The field,
// text, graphic and setting commands and the bar-code commands have files of
// their own.
#include "CZPLParser.h"

#include "CLogging.h"
#include "ScriptLanguage.h"
#include "ScriptParams.h"

#include "wince/CodePage.h"
#include "wince/Excerpt.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <limits>
#include <string_view>

// In the order of the tests. Every segment holds one "^" or "~", at its
// start, so the command a segment holds is the one it begins with.
const CZPLParser::CommandEntry CZPLParser::kCommands[] = {
    {L"^XA", &CZPLParser::StartLabel},
    {L"^XZ", &CZPLParser::EndLabel},
    {L"^FS", &CZPLParser::SeparateField},
    {L"^FO", &CZPLParser::SetFieldOrigin},
    {L"^GB", &CZPLParser::MakeGraphic},
    {L"^GC", &CZPLParser::MakeGraphic},
    {L"^GE", &CZPLParser::MakeGraphic},
    {L"^GD", &CZPLParser::MakeGraphic},
    {L"^A", &CZPLParser::TakeFont},
    {L"^MU", &CZPLParser::TakeUnits},
    {L"^FD", &CZPLParser::UseFieldData},
    {L"^B0", &CZPLParser::AnnounceBarcode},
    {L"^BO", &CZPLParser::AnnounceBarcode},
    {L"^B4", &CZPLParser::AnnounceBarcode},
    {L"^B7", &CZPLParser::AnnounceBarcode},
    {L"^B8", &CZPLParser::AnnounceBarcode},
    {L"^B9", &CZPLParser::AnnounceBarcode},
    {L"^BA", &CZPLParser::AnnounceBarcode},
    {L"^BF", &CZPLParser::AnnounceBarcode},
    {L"^BK", &CZPLParser::AnnounceBarcode},
    {L"^BM", &CZPLParser::AnnounceBarcode},
    {L"^BP", &CZPLParser::AnnounceBarcode},
    {L"^BQ", &CZPLParser::AnnounceBarcode},
    {L"^BS", &CZPLParser::AnnounceBarcode},
    {L"^BX", &CZPLParser::AnnounceBarcode},
    {L"^BZ", &CZPLParser::AnnounceBarcode},
    {L"^B3", &CZPLParser::AnnounceBarcode},
    {L"^BC", &CZPLParser::AnnounceBarcode},
    {L"^BU", &CZPLParser::AnnounceBarcode},
    {L"^BE", &CZPLParser::AnnounceBarcode},
    {L"^B2", &CZPLParser::AnnounceBarcode},
    {L"^BY", &CZPLParser::TakeBarcodeDefaults},
    {L"^FW", &CZPLParser::TakeFieldOrientation},
    {L"^CF", &CZPLParser::TakeDefaultFont},
    {L"^ST", &CZPLParser::SetDateAndTime},
    {L"^PM", &CZPLParser::SetMirror},
    {L"^FR", &CZPLParser::ReverseField},
    {L"^PQ", &CZPLParser::SetQuantity},
    {L"^LL", &CZPLParser::SetLabelLength},
    {L"^PO", &CZPLParser::SetPrintOrientation},
    {L"~TA", &CZPLParser::AdjustTearoff},
    {L"~WC", &CZPLParser::RequestConfigLabel},
    {L"^GF", &CZPLParser::PlaceStoredGraphic},
    {L"^FX", &CZPLParser::IgnoreComment},
};

// When data is not a ZPLData, or is null, the cast fails and the parser makes and owns a ZPLData
// of its own; ^FW, ^BY and ^CF then change only that copy.
CZPLParser::CZPLParser(ScriptData* data) : CLanguageParserBase(data), m_pZPLData(dynamic_cast<ZPLData*>(data))
{
    if (!m_pZPLData) {
        m_pOwnData = std::make_unique<ZPLData>();
        m_pZPLData = m_pOwnData.get();
    }
    // A parser starts with no field open, so an object is refused until a ^FO has set the state to
    // ZPL_ORIGIN.
    m_nState = ZPL_IDLE;
    m_nParserValue = OBJECT_NONE;
    m_pLog = std::make_unique<CLogging>(ScriptLanguageLogName(SCRIPT_LANGUAGE_ZPL));
    m_strParserText.Empty();
}

namespace {

// The byte is cast to unsigned char first so that a byte above 0x7F is not sign-extended into a
// negative value before widening.
wchar_t WideOf(char byte)
{
    return wince::WidenByte(static_cast<unsigned char>(byte));
}

wchar_t WideOf(wchar_t ch)
{
    return ch;
}

// Cuts job bytes or text alike: the marks and line ends are the same
// characters in the job code page, so a segment is widened on its own and
// the job is never held as wide text whole.
template <class Char>
void CutSegments(std::basic_string_view<Char> all, SegmentList* segments, size_t* from, INT_PTR limit)
{
    // find_first_of reads a bare pointer as a null-terminated set, so the trailing zero ends the
    // set and only '^' and '~' are searched for.
    constexpr Char marks[] = {Char('^'), Char('~'), Char(0)};
    // A position of npos means the text is used up and nothing more is cut; otherwise cutting
    // starts at the first mark at or after *from, so text before it is dropped. For "xx^XA" from
    // 0, start is 2.
    size_t start = *from == all.npos ? *from : all.find_first_of(marks, *from);
    for (INT_PTR taken = 0; start != all.npos && taken < limit; ++taken) {
        // The search begins one past the segment's own mark. For "^XA^FO10,20": start 0, next 3,
        // segment "^XA"; then start 3, next npos, end 11, segment "^FO10,20".
        const size_t next = all.find_first_of(marks, start + 1);
        const size_t end = next == all.npos ? all.size() : next;
        std::wstring segment;
        segment.reserve(end - start);
        for (size_t i = start; i < end; ++i) {
            if (all[i] != Char('\r') && all[i] != Char('\n')) {
                segment += WideOf(all[i]);
            }
        }
        // When the limit stops the loop, start is the mark of the first uncut segment, so the next
        // call resumes exactly there.
        segments->Add(CString(std::move(segment)));
        start = next;
    }
    *from = start;
}

} // namespace

// Returns true even when the run stopped early at a field without an origin; the error commands
// made up to then are still handed over.
bool CZPLParser::ParseData(unsigned char* buffer, int length, LabelCommandList* out)
{
    // The segments are cut and run a batch at a time, and each batch's
    // commands go on to the sink: a job of many small segments never holds
    // them, or their commands, all at once, and a batch is let go before
    // its commands are carried out.
    const std::string_view bytes =
        buffer && length > 0 ? std::string_view(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length))
                             : std::string_view();
    // BeginRun happens once per job, so the field state and pending font and bar code carry across
    // batch boundaries.
    BeginRun();
    SegmentList batch;
    size_t from = 0;
    bool goOn = true;
    do {
        // Batch holds at most kSegmentsABatch (4096) segments. For an empty buffer, nothing is
        // cut, the run of the empty batch succeeds, from becomes npos, and the loop runs once.
        CutSegments(bytes, &batch, &from, kSegmentsABatch);
        goOn = RunSegments(batch);
        batch.RemoveAll();
        // PassOnCommands is called before goOn is tested, so the commands made before a stop are
        // still passed on.
        goOn = PassOnCommands() && goOn;
    } while (goOn && from != std::wstring::npos);
    HandOverCommands(out);
    return true;
}

// The limit is the largest INT_PTR, so the whole text is cut in one call.
void CZPLParser::CutIntoSegments(const CString& text, SegmentList* segments)
{
    size_t from = 0;
    CutIntoSegments(text, segments, &from, std::numeric_limits<INT_PTR>::max());
}

void CZPLParser::CutIntoSegments(const CString& text, SegmentList* segments, size_t* from, INT_PTR limit)
{
    CutSegments(std::wstring_view(text.str()), segments, from, limit);
}

// Nothing is passed on here: the commands stay in the parser's list, which BeginRun has emptied
// first.
bool CZPLParser::parseCommandList(SegmentList* segments)
{
    BeginRun();
    return RunSegments(*segments);
}

// The field state and the parser value are not touched here; StartLabel, SeparateField and
// EndLabel reset the state.
void CZPLParser::BeginRun()
{
    DeleteCommands();
    m_strOriginX.Empty();
    m_strOriginY.Empty();
    m_PendingFont.params.RemoveAll();
    m_PendingBarcode.params.RemoveAll();
    m_strPendingBarcodeCommand.Empty();
    m_Units.params.RemoveAll();
}

// Each segment goes to the first table entry whose name is a prefix of it, so "^A" takes every
// segment that starts with it, such as "^A0N,30,30".
bool CZPLParser::RunSegments(const SegmentList& segments)
{
    for (const CString& segment : segments) {
        const CommandEntry* entry = nullptr;
        for (const CommandEntry& candidate : kCommands) {
            // Only the name's characters are compared; a segment shorter than the name differs at
            // its terminating null.
            if (std::wcsncmp(segment.GetString(), candidate.name, std::wcslen(candidate.name)) == 0) {
                entry = &candidate;
                break;
            }
        }
        // An unknown command is logged and reported as a script error, and the run goes on with
        // the next segment.
        if (!entry) {
            const CString message = L"Unsupported command: " + wince::Excerpt(segment.str());
            LogAndReport(message, message);
            continue;
        }
        // A false action ends the run at once; the remaining segments of the batch are not looked
        // at.
        if (!(this->*entry->action)(segment)) {
            return false;
        }
    }
    return true;
}

// Always true, so a handler can report and still let the command pass.
bool CZPLParser::ReportError(CString message)
{
    AddScriptError(message);
    return true;
}

void CZPLParser::LogAndReport(const CString& logLine, const CString& report)
{
    m_pLog->Log(logLine);
    ReportError(report);
}

// Returns false so that the calling action ends the run.
bool CZPLParser::MissingOrigin(const CString& logLine, const CString& report)
{
    LogAndReport(logLine, report);
    return false;
}

// The list takes the raw pointer and owns the command from here on.
void CZPLParser::Append(std::unique_ptr<LabelCommand> command)
{
    m_LabelCommands.Add(command.release());
}

bool CZPLParser::TakeParams(LabelCommand* command, const CString& segment, int nameLength, int maximum,
                            const wchar_t* label)
{
    // Everything after the name is split. For "^FO10,20" with nameLength 3, the split text is
    // "10,20".
    ScriptParams::SplitParams(segment.Mid(nameLength), command);
    if (command->params.GetSize() > maximum) {
        const CString message = CString(L"Incorrect Number of Parameters for ") + label;
        LogAndReport(message, message);
        return false;
    }
    return true;
}

bool CZPLParser::TakeParamsWithDefaults(LabelCommand* command, const CString& segment, int maximum,
                                        const wchar_t* label, int first, std::initializer_list<CString> defaults,
                                        std::initializer_list<int> wholeNumbers)
{
    // The name length is fixed at 3, so this helper fits only three-character names such as "^BY".
    if (!TakeParams(command, segment, 3, maximum, label)) {
        return false;
    }
    int index = first;
    for (const CString& value : defaults) {
        ScriptParams::SetDefaultParam(command, index++, value);
    }
    // A failed number check gives false without a log line or report, unlike a wrong count.
    return AreWholeNumbers(*command, wholeNumbers);
}

bool CZPLParser::AreWholeNumbers(const LabelCommand& command, std::initializer_list<int> indices)
{
    for (int index : indices) {
        if (!ScriptParams::IsNumeric(command.GetParam(index), false)) {
            return false;
        }
    }
    return true;
}

// Always true: a refused settings command is only dropped, since the unique_ptr frees it, and the
// run continues.
bool CZPLParser::AppendWhenTaken(int id, Handler handler, const CString& segment)
{
    auto command = std::make_unique<LabelCommand>(id);
    if ((this->*handler)(command.get(), segment)) {
        Append(std::move(command));
    }
    return true;
}

// Label framing.

bool CZPLParser::StartLabel(const CString&)
{
    Append(std::make_unique<LabelCommand>(LC_NEW_LABEL));
    // A new label needs a fresh ^FO before any object, even though the old origin text is still
    // held.
    m_nState = ZPL_IDLE;
    return true;
}

bool CZPLParser::EndLabel(const CString&)
{
    Append(std::make_unique<LabelCommand>(LC_END_LABEL));
    // End comes before print, in that order, for every ^XZ.
    Append(std::make_unique<LabelCommand>(LC_PRINT_LABEL));
    m_nState = ZPL_IDLE;
    return true;
}

bool CZPLParser::SeparateField(const CString&)
{
    // ^FS closes the field, so the next object needs its own ^FO.
    m_nState = ZPL_IDLE;
    return true;
}

// ^FX has a table entry only so that a comment is not reported as an unsupported command.
bool CZPLParser::IgnoreComment(const CString&)
{
    return true;
}
