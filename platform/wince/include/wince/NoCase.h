// Comparing names without regard to letter case, the way the Windows CE file
// system and device names do: the letters of Windows-1252, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace wince {

wchar_t FoldCase(wchar_t ch);
std::wstring FoldCase(std::wstring_view text);
bool EqualNoCase(std::wstring_view a, std::wstring_view b);

} // namespace wince
