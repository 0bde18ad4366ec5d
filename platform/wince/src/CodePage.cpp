/*
 * Converts between single bytes and wide characters by the Windows-1252 table. Bytes below 0x80
 * and from 0xA0 to 0xFF keep their value, and 0x80 to 0x9F go through kHighControls. The two
 * Win32-style conversions at the end use the same mapping, so text narrowed from what was widened
 * comes back byte for byte.
 */
#include "wince/CodePage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// 0x80 to 0x9F of Windows-1252; the five unassigned bytes map onto the C1
// controls of the same value, as the system's own conversion does.
constexpr std::array<wchar_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool NarrowChar(wchar_t ch, char& out)
{
    // A character in either range becomes the byte of the same value; for example 0x00E9 becomes
    // byte 0xE9.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        out = static_cast<char>(ch);
        return true;
    }
    // The table's index gives the byte, so a character found at index 3 narrows to 0x83.
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == ch) {
            out = static_cast<char>(0x80 + i);
            return true;
        }
    }
    // An unmappable character still yields '?', so callers that ignore the result get a
    // placeholder.
    out = '?';
    return false;
}

} // namespace

namespace wince {

wchar_t WidenByte(unsigned char byte)
{
    // Only 0x80 to 0x9F need the table; every other byte widens to its own value.
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : static_cast<wchar_t>(byte);
}

std::wstring Widen(std::string_view bytes)
{
    std::wstring text(bytes.size(), L'\0');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char c) { return WidenByte(static_cast<unsigned char>(c)); });
    return text;
}

std::string Narrow(std::wstring_view text)
{
    std::string bytes(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // The result is ignored, so each unmappable character is left as '?'.
        NarrowChar(text[i], bytes[i]);
    }
    return bytes;
}

} // namespace wince

int MultiByteToWideChar(UINT, DWORD, LPCSTR bytes, int byteCount, LPWSTR text, int textSize)
{
    if (!bytes || textSize < 0) {
        return 0;
    }
    // A negative count measures up to the terminator and includes it, so "ab" with -1 gives 3.
    const size_t count = byteCount < 0 ? std::strlen(bytes) + 1 : static_cast<size_t>(byteCount);
    // A size of zero asks only for the length needed, and nothing is written.
    if (textSize == 0) {
        return static_cast<int>(count);
    }
    // A buffer too small gets nothing written at all.
    if (!text || static_cast<size_t>(textSize) < count) {
        return 0;
    }
    for (size_t i = 0; i < count; ++i) {
        text[i] = wince::WidenByte(static_cast<unsigned char>(bytes[i]));
    }
    return static_cast<int>(count);
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR text, int textCount, LPSTR bytes, int byteSize, LPCSTR defaultChar,
                        BOOL* usedDefaultChar)
{
    if (usedDefaultChar) {
        *usedDefaultChar = FALSE;
    }
    if (!text || byteSize < 0) {
        return 0;
    }
    const size_t count = textCount < 0 ? std::wcslen(text) + 1 : static_cast<size_t>(textCount);
    if (byteSize == 0) {
        return static_cast<int>(count);
    }
    if (!bytes || static_cast<size_t>(byteSize) < count) {
        return 0;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!NarrowChar(text[i], bytes[i])) {
            // Without defaultChar, the '?' written by NarrowChar stays in place.
            if (defaultChar) {
                bytes[i] = *defaultChar;
            }
            if (usedDefaultChar) {
                *usedDefaultChar = TRUE;
            }
        }
    }
    return static_cast<int>(count);
}
