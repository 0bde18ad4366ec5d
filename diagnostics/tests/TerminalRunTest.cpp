// Tovra2Diagnostics in a terminal (on its own, or started from TovraII, which
// hands it the terminal as a shell does): it reads the keys typed there and
// hands the terminal back as it found it.
#include "testkit/PseudoTerminal.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/Waiting.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using Steady = std::chrono::steady_clock;

// What the program writes within the limit, or until it has written text.
std::string Read(testkit::PseudoTerminal& pty, std::chrono::milliseconds limit, const std::string& text)
{
    std::string out;
    const auto end = Steady::now() + limit;
    while (out.find(text) == std::string::npos && Steady::now() < end) out += pty.Screen();
    return out;
}

// The exit status, reading what the program writes meanwhile; -1 when it
// did not end within the limit (it is killed then).
int WaitForEnd(pid_t child, testkit::PseudoTerminal& pty, std::string& out)
{
    int status = 0;
    if (!testkit::WaitUntil(std::chrono::seconds(20), [&] { return ::waitpid(child, &status, WNOHANG) != 0; },
                            [&] { out += pty.Screen(); })) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DiagnosticsInATerminal, ReadsItsKeysAndHandsTheTerminalBackAsItFoundIt)
{
    {
        testkit::TestDeviceFolder device("diagnostics");
        testkit::PseudoTerminal pty(40, 80);
        const int terminal = pty.Terminal();
        termios before{};
        ::tcgetattr(terminal, &before);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(terminal, 0);
            ::dup2(terminal, 1);
            ::execl(TOVRA_DIAGNOSTICS_PROGRAM, TOVRA_DIAGNOSTICS_PROGRAM, "--device", device.Root().c_str(), nullptr);
            ::_exit(127);
        }
        std::string out = Read(pty, std::chrono::seconds(20), "┌");
        ASSERT_NE(out.find("┌"), std::string::npos) << "the LCD never showed";
        pty.Type("\x1b[D");
        EXPECT_EQ(WaitForEnd(child, pty, out), 0) << "Left on the main list ends it";

        termios after{};
        ::tcgetattr(terminal, &after);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "the screen not given back";
    }
}

} // namespace
