#include "ErrorLogScan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace menu_pages {

namespace {

constexpr int kShownCodes[] = {15, 16, 18, 20, 21, 22, 45, 48, 49, 50, 51, 52, 53, 54,
                               55, 58, 61, 62, 63, 64, 65, 66, 67, 68, 69, 80, 85};

// Where the code field lies, counted from the entry's '['.
constexpr size_t kCodeOffset = 24;
constexpr size_t kCodeLength = 3;

// Columns of an entry (counted from the character after its '['): at these
// the scan passes over the year's century, the blanks around the time and
// the seconds; at the last one the entry ends.
constexpr size_t kCenturyColumn = 6;
constexpr size_t kTimeColumn = 8;
constexpr size_t kSecondsColumn = 13;
constexpr size_t kEndColumn = 15;

// The code of the entry whose '[' is at start: the code field without its
// '|', read as a number and cut to an integer; -1 when the field holds no
// number (or the log ends before it).
int EntryCode(std::string_view log, size_t start)
{
    char field[kCodeLength + 1] = {};
    size_t length = 0;
    for (size_t i = start + kCodeOffset; i < start + kCodeOffset + kCodeLength && i < log.size(); ++i) {
        if (log[i] != '|') {
            field[length++] = log[i];
        }
    }
    const double number = LeadingNumber(std::string_view(field, length));
    // Finite and small, so that the cut to an integer is defined.
    return std::isfinite(number) && std::abs(number) < 1000 ? static_cast<int>(number) : -1;
}

} // namespace

bool IsShownErrorCode(int code)
{
    return std::find(std::begin(kShownCodes), std::end(kShownCodes), code) != std::end(kShownCodes);
}

double LeadingNumber(std::string_view text)
{
    // A short text is read from the stack: the scan reads every entry's code.
    char shortText[16];
    std::string longText;
    const char* terminated = shortText;
    text = text.substr(0, text.find('\0'));
    if (text.size() < sizeof shortText) {
        text.copy(shortText, text.size());
        shortText[text.size()] = '\0';
    } else {
        longText.assign(text);
        terminated = longText.c_str();
    }
    char* end = nullptr;
    const double number = std::strtod(terminated, &end);
    return end == terminated ? std::numeric_limits<double>::quiet_NaN() : number;
}

std::wstring ErrorLogDisplayText(std::string_view log)
{
    std::wstring text;
    int count = 0;
    size_t col = 0; // also counts on outside an entry
    bool inEntry = false;
    bool full = false; // the last entry shown has begun
    const auto append = [&](size_t i) { text += static_cast<wchar_t>(static_cast<unsigned char>(log[i])); };
    for (size_t i = 0; i < log.size(); ++i, ++col) {
        bool ended = false;
        if (log[i] == '[') {
            if (IsShownErrorCode(EntryCode(log, i))) {
                if (count == kShownErrorEntries) {
                    break; // the entry after the last one shown: nothing more is read
                }
                ++count;
                full = count == kShownErrorEntries;
                inEntry = true;
                col = 0;
                ++i; // the '[' is not shown; the character after it is column 0
            } else {
                inEntry = false;
            }
        } else if (col == kCenturyColumn) {
            i += 2;
        } else if (col == kTimeColumn || col == kSecondsColumn) {
            if (inEntry) {
                text += L'-';
            }
            i += col == kTimeColumn ? 3 : 5;
        } else if (col == kEndColumn || log[i] == '|') {
            ended = true;
            if (inEntry && !full) {
                inEntry = false;
                text += L"\r\n";
            } else if (full) {
                break; // the last shown entry ended
            }
        }
        if (ended || !inEntry) {
            continue;
        }
        if (i >= log.size()) {
            break; // an entry cut by the end of the log ends there
        }
        append(i);
    }
    return text;
}

} // namespace menu_pages
