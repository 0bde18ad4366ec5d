// Where the whole lines of a file's bytes end: a power cut may leave a line
// half written at its end, or its size kept without its last bytes (zeros).
// The logs and the devices' state files both go on from there.
#pragma once

#include <cstddef>
#include <string_view>

namespace wince {

// The length of bytes up to the end of their last whole line: the last line
// end before the first NUL byte, 0 when there is none. What lies past it is
// a line without its end, or follows bytes lost as zeros.
inline size_t WholeLinesEnd(std::string_view bytes)
{
    const size_t lineEnd = bytes.rfind('\n', bytes.find('\0'));
    return lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
}

} // namespace wince
