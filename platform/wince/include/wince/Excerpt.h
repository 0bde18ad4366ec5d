// A text as a log line quotes it: a field or a script line may hold
// megabytes, a log line holds its first few hundred characters and says how
// long the whole is.
#pragma once

#include <string>
#include <string_view>

namespace wince {

// The most characters of one text that a log line quotes.
inline constexpr size_t kMostQuoted = 200;

// The excerpt of a text of `length` characters of which only its start is
// at hand (the whole of it, or its first kMostQuoted characters at least).
inline std::wstring ExcerptOfStart(std::wstring_view start, size_t length, size_t most = kMostQuoted)
{
    if (length <= most) {
        return std::wstring(start.substr(0, length));
    }
    return std::wstring(start.substr(0, most)) + L"... (" + std::to_wstring(length) + L" characters)";
}

// The text itself when it is short; else its first `most` characters, "..."
// and the length of the whole: "AAAA... (16773100 characters)".
inline std::wstring Excerpt(std::wstring_view text, size_t most = kMostQuoted)
{
    return ExcerptOfStart(text, text.size(), most);
}

// The text in double quotes, its length after them when it is cut:
// "\"AAAA...\" (16773100 characters)".
inline std::wstring QuotedExcerpt(std::wstring_view text, size_t most = kMostQuoted)
{
    if (text.size() <= most) {
        return L"\"" + std::wstring(text) + L"\"";
    }
    return L"\"" + std::wstring(text.substr(0, most)) + L"...\" (" + std::to_wstring(text.size()) + L" characters)";
}

} // namespace wince
