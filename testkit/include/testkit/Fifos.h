// Pipes put where a program expects a file, and calls that must not wait on
// them: a call that would hang fails its test instead.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

namespace testkit {

// A named pipe at path; its folders are made.
void MakeFifo(const std::filesystem::path& path);

// Runs call on a thread of its own; false when it has not ended within the
// time. Then every pipe of fifos is opened for reading and writing, which
// lets a call blocked on one go on, so that the test ends.
bool EndsWithin(std::chrono::milliseconds time, const std::function<void()>& call,
                const std::vector<std::filesystem::path>& fifos);

} // namespace testkit
