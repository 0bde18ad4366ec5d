#include "wince/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, WidensEveryByteAndNarrowsBack)
{
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const std::wstring wide = wince::Widen(all);
    ASSERT_EQ(wide.size(), all.size());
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
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    wchar_t out[4];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, out, 4), 4);
    EXPECT_STREQ(out, L"abc");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, out, 2), 0);

    char bytes[3];
    BOOL usedDefault = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"a\x4E2D", 2, bytes, 3, "_", &usedDefault), 2);
    EXPECT_EQ(std::string(bytes, 2), "a_");
    EXPECT_TRUE(usedDefault);
}
