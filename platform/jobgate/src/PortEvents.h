// What a served port tells the print server: a host job's first bytes came,
// then the job, whole, or nothing when it was dropped.
#pragma once

#include "wince/WinTypes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jobgate {

using HostJob = std::vector<BYTE>;

struct PortEvents {
    std::function<void()> started;
    std::function<void(std::optional<HostJob>)> ended;
    // The largest job taken, as the server has it now.
    std::function<std::size_t()> maxJobBytes;
    // Why a whole job of so many bytes cannot be taken now; empty: taken.
    std::function<std::string(std::size_t)> refusal;
};

} // namespace jobgate
