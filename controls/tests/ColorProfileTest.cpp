/*
 * Tests how the main window records ribbon colours in Store/Color.ini. Each unknown colour gets a
 * Ribbon_n section holding its rgb and a "?" name for each language in languages.ini. The
 * ColorCount line is raised to the new count, and the file is written back as UTF-16 little-endian
 * with a byte-order mark, even when it was read as 8-bit text.
 */
#include "MainWndFixture.h"
#include "RecordingCore.h"

#include "wince/Utf16.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr COLORREF kRed = RGB(200, 16, 46);
constexpr COLORREF kBlue = RGB(0, 51, 160);

class ColorProfile : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        // The language list decides the name lines of each new section: one per key, in file
        // order, English then German.
        Files().MakeFile("Windows/languages.ini", "[Languages]\r\nEnglish=EN_\r\nGerman=DE_\r\n");
    }

    // Expected file contents are the UTF-16LE byte-order mark followed by the text.
    static std::string Utf16File(const std::wstring& text) { return "\xFF\xFE" + wince::ToUtf16Le(text); }
    // Files() is not const, hence the cast in this const reader.
    std::string Profile() const { return const_cast<ColorProfile*>(this)->Files().Contents("Store/Color.ini"); }
};

TEST_F(ColorProfile, TwoUnknownRibbonColoursMakeANewProfileWithASectionEach)
{
    CallLog log;
    RecordingControl control(log);
    Main().m_pControl = &control;
    // Two colours the profile lacks. Each one is reported once to the printer DLL, as the call log
    // shows.
    control.Core().m_ribbonColors = {kRed, kBlue};
    Main().CompareCurrentRibbonColor();

    EXPECT_EQ(Profile(), Utf16File(L"[ColorCount]\r\nRibbon = \"2\""
                                   L"\r\n\r\n[Ribbon_1]\r\nrgb=\"200,16,46\"\r\nEnglish=\"?\"\r\nGerman=\"?\""
                                   L"\r\n\r\n[Ribbon_2]\r\nrgb=\"0,51,160\"\r\nEnglish=\"?\"\r\nGerman=\"?\""));
    EXPECT_EQ(log, (CallLog{"SendColorInfoToPrinterDLL", "SendColorInfoToPrinterDLL"}));
}

TEST_F(ColorProfile, AnEightBitProfileIsWrittenBackAsUtf16)
{
    Files().MakeFile("Store/Color.ini", "[ColorCount]\r\nRibbon = \"1\"  \r\n\r\n[Ribbon_1]\r\nrgb=\"1,2,3\"\r\n"
                                        "English=\"Cr\xE8me\"");
    // The count line keeps its trailing spaces, and the 8-bit è survives the conversion to UTF-16.
    Main().WriteColorProfileString(L"ColorCount", L"Ribbon", kBlue, L"\\Store\\Color.ini");
    EXPECT_EQ(Profile(), Utf16File(L"[ColorCount]\r\nRibbon = \"2\"  \r\n\r\n[Ribbon_1]\r\nrgb=\"1,2,3\"\r\n"
                                   L"English=\"Cr\u00E8me\""
                                   L"\r\n\r\n[Ribbon_2]\r\nrgb=\"0,51,160\"\r\nEnglish=\"?\"\r\nGerman=\"?\""));
}

TEST_F(ColorProfile, TheCountLineGivesTheNextSection)
{
    struct Case {
        std::wstring countLine;
        int next;
        bool replaced;
    };
    // The count is read as a number. 7 gives section 8, empty or non-numeric text starts again at
    // 1, and a value past int range gives INT_MAX.
    const Case cases[] = {
        {L"Ribbon = \"7\"", 8, true},
        {L"Ribbon = \"\"", 1, true},
        {L"Ribbon = abc", 1, true},
        {L"Ribbon = \"99999999999\"", INT_MAX, true},
        {L"Colours = \"3\"", 1, false}, // no count line: nothing replaced
    };
    for (const Case& c : cases) {
        // A Ribbon key in another section must not be taken as the count.
        const std::wstring before = L"[ColorCount]\r\n" + c.countLine + L"\r\n[Other]\r\nRibbon = \"5\"";
        Files().MakeFile("Store/Color.ini", Utf16File(before));
        Main().WriteColorProfileString(L"ColorCount", L"Ribbon", kRed, L"\\Store\\Color.ini");
        const std::wstring next = std::to_wstring(c.next);
        const std::wstring countLine = c.replaced ? L"Ribbon = \"" + next + L"\"" : c.countLine;
        EXPECT_EQ(Profile(), Utf16File(L"[ColorCount]\r\n" + countLine + L"\r\n[Other]\r\nRibbon = \"5\"\r\n\r\n[Ribbon_" +
                                       next + L"]\r\nrgb=\"200,16,46\"\r\nEnglish=\"?\"\r\nGerman=\"?\""))
            << wince::ToUtf8(c.countLine);
    }

    // Without a file nothing is written.
    Files().MakeFile("Store/Color.ini", "kept");
    // A null path leaves the file as it was.
    Main().WriteColorProfileString(L"ColorCount", L"Ribbon", kRed, nullptr);
    EXPECT_EQ(Profile(), "kept");
}

} // namespace
