/*
 * Tests the wince text conversions. Widen and Narrow convert between bytes and wide strings and
 * back. Unmappable characters fall back to '?' or to a caller's default byte. The Win32 forms
 * report sizes and fail on buffers that are too small. FromStrictUtf8 rejects malformed bytes,
 * while FromUtf8 reads each bad byte through the byte mapping shown by Widen.
 */
#include "wince/CodePage.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

TEST(CodePage, WidensEveryByteAndNarrowsBack)
{
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const std::wstring wide = wince::Widen(all);
    ASSERT_EQ(wide.size(), all.size());
    // The loop starts at byte 1, so byte value v sits at index v - 1. For example, byte 0x80 is at
    // index 0x7F.
    EXPECT_EQ(wide[0x80 - 1], L'\x20AC'); // euro sign
    EXPECT_EQ(wide[0x9F - 1], L'\x0178'); // Y with diaeresis
    EXPECT_EQ(wide[0xE9 - 1], L'\x00E9'); // e acute
    EXPECT_EQ(wince::Narrow(wide), all);
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(wince::Narrow(L"a\x4E2Dz"), "a?z");
}

TEST(CodePage, Win32FormsReportSizesAndRefuseShortBuffers)
{
    // A length of -1 means the input ends at its NUL. The count includes the terminator: three
    // letters plus one gives 4. A null output buffer only asks for that size.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    wchar_t out[4];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, out, 4), 4);
    EXPECT_STREQ(out, L"abc");
    // Two slots are fewer than the 4 needed, so the call writes nothing useful and returns 0.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, out, 2), 0);

    char bytes[3];
    BOOL usedDefault = FALSE;
    // An explicit length of 2 excludes any terminator, so exactly 2 bytes come back. The
    // unmappable character takes the caller's "_" and sets usedDefault.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"a\x4E2D", 2, bytes, 3, "_", &usedDefault), 2);
    EXPECT_EQ(std::string(bytes, 2), "a_");
    EXPECT_TRUE(usedDefault);
}

TEST(Utf8, ReadsWellFormedTextAndTellsOtherBytesApart)
{
    struct Case {
        const char* bytes;
        std::optional<std::wstring> strict;
        std::wstring lenient;
    };
    const Case cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC", L"caf\x00E9 \x20AC", L"caf\x00E9 \x20AC"},
        {"caf\xE9", std::nullopt, L"caf\x00E9"},       // a Windows-1252 name
        {"\xC0\xAF", std::nullopt, L"\x00C0\x00AF"},   // overlong '/'
        {"\xE2\x82", std::nullopt, L"\x00E2\x201A"},   // cut short
        {"\xED\xA0\x80", std::nullopt, L"\x00ED\x00A0\x20AC"}, // a surrogate
    };
    // Strict reading gives nullopt for any malformed input. Lenient reading keeps the valid
    // sequences and maps each leftover byte singly, as the last four cases show.
    for (const Case& c : cases) {
        EXPECT_EQ(wince::FromStrictUtf8(c.bytes), c.strict) << c.bytes;
        EXPECT_EQ(wince::FromUtf8(c.bytes), c.lenient) << c.bytes;
    }
    // A lone high surrogate cannot be encoded, so it is written as the three UTF-8 bytes of
    // U+FFFD.
    EXPECT_EQ(wince::ToUtf8(L"caf\x00E9 \x20AC \xD800"), "caf\xC3\xA9 \xE2\x82\xAC \xEF\xBF\xBD");
}
