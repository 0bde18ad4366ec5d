#include "MessageLines.h"

#include "mfc/CDC.h"

#include <algorithm>
#include <string>

namespace tovra {

namespace {

constexpr std::wstring_view kBreak = L"\r\n";
// More characters than a line of the LCD shows, blanks at its end included:
// a longer paragraph is not measured whole, only word by word, so that a
// long text takes time in proportion to its length.
constexpr size_t kMostCharactersOnALine = 1024;

bool BreakAt(std::wstring_view text, size_t pos)
{
    return text.substr(pos, kBreak.size()) == kBreak;
}

// A carriage return or line feed that is not part of a "\r\n" pair would end
// the drawn line early and hide what follows it: it becomes a blank.
std::wstring BlankLoneBreaks(std::wstring_view text)
{
    std::wstring out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == L'\r' && BreakAt(out, i)) {
            ++i;
        } else if (out[i] == L'\r' || out[i] == L'\n') {
            out[i] = L' ';
        }
    }
    return out;
}

class Wrapper {
public:
    Wrapper(std::wstring_view text, const TextMeasure& measure, LineWidths widths, int linesPerPage)
        : m_text(text), m_measure(measure), m_widths(widths), m_linesPerPage(linesPerPage)
    {
    }

    std::vector<CString> Run()
    {
        size_t pos = 0;
        while (pos < m_text.size()) {
            pos = NextLines(pos);
        }
        return std::move(m_lines);
    }

private:
    int WidthOfNextLine() const
    {
        return (m_lines.size() + 1) % static_cast<size_t>(m_linesPerPage) == 0 ? m_widths.lastLine : m_widths.line;
    }

    // A line's blank at its end takes no room on the screen.
    bool Fits(size_t from, size_t to) const
    {
        while (to > from && m_text[to - 1] == L' ') {
            --to;
        }
        return m_measure(m_text.substr(from, to - from)) <= WidthOfNextLine();
    }

    void AddLine(size_t from, size_t to) { m_lines.emplace_back(m_text.substr(from, to - from)); }

    // Adds the line or lines that start at pos and answers where the next
    // ones start.
    size_t NextLines(size_t pos)
    {
        for (int skipped = 0; skipped < 2 && BreakAt(m_text, pos); ++skipped) {
            pos += kBreak.size();
        }
        size_t end = m_text.find(kBreak, pos);
        const size_t after = end == std::wstring_view::npos ? m_text.size() : end + kBreak.size();
        if (end == std::wstring_view::npos) {
            end = m_text.size();
        }
        if (end - pos <= kMostCharactersOnALine && Fits(pos, end)) {
            AddLine(pos, end);
            return after;
        }
        return FillLine(pos, end, after);
    }

    // Word by word from pos: the first word that does not fit starts the
    // next line; the paragraph's last word (the rest after its last blank)
    // stands on a line of its own.
    size_t FillLine(size_t pos, size_t end, size_t after)
    {
        size_t lineEnd = pos;
        for (;;) {
            const size_t blank = m_text.substr(0, end).find(L' ', lineEnd);
            if (blank == std::wstring_view::npos) {
                AddLine(pos, lineEnd);
                if (lineEnd < end) {
                    AddLine(lineEnd, end);
                }
                return after;
            }
            const size_t wordEnd = blank + 1;
            if (lineEnd != pos && !Fits(pos, wordEnd)) {
                AddLine(pos, lineEnd);
                return lineEnd;
            }
            lineEnd = wordEnd;
        }
    }

    std::wstring_view m_text;
    const TextMeasure& m_measure;
    LineWidths m_widths;
    int m_linesPerPage;
    std::vector<CString> m_lines;
};

} // namespace

TextMeasure MeasureIn(const CDC& dc)
{
    return [&dc](std::wstring_view text) {
        return static_cast<int>(dc.GetTextExtent(text.data(), static_cast<int>(text.size())).cx);
    };
}

std::vector<CString> WrapMessageLines(const CString& message, const TextMeasure& measure, LineWidths widths,
                                      int linesPerPage)
{
    const std::wstring text = BlankLoneBreaks(message.str());
    return Wrapper(text, measure, widths, std::max(linesPerPage, 1)).Run();
}

int PagesOfLines(int lineCount, int linesPerPage)
{
    linesPerPage = std::max(linesPerPage, 1);
    return (lineCount + linesPerPage - 1) / linesPerPage;
}

} // namespace tovra
