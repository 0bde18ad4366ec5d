/*
 * Turns the text of conditions.txt into a UserConditions. Each line is cut at its first "#" and
 * split into words, then read as a "fail" entry that maps a control code to a last-error code, or
 * as a single condition code checked against the printer condition table. A line that does not
 * read is pushed to the caller's ProblemLines with its number and text, and the lines after it are
 * still read. ConditionLineReads runs the same parser on one line, and NewConditionFileText writes
 * an entry-free file whose comments list the table.
 */
#include "ConditionFile.h"

#include "StateFields.h"
#include "devices/PrinterConditions.h"
#include "wince/Errors.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace devices {

namespace {

// Splits on spaces, tabs and carriage returns, so a file saved with CRLF line ends reads the same.
// The views point into the caller's text.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    while (true) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos) {
            return words;
        }
        line.remove_prefix(start);
        // For the last word, find_first_of gives npos and min turns it into the remaining length:
        // in "fail 0x186034", the last pass takes all eight characters of "0x186034".
        const size_t end = std::min(line.find_first_of(" \t\r"), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
}

// "" when the words are a good failure entry.
std::string ParseFailure(const std::vector<std::string_view>& words, UserConditions& result)
{
    std::uint64_t code = 0;
    // The error used when the line gives no third word.
    std::uint64_t error = ERROR_GEN_FAILURE;
    // Only two or three words are accepted, and both codes must fit a DWORD. A given last-error
    // code of 0 is refused, so a stored failure always carries a nonzero error.
    if (words.size() < 2 || words.size() > 3 || !ParseUnsigned(words[1], code) || code > 0xFFFFFFFF ||
        (words.size() == 3 && (!ParseUnsigned(words[2], error) || error == 0 || error > 0xFFFFFFFF))) {
        return "expected \"fail <control code> [last-error code]\"";
    }
    // A later fail line for the same control code overwrites the earlier one's error.
    result.failures[static_cast<DWORD>(code)] = static_cast<DWORD>(error);
    return {};
}

std::string ParseCondition(std::string_view word, UserConditions& result)
{
    std::uint64_t code = 0;
    // A code the condition table does not know is refused, so every stored code has an entry
    // there.
    if (!ParseUnsigned(word, code) || code > 0xFFFFFFFF || !FindPrinterCondition(static_cast<UINT>(code))) {
        return "not a condition code";
    }
    // A code listed twice is kept once, at its first place, so the file order holds.
    if (std::find(result.conditions.begin(), result.conditions.end(), code) == result.conditions.end()) {
        result.conditions.push_back(static_cast<UINT>(code));
    }
    return {};
}

} // namespace

UserConditions ParseConditionFile(std::string_view text, ProblemLines& problems)
{
    UserConditions result;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without "\n" takes the rest of the text. A trailing "\n" leaves the text
        // empty and ends the loop without an extra empty line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;

        // Cut before splitting, so "53 # media out" reads as one word, and a line of only a
        // comment or blanks is skipped.
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            continue;
        }
        // A line of several words that is not a fail entry, such as "53 54", is refused whole
        // rather than read in part.
        const std::string problem =
            words[0] == "fail" ? ParseFailure(words, result)
                               : (words.size() == 1 ? ParseCondition(words[0], result) : "one code a line");
        if (!problem.empty()) {
            problems.push_back("conditions.txt line " + std::to_string(lineNumber) + ": " + std::string(line) +
                               ": " + problem);
        }
    }
    return result;
}

bool ConditionLineReads(std::string_view line)
{
    // The parsed result is thrown away. Only whether a problem was pushed counts.
    ProblemLines problems;
    ParseConditionFile(line, problems);
    return problems.empty();
}

std::string NewConditionFileText()
{
    std::ostringstream text;
    text << "# Conditions of the simulated print engine, one a line: the code of a condition\n"
            "# that holds now, e.g. 53 for media out. Delete the line to clear it. The engine\n"
            "# notices a change when the file is saved; conditions marked * stop printing.\n"
            "#\n"
            "# \"fail <control code> [last-error code]\" makes that request of the printer\n"
            "# driver fail, e.g. \"fail 0x186034\" or \"fail 0x18608C 31\".\n"
            "#\n";
    for (const PrinterConditionInfo& info : PrinterConditionTable()) {
        char line[96];
        // The code is right-aligned in five columns and "*" marks a condition that stops printing:
        // code 53, if it stops printing, gives "#     53 * " followed by its name. snprintf cuts a
        // row longer than the buffer.
        std::snprintf(line, sizeof line, "#  %5u %c %s\n", info.code, info.stopsPrinting ? '*' : ' ', info.name);
        text << line;
    }
    return text.str();
}

} // namespace devices
