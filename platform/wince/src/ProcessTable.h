// The processes that descend from this one, as the process table shows them
// at the moment it is read: read with system calls alone, into the caller's
// memory, so that a signal handler may read it too.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace wince::detail {

// What the table says of one process.
struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t session = 0;
    char state = 0; // 'R', 'S', 'T', 'Z' (ended, not yet reaped), ...
};

// What the table says of the process now; false once it is gone. Safe in a
// signal handler.
bool ReadProcessEntry(pid_t pid, ProcessEntry& entry);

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
