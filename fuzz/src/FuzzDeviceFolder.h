// The device folder a fuzz target works in: a temporary folder of its own,
// so the logs and settings that the runs write stay out of the user's, and
// cleared of logs now and then, so a long campaign does not fill the disk.
#pragma once

namespace fuzz {

// Makes and selects the folder; it is removed when the process ends. Also
// quiets the drawing library's log, which would otherwise go to stderr on
// every refused object. Safe to call more than once.
void UseTemporaryDeviceFolder();

// Called once a run: every so many runs the log files are removed.
void ClearLogsNowAndThen();

} // namespace fuzz
