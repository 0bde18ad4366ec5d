// The word wrap of the message dialogs, measured in a fixed-width font of
// four pixels a character: a line of 132 pixels holds 33 characters, a third
// line of 121 pixels 30 (120 pixels), each without the blank at its end.
#include "CTovraPopupMsgDlg.h"
#include "MessageLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every character measures the same, so a line's width is four times its length: 33 characters are
// exactly 132 pixels.
constexpr int kCharWidth = 4;
// The rows below show how these widths are used: four words of eight characters (31 characters
// without the last blank, 124 pixels) fit the first and second lines but not the third, which
// takes three.
constexpr tovra::LineWidths kWidths{132, 121};

// The measure handed to the wrapper ignores which characters it gets, so every expected break
// comes from counting alone.
int FixedWidth(std::wstring_view text)
{
    return kCharWidth * static_cast<int>(text.size());
}

// Wraps with the given widths and turns the CString lines into std::wstring, so that EXPECT_EQ can
// compare them with the tables.
std::vector<std::wstring> Wrap(const std::wstring& text,
                               tovra::LineWidths widths = kWidths)
{
    std::vector<std::wstring> lines;
    for (const CString& line : tovra::WrapMessageLines(CString(text), FixedWidth, widths)) {
        lines.push_back(line.str());
    }
    return lines;
}

// Concatenates text the given number of times; zero or a negative count gives an empty string.
std::wstring Repeat(const std::wstring& text, int times)
{
    std::wstring out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// What the lines must hold together: the text without its line breaks.
std::wstring Joined(const std::vector<std::wstring>& lines)
{
    std::wstring all;
    for (const std::wstring& line : lines) {
        all += line;
    }
    return all;
}

// Removes every CR LF pair and leaves a lone CR or LF in place for the caller to turn into a
// blank; for example "abc\n\r\ndef" becomes "abc\ndef".
std::wstring WithoutBreaks(std::wstring text)
{
    // The search starts again from the front after each erase, so a pair that only forms once
    // another pair is removed goes too.
    for (size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;) {
        text.erase(at, 2);
    }
    return text;
}

// One table row: a label for failure output, the text to wrap, and the lines expected with
// kWidths.
struct WrapCase {
    const char* what;
    std::wstring text;
    std::vector<std::wstring> lines;
};

// Two or three CR LF pairs in a row split it without an empty line, and the two pairs at its end
// leave one empty last line, as its row in the table shows.
const std::wstring kText9206 =
    L"Media is not loaded correctly.\r\n\r\n1. Insert media.\r\n\r\n\r\n2. Feed media from top of roll until it "
    L"sits just past the black rubber roller.\r\n\r\n\r\n3. Verify guides are positioned to media edge.\r\n\r\n";

TEST(MessageLines, WrapTable)
{
    const std::wstring longWord(300, L'x');
    // Between two words, one to three CR LF pairs give no empty line, four to six give one and
    // seven to nine give two; at the end of the text one pair gives none, two or four give one and
    // five give two. The 300-character word, wider than any line, comes after an empty first line.
    const WrapCase cases[] = {
        {"one break", L"A\r\nB", {L"A", L"B"}},
        {"two breaks", L"A\r\n\r\nB", {L"A", L"B"}},
        {"three breaks", L"A\r\n\r\n\r\nB", {L"A", L"B"}},
        {"four breaks", L"A" + Repeat(L"\r\n", 4) + L"B", {L"A", L"", L"B"}},
        {"five breaks", L"A" + Repeat(L"\r\n", 5) + L"B", {L"A", L"", L"B"}},
        {"six breaks", L"A" + Repeat(L"\r\n", 6) + L"B", {L"A", L"", L"B"}},
        {"seven breaks", L"A" + Repeat(L"\r\n", 7) + L"B", {L"A", L"", L"", L"B"}},
        {"eight breaks", L"A" + Repeat(L"\r\n", 8) + L"B", {L"A", L"", L"", L"B"}},
        {"nine breaks", L"A" + Repeat(L"\r\n", 9) + L"B", {L"A", L"", L"", L"B"}},
        {"one trailing break", L"A\r\n", {L"A"}},
        {"two trailing breaks", L"A\r\n\r\n", {L"A", L""}},
        {"four trailing breaks", L"A" + Repeat(L"\r\n", 4), {L"A", L""}},
        {"five trailing breaks", L"A" + Repeat(L"\r\n", 5), {L"A", L"", L""}},
        {"132 pixels are one line", L"aaaa bbbb cccc dddd eeee ffff ggg", {L"aaaa bbbb cccc dddd eeee ffff ggg"}},
        {"136 pixels are two lines",
         L"aaaa bbbb cccc dddd eeee ffff gggg",
         {L"aaaa bbbb cccc dddd eeee ffff ", L"gggg"}},
        {"the blank at a line's end takes no room",
         L"aaaa bbbb cccc dddd eeee ffff ggg hh",
         {L"aaaa bbbb cccc dddd eeee ffff ggg ", L"hh"}},
        {"the third line is narrower",
         Repeat(L"wwwwwww ", 12),
         {L"wwwwwww wwwwwww wwwwwww wwwwwww ", L"wwwwwww wwwwwww wwwwwww wwwwwww ", L"wwwwwww wwwwwww wwwwwww ",
          L"wwwwwww "}},
        {"a trailing blank keeps the last line",
         L"Label does not match installed media size. ",
         {L"Label does not match installed ", L"media size. "}},
        {"an over-wide word stands alone", L"Go " + std::wstring(40, L'y') + L" now",
         {L"Go ", std::wstring(40, L'y') + L" ", L"now"}},
        {"300 characters without a blank", longWord, {L"", longWord}},
        {"a lone carriage return is a blank", L"abc\rdef", {L"abc def"}},
        {"a lone carriage return alone", L"\r", {L" "}},
        {"a lone line feed is a blank", L"abc\n\r\ndef", {L"abc ", L"def"}},
        {"text 9206",
         kText9206,
         {L"Media is not loaded correctly.", L"1. Insert media.", L"2. Feed media from top of roll ",
          L"until it sits just past the black ", L"rubber roller.", L"3. Verify guides are ",
          L"positioned to media edge.", L""}},
        {"text 9199",
         L"Printer not ready.\r\n\r\n\r\nClose and latch ribbon cover, or move cutter to operational position.",
         {L"Printer not ready.", L"Close and latch ribbon cover, or ", L"move cutter to operational ",
          L"position."}},
    };
    // Each row is checked twice: the exact lines, and that the lines put together give back the
    // whole text, so a wrap that drops or repeats a character fails even when the line count is
    // right.
    for (const WrapCase& c : cases) {
        const std::vector<std::wstring> lines = Wrap(c.text);
        EXPECT_EQ(lines, c.lines) << c.what;
        // The expected join has its CR LF pairs removed and each lone CR or LF turned into a
        // blank, as the "abc\rdef" row gives "abc def".
        std::wstring expected = WithoutBreaks(c.text);
        std::replace(expected.begin(), expected.end(), L'\r', L' ');
        std::replace(expected.begin(), expected.end(), L'\n', L' ');
        EXPECT_EQ(Joined(lines), expected) << c.what << ": a word was lost";
    }
}

// A long text (a version text of an upgrade drive, say) is measured a line at
// a time, not its whole rest for every line: the dialog opens at once.
TEST(MessageLines, ALongParagraphIsMeasuredInProportionToItsLength)
{
    // 20000 words of eight characters, 160000 characters; at four, four and three words a page
    // this wraps to about 5450 lines.
    const std::wstring text = Repeat(L"xxxxxxx ", 20000);
    size_t measured = 0;
    // Sums the length of every string the wrapper asks to measure, the cost this test bounds.
    const tovra::TextMeasure counting = [&](std::wstring_view part) {
        measured += part.size();
        return FixedWidth(part);
    };
    std::vector<std::wstring> lines;
    for (const CString& line : tovra::WrapMessageLines(CString(text), counting, kWidths)) {
        lines.push_back(line.str());
    }
    EXPECT_EQ(Joined(lines), text);
    // Every line holds at least three words, hence at most 20000 / 3 + 1 lines.
    EXPECT_LE(lines.size(), 20000u / 3 + 1);
    // Measuring the whole rest of the text for each of about 5450 lines would add up to some 4e8
    // characters; the limit, 100 times 160000, is 1.6e7.
    EXPECT_LT(measured, 100 * text.size());
}

TEST(MessageLines, PopupLinesHold110PixelsAndTheThird99)
{
    const std::wstring word = L"xxxxxxxx ";
    // Nine-character words: three are 26 characters without the blank, 104 pixels, within 110 but
    // over the third line's 99, which takes two (68 pixels); the ninth word starts a fourth line.
    EXPECT_EQ(Wrap(Repeat(word, 9), CTovraPopupMsgDlg::MSG_LINE_WIDTHS),
              (std::vector<std::wstring>{Repeat(word, 3), Repeat(word, 3), Repeat(word, 2), word}));
}

TEST(MessageLines, PagesOfTwoLinesNarrowTheSecond)
{
    // Four words take 124 pixels: more than the last line of a page holds.
    const std::wstring word = L"xxxxxxx ";
    std::vector<std::wstring> lines;
    // The last argument gives two lines a page, so the narrow width falls on every second line: 4
    // words, then 3, then 4 again on the next page's wide first line.
    for (const CString& line : tovra::WrapMessageLines(CString(Repeat(word, 11)), FixedWidth, kWidths, 2)) {
        lines.push_back(line.str());
    }
    EXPECT_EQ(lines, (std::vector<std::wstring>{Repeat(word, 4), Repeat(word, 3), Repeat(word, 4)}));
    // Three or four lines at two a page both need two pages: the count rounds up.
    EXPECT_EQ(tovra::PagesOfLines(3, 2), 2);
    EXPECT_EQ(tovra::PagesOfLines(4, 2), 2);
}

TEST(MessageLines, PagesOfThreeLinesCountTheEmptyLastLine)
{
    // Three lines a page by default: no lines are no page, three are one, four need a second.
    EXPECT_EQ(tovra::PagesOfLines(0), 0);
    EXPECT_EQ(tovra::PagesOfLines(3), 1);
    EXPECT_EQ(tovra::PagesOfLines(4), 2);
    // kText9206 wraps to eight lines, the last of them empty, which take three pages.
    EXPECT_EQ(tovra::PagesOfLines(static_cast<int>(Wrap(kText9206).size())), 3);
}

TEST(MessageLines, AnEmptyMessageHasNoLines)
{
    // An empty text yields no line at all, not one empty line.
    EXPECT_TRUE(Wrap(L"").empty());
}

} // namespace
