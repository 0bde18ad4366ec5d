/*
 * Splits XKVN script text into tag strings and reads attribute values out of one tag. CutTags
 * walks the text from each '<' to its matching '>' (or to the end of a <!-- --> comment) and hands
 * each tag to a callback, skipping the text between tags. The CutIntoTags overloads feed it wide
 * text or code-page bytes, or collect the tags into a list. An XKVNTag keeps the trimmed raw tag
 * and an upper-cased copy with the quoted contents removed. Names are searched in that copy, so
 * text inside values never matches a name. m_quotes maps each quote mark's place in the copy back
 * to the raw tag, where values are cut with their case kept.
 */
#include "XKVNTag.h"

#include "wince/CodePage.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

constexpr const wchar_t* kNoTagEnd = L"No > (End XML Line) for corresponding < (Start XML Line). Please check your script";
constexpr const wchar_t* kNoTagStart =
    L"No < (Start XML Line) for corresponding > (End XML Line). Please check your script";
constexpr const wchar_t* kNoClosingQuote = L"No closing \" for a quoted value (End XML Line). Please check your script";

// Characters that may continue an element or attribute name; FindName uses them as word
// boundaries.
bool IsNameChar(wchar_t c)
{
    return std::iswalnum(c) || c == L'-' || c == L'_' || c == L'.' || c == L':';
}

size_t SkipSpace(const std::wstring& text, size_t at)
{
    while (at < text.size() && std::iswspace(text[at])) {
        ++at;
    }
    return at;
}

CString TagText(std::string_view bytes)
{
    return CString(wince::Widen(bytes));
}

CString TagText(std::wstring_view text)
{
    return CString(text);
}

// Bytes or text alike: the marks are the same characters in the job code
// page.
template <class Char>
bool CutTags(std::basic_string_view<Char> all, const TakeTag& take, CString& error)
{
    using View = std::basic_string_view<Char>;
    constexpr Char commentStart[] = {Char('<'), Char('!'), Char('-'), Char('-'), Char(0)};
    constexpr Char commentEnd[] = {Char('-'), Char('-'), Char('>'), Char(0)};
    const View start(commentStart), end(commentEnd);
    size_t at = 0;
    for (;;) {
        // Everything from at up to the next '<' is text between tags and is skipped unread.
        const size_t open = all.find(Char('<'), at);
        if (open == View::npos) {
            // A ">" between tags is text and is not read; one after the last
            // tag has no tag to close.
            if (all.find(Char('>'), at) != View::npos) {
                error = kNoTagStart;
                return false;
            }
            return true;
        }
        size_t close = View::npos;
        // A comment ends at the first "-->", so quotes and '<' inside it are not read; close is
        // set to the place of its '>'.
        if (all.substr(open, start.size()) == start) {
            const size_t found = all.find(end, open + start.size());
            close = found == View::npos ? found : found + end.size() - 1;
        } else {
            // Outside comments, a '>' or '<' inside double quotes belongs to a value: for <A
            // X="1>2"> the tag closes at the last '>'. An unquoted '<' before any '>' means this
            // tag was never closed.
            bool quoted = false;
            for (size_t i = open + 1; i < all.size() && close == View::npos; ++i) {
                if (all[i] == Char('"')) {
                    quoted = !quoted;
                } else if (!quoted && all[i] == Char('>')) {
                    close = i;
                } else if (!quoted && all[i] == Char('<')) {
                    break;
                }
            }
            // Running off the end inside quotes is reported as the missing quote rather than as
            // the missing '>'.
            if (close == View::npos && quoted) {
                error = kNoClosingQuote;
                return false;
            }
        }
        if (close == View::npos) {
            error = kNoTagEnd;
            return false;
        }
        // The tag text includes both of its brackets; a callback returning false stops the cut
        // early, and the cut still counts as a success.
        if (!take(TagText(all.substr(open, close - open + 1)))) {
            return true;
        }
        at = close + 1;
    }
}

} // namespace

bool CutIntoTags(const CString& text, XKVNTagList& tags, CString& error)
{
    return CutIntoTags(
        text,
        [&tags](CString tag) {
            tags.Add(std::move(tag));
            return true;
        },
        error);
}

bool CutIntoTags(const CString& text, const TakeTag& take, CString& error)
{
    return CutTags(std::wstring_view(text.str()), take, error);
}

bool CutIntoTags(std::string_view bytes, const TakeTag& take, CString& error)
{
    return CutTags(bytes, take, error);
}

// For <Text Font="a b"> the copy is <TEXT FONT="">, and m_quotes holds (11, 11) and (12, 15): each
// quote's place in the copy and in the raw tag. The pairs are added in rising copy order, which
// the binary search in RawPlaceOf depends on.
XKVNTag::XKVNTag(CString raw) : m_raw(std::move(raw))
{
    m_raw.Trim();
    const std::wstring& text = m_raw.str();
    std::wstring names;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'"') {
            quoted = !quoted;
            m_quotes.emplace_back(static_cast<int>(names.size()), static_cast<int>(i));
            names += text[i];
        } else if (!quoted) {
            names += text[i];
        }
    }
    m_names = CString(std::move(names));
    m_names.MakeUpper();
    const std::wstring& upper = m_names.str();

    // The element name follows an optional '<' and '/', with spaces allowed around them; '!' and
    // '?' are accepted for <!-- and <? tags.
    size_t at = SkipSpace(upper, upper.empty() || upper[0] != L'<' ? 0 : 1);
    if (at < upper.size() && upper[at] == L'/') {
        m_closing = true;
        at = SkipSpace(upper, at + 1);
    }
    const size_t first = at;
    while (at < upper.size() && (IsNameChar(upper[at]) || upper[at] == L'!' || upper[at] == L'?')) {
        ++at;
    }
    m_element = CString(upper.substr(first, at - first));
}

// A plain substring test on the upper-cased copy, so names are expected in upper case, and HEIGHT
// also matches LINE-HEIGHT.
bool XKVNTag::Holds(const wchar_t* name) const
{
    return m_names.Find(name) >= 0;
}

// Like Holds, but only a whole name counts: for WIDTH, LINE-WIDTH is skipped because the '-'
// before it is a name character. Returns the place in the copy, or -1.
int XKVNTag::FindName(const wchar_t* name) const
{
    const std::wstring& names = m_names.str();
    const size_t length = std::wcslen(name);
    for (size_t at = names.find(name); at != std::wstring::npos; at = names.find(name, at + 1)) {
        const bool startsName = at == 0 || !IsNameChar(names[at - 1]);
        const bool endsName = at + length == names.size() || !IsNameChar(names[at + length]);
        if (startsName && endsName) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

// Maps a quote's place in the copy to its place in the raw tag; a place that is not a recorded
// quote comes back unchanged.
int XKVNTag::RawPlaceOf(int quote) const
{
    const auto found = std::lower_bound(m_quotes.begin(), m_quotes.end(), std::make_pair(quote, 0));
    return found != m_quotes.end() && found->first == quote ? found->second : quote;
}

// The value is the raw text between this quote and the next quote in the copy, or the rest of the
// raw tag when there is no closing quote. In the constructor's example, quote 11 yields raw places
// 12 to 14, giving "a b".
CString XKVNTag::QuotedValue(int quote, bool keepCase) const
{
    const int open = RawPlaceOf(quote);
    const int end = m_names.Find(L'"', quote + 1);
    CString value = end < 0 ? m_raw.Mid(open + 1) : m_raw.Mid(open + 1, RawPlaceOf(end) - open - 1);
    if (!keepCase) {
        value.MakeUpper();
    }
    return value;
}

// The '=' is optional and spaces may surround it, so NAME "x" also reads as quoted. A name
// followed by anything but a quote empties value and gives UNQUOTED.
XKVNTag::Lookup XKVNTag::GetValue(const wchar_t* name, CString& value, bool keepCase) const
{
    const int found = FindName(name);
    if (found < 0) {
        return ATTRIBUTE_ABSENT;
    }
    const std::wstring& names = m_names.str();
    size_t at = SkipSpace(names, static_cast<size_t>(found) + std::wcslen(name));
    if (at < names.size() && names[at] == L'=') {
        at = SkipSpace(names, at + 1);
    }
    if (at >= names.size() || names[at] != L'"') {
        value.Empty();
        return ATTRIBUTE_UNQUOTED;
    }
    value = QuotedValue(static_cast<int>(at), keepCase);
    return ATTRIBUTE_QUOTED;
}

// Unlike GetValue, the name need not be whole, and the first quote anywhere after it is taken,
// even one that belongs to a later attribute.
XKVNTag::Lookup XKVNTag::GetFirstValueAfter(const wchar_t* name, CString& value, bool keepCase) const
{
    const int found = m_names.Find(name);
    if (found < 0) {
        return ATTRIBUTE_ABSENT;
    }
    const int quote = m_names.Find(L'"', found + static_cast<int>(std::wcslen(name)));
    if (quote < 0) {
        value.Empty();
        return ATTRIBUTE_UNQUOTED;
    }
    value = QuotedValue(quote, keepCase);
    return ATTRIBUTE_QUOTED;
}
