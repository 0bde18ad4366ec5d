// Fuzz target of the error-log page's scan: any bytes as the printer's error
// log. The text shown stays within what 16 entries can show, the scan's own
// line breaks come between entries only, and the same bytes give the same
// text, fed whole or in pieces of any size, as the page reads a log.
#include "ErrorLogScan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Of an entry: 15 characters of date, time and code, two "-" and the line
// break.
constexpr size_t kMostPerEntry = 15 + 2 + 2;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

size_t Count(const std::wstring& text, std::wstring_view part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view log(reinterpret_cast<const char*>(data), data ? size : 0);
    const std::wstring text = menu_pages::ErrorLogDisplayText(log);
    Require(text.size() <= menu_pages::kShownErrorEntries * kMostPerEntry);
    // The log's own CR and LF bytes are shown as they are, and two of them
    // that the scan's skips bring together make a line break of the log's.
    // Made blanks (which a code field reads alike), they leave the scan's own
    // breaks: one between each two entries, in the same places.
    std::string blanked(log);
    std::replace_if(blanked.begin(), blanked.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const std::wstring plain = menu_pages::ErrorLogDisplayText(blanked);
    Require(Count(plain, L"\r\n") < static_cast<size_t>(menu_pages::kShownErrorEntries));
    Require(plain.size() == text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        Require(text[i] == plain[i] || (plain[i] == L' ' && (text[i] == L'\r' || text[i] == L'\n')));
    }
    Require(menu_pages::ErrorLogDisplayText(log) == text);
    // In pieces whose sizes the first byte chooses, from a byte at a time on.
    const size_t piece = log.empty() ? 1 : 1 + static_cast<unsigned char>(log[0]) % 64;
    menu_pages::ErrorLogScan scan;
    for (size_t at = 0; at < log.size() && scan.Feed(log.substr(at, piece)); at += piece) {
    }
    Require(scan.Finish() == text);
    return 0;
}
