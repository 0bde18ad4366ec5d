// Waiting in real time for what another process or thread does.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testkit {

// Asks done until it answers true, within limit, running meanwhile between
// two questions (a terminal read, a short sleep). True once done has said so:
// a state that comes and goes (a program's processes starting and ending)
// counts when it was seen, not only when it is asked once more.
inline bool WaitUntil(
    std::chrono::steady_clock::duration limit, const std::function<bool()>& done,
    const std::function<void()>& meanwhile = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); })
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        meanwhile();
    }
}

} // namespace testkit
