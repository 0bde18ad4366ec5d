// Waiting in real time for what another process or thread does, and, when a
// wait runs out, keeping what the test saw then.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace testkit {

// A part of what a test shows of its world (a device folder's files, a
// terminal's screen, the LCD), saved when one of its waits runs out. A
// witness adds its part while it lives.
class Witness {
public:
    using Save = std::function<void(const std::filesystem::path& folder)>;
    explicit Witness(Save save);
    ~Witness();
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;

private:
    friend std::filesystem::path SaveWhatWasSeen(const std::string& what);
    Save m_save;
};

// Saves into a new folder what every living witness shows, with the
// processes the test started (their states, what each waits in, their
// command lines), and says where on the error output, with what the test
// waited for. The folder lies under the build's test-failures/ (or
// $TOVRA_TEST_FAILURES), named after the test. WaitUntil calls it when its
// limit runs out; a wait of a test's own does the same.
std::filesystem::path SaveWhatWasSeen(const std::string& what);

// Asks done until it answers true, within limit, running meanwhile between
// two questions (a terminal read, a short sleep). True once done has said so:
// a state that comes and goes (a program's processes starting and ending)
// counts when it was seen, not only when it is asked once more. A wait that
// runs out saves what the test saw (SaveWhatWasSeen).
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
            SaveWhatWasSeen("a wait of " +
                            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(limit).count()) +
                            " ms ran out");
            return false;
        }
        meanwhile();
    }
}

} // namespace testkit
