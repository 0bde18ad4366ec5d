// The file descriptors the message loop waits on, and the wake-up that lets
// another thread's post end a wait.
#pragma once

namespace mfc::detail {

// Sources that may wake a wait from outside (not only watches).
bool HasOutsideSources();
// Waits up to timeout milliseconds (-1: no limit, 0: just looks) and runs the
// callbacks of the sources that are ready; true when one ran or the loop was
// woken.
bool PollInputSources(int timeoutMs);
// Ends a wait of the loop's thread (safe from any thread).
void WakeLoop();

} // namespace mfc::detail
