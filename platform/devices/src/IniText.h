// The readable state files of the simulated devices: "[section]" lines and
// "key = value" lines, with "#" or ";" starting a comment.
#pragma once

#include "devices/ProblemLines.h"

#include <string>
#include <string_view>
#include <vector>

namespace devices {

struct IniEntry {
    std::string section; // lower case
    std::string key;     // lower case
    std::string value;   // without surrounding blanks and comment
    int line = 0;
};

// Lines that are neither blank, a comment, a section nor "key = value" are
// reported in problems ("line 7: ...") and skipped.
std::vector<IniEntry> ParseIni(std::string_view text, ProblemLines& problems);

// Builds the text of a state file.
class IniWriter {
public:
    void Comment(std::string_view text);
    void Section(std::string_view name);
    void Value(std::string_view key, std::string_view value, std::string_view comment = {});
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace devices
