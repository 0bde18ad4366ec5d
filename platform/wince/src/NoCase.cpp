/*
 * Folds case so names can be matched without regard to case: ASCII capitals and a Latin-1 range by
 * adding 0x20, four more letters by fixed pairs, and the rest by towlower.
 */
#include "wince/NoCase.h"

#include <algorithm>
#include <cwctype>

namespace wince {

wchar_t FoldCase(wchar_t ch)
{
    if (ch < 0x80) {
        return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch + 0x20) : ch;
    }
    // The range 0xC0 to 0xDE, less 0xD7, moves up by 0x20 as ASCII capitals do, so 0xC9 folds to
    // 0xE9.
    if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) {
        return static_cast<wchar_t>(ch + 0x20);
    }
    switch (ch) {
    case 0x178: return 0xFF;
    case 0x152: return 0x153;
    case 0x160: return 0x161;
    case 0x17D: return 0x17E;
    default: return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    }
}

std::wstring FoldCase(std::wstring_view text)
{
    std::wstring folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](wchar_t ch) { return FoldCase(ch); });
    return folded;
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return FoldCase(x) == FoldCase(y); });
}

} // namespace wince
