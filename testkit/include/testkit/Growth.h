// How work grows with its size, timed on the processor time of the thread
// that does it. Unlike the wall clock, that time hardly grows when other
// programs share the machine, and the ratio of two sizes does not depend on
// how fast the machine is: a test of "linear, not quadratic" holds on a
// loaded two-core machine as on an idle one.
#pragma once

#include <chrono>
#include <functional>

namespace testkit {

// The processor time this thread has used so far.
std::chrono::nanoseconds ThreadCpuTime();

// Work of a given size that answers the processor time of the part of it
// that is timed (what it sets up first is not).
using TimedWork = std::function<std::chrono::nanoseconds(int size)>;

// How many times the time of work(4 * size) is that of work(size): about 4
// for linear work, about 16 for quadratic work. Each size runs a few times
// and keeps its fastest run.
double GrowthFromSizeToFourTimesIt(const TimedWork& work, int size);

} // namespace testkit
