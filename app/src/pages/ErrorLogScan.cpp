#include "ErrorLogScan.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace menu_pages {

namespace {

constexpr int kShownCodes[] = {15, 16, 18, 20, 21, 22, 45, 48, 49, 50, 51, 52, 53, 54,
                               55, 58, 61, 62, 63, 64, 65, 66, 67, 68, 69, 80, 85};

// Where the code field lies, counted from the entry's '['.
constexpr size_t kCodeOffset = 24;
constexpr size_t kCodeLength = 3;
// How far past a position the scan looks: to the end of a code field.
constexpr size_t kLookahead = kCodeOffset + kCodeLength;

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
    bool digits = true;
    for (size_t i = start + kCodeOffset; i < start + kCodeOffset + kCodeLength && i < log.size(); ++i) {
        if (log[i] != '|') {
            digits = digits && log[i] >= '0' && log[i] <= '9';
            field[length++] = log[i];
        }
    }
    if (digits && length > 0) {
        // The usual field, read without strtod: every entry's code is read.
        int code = 0;
        for (size_t k = 0; k < length; ++k) {
            code = code * 10 + (field[k] - '0');
        }
        return code;
    }
    const double number = LeadingNumber(std::string_view(field, length));
    // Finite and small, so that the cut to an integer is defined.
    return std::isfinite(number) && std::abs(number) < 1000 ? static_cast<int>(number) : -1;
}

} // namespace

bool IsShownErrorCode(int code)
{
    // Looked up for every entry of a log: a table of the codes below 100.
    static const std::bitset<100> shown = [] {
        std::bitset<100> codes;
        for (const int shownCode : kShownCodes) {
            codes.set(static_cast<size_t>(shownCode));
        }
        return codes;
    }();
    return code >= 0 && code < 100 && shown.test(static_cast<size_t>(code));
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

bool ErrorLogScan::Feed(std::string_view bytes)
{
    if (m_done) {
        return false;
    }
    // What was scanned goes; the few bytes kept are those still to scan.
    m_pending.erase(0, std::min(m_at, m_pending.size()));
    m_at = 0;
    m_pending.append(bytes);
    Scan(false);
    return !m_done;
}

std::wstring ErrorLogScan::Finish()
{
    Scan(true);
    m_pending.clear();
    m_at = 0;
    m_done = true;
    return m_text;
}

void ErrorLogScan::Scan(bool atEnd)
{
    const std::string_view log = m_pending;
    // Short of the end, a position is scanned once its code field is fed.
    const size_t end = atEnd ? log.size() : log.size() >= kLookahead ? log.size() - kLookahead + 1 : 0;
    size_t i = m_at;
    while (!m_done && i < end) {
        if (!m_inEntry && !m_full && m_col > kEndColumn) {
            // Between entries only a '[' can change anything.
            const void* bracket = std::memchr(log.data() + i, '[', end - i);
            const size_t next = bracket ? static_cast<size_t>(static_cast<const char*>(bracket) - log.data()) : end;
            m_col += next - i;
            i = next;
            if (i == end) {
                break;
            }
        }
        Step(log, i);
    }
    m_at = i;
}

void ErrorLogScan::Step(std::string_view log, size_t& i)
{
    bool ended = false;
    if (log[i] == '[') {
        if (IsShownErrorCode(EntryCode(log, i))) {
            if (m_count == kShownErrorEntries) {
                m_done = true; // the entry after the last one shown: nothing more is read
                return;
            }
            ++m_count;
            m_full = m_count == kShownErrorEntries;
            m_inEntry = true;
            m_col = 0;
            ++i; // the '[' is not shown; the character after it is column 0
        } else {
            m_inEntry = false;
        }
    } else if (m_col == kCenturyColumn) {
        i += 2;
    } else if (m_col == kTimeColumn || m_col == kSecondsColumn) {
        if (m_inEntry) {
            m_text += L'-';
        }
        i += m_col == kTimeColumn ? 3 : 5;
    } else if (m_col == kEndColumn || log[i] == '|') {
        ended = true;
        if (m_inEntry && !m_full) {
            m_inEntry = false;
            m_text += L"\r\n";
        } else if (m_full) {
            m_done = true; // the last shown entry ended
            return;
        }
    }
    if (!ended && m_inEntry) {
        if (i >= log.size()) {
            m_done = true; // an entry cut by the end of the log ends there
            return;
        }
        m_text += static_cast<wchar_t>(static_cast<unsigned char>(log[i]));
    }
    ++i;
    ++m_col;
}

std::wstring ErrorLogDisplayText(std::string_view log)
{
    ErrorLogScan scan;
    scan.Feed(log);
    return scan.Finish();
}

} // namespace menu_pages
