// The lines a recording test double writes, in the order of the calls.
#pragma once

#include <string>
#include <vector>

using CallLog = std::vector<std::string>;
