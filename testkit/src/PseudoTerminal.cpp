/*
 * Gives a test a terminal of a chosen size. m_terminal is the terminal's own side, and m_keyboard
 * is the controlling side, through which keys are typed, the size is set and the output is read.
 */
#include "testkit/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>

namespace testkit {

namespace {

winsize Size(int rows, int columns)
{
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    return size;
}

} // namespace

PseudoTerminal::PseudoTerminal(int rows, int columns)
{
    winsize size = Size(rows, columns);
    EXPECT_EQ(openpty(&m_keyboard, &m_terminal, nullptr, nullptr, &size), 0);
}

void PseudoTerminal::Resize(int rows, int columns)
{
    const winsize size = Size(rows, columns);
    EXPECT_EQ(ioctl(m_keyboard, TIOCSWINSZ, &size), 0);
}

PseudoTerminal::~PseudoTerminal()
{
    close(m_terminal);
    close(m_keyboard);
}

void PseudoTerminal::Type(const std::string& keys)
{
    EXPECT_EQ(write(m_keyboard, keys.data(), keys.size()), ssize_t(keys.size()));
}

std::string PseudoTerminal::Screen()
{
    // A front end that keeps drawing (a job's progress) is read for a while,
    // not until it falls quiet.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    std::string out;
    char buffer[4096];
    pollfd ready{m_keyboard, POLLIN, 0};
    // Each poll waits up to 50 ms, so reading stops after 50 ms without output or at 250 ms in
    // all: a program that draws every 10 ms is read for the full 250 ms.
    while (std::chrono::steady_clock::now() < end && poll(&ready, 1, 50) > 0) {
        const ssize_t count = read(m_keyboard, buffer, sizeof buffer);
        if (count <= 0) break;
        out.append(buffer, static_cast<size_t>(count));
    }
    return out;
}

} // namespace testkit
