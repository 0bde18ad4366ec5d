// The processes that descend from this one, as the process table shows them
// at the moment it is read: read with system calls alone, into the caller's
// memory, so that a signal handler may read it too. Besides, what the table
// says of any process.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace wince::detail {

// What the table says of one process.
struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t group = 0; // its process group
    pid_t session = 0;
    char state = 0; // 'R', 'S', 'T', 'Z' (ended, not yet reaped), ...
};

// What the table says of the process now; false once it is gone. Safe in a
// signal handler.
bool ReadProcessEntry(pid_t pid, ProcessEntry& entry);

// Whether the process group is gone: no process is in it any more (an ended
// one not yet reaped still is). Safe in a signal handler.
bool GroupGone(pid_t group);

// The processes the table lists now, by id (not for a signal handler).
std::vector<pid_t> AllProcesses();
// Whether the environment of the process holds entry ("NAME=VALUE") as one
// whole variable: false for one that cannot be read (another user's, one
// that ends or execs at the moment).
bool EnvironmentHolds(pid_t pid, std::string_view entry);

// At most this many descendants are found at once; those past it are found
// by the next look, once some of these are gone.
inline constexpr size_t kMostDescendants = 512;

struct Descendants {
    ProcessEntry entries[kMostDescendants];
    size_t count = 0;
};

// Every process below this one (its children, theirs, and so on), but for
// those let go: a process of the sessions given (a session's id is its
// leader's process id), and what descends from it. False when the process
// table cannot be read.
bool FindDescendants(Descendants& found, const pid_t* letGo, size_t letGoCount);

} // namespace wince::detail
