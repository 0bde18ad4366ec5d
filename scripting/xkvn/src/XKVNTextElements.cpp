// The XKVN text and bar-code elements: the TEXT element with its sizing and
// data-source tags, the BARCODE element, and their commands, made when the
// text or bar code closes.
#include "XKVNNamedValues.h"
#include "XKVNParser.h"

namespace {

const XKVNNamedValue kAlignments[] = {
    {L"LEFT", L"L"},
    {L"RIGHT", L"R"},
    {L"CENTER", L"C"},
};

// The drawing library's names of the symbologies that XKVN names its own
// way; other names pass as they are.
const XKVNNamedValue kSymbologies[] = {
    {L"UPCE", L"UPCA"},
    {L"CODE 128 A", L"Code 128 Auto"},
    {L"CODE 128 B", L"Code 128 Auto"},
    {L"CODE 128 C", L"Code 128 Auto"},
    {L"CODABAR A/F", L"Codabar"},
    {L"EAN 8", L"EAN/JAN-8"},
    {L"JAN 8", L"EAN/JAN-8"},
    {L"EAN 13", L"EAN/JAN-13"},
    {L"JAN 13", L"EAN/JAN-13"},
    {L"EAN 128", L"UCC128"},
    {L"EAN/UCC 128", L"UCC128"},
    {L"EAN/UPC EXT2", L"UPCE2"},
    {L"UPC E EXT2", L"UPCE2"},
    {L"EAN/UPC EXT5", L"UPCE5"},
    {L"UPC E EXT5", L"UPCE5"},
    {L"INTERLEAVED 2 OF 5", L"Interleaved 2-of-5"},
    {L"UPC A", L"UPCA"},
    {L"UPC E", L"UPCA"},
    {L"MICRO PDF 417", L"Micro 417"},
    {L"UPS MAXICODE", L"Maxicode"},
    {L"QR-CODE", L"QRCode"},
};

// A sizing mode and what it reads besides HEIGHT.
struct SizingMode {
    const wchar_t* name;
    bool width;
    bool fontSize;
};

const SizingMode kSizingModes[] = {
    {L"AUTOSIZE", true, false},
    {L"FREEFORM", false, false},
    {L"MANUAL", true, true},
};

} // namespace

void XKVNParser::IsText(const XKVNTag& tag)
{
    AddState(XKVN_TEXT);
    Data().ResetTextDefaults();
    // A text without a data-source block of its own has fixed data.
    m_DataSourceKind = DATA_SOURCE_FIXED;
    ParseTextparameters(tag);
}

void XKVNParser::ParseTextparameters(const XKVNTag& tag)
{
    KVNData& data = Data();
    ReadFrame(tag, L"shape", 0);
    GetValue(tag, L"ROTATION", data.Rotation);
    CString align;
    if (GetValue(tag, L"ALIGN", align)) {
        const wchar_t* alignment = FindNamedValue(kAlignments, align);
        if (alignment) {
            data.Align = alignment;
        } else {
            ReportError(L"Incorrect align parameter");
        }
    }
    GetValue(tag, L"FONT-NAME", data.FontName);
    ReadFlag(tag, L"ITALIC", data.Italic);
    ReadFlag(tag, L"BOLD", data.Bold);
    ReadFlag(tag, L"UNDERLINE", data.Underline);
    ReadFlag(tag, L"VERTICAL-TEXT", data.VerticalText);
    CString mirror;
    if (GetValue(tag, L"MIRROR-TEXT", mirror) && mirror == L"TRUE") {
        AddCommand(LC_MIRROR, L"Y");
    }
    ReadFlag(tag, L"REVERSE-TEXT", data.ReverseText);
    ReadFlag(tag, L"SHOW-BOUNDING-BOX", data.ShowBoundingBox);
    GetValue(tag, L"BOUNDING-BOX-LINE-THICKNESS", data.LineThickness);
}

void XKVNParser::ParseTextSizing(const XKVNTag& tag)
{
    KVNData& data = Data();
    for (const SizingMode& mode : kSizingModes) {
        if (!tag.Holds(mode.name)) {
            continue;
        }
        data.TextSizing = mode.name;
        ReadRequiredNumber(tag, L"HEIGHT", data.Height, L"No height found in text command");
        if (mode.width) {
            ReadRequiredNumber(tag, L"WIDTH", data.Width, L"No width found in text command");
        }
        if (mode.fontSize) {
            ReadRequired(tag, L"FONT-SIZE", data.FontSize, L"No font-size found in text command");
        }
        return;
    }
}

void XKVNParser::ParseDataSource(const XKVNTag& tag)
{
    KVNData& data = Data();
    if (tag.Holds(L"STATIC-TEXT")) {
        m_DataSourceKind = DATA_SOURCE_FIXED;
        if (tag.GetFirstValueAfter(L"STATIC-TEXT", data.Data, true) == XKVNTag::ATTRIBUTE_UNQUOTED) {
            ReportError(L"XML KVN static-text has no quoted value. Please check your script");
        }
    } else if (tag.Holds(L"PROMPT-TEXT")) {
        m_DataSourceKind = DATA_SOURCE_PROMPT;
        if (!GetValue(tag, L"PROMPT", data.PromptText, true)) {
            ReportError(L"No Prompt found for DataSource");
        }
        // The default answer.
        GetValue(tag, L"DEFAULT", data.Data, true);
    } else if (tag.Holds(L"DATE-TIME")) {
        m_DataSourceKind = DATA_SOURCE_DATE_TIME;
        CString format;
        if (GetValue(tag, L"DATE-TIME-FORMAT", format)) {
            data.DateTimeFormat = KVNCommandBuilder::GetDateTimeFormat(format);
        } else {
            ReportError(L"No date-time-format found for DataSource");
        }
    } else if (tag.Holds(L"SEQUENCE")) {
        m_DataSourceKind = DATA_SOURCE_SEQUENCE;
        ReadRequired(tag, L"START", data.SequenceStart, L"No start Sequence value found for DataSource");
        ReadRequired(tag, L"INCREMENT", data.SequenceIncrement, L"No increment Sequence value found for DataSource");
        ReadRequired(tag, L"NUMBER-OF-LABELS", data.NumberOfLabels, L"No number-of-labels value found for DataSource");
        GetValue(tag, L"PREFIX", data.Prefix);
        GetValue(tag, L"POSTFIX", data.Postfix);
    } else {
        ReportError(L"No DataSource Found.");
    }
}

void XKVNParser::ParseBarCode(const XKVNTag& tag)
{
    KVNData& data = Data();
    // The other values of a bar code carry over from the one before; its
    // data come from its own data source or are fixed.
    m_DataSourceKind = DATA_SOURCE_FIXED;
    ReadFrame(tag, L"barcode", FRAME_HEIGHT);
    CString type;
    if (GetValue(tag, L"TYPE", type)) {
        const wchar_t* symbology = FindNamedValue(kSymbologies, type);
        data.ObjectType = symbology ? CString(symbology).MakeUpper() : type;
    } else {
        ReportError(L"No type found in barcode command");
    }
    GetValue(tag, L"ROTATION", data.Rotation);
    GetValue(tag, L"HUMAN-READABLE-LOCATION", data.HumanReadableLocation);
    ReadFlag(tag, L"HUMAN-READABLE", data.HumanReadable);
    GetValue(tag, L"DENSITY", data.Density);
    ReadFlag(tag, L"CHECK-CHARACTER", data.CheckCharacter);
    GetValue(tag, L"RATIO", data.Ratio);
}

void XKVNParser::GenerateTextCommand(LabelCommand* cmd)
{
    Builder().GenerateTextCommand(cmd, m_DataSourceKind);
}

void XKVNParser::GenerateBarcodeCommand(LabelCommand* cmd)
{
    Builder().GenerateBarcodeCommand(cmd, m_DataSourceKind);
    // A bar code takes what it does not give from the one before, its data
    // as well, which the builder moved into the command.
    Data().Data = cmd->params[1];
}
