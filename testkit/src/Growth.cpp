#include "testkit/Growth.h"

#include <algorithm>
#include <ctime>

namespace testkit {

std::chrono::nanoseconds ThreadCpuTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

namespace {

std::chrono::nanoseconds FastestOf(const TimedWork& work, int size)
{
    constexpr int kRuns = 3;
    auto fastest = std::chrono::nanoseconds::max();
    for (int run = 0; run < kRuns; ++run) {
        fastest = std::min(fastest, work(size));
    }
    // A clock tick's worth at least, so that a tiny time cannot make the
    // ratio huge.
    return std::max(fastest, std::chrono::nanoseconds(std::chrono::milliseconds(1)));
}

} // namespace

double GrowthFromSizeToFourTimesIt(const TimedWork& work, int size)
{
    const auto small = FastestOf(work, size);
    const auto large = FastestOf(work, 4 * size);
    return static_cast<double>(large.count()) / static_cast<double>(small.count());
}

} // namespace testkit
