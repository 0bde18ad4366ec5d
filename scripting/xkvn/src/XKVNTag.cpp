#include "XKVNTag.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

constexpr const wchar_t* kNoTagEnd = L"No > (End XML Line) for corresponding < (Start XML Line). Please check your script";
constexpr const wchar_t* kNoTagStart =
    L"No < (Start XML Line) for corresponding > (End XML Line). Please check your script";
constexpr const wchar_t* kNoClosingQuote = L"No closing \" for a quoted value (End XML Line). Please check your script";

constexpr const wchar_t* kCommentStart = L"<!--";
constexpr const wchar_t* kCommentEnd = L"-->";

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

} // namespace

bool CutIntoTags(const CString& text, XKVNTagList& tags, CString& error)
{
    return CutIntoTags(
        text,
        [&tags](const CString& tag) {
            tags.Add(tag);
            return true;
        },
        error);
}

bool CutIntoTags(const CString& text, const std::function<bool(const CString&)>& take, CString& error)
{
    const std::wstring& all = text.str();
    size_t at = 0;
    for (;;) {
        const size_t open = all.find(L'<', at);
        if (open == std::wstring::npos) {
            // A ">" between tags is text and is not read; one after the last
            // tag has no tag to close.
            if (all.find(L'>', at) != std::wstring::npos) {
                error = kNoTagStart;
                return false;
            }
            return true;
        }
        size_t close = std::wstring::npos;
        if (all.compare(open, std::wcslen(kCommentStart), kCommentStart) == 0) {
            const size_t end = all.find(kCommentEnd, open + std::wcslen(kCommentStart));
            close = end == std::wstring::npos ? end : end + std::wcslen(kCommentEnd) - 1;
        } else {
            bool quoted = false;
            for (size_t i = open + 1; i < all.size() && close == std::wstring::npos; ++i) {
                if (all[i] == L'"') {
                    quoted = !quoted;
                } else if (!quoted && all[i] == L'>') {
                    close = i;
                } else if (!quoted && all[i] == L'<') {
                    break;
                }
            }
            if (close == std::wstring::npos && quoted) {
                error = kNoClosingQuote;
                return false;
            }
        }
        if (close == std::wstring::npos) {
            error = kNoTagEnd;
            return false;
        }
        if (!take(CString(all.substr(open, close - open + 1)))) {
            return true;
        }
        at = close + 1;
    }
}

XKVNTag::XKVNTag(const CString& raw) : m_raw(raw)
{
    m_raw.Trim();
    m_upper = m_raw;
    m_upper.MakeUpper();

    std::wstring names = m_upper.str();
    bool quoted = false;
    for (wchar_t& c : names) {
        if (c == L'"') {
            quoted = !quoted;
        } else if (quoted) {
            c = L' ';
        }
    }
    m_names = CString(names);

    size_t at = SkipSpace(names, names.empty() || names[0] != L'<' ? 0 : 1);
    if (at < names.size() && names[at] == L'/') {
        m_closing = true;
        at = SkipSpace(names, at + 1);
    }
    const size_t start = at;
    while (at < names.size() && (IsNameChar(names[at]) || names[at] == L'!' || names[at] == L'?')) {
        ++at;
    }
    m_element = CString(names.substr(start, at - start));
}

bool XKVNTag::Holds(const wchar_t* name) const
{
    return m_names.Find(name) >= 0;
}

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

CString XKVNTag::QuotedValue(int quote, bool keepCase) const
{
    const CString& source = keepCase ? m_raw : m_upper;
    const int end = m_names.Find(L'"', quote + 1);
    return end < 0 ? source.Mid(quote + 1) : source.Mid(quote + 1, end - quote - 1);
}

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
