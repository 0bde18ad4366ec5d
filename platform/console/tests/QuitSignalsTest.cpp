// Quit signals that come together are one quit: whichever threads of the
// program take them, at the same moment, the program goes on quitting and
// ends by one of them. A signal a second later ends it at once, but a
// hang-up never does: the shell's SIGHUP follows the kernel's as late as it
// will.
#include "console/QuitSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct Outcome {
    bool wentOn = false; // the program went past every signal: none ended it at once
    int endedBy = 0;     // the signal that ended it
};

// A child that catches the quit signals, has one thread for each signal of
// together take it at the same moment, then, after the pause, takes the later
// ones; it quits (QuitSignals ends it by the signal that asked it to).
Outcome Quit(const std::vector<int>& together, std::chrono::milliseconds pause = 0ms, std::vector<int> later = {})
{
    int marks[2];
    if (pipe(marks) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(marks[0]);
        {
            console::QuitSignals quit;
            std::atomic<int> ready{0};
            std::vector<std::thread> threads;
            for (const int signal : together) {
                threads.emplace_back([&, signal] {
                    ++ready;
                    while (ready.load() < static_cast<int>(together.size())) {
                    }
                    pthread_kill(pthread_self(), signal);
                });
            }
            for (std::thread& thread : threads) thread.join();
            std::this_thread::sleep_for(pause);
            for (const int signal : later) raise(signal);
            (void)!write(marks[1], "q", 1);
        }
        _exit(0);
    }
    close(marks[1]);
    int status = 0;
    waitpid(child, &status, 0);
    char mark = 0;
    Outcome outcome;
    outcome.wentOn = read(marks[0], &mark, 1) == 1;
    outcome.endedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    close(marks[0]);
    return outcome;
}

TEST(QuitSignals, TwoSignalsTakenByTwoThreadsAtOnceAreOneQuit)
{
    int endedAtOnce = 0;
    for (int run = 0; run < 150; ++run) {
        const Outcome outcome = Quit({SIGHUP, SIGTERM});
        if (!outcome.wentOn) ++endedAtOnce;
        EXPECT_TRUE(outcome.endedBy == SIGHUP || outcome.endedBy == SIGTERM) << outcome.endedBy;
    }
    EXPECT_EQ(endedAtOnce, 0) << "of 150 runs";
}

TEST(QuitSignals, ALaterSignalEndsTheQuitAtOnceButALaterHangUpDoesNot)
{
    const struct {
        int later;
        bool wentOn;
        int endedBy;
    } cases[] = {
        {SIGTERM, false, SIGTERM},
        {SIGINT, false, SIGINT},
        // The shell's hang-up, a second after the kernel's.
        {SIGHUP, true, SIGHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.later));
        const Outcome outcome = Quit({SIGHUP}, 1100ms, {c.later});
        EXPECT_EQ(outcome.wentOn, c.wentOn);
        EXPECT_EQ(outcome.endedBy, c.endedBy);
    }
}

} // namespace
