// The KVN keywords that describe a label object: attributes stored in the
// label data, shape and arrow names, text styles, justification and sizing,
// and the values of a serial number.
#include "KVNParser.h"

#include "KVNKeyword.h"
#include "ScriptParams.h"
#include "wince/Excerpt.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The shapes the label session draws.
const wchar_t* const kShapeTypes[] = {L"RECTANGLE", L"CIRCLE", L"CROSS", L"NOT",
                                      L"TRIANGLE",  L"STAR",   L"SEAL",  L"DIAMOND"};

// IsValidArrowType trims and upper-cases its argument before comparing it with these names, so the
// match is exact on a normalised copy.
const wchar_t* const kArrowTypes[] = {L"ARROW_RIGHT",     L"ARROW_LEFT",
                                      L"ARROW_UP",        L"ARROW_DOWN",
                                      L"ARROW_CLOCKWISE", L"ARROW_COUNTERCLOCKWISE",
                                      L"ARROW_BOTHDIRECTIONS"};

template <size_t N>
bool IsOneOf(const wchar_t* const (&names)[N], const CString& name)
{
    // Each name is compared exactly and case-sensitively, and the search stops at the first match.
    return std::any_of(std::begin(names), std::end(names), [&](const wchar_t* n) { return name == n; });
}

// The text cut at every comma, each piece trimmed; empty pieces stay.
CArray<CString, CString> SplitAtCommas(const CString& text)
{
    // The LabelCommand only serves as the container that SplitParams fills; its params are moved
    // out and the command is discarded.
    LabelCommand pieces;
    ScriptParams::SplitParams(text, &pieces);
    return std::move(pieces.params);
}

// "a, b" cut at its first comma into a and b, trimmed; false without one.
bool SplitPair(const CString& value, CString& first, CString& second)
{
    // Only the first comma splits: "12, 34, 5" gives first "12" and second "34, 5".
    const int comma = value.Find(L',');
    if (comma < 0) {
        return false;
    }
    first = value.Left(comma).Trim();
    second = value.Mid(comma + 1).Trim();
    return true;
}

constexpr const wchar_t* kAutosizeSyntax = L"Invalid Syntax for AUTOSIZE command: ";

} // namespace

bool KVNParser::Store(const Keyword& keyword, const CString& value)
{
    m_pKVNData->*keyword.first = value;
    return true;
}

bool KVNParser::StorePair(const Keyword& keyword, const CString& value)
{
    CString first, second;
    if (!SplitPair(value, first, second)) {
        // Without a comma the message and an excerpt are logged, both attributes keep their
        // earlier values, and the line still counts as handled, so the script goes on.
        Log(keyword.syntax + wince::Excerpt(value.str()));
        return true;
    }
    m_pKVNData->*keyword.first = first;
    m_pKVNData->*keyword.second = second;
    return true;
}

bool KVNParser::IsValidShapeType(const CString& type)
{
    // RunLine has already upper-cased and trimmed the value, so a lower-case shape name in the
    // script still matches.
    return IsOneOf(kShapeTypes, type);
}

bool KVNParser::IsValidArrowType(const CString& type)
{
    CString name = type;
    // Trimming and upper-casing work on a copy, so ArrowType stores the value exactly as it
    // arrived.
    return IsOneOf(kArrowTypes, name.Trim().MakeUpper());
}

bool KVNParser::ShapeType(const Keyword&, const CString& value)
{
    if (IsValidShapeType(value)) {
        m_pKVNData->ObjectType = value;
    } else {
        Log(L"Invalid Shape Type, " + wince::Excerpt(value.str()) + L" unsupported");
    }
    return true;
}

bool KVNParser::ArrowType(const Keyword&, const CString& value)
{
    if (IsValidArrowType(value)) {
        m_pKVNData->ObjectType = value;
    } else {
        Log(L"Invalid Arrow Type, " + wince::Excerpt(value.str()) + L" unsupported");
    }
    return true;
}

// Text keywords.

bool KVNParser::FontName(const Keyword&, const CString& value)
{
    if (value.IsEmpty()) {
        // The font keeps its current name, which is Arial after a text reset.
        Log(L"Not Font Name defined, Font name will be set to SystemDefault");
    } else {
        m_pKVNData->FontName = value;
    }
    return true;
}

bool KVNParser::Styles(const Keyword&, const CString& value)
{
    ParseFontStyles(value);
    return true;
}

void KVNParser::ParseFontStyles(const CString& list)
{
    if (list.IsEmpty()) {
        return;
    }
    // For example, "B, I," splits into "B", "I" and "", and the empty last piece is dropped below.
    CArray<CString, CString> tokens = SplitAtCommas(list);
    // A list that ends with a comma has no last style.
    if (tokens[tokens.GetUpperBound()].IsEmpty()) {
        tokens.RemoveAt(tokens.GetUpperBound());
    }
    const struct {
        const wchar_t* token;
        CString KVNData::*flag;
    } styles[] = {
        {L"U", &KVNData::Underline}, {L"VERTICAL", &KVNData::VerticalText}, {L"I", &KVNData::Italic},
        {L"B", &KVNData::Bold},      {L"REVERSE", &KVNData::ReverseText},
    };
    for (const CString& token : tokens) {
        // Each token must equal a style name exactly. A match sets that flag to "T", and an
        // unknown token is logged without stopping the others. Flags are only ever set here; they
        // go back to "F" only when ResetTextDefaults runs on STARTTEXT.
        auto style = std::find_if(std::begin(styles), std::end(styles), [&](const auto& s) { return token == s.token; });
        if (style == std::end(styles)) {
            Log(L"Invalid parameter for Font Style: " + wince::Excerpt(token.str()));
        } else {
            m_pKVNData->*style->flag = L"T";
        }
    }
}

bool KVNParser::Justification(const Keyword&, const CString& value)
{
    if (value.IsEmpty()) {
        return true;
    }
    // Only the single letters L, R and C are accepted. The value is already upper-cased, so "l"
    // works. An empty value returns above and leaves Align unchanged without a log.
    if (value == L"L" || value == L"R" || value == L"C") {
        m_pKVNData->Align = value;
    } else {
        Log(L"Invalid Text Justification Parameter:" + wince::Excerpt(value.str()) + L" Justification will be set to default value");
    }
    return true;
}

bool KVNParser::FontType(const Keyword&, const CString& value)
{
    ParseFontType(value);
    return true;
}

void KVNParser::ParseFontType(const CString& value)
{
    // The modes are tried in this order; a mode whose numbers are missing
    // lets the next one try.
    if (value.Find(L"AUTOSIZE") >= 0) {
        m_pKVNData->TextSizing = L"AUTOSIZE";
        if (ParseAutosize(value)) {
            return;
        }
    }
    if (value.Find(L"FREEFORM") >= 0) {
        m_pKVNData->TextSizing = L"FREEFORM";
        if (ParseFreeform(value)) {
            return;
        }
    }
    if (value.Find(L"MANUAL") >= 0) {
        m_pKVNData->TextSizing = L"MANUAL";
        if (ParseManual(value)) {
            return;
        }
    }
    // An example that reaches this line is "AUTOSIZE 10": the pair split fails, and neither
    // FREEFORM nor MANUAL is present. The reset then overwrites the mode set above with FREEFORM.
    m_pKVNData->ResetTextSizingDefaults();
    Log(L"Invalid FontStyle: " + wince::Excerpt(value.str()) + L"Style defaulted to FreeForm with 1/2 inch font size");
}

// AUTOSIZE height, width.
bool KVNParser::ParseAutosize(const CString& value)
{
    // Mid(8) skips the eight letters of AUTOSIZE. "AUTOSIZE 40, 120" gives Height "40" and Width
    // "120"; FontSize is left as it was.
    CString rest = value.Mid(8).Trim();
    CString height, width;
    if (!SplitPair(rest, height, width)) {
        Log(kAutosizeSyntax + wince::Excerpt(rest.str()));
        return false;
    }
    m_pKVNData->Height = height;
    m_pKVNData->Width = width;
    return true;
}

// FREEFORM font size.
bool KVNParser::ParseFreeform(const CString& value)
{
    CString size = value.Mid(8).Trim();
    // The reset runs before the font size is stored, so "FREEFORM 24" ends with FontSize "24" and
    // a width and height of 75. A bare "FREEFORM" leaves FontSize empty, and this mode always
    // succeeds.
    m_pKVNData->ResetTextSizingDefaults();
    m_pKVNData->FontSize = size;
    return true;
}

// MANUAL height, width, font size.
bool KVNParser::ParseManual(const CString& value)
{
    // Mid(6) skips MANUAL. "MANUAL 10, 20, 30" gives Height "10", then splits "20, 30" into Width
    // "20" and FontSize "30".
    CString rest = value.Mid(6).Trim();
    CString height, sizes;
    const bool hasHeight = SplitPair(rest, height, sizes);
    if (hasHeight) {
        m_pKVNData->Height = height;
        rest = sizes;
    } else {
        Log(kAutosizeSyntax + wince::Excerpt(rest.str()));
    }
    CString width, fontSize;
    // The second split runs even when the first failed, on the whole remainder. For "MANUAL 10,
    // 20", Height becomes "10", but "20" has no comma, so false is returned and ParseFontType then
    // resets the sizing.
    const bool hasWidth = SplitPair(rest, width, fontSize);
    if (hasWidth) {
        m_pKVNData->Width = width;
        m_pKVNData->FontSize = fontSize;
    } else {
        Log(kAutosizeSyntax + wince::Excerpt(rest.str()));
    }
    return hasHeight && hasWidth;
}

// Serial numbers: start, increment, number of labels[, prefix[, postfix]].

bool KVNParser::IsIntegerText(const CString& text)
{
    // An empty field is refused before the numeric check.
    return !text.IsEmpty() && ScriptParams::IsNumeric(text, false);
}

void KVNParser::ParseSerial(const CString& value)
{
    // For "100, 5, 20, A-, -Z", start is "100", increment "5", labels "20", prefix "A-" and
    // postfix "-Z". Fewer than three fields, or a non-integer among the first three, changes
    // nothing; fields after the fifth are ignored.
    CArray<CString, CString> fields = SplitAtCommas(value);
    if (fields.GetSize() < 3) {
        Log(L"Invalid Syntax for GetSerial command: " + wince::Excerpt(value.str()));
        return;
    }
    if (!IsIntegerText(fields[0]) || !IsIntegerText(fields[1]) || !IsIntegerText(fields[2])) {
        Log(L"Invalid parameter(s) for GetSerial command: " + wince::Excerpt(value.str()));
        return;
    }
    KVNData& data = *m_pKVNData;
    data.SequenceStart = fields[0];
    data.SequenceIncrement = fields[1];
    data.NumberOfLabels = fields[2];
    // Moved: a prefix or postfix may hold megabytes.
    data.Prefix = fields.GetSize() > 3 ? std::move(fields[3]) : CString();
    data.Postfix = fields.GetSize() > 4 ? std::move(fields[4]) : CString();
}
