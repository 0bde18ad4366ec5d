#include "ScriptLines.h"

#include "wince/CodePage.h"

#include <string_view>
#include <utility>

namespace {

CString LineOf(std::string_view bytes)
{
    return CString(wince::Widen(bytes));
}

CString LineOf(std::wstring_view text)
{
    return CString(text);
}

// Bytes or text alike: the line ends are the same characters in the job code
// page, so each line is widened on its own and the job is never held as
// wide text twice.
template <class Char>
void SplitLines(std::basic_string_view<Char> all, const ScriptLineTaker& take)
{
    constexpr Char ends[] = {Char('\r'), Char('\n'), Char(0)};
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find_first_of(ends, start);
        const size_t lineEnd = end == all.npos ? all.size() : end;
        CString line = LineOf(all.substr(start, lineEnd - start));
        line.Trim();
        if (!take(std::move(line)) || end == all.npos) {
            return;
        }
        // CR LF is one line end.
        start = end + (all[end] == Char('\r') && end + 1 < all.size() && all[end + 1] == Char('\n') ? 2 : 1);
    }
}

std::string_view BytesOf(const unsigned char* bytes, int length)
{
    return bytes && length > 0 ? std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length))
                               : std::string_view();
}

} // namespace

ScriptLineList SplitScriptLines(const unsigned char* bytes, int length)
{
    ScriptLineList lines;
    SplitLines(BytesOf(bytes, length), [&lines](CString line) {
        lines.Add(std::move(line));
        return true;
    });
    return lines;
}

ScriptLineList SplitScriptLines(const CString& text)
{
    ScriptLineList lines;
    SplitLines(std::wstring_view(text.str()), [&lines](CString line) {
        lines.Add(std::move(line));
        return true;
    });
    return lines;
}

void TakeScriptLines(const unsigned char* bytes, int length, const ScriptLineTaker& take)
{
    SplitLines(BytesOf(bytes, length), take);
}
