// What a served port tells the print server: a host job's first bytes came,
// then the job, whole, or nothing when it was dropped; the spool file also
// which file the job stays in until it is done with.
#pragma once

#include "wince/WinTypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jobgate {

using HostJob = std::vector<BYTE>;
struct SpooledFile;

struct PortEvents {
    std::function<void()> started;
    // A port's job comes without a file; the spool file's with the file.
    std::function<void(std::optional<HostJob>, std::shared_ptr<const SpooledFile>)> ended;
    // Whether the server holds the taken spool file of that number already
    // (its job waits or is under way), or will not read it again while it
    // runs (done with but not removed, or failed by the engine).
    std::function<bool(unsigned long number)> held;
    // The largest job taken, as the server has it now.
    std::function<std::size_t()> maxJobBytes;
    // Why a whole job of so many bytes cannot be taken now; empty: taken.
    std::function<std::string(std::size_t)> refusal;
};

} // namespace jobgate
