// A seam for tests of wince::EndWhatAKilledRunLeft (wince/Processes.h), which
// holds each process (a pidfd) before it reads the process's mark, and
// signals and waits on it through that hold: the hook is called with the id
// of each process whose mark was just read, before the process is known to
// have had that id all along. A test may end the process there and give its
// id to another.
#pragma once

#include <sys/types.h>

#include <functional>

namespace wince {

void SetMarkReadHook(std::function<void(pid_t)> hook);

} // namespace wince
