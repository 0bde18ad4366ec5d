// Fuzz target of the error-log page's scan: any bytes as the printer's error
// log. The text shown stays within what 16 entries can show, with a line
// break between entries only, and the same bytes give the same text.
#include "ErrorLogScan.h"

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
    // Line breaks between the entries, besides those the log's own bytes bring
    // into a shown field.
    size_t logBreaks = 0;
    for (size_t at = log.find("\r\n"); at != std::string_view::npos; at = log.find("\r\n", at + 2)) ++logBreaks;
    Require(Count(text, L"\r\n") < static_cast<size_t>(menu_pages::kShownErrorEntries) + logBreaks);
    Require(menu_pages::ErrorLogDisplayText(log) == text);
    return 0;
}
