/*
 * Converts between UTF-8 bytes and wide strings. DecodeUtf8 checks a single sequence. FromUtf8
 * turns each byte it rejects into one character through WidenByte, while FromStrictUtf8 gives up
 * at the first rejected byte. AppendUtf8 writes code points back, putting U+FFFD in place of any
 * that UTF-8 cannot hold.
 */
#include "wince/Utf8.h"

#include "wince/CodePage.h"

namespace wince {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the well-formed UTF-8 sequence at bytes[i] and its code
// point, or 0 when the bytes there are not UTF-8.
size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t& cp)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    char32_t minimum = 0;
    // Leads C0 and C1 could only begin overlong two-byte forms, and leads above F4 only code
    // points past 0x10FFFF, so the ranges reject them at once.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms; for example, E0 80 80 decodes to 0, which is below
    // 0x800. Surrogate code points are rejected too, since UTF-8 may not carry them.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacement;
    }
    // Each range picks the shortest form: 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    // One byte per character is the least the result can take; longer characters grow the string.
    out.reserve(text.size());
    for (wchar_t ch : text) {
        AppendUtf8(out, static_cast<char32_t>(ch));
    }
    return out;
}

std::wstring FromUtf8(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        char32_t cp = 0;
        if (byte < 0x80) {
            out += static_cast<wchar_t>(byte);
            ++i;
        } else if (const size_t length = DecodeUtf8(bytes, i, cp)) {
            out += static_cast<wchar_t>(cp);
            i += length;
        } else {
            // Only this one byte is consumed, so the byte after it gets its own chance to start a
            // valid sequence.
            out += WidenByte(byte);
            ++i;
        }
    }
    return out;
}

std::optional<std::wstring> FromStrictUtf8(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = static_cast<unsigned char>(bytes[i]);
        // A byte below 0x80 is taken as it is. Any other byte must begin a whole, well-formed
        // sequence, or the result is nullopt.
        size_t length = cp < 0x80 ? 1 : DecodeUtf8(bytes, i, cp);
        if (length == 0) {
            return std::nullopt;
        }
        out += static_cast<wchar_t>(cp);
        i += length;
    }
    return out;
}

} // namespace wince
