// Cutting a script job into lines: every line end style, mixed line ends, a
// last line without a line end, blank lines and the job code page.
#include "ScriptLines.h"

#include "wince/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Uses the byte-buffer overload and narrows each line back to the job code page, so the cases
// compare as std::string.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    const ScriptLineList lines =
        SplitScriptLines(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    std::vector<std::string> shown;
    for (const CString& line : lines) {
        shown.push_back(wince::Narrow(line.str()));
    }
    return shown;
}

TEST(ScriptLines, EveryLineEndEndsOneLineAndNoLineIsLost)
{
    const struct {
        const char* name;
        std::string bytes;
        // The cases show that LF CR counts as two line ends, so an empty line lies between them. A
        // final line end adds no empty line, a job of just CR LF is one empty line, and an empty
        // job has none.
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "A\r\nB\r\n", {"A", "B"}},
        {"LF", "A\nB\n", {"A", "B"}},
        {"CR", "A\rB\r", {"A", "B"}},
        {"last line without a line end", "A\r\nENDLABEL", {"A", "ENDLABEL"}},
        {"one line, no line end", "STARTKVN", {"STARTKVN"}},
        {"a lone CR in an LF file", "A\nB\rC\nD\n", {"A", "B", "C", "D"}},
        {"a lone LF in a CR LF file", "A\r\nB\nC\r\n", {"A", "B", "C"}},
        {"blank lines stay", "A\r\n\r\n  \r\nB", {"A", "", "", "B"}},
        {"LF CR is two line ends", "A\n\rB", {"A", "", "B"}},
        {"white space trimmed", " \tTEXT Hello World \t\r\n", {"TEXT Hello World"}},
        {"nothing", "", {}},
        {"only a line end", "\r\n", {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.name;
    }
}

TEST(ScriptLines, ReadsTheJobCodePageAndKeepsBytesAfterAZero)
{
    // The literal is built with an explicit length of 9, so the zero byte and the B after it are
    // kept. The second line, A, zero, B, therefore keeps its length of 3.
    const ScriptLineList lines = SplitScriptLines(CString(wince::Widen(std::string("Caf\xE9\r\nA\0B", 9))));
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_EQ(lines[0], CString(L"Caf\u00e9"));
    EXPECT_EQ(lines[1].GetLength(), 3);
    // A null buffer gives no lines, even with a positive length.
    EXPECT_TRUE(SplitScriptLines(nullptr, 5).IsEmpty());
}

} // namespace
