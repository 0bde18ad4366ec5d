/*
 * Splits state-file text into entries with lower-cased section and key and trimmed values, and
 * builds such text again with IniWriter. Bad lines are reported and skipped, so parsing never
 * fails as a whole.
 */
#include "IniText.h"

#include <algorithm>
#include <cctype>

namespace devices {

namespace {

std::string_view Trim(std::string_view text)
{
    // Carriage returns count as blanks, so files with CRLF line ends parse the same.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A comment starts at "#" or ";" at the start of the line or after a blank,
// so that a value may hold either character.
std::string_view WithoutComment(std::string_view line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        // Example: "a = 1 # note" gives the value "1", while "colour=#fff" keeps "#fff" because no
        // blank comes before the "#".
        if ((line[i] == '#' || line[i] == ';') && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

} // namespace

std::vector<IniEntry> ParseIni(std::string_view text, ProblemLines& problems)
{
    std::vector<IniEntry> entries;
    std::string section;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // A last line without a newline is still read. The counter also counts blank and comment
        // lines, so the reported numbers match the file.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;

        const std::string_view line = Trim(WithoutComment(raw));
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            section = Lower(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const size_t equals = line.find('=');
        // A line with "=" but only blanks before it is reported, while an empty value is accepted.
        if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
            problems.push_back("line " + std::to_string(lineNumber) + ": not a \"key = value\" line: " +
                               std::string(line));
            continue;
        }
        // Only section and key are lowered; the value keeps its case.
        entries.push_back({section, Lower(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))),
                           lineNumber});
    }
    return entries;
}

void IniWriter::Comment(std::string_view text)
{
    m_text += "# ";
    m_text += text;
    m_text += '\n';
}

void IniWriter::Section(std::string_view name)
{
    // A blank line separates sections, except at the start of the text.
    if (!m_text.empty()) {
        m_text += '\n';
    }
    m_text += '[';
    m_text += name;
    m_text += "]\n";
}

void IniWriter::Value(std::string_view key, std::string_view value, std::string_view comment)
{
    m_text += key;
    m_text += " = ";
    m_text += value;
    if (!comment.empty()) {
        m_text += "  # ";
        m_text += comment;
    }
    m_text += '\n';
}

} // namespace devices
