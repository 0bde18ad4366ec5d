// Where the whole lines of a file's bytes end: a power cut may leave a line
// half written at its end, or its size kept without its last bytes (zeros,
// which hold no line end). The logs and the devices' state files both go on
// from there.
#pragma once

#include <cstddef>
#include <string_view>

namespace wince {

// The length of bytes up to the end of their last whole line: just past
// their last line end, 0 when there is none.
inline size_t WholeLinesEnd(std::string_view bytes)
{
    const size_t lineEnd = bytes.rfind('\n');
    return lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
}

} // namespace wince
