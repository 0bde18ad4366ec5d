// The JPL text command: position, size and style of a text, named text
// fields and the references to them.
#include "CJPLParser.h"

#include "JPLNumbers.h"

#include <algorithm>
#include <utility>

namespace {

CString Flag(const CString& effects, wchar_t letter)
{
    return effects.Find(letter) >= 0 ? L"T" : L"F";
}

// References make at most as many characters a job as a label lays out of
// one text: a few lines, each referring twice to the one before, would
// otherwise ask for more memory than there is.
constexpr int kMostReferencedCharacters = 1 << 20;

} // namespace

void CJPLParser::MakeText(JPLFields& fields, const CString& line)
{
    if (!HasField(fields, 6, line)) {
        return;
    }
    // A bracketed first value is passed over; a first value ":NAME" names
    // the field, so that later texts can refer to it as "[NAME]".
    int first = 1;
    bool named = false;
    CString name;
    if (fields[1].Left(1) == L"[") {
        first = 2;
    } else if (fields[1].Left(1) == L":") {
        named = true;
        name = fields[1];
        name.TrimLeft(L':');
        name.TrimLeft();
        first = 2;
    }
    // Seven fields hold the size even after a name; a named field may have
    // no text, and later references to it then print nothing.
    const CString x = Dots(fields[first]);
    const CString rotation = fields[first + 2];
    const CString size = fields[first + 4];

    // Only with more than one field after the size is the first of them
    // the effects; a text with separators in it arrives as several fields.
    const int count = static_cast<int>(fields.GetSize());
    const bool withEffects = first + 5 < count - 1;
    const CString effects = withEffects ? fields[first + 5] : CString();
    const int textStart = withEffects ? first + 6 : first + 5;
    // The text's fields are taken out as they are joined: a text of
    // megabytes is held once more at most.
    CString text;
    for (int i = textStart; i < count; ++i) {
        if (i == textStart) {
            text = std::move(fields[i]);
            continue;
        }
        text += L" ";
        text += fields[i];
        fields[i].Empty();
    }
    if (text.Find(L'[') >= 0) {
        text = ExpandFieldReferences(text);
    }

    CString points;
    if (size.Find(L"pt") >= 0) {
        points = size;
        points.Trim(L"pt");
        points.Trim();
    } else {
        points = Points(size);
    }
    // The line gives the text's baseline; the text box stands on it, as
    // high as the size in dots.
    CString sizeDots = points;
    ConvertPointsToDots(sizeDots);
    const CString top = jpl::WholeNumberText(jpl::NumberOf(Dots(fields[first + 1])) - jpl::NumberOf(sizeDots));

    Data().ResetTextDefaults();
    if (named) {
        m_Job.fieldTexts.try_emplace(name.str(), text);
    }
    Append(LC_STATIC_TEXT, std::move(text),
           {x, top, L"300", sizeDots, L"Arial", L"FREEFORM", points, L"L", L"", rotation, L"F", L"1",
            Flag(effects, L'b'), Flag(effects, L'i'), Flag(effects, L'u'), Flag(effects, L'n'), Flag(effects, L'v')});
}

CString CJPLParser::ExpandFieldReferences(const CString& text)
{
    CString expanded;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        if (text[i] != L'[') {
            expanded += text[i];
            continue;
        }
        const int close = text.Find(L']', i + 1);
        if (close < 0) {
            break;    // an unclosed reference and what follows it are dropped
        }
        CString name = text.Mid(i + 1, close - i - 1);
        name.TrimLeft(L"[ \t");
        name.TrimRight(L"] \t");
        const auto named = m_Job.fieldTexts.find(name.str());
        const CString& value = named == m_Job.fieldTexts.end() ? name : named->second;
        const int room = kMostReferencedCharacters - m_Job.referencedCharacters;
        if (value.GetLength() > room && !m_Job.referencesCut) {
            m_Job.referencesCut = true;
            CString message;
            message.Format(L"Field references make more than %d characters: the rest are left out",
                           kMostReferencedCharacters);
            Log(message);
        }
        expanded += value.GetLength() > room ? value.Left(room) : value;
        m_Job.referencedCharacters += std::min(value.GetLength(), room);
        i = close;
    }
    return expanded;
}
