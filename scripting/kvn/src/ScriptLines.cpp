#include "ScriptLines.h"

#include "wince/CodePage.h"

#include <string_view>

ScriptLineList SplitScriptLines(const unsigned char* bytes, int length)
{
    if (!bytes || length <= 0) {
        return {};
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    return SplitScriptLines(CString(wince::Widen(text)));
}

ScriptLineList SplitScriptLines(const CString& text)
{
    ScriptLineList lines;
    const std::wstring& all = text.str();
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find_first_of(L"\r\n", start);
        const size_t lineEnd = end == std::wstring::npos ? all.size() : end;
        CString line(std::wstring_view(all).substr(start, lineEnd - start));
        lines.Add(line.Trim());
        if (end == std::wstring::npos) {
            break;
        }
        // CR LF is one line end.
        start = end + (all[end] == L'\r' && end + 1 < all.size() && all[end + 1] == L'\n' ? 2 : 1);
    }
    return lines;
}
