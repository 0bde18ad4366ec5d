// Tovra2Diagnostics in a terminal: on its own, or started from TovraII, whose
// front end has the terminal in raw mode and waits meanwhile. Either way it
// reads the keys typed there and hands the terminal back as it found it.
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using Steady = std::chrono::steady_clock;

// What the program writes within the limit, or until it has written text.
std::string Read(int keyboard, std::chrono::milliseconds limit, const std::string& text = "")
{
    std::string out;
    const auto end = Steady::now() + limit;
    while ((text.empty() || out.find(text) == std::string::npos) && Steady::now() < end) {
        pollfd ready{keyboard, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t count = ::read(keyboard, buffer, sizeof buffer);
        if (count <= 0) break;
        out.append(buffer, static_cast<size_t>(count));
    }
    return out;
}

// The exit status, reading what the program writes meanwhile; -1 when it
// did not end within the limit (it is killed then).
int WaitForEnd(pid_t child, int keyboard, std::string& out)
{
    const auto end = Steady::now() + std::chrono::seconds(20);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (Steady::now() > end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        out += Read(keyboard, std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DiagnosticsInATerminal, ReadsItsKeysAndHandsTheTerminalBackAsItFoundIt)
{
    for (const bool startedFromTovraII : {false, true}) {
        testkit::TestDeviceFolder device("diagnostics");
        winsize size{};
        size.ws_row = 40;
        size.ws_col = 80;
        int keyboard = -1;
        int terminal = -1;
        ASSERT_EQ(::openpty(&keyboard, &terminal, nullptr, nullptr, &size), 0);
        if (startedFromTovraII) {
            termios raw{};
            ::tcgetattr(terminal, &raw);
            ::cfmakeraw(&raw);
            ::tcsetattr(terminal, TCSANOW, &raw);
        }
        termios before{};
        ::tcgetattr(terminal, &before);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (startedFromTovraII) ::setenv("TOVRA_TERMINAL_IN_USE", "1", 1);
            ::dup2(terminal, 0);
            ::dup2(terminal, 1);
            ::execl(TOVRA_DIAGNOSTICS_PROGRAM, TOVRA_DIAGNOSTICS_PROGRAM, "--device", device.Root().c_str(), nullptr);
            ::_exit(127);
        }
        std::string out = Read(keyboard, std::chrono::seconds(20), "┌");
        ASSERT_NE(out.find("┌"), std::string::npos) << startedFromTovraII << ": the LCD never showed";
        const std::string left = "\x1b[D";
        ASSERT_EQ(::write(keyboard, left.data(), left.size()), static_cast<ssize_t>(left.size()));
        EXPECT_EQ(WaitForEnd(child, keyboard, out), 0) << startedFromTovraII << ": Left on the main list ends it";

        termios after{};
        ::tcgetattr(terminal, &after);
        EXPECT_EQ(after.c_lflag, before.c_lflag) << startedFromTovraII;
        EXPECT_EQ(after.c_iflag, before.c_iflag) << startedFromTovraII;
        EXPECT_EQ(after.c_oflag, before.c_oflag) << startedFromTovraII;
        EXPECT_EQ(out.find("\x1b[?1049l") != std::string::npos, !startedFromTovraII)
            << startedFromTovraII << ": the screen is given back only by the program that took it";
        ::close(terminal);
        ::close(keyboard);
    }
}

} // namespace
