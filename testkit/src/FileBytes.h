// A file's bytes copied with the system's own calls, past the file layer
// and its hook, holes kept as holes: what the power-cut kit keeps of a file
// and lays on the card again (testkit/PowerCut.h).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace testkit {

// The bytes of from in [begin, end) written into to at the same places; a
// hole stays a hole and costs no time. False with errno set.
bool CopyRange(int from, int to, off_t begin, off_t end);

// A new file at to with the bytes, the mode and the modification time of
// the open file from. False with errno set.
bool CopyFile(int from, const std::filesystem::path& to);

// The unit a card writes a file's bytes back in.
constexpr off_t kCardPage = 4096;

// The pages (their offsets, in order) where two open files differ, a file
// taken as zeros past its end; holes in both cost no time.
std::vector<off_t> PagesThatDiffer(int a, int b);

// Bytes a card shows where a file got room but not its bytes: those of a
// former file (open, or -1 for one the kit never saw, a pattern no program
// writes) at the same places, in [begin, end) wherever shape holds data, as
// room is given only there. False with errno set.
bool CopyStale(int shape, int former, int to, off_t begin, off_t end);

} // namespace testkit
