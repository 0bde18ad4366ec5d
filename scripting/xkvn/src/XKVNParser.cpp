// The XKVN parser's frame: construction, cutting the job into tags, the
// dispatcher with its nesting rules, error reports and attribute reading.
// The elements have files of their own.
#include "XKVNParser.h"

#include "ScriptLanguage.h"
#include "ScriptParams.h"

#include "wince/CodePage.h"
#include "wince/Excerpt.h"

#include <string_view>

namespace {

// The blocks that stand only inside a label; closing LABELS or LABEL closes any of them still
// open.
constexpr UINT kObjectBlocks = XKVNParser::XKVN_TEXT | XKVNParser::XKVN_TEXT_SIZING | XKVNParser::XKVN_DATA_SOURCE |
                               XKVNParser::XKVN_BARCODE;
// Closing the document closes every other block.
constexpr UINT kAllBlocks = XKVNParser::XKVN_DOCUMENT | XKVNParser::XKVN_LABELS | XKVNParser::XKVN_LABEL |
                            XKVNParser::XKVN_DEFAULTS | kObjectBlocks;

// Elements that are no block of their own and the block they belong in.
struct Placement {
    const wchar_t* element;
    UINT block;
};

// These are checked only for opening tags. For example, <AUTOSIZE> with no TEXT-SIZING open is
// reported and dropped.
const Placement kPlacements[] = {
    {L"PRINTER", XKVNParser::XKVN_DEFAULTS},       {L"DOCUMENT", XKVNParser::XKVN_DEFAULTS},
    {L"RECTANGLE", XKVNParser::XKVN_LABEL},        {L"CIRCLE", XKVNParser::XKVN_LABEL},
    {L"CROSS", XKVNParser::XKVN_LABEL},            {L"NOT", XKVNParser::XKVN_LABEL},
    {L"SEAL", XKVNParser::XKVN_LABEL},             {L"STAR", XKVNParser::XKVN_LABEL},
    {L"TRIANGLE", XKVNParser::XKVN_LABEL},         {L"DIAMOND", XKVNParser::XKVN_LABEL},
    {L"LINE", XKVNParser::XKVN_LABEL},             {L"ARROW", XKVNParser::XKVN_LABEL},
    {L"GRAPHIC", XKVNParser::XKVN_LABEL},          {L"AUTOSIZE", XKVNParser::XKVN_TEXT_SIZING},
    {L"FREEFORM", XKVNParser::XKVN_TEXT_SIZING},   {L"MANUAL", XKVNParser::XKVN_TEXT_SIZING},
    {L"STATIC-TEXT", XKVNParser::XKVN_DATA_SOURCE}, {L"PROMPT-TEXT", XKVNParser::XKVN_DATA_SOURCE},
    {L"DATE-TIME", XKVNParser::XKVN_DATA_SOURCE},  {L"SEQUENCE", XKVNParser::XKVN_DATA_SOURCE},
};

// Lower-cases the name for the message: "ARROW" gives "XML KVN arrow command encountered at
// incorrect point."
CString Misplaced(const CString& element)
{
    CString lower = element;
    return L"XML KVN " + lower.MakeLower() + L" command encountered at incorrect point.";
}

} // namespace

// A block of the document: the element that opens and closes it and where
// it may stand.
struct XKVNParser::Block {
    // Compared exactly with the upper-cased element name, so "LABEL" does not match "LABELS".
    const wchar_t* element = nullptr;
    UINT bit = 0;
    // One of these must be open for the block to open; any place when 0.
    UINT parents = 0;
    // The only blocks that may be open when it opens.
    UINT ancestors = 0;
    // The blocks that close with it.
    UINT inner = 0;
    // Reported for an opening and a closing tag in the wrong place.
    const wchar_t* misplacedOpen = nullptr;
    const wchar_t* misplacedClose = nullptr;
};

// The order also sets the order of names in the still-open reports. For example, TEXT opens only
// with LABEL open and nothing outside DOCUMENT, LABELS and LABEL, so a TEXT inside an open BARCODE
// is refused.
const XKVNParser::Block XKVNParser::kBlocks[] = {
    {L"KVN-DOCUMENT", XKVN_DOCUMENT, 0, 0, kAllBlocks & ~XKVN_DOCUMENT,
     L"XMl KVN document command encountered at incorrect point.",
     L"XMl KVN /document command encountered at incorrect point."},
    {L"DEFAULTS", XKVN_DEFAULTS, XKVN_DOCUMENT, XKVN_DOCUMENT, 0,
     L"XML KVN <defaults> command encountered at incorrect point.",
     L"XML KVN </defaults> command encountered at incorrect point."},
    {L"LABELS", XKVN_LABELS, XKVN_DOCUMENT, XKVN_DOCUMENT, XKVN_LABEL | kObjectBlocks,
     L"XMl KVN labels command encountered at incorrect point.", L"XMl KVN /labels command encountered at incorrect point."},
    {L"LABEL", XKVN_LABEL, XKVN_LABELS, XKVN_DOCUMENT | XKVN_LABELS, kObjectBlocks,
     L"XMl KVN label command encountered at incorrect point.", L"XMl KVN /label command encountered at incorrect point."},
    {L"TEXT", XKVN_TEXT, XKVN_LABEL, XKVN_DOCUMENT | XKVN_LABELS | XKVN_LABEL, XKVN_TEXT_SIZING | XKVN_DATA_SOURCE,
     L"XML KVN text command encountered at incorrect point.", L"XML KVN /text command encountered at incorrect point."},
    {L"BARCODE", XKVN_BARCODE, XKVN_LABEL, XKVN_DOCUMENT | XKVN_LABELS | XKVN_LABEL, XKVN_DATA_SOURCE,
     L"XML KVN barcode command encountered at incorrect point.",
     L"XML KVN /barcode command encountered at incorrect point."},
    {L"TEXT-SIZING", XKVN_TEXT_SIZING, XKVN_TEXT, XKVN_DOCUMENT | XKVN_LABELS | XKVN_LABEL | XKVN_TEXT, 0,
     L"XML KVN text-sizing command encountered at incorrect point.",
     L"XML KVN /text-sizing command encountered at incorrect point."},
    {L"DATASOURCE", XKVN_DATA_SOURCE, XKVN_TEXT | XKVN_BARCODE,
     XKVN_DOCUMENT | XKVN_LABELS | XKVN_LABEL | XKVN_TEXT | XKVN_BARCODE, 0,
     L"XML KVN datasource command encountered at incorrect point.",
     L"XML KVN /datasource command encountered at incorrect point."},
};

// Data that is not KVNData, or null, is replaced by an instance the parser owns, so m_pKVNData is
// never null after construction.
XKVNParser::XKVNParser(ScriptData* data) : CLanguageParserBase(data), m_pKVNData(dynamic_cast<KVNData*>(data))
{
    if (!m_pKVNData) {
        m_pOwnData = std::make_unique<KVNData>();
        m_pKVNData = m_pOwnData.get();
    }
    m_pLog = std::make_unique<CLogging>(ScriptLanguageLogName(SCRIPT_LANGUAGE_XKVN));
    m_pKVNData->ResetAllDefaults();
}

bool XKVNParser::ParseData(unsigned char* buffer, int length, LabelCommandList* out)
{
    // A null buffer or a length of zero or less is read as an empty document.
    const std::string_view bytes =
        buffer && length > 0 ? std::string_view(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length))
                             : std::string_view();
    return ParseDocument(bytes, out);
}

bool XKVNParser::ParseData(const CString& text, LabelCommandList* out)
{
    return ParseDocument(text, out);
}

template <class Document>
bool XKVNParser::ParseDocument(const Document& document, LabelCommandList* out)
{
    // The document is cut twice, to check it and to run it, so that its tags
    // are never all held at once.
    CString error;
    // Clears the command list before the job, so commands left from an earlier call do not mix in.
    DeleteCommands();
    // The first pass accepts every tag and only checks that the document can be cut, so a job that
    // cannot be cut dispatches nothing.
    if (CutIntoTags(document, [](CString) { return true; }, error)) {
        CutIntoTags(
            document,
            [this](CString tag) {
                DispatchTag(XKVNTag(std::move(tag)));
                // PassOnCommands' answer decides whether the cutting goes on past this tag.
                return PassOnCommands();
            },
            error);
        // Once the parse has been stopped, the blocks left open are not reported.
        if (!ParseStopped()) {
            CheckAllClosed();
        }
    } else {
        // A job whose tags cannot be cut yields only the report.
        ReportError(error);
    }
    HandOverCommands(out);
    // Every job starts from the defaults: what the last bar code left for
    // the next one, its data of megabytes among them, is not kept past the
    // job.
    m_pKVNData->ResetAllDefaults();
    return true;
}

// A single pass over tags already cut: the commands stay in the parser's list, and the label data
// is not reset afterwards.
bool XKVNParser::parseCommandList(const XKVNTagList& tags)
{
    DeleteCommands();
    for (const CString& tag : tags) {
        DispatchTag(XKVNTag(tag));
    }
    CheckAllClosed();
    return true;
}

void XKVNParser::DispatchTag(const XKVNTag& tag)
{
    // Comments are skipped, and a tag that CheckNesting refuses goes no further.
    if (tag.IsEmpty() || tag.Holds(L"!--") || !CheckNesting(tag)) {
        return;
    }
    // Object elements are read only while a label is open; outside one, a tag that is no structure
    // tag is ignored.
    if (!DispatchStructure(tag) && IsState(XKVN_LABEL)) {
        DispatchObject(tag);
    }
}

// The order of the tests matters because Holds matches part of a tag. "/KVN-DOCUMENT" and "/LABEL"
// come before the names they contain, and "LABELS" opens only while no LABELS block is open, so
// that "</LABELS>" reaches the closing branch. "LABELS" is also tested before "LABEL", which it
// contains.
bool XKVNParser::DispatchStructure(const XKVNTag& tag)
{
    if (tag.Holds(L"/KVN-DOCUMENT")) {
        CloseOrReport(XKVN_DOCUMENT, L"XMl KVN /document command encountered at incorrect point.");
    } else if (tag.Holds(L"KVN-DOCUMENT")) {
        AddState(XKVN_DOCUMENT);
    } else if (tag.Holds(L"<DEFAULTS")) {
        OpenOrReport(XKVN_DOCUMENT, XKVN_DEFAULTS, L"XML KVN <defaults> command encountered at incorrect point.");
    } else if (tag.Holds(L"</DEFAULTS")) {
        CloseOrReport(XKVN_DEFAULTS, L"XML KVN </defaults> command encountered at incorrect point.");
    } else if (IsState(XKVN_DEFAULTS) && tag.Holds(L"<PRINTER")) {
        ParseDefaultsValues(tag);
    } else if (IsState(XKVN_DEFAULTS) && tag.Holds(L"<DOCUMENT")) {
        ParseDocumentUnits(tag);
    } else if (!IsState(XKVN_LABELS) && tag.Holds(L"LABELS")) {
        OpenOrReport(XKVN_DOCUMENT, XKVN_LABELS, L"XMl KVN labels command encountered at incorrect point.");
    } else if (tag.Holds(L"/LABELS")) {
        CloseOrReport(XKVN_LABELS, L"XMl KVN /labels command encountered at incorrect point.");
    } else if (tag.Holds(L"/LABEL")) {
        if (IsState(XKVN_LABEL)) {
            // The print command goes out before the block closes, so each label prints as its
            // block ends.
            AddCommand(LC_PRINT_LABEL);
        }
        CloseOrReport(XKVN_LABEL, L"XMl KVN /label command encountered at incorrect point.");
    } else if (!IsState(XKVN_LABEL) && tag.Holds(L"LABEL")) {
        // The label's attributes are read only when the block has opened.
        if (OpenOrReport(XKVN_LABELS, XKVN_LABEL, L"XMl KVN label command encountered at incorrect point.")) {
            ParseLabelCommand(tag);
        }
    } else {
        return false;
    }
    return true;
}

void XKVNParser::DispatchObject(const XKVNTag& tag)
{
    // Tested first because the closing tag also holds "GRAPHIC"; it must not add a second graphic.
    if (tag.Holds(L"/GRAPHIC")) {
    } else if (tag.Holds(L"GRAPHIC")) {
        ParseGraphic(tag);
    } else if (!IsState(XKVN_BARCODE) && tag.Holds(L"BARCODE")) {
        AddState(XKVN_BARCODE);
        ParseBarCode(tag);
    } else if (tag.Holds(L"/BARCODE")) {
        GenerateBarcodeCommand(&AddCommand(0));
        RemoveState(XKVN_BARCODE);
    } else if (IsState(XKVN_BARCODE) && (OpenOrCloseDataSource(tag) || ReadSourceTag(tag))) {
    } else if (IsHotShape(tag)) {
    } else if (tag.Holds(L"<ARROW")) {
        ParseArrowCommand(tag);
    } else if (tag.Holds(L"<LINE")) {
        ParseLineCommand(tag);
    } else if (!IsState(XKVN_TEXT)) {
        if (tag.Holds(L"TEXT")) {
            IsText(tag);
        }
    }
    // Inside a text.
    else if (!IsState(XKVN_TEXT_SIZING) && tag.Holds(L"TEXT-SIZING")) {
        AddState(XKVN_TEXT_SIZING);
    } else if (tag.Holds(L"/TEXT-SIZING")) {
        RemoveState(XKVN_TEXT_SIZING);
    } else if (IsState(XKVN_TEXT_SIZING)) {
        ParseTextSizing(tag);
    } else if (OpenOrCloseDataSource(tag)) {
    } else if (tag.Holds(L"/TEXT")) {
        GenerateTextCommand(&AddCommand(0));
        RemoveState(XKVN_TEXT);
    } else {
        ReadSourceTag(tag);
    }
}

bool XKVNParser::OpenOrReport(UINT parent, UINT bit, const wchar_t* misplaced)
{
    // Returns whether the block opened, so the caller reads the tag's attributes only then.
    if (!IsState(parent)) {
        ReportError(misplaced);
        return false;
    }
    AddState(bit);
    return true;
}

void XKVNParser::CloseOrReport(UINT bit, const wchar_t* misplaced)
{
    if (IsState(bit)) {
        RemoveState(bit);
    } else {
        ReportError(misplaced);
    }
}

bool XKVNParser::OpenOrCloseDataSource(const XKVNTag& tag)
{
    if (!tag.Holds(L"DATASOURCE")) {
        return false;
    }
    // The same tag opens a data source and closes the open one.
    if (IsState(XKVN_DATA_SOURCE)) {
        RemoveState(XKVN_DATA_SOURCE);
    } else {
        AddState(XKVN_DATA_SOURCE);
    }
    return true;
}

bool XKVNParser::ReadSourceTag(const XKVNTag& tag)
{
    if (!IsState(XKVN_DATA_SOURCE)) {
        return false;
    }
    ParseDataSource(tag);
    return true;
}

const XKVNParser::Block* XKVNParser::FindBlock(const CString& element) const
{
    for (const Block& block : kBlocks) {
        if (element == block.element) {
            return &block;
        }
    }
    return nullptr;
}

// Block tags are checked against kBlocks. Any other element is checked only against its placement,
// and tags of unknown elements always pass.
bool XKVNParser::CheckNesting(const XKVNTag& tag)
{
    const Block* block = FindBlock(tag.ElementName());
    if (!block) {
        for (const Placement& placement : kPlacements) {
            if (!tag.IsClosing() && tag.ElementName() == placement.element && !IsState(placement.block)) {
                ReportError(Misplaced(tag.ElementName()));
                return false;
            }
        }
        return true;
    }
    // A data source opens and closes with the same tag.
    const bool closing = tag.IsClosing() || (block->bit == XKVN_DATA_SOURCE && IsState(XKVN_DATA_SOURCE));
    if (closing) {
        if (!IsState(block->bit)) {
            ReportError(block->misplacedClose);
            return false;
        }
        const UINT stillOpen = m_nState & block->inner;
        // For example, "</LABEL>" with TEXT open reports "XML KVN </LABEL> encountered while these
        // are still open: <TEXT>. Please check your script", drops the text and lets the tag close
        // the label.
        if (stillOpen != 0) {
            // The unfinished objects inside are dropped; the block closes.
            CString message;
            message.Format(L"XML KVN </%s> encountered while these are still open:", block->element);
            for (const Block& inner : kBlocks) {
                if (stillOpen & inner.bit) {
                    message += CString(L" <") + inner.element + L">";
                }
            }
            ReportError(message + L". Please check your script");
            RemoveState(stillOpen);
        }
        return true;
    }
    const bool hasParent = block->parents == 0 || (m_nState & block->parents) != 0;
    // Opening needs a parent open (if the block names any) and no open block outside its
    // ancestors. For example, <TEXT> with DOCUMENT, LABELS and LABEL open passes, but with
    // DEFAULTS also open it is refused.
    if (!hasParent || (m_nState & ~block->ancestors) != 0) {
        ReportError(block->misplacedOpen);
        return false;
    }
    return true;
}

void XKVNParser::CheckAllClosed()
{
    if (m_nState == 0) {
        return;
    }
    CString message = L"XML KVN document ends with these still open:";
    // The open blocks are named in kBlocks order.
    for (const Block& block : kBlocks) {
        if (IsState(block.bit)) {
            message += CString(L" <") + block.element + L">";
        }
    }
    ReportError(message + L". Please check your script");
}

// Each report is both logged and added to the job's commands as a script error.
void XKVNParser::ReportError(const CString& message)
{
    Log(message);
    AddScriptError(message);
}

// The command is held by the parser's command list until it is handed over; the returned reference
// lets the caller fill it in place.
LabelCommand& XKVNParser::AddCommand(int id)
{
    auto* command = new LabelCommand(id);
    m_LabelCommands.Add(command);
    return *command;
}

void XKVNParser::AddCommand(int id, const CString& param)
{
    AddCommand(id).params.Add(param);
}

void XKVNParser::Log(const CString& message)
{
    m_pLog->Log(message);
}

// Attribute reading.

bool XKVNParser::GetValue(const XKVNTag& tag, const wchar_t* name, CString& value, bool keepCase)
{
    // An unquoted attribute such as HEIGHT=5 is reported but still counts as present, with value
    // left empty.
    const XKVNTag::Lookup lookup = tag.GetValue(name, value, keepCase);
    if (lookup == XKVNTag::ATTRIBUTE_UNQUOTED) {
        ReportError(CString(L"XML KVN attribute ") + name + L" has no quoted value. Please check your script");
    }
    return lookup != XKVNTag::ATTRIBUTE_ABSENT;
}

void XKVNParser::ReadRequired(const XKVNTag& tag, const wchar_t* name, CString& into, const wchar_t* missing)
{
    if (!GetValue(tag, name, into)) {
        ReportError(missing);
    }
}

XKVNParser::NumberRead XKVNParser::ReadNumber(const XKVNTag& tag, const wchar_t* name, CString& into)
{
    CString value;
    if (!GetValue(tag, name, value)) {
        return NumberRead::ABSENT;
    }
    // The value is trimmed before the check and stored trimmed, so " 12 " becomes "12". A refused
    // or absent value leaves into unchanged.
    CString number = value;
    if (!ScriptParams::IsNumeric(number.Trim(), true)) {
        ReportError(CString(L"XML KVN attribute ") + name + L" is not a number: " + wince::Excerpt(value.str()));
        return NumberRead::REFUSED;
    }
    into = number;
    return NumberRead::TAKEN;
}

void XKVNParser::ReadRequiredNumber(const XKVNTag& tag, const wchar_t* name, CString& into, const wchar_t* missing)
{
    if (ReadNumber(tag, name, into) == NumberRead::ABSENT) {
        ReportError(missing);
    }
}

void XKVNParser::ReadFrame(const XKVNTag& tag, const wchar_t* kind, UINT parts)
{
    KVNData& data = Data();
    // Builds messages such as "No width found in shape command".
    const CString command = CString(L" found in ") + kind + L" command";
    ReadRequiredNumber(tag, L"POSITION-X", data.PositionX, L"No position-x" + command);
    ReadRequiredNumber(tag, L"POSITION-Y", data.PositionY, L"No position-y" + command);
    if (parts & FRAME_HEIGHT) {
        ReadRequiredNumber(tag, L"HEIGHT", data.Height, L"No height" + command);
    }
    if (parts & FRAME_WIDTH) {
        ReadRequiredNumber(tag, L"WIDTH", data.Width, L"No width" + command);
    }
}

void XKVNParser::ReadFlag(const XKVNTag& tag, const wchar_t* name, CString& into)
{
    CString value;
    if (GetValue(tag, name, value)) {
        // The value arrives upper-cased, so "true" gives "T", and any other value, "YES" among
        // them, gives "F".
        into = value == L"TRUE" ? L"T" : L"F";
    }
}
