// What a served port tells the print server: a host job's first bytes came,
// then the job, whole, or nothing when it was dropped; the spool file also
// which file the job stays in until it is done with.
#pragma once

#include "wince/WinTypes.h"

#include <sys/stat.h>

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
    // Whether the spool file, as it is now, holds a job the server has taken
    // already (it waits or is under way), or one it is done with but could
    // not remove: not taken again.
    std::function<bool(const struct stat&)> alreadyTaken;
    // The largest job taken, as the server has it now.
    std::function<std::size_t()> maxJobBytes;
    // Why a whole job of so many bytes cannot be taken now; empty: taken.
    std::function<std::string(std::size_t)> refusal;
};

} // namespace jobgate
