// "conditions.txt" of the device folder, where a user sets the print engine's
// conditions and makes its requests fail.
#pragma once

#include "devices/ProblemLines.h"
#include "wince/WinTypes.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

struct UserConditions {
    std::vector<UINT> conditions;    // in file order, each once
    std::map<DWORD, DWORD> failures; // control code -> last-error code
};

// One entry a line, "#" starting a comment: a condition code ("53"), or
// "fail <control code> [last-error code]" ("fail 0x186034", "fail 0x18608C 31").
// Lines that name no condition or are not understood are reported in problems.
UserConditions ParseConditionFile(std::string_view text, ProblemLines& problems);

// Whether one line of the file (without its line end) reads whole.
bool ConditionLineReads(std::string_view line);

// The text of a new file: no entries, and comments that list the conditions.
std::string NewConditionFileText();

} // namespace devices
