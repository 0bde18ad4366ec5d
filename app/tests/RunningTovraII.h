// TovraII as a user starts it, in a terminal of its own on a device folder:
// the test types at its keyboard and waits, in real time within a limit, for
// what it does.
#pragma once

#include "testkit/PseudoTerminal.h"
#include "testkit/TestDeviceFolder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace app_test {

class RunningTovraII {
public:
    static constexpr std::chrono::seconds kLimit{20};

    explicit RunningTovraII(const testkit::TestDeviceFolder& device) : m_pty(40, 80)
    {
        m_child = fork();
        if (m_child == 0) {
            // A group of its own, so that the programs it starts go with it.
            setpgid(0, 0);
            dup2(m_pty.Terminal(), 0);
            dup2(m_pty.Terminal(), 1);
            execl(TOVRA_II_PROGRAM, TOVRA_II_PROGRAM, "--device", device.Root().c_str(), nullptr);
            _exit(127);
        }
    }
    ~RunningTovraII()
    {
        if (m_child > 0) {
            kill(-m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }
    RunningTovraII(const RunningTovraII&) = delete;
    RunningTovraII& operator=(const RunningTovraII&) = delete;

    // Keys typed at its terminal, as bytes the terminal sends.
    void Type(const std::string& keys) { m_pty.Type(keys); }
    // Its terminal's side, for its mode.
    int Terminal() const { return m_pty.Terminal(); }

    // Ctrl+C, as a user ends it; its exit status, -1 when it did not end.
    int Quit()
    {
        m_pty.Type("\x03");
        const auto end = std::chrono::steady_clock::now() + kLimit;
        int status = 0;
        while (waitpid(m_child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) return -1;
            m_pty.Screen();
        }
        m_child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Until done answers true, within the limit; the terminal is read
    // meanwhile, so the program never blocks on it.
    bool WaitUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + kLimit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            m_pty.Screen();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    bool WaitFor(const std::filesystem::path& file)
    {
        return WaitUntil([&] { return std::filesystem::exists(file); });
    }
    void Idle(std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) m_pty.Screen();
    }

private:
    testkit::PseudoTerminal m_pty;
    pid_t m_child = -1;
};

} // namespace app_test
