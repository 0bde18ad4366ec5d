// The printer's error log as the Last Errors dialog shows it: the entries
// with a printer error code of interest, the first 16 in file order, each
// cut down to its date, time and code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace menu_pages {

// At most this many entries are shown.
inline constexpr int kShownErrorEntries = 16;

// The error codes whose entries are shown.
bool IsShownErrorCode(int code);

// The number a text begins with, read as "%lf" reads it (blanks first are
// passed over); NaN when the text begins with no number.
double LeadingNumber(std::string_view text);

// The scan of a log fed in pieces of any size, as it is read: it holds no
// more of the log than the piece it is given and a few bytes before it, so a
// log of any size is scanned in the memory of one piece.
//
// The log's bytes are taken as Latin-1. An entry begins with '[' and has its
// code at 24 to 26 bytes past it, '|' left out. Shown of an entry whose '['
// is at p: p+1 to p+6, p+9, p+10, "-", p+14 to p+18, "-", p+24 and p+25, and
// a line break after each entry but the 16th; a '|' ends an entry early, and
// so does the end of the log.
class ErrorLogScan {
public:
    // The log's next bytes. False once the rest of the log can change
    // nothing that is shown: the reader may stop there.
    bool Feed(std::string_view bytes);
    // The dialog's text, once the log was fed to its end (or to a false
    // from Feed).
    std::wstring Finish();

private:
    // Scans what is fed so far; short of the end, only positions whose code
    // field is all fed.
    void Scan(bool atEnd);
    // One position of the log at i; i moves on past it.
    void Step(std::string_view log, size_t& i);

    std::string m_pending; // fed and not yet scanned, from m_at on
    size_t m_at = 0;
    std::wstring m_text;
    int m_count = 0;
    size_t m_col = 0;       // also counts on outside an entry
    bool m_inEntry = false;
    bool m_full = false;    // the last entry shown has begun
    bool m_done = false;    // nothing more is shown
};

// The dialog's text for a whole log in memory.
std::wstring ErrorLogDisplayText(std::string_view log);

} // namespace menu_pages
