// The printer's error log as the Last Errors dialog shows it: the entries
// with a printer error code of interest, the first 16 in file order, each
// cut down to its date, time and code.
#pragma once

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

// The dialog's text from the log's bytes (taken as Latin-1). An entry
// begins with '[' and has its code at 24 to 26 bytes past it, '|' left out.
// Shown of an entry whose '[' is at p: p+1 to p+6, p+9, p+10, "-", p+14 to
// p+18, "-", p+24 and p+25, and a line break after each entry but the 16th;
// a '|' ends an entry early, and so does the end of the log.
std::wstring ErrorLogDisplayText(std::string_view log);

} // namespace menu_pages
