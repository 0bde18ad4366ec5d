// A file's bytes copied with the system's own calls, past the file layer
// and its hook, holes kept as holes: what the power-cut kit keeps of a file
// and lays on the card again (testkit/PowerCut.h).
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace testkit {

// The bytes of from in [begin, end) written into to at the same places; a
// hole stays a hole and costs no time. False with errno set.
bool CopyRange(int from, int to, off_t begin, off_t end);

// A new file at to with the bytes, the mode and the modification time of
// the open file from. False with errno set.
bool CopyFile(int from, const std::filesystem::path& to);

// Whether two files hold the same bytes.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace testkit
