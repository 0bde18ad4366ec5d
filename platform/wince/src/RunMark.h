// The mark of this run's programs: every program this process starts (but
// one let go) carries it in its environment, and passes it on to what it
// starts. The mark is noted in the device folder while such a program may
// run, so that a start after this process was killed outright (kill -9)
// finds what those programs left running, by the mark, never by a process
// id that the system may have given to another since.
#pragma once

namespace wince::detail {

// "TOVRA_RUN_MARK=...", this run's own, random, for a program's environment.
const char* RunMarkEntry();
// The name of the mark's variable alone.
inline constexpr const char* kRunMarkVariable = "TOVRA_RUN_MARK";
// Notes the mark in the device folder, once a run, before the first program
// that carries it starts. False when it cannot be noted.
bool NoteRunMark();
// Takes the note away: nothing that carries the mark runs any more. Safe in
// a signal handler.
void ForgetRunMark();

} // namespace wince::detail
