/*
 * Converts between little-endian UTF-16 bytes and wide strings, joining surrogate pairs on the way
 * in and splitting code points above 0xFFFF on the way out.
 */
#include "wince/Utf16.h"

namespace wince {

namespace {

char32_t UnitAt(std::string_view bytes, size_t i)
{
    return static_cast<unsigned char>(bytes[i]) | (static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
}

} // namespace

std::wstring FromUtf16Le(std::string_view bytes)
{
    std::wstring text;
    // An odd last byte is never read, since each step needs two bytes.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = UnitAt(bytes, i);
        // A high unit followed by a low unit becomes one code point: bytes 3D D8 00 DE give 0xD83D
        // and 0xDE00, hence 0x1F600. A unit that is not part of such a pair is kept as it stands.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = UnitAt(bytes, i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

std::string ToUtf16Le(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    auto put = [&bytes](char32_t unit) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    };
    for (wchar_t ch : text) {
        const auto code = static_cast<char32_t>(ch);
        if (code >= 0x10000) {
            // For 0x1F600, the value minus 0x10000 is 0xF600, which splits into 0xD83D (its top
            // ten bits, 0x3D) and 0xDE00 (its low ten bits, 0x200).
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
    }
    return bytes;
}

} // namespace wince
