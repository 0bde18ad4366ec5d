// UTF-8 text of the Linux side: file names, ini files, terminal output,
// the bar-code encoder's data. Wide text on the Windows CE side.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wince {

// Appends one code point; a surrogate or a value past Unicode becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

std::string ToUtf8(std::wstring_view text);

// Bytes that are not UTF-8 (a name written by another system on the USB
// drive) read as Windows-1252.
std::wstring FromUtf8(std::string_view bytes);

// Nothing when the bytes are not well-formed UTF-8.
std::optional<std::wstring> FromStrictUtf8(std::string_view bytes);

} // namespace wince
