// A process as the process table shows it, for tests that wait for one to
// stop, go on or end.
#pragma once

#include <sys/types.h>

namespace testkit {

// The state letter of /proc/PID/stat ('S' sleeping, 'T' stopped, 'Z' ended
// and not reaped, ...); 0 once the process is gone.
char ProcessState(pid_t pid);
// Gone, or ended and not yet reaped.
bool ProcessEnded(pid_t pid);

} // namespace testkit
