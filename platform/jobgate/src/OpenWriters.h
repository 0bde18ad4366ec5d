// Which files other processes hold open to write, as /proc tells it.
#pragma once

#include <sys/stat.h>

namespace jobgate {

// Whether some process has the file open to write: a host still writing the
// spool file, however long it pauses between its parts. Looked up in /proc,
// as far as this process may see the others.
bool BeingWritten(const struct stat& file);

} // namespace jobgate
