// UTF-16LE text, the form of the system's Unicode files (languages.ini,
// Color.ini): read and written in one place. The byte-order mark is the
// caller's.
#pragma once

#include <string>
#include <string_view>

namespace wince {

// An odd last byte is dropped; a lone surrogate stays as it is.
std::wstring FromUtf16Le(std::string_view bytes);
std::string ToUtf16Le(std::wstring_view text);

} // namespace wince
