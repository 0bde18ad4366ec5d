// Helpers of the drawing library's tests: fonts from the machine's font
// folder, a log collector, and bar codes read back from a raster
// (BarcodeScan.h).
#pragma once

#include "easel/FontFinder.h"
#include "easel/Log.h"
#include "easel/Raster.h"
#include "mfc/CString.h"

#include "BarcodeScan.h"

#include <filesystem>
#include <string>
#include <vector>

#include "wince/CodePage.h"

#include <ostream>

inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << wince::Narrow(text.str()) << '"';
}

namespace easel_test {

// Every face is drawn with Liberation Sans (bold and italic files too).
inline void UseMachineFonts()
{
    easel::SetFontFileFinder([](const LOGFONTW& font) -> std::optional<std::filesystem::path> {
        const bool bold = font.lfWeight >= FW_SEMIBOLD;
        const char* style = bold && font.lfItalic ? "BoldItalic" : bold ? "Bold" : font.lfItalic ? "Italic" : "Regular";
        return std::filesystem::path("/usr/share/fonts/truetype/liberation2") /
               (std::string("LiberationSans-") + style + ".ttf");
    });
}

class LogCollector {
public:
    LogCollector()
    {
        easel::SetLogSink([this](std::wstring_view line) { lines.emplace_back(line); });
    }
    ~LogCollector() { easel::SetLogSink(nullptr); }
    bool Has(std::wstring_view part) const
    {
        for (const auto& line : lines) {
            if (line.find(part) != std::wstring::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::wstring> lines;
};

} // namespace easel_test
