/*
 * Finds and ends the processes that carry one marker in their environment. The constructor makes
 * the marker NAME=pid-random, unique to this test process. Running scans /proc for live processes
 * whose environ holds it as a whole entry. WaitUntilNoneRuns and KillAll poll that list every 20
 * ms, and the destructor runs KillAll, so whatever still carries the marker ends with the object.
 */
#include "testkit/MarkedProcesses.h"
#include "testkit/ProcessState.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace testkit {

namespace {

namespace fs = std::filesystem;

// environ holds NUL-separated entries, so a match counts only when NULs or the text's ends bound
// it: the marker X=1-2 is not found in an entry X=1-23. A file that cannot be read reads as empty
// and gives false.
bool Carries(const fs::path& process, const std::string& variable)
{
    std::ifstream environ(process / "environ", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(environ), std::istreambuf_iterator<char>()};
    size_t at = 0;
    while ((at = text.find(variable, at)) != std::string::npos) {
        const bool starts = at == 0 || text[at - 1] == '\0';
        const bool ends = at + variable.size() == text.size() || text[at + variable.size()] == '\0';
        if (starts && ends) return true;
        at += variable.size();
    }
    return false;
}

} // namespace

const char* MarkedProcesses::Name()
{
    return "TOVRA_TEST_MARK";
}

MarkedProcesses::MarkedProcesses()
{
    std::random_device random;
    m_variable = std::string(Name()) + "=" + std::to_string(::getpid()) + "-" + std::to_string(random());
}

MarkedProcesses::~MarkedProcesses()
{
    KillAll();
}

std::vector<pid_t> MarkedProcesses::Running() const
{
    std::vector<pid_t> running;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        // A zombie counts as ended, so a killed but unreaped child does not keep WaitUntilNoneRuns
        // waiting.
        if (!ProcessEnded(pid) && Carries(entry.path(), m_variable)) running.push_back(pid);
    }
    return running;
}

bool MarkedProcesses::WaitUntilNoneRuns(double seconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Running().empty()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void MarkedProcesses::KillAll() const
{
    // At most ten rounds of about 20 ms each. Every round lists the processes anew, so one started
    // since the last round is caught in the next, and any still listed after the tenth round are
    // not waited for.
    for (int round = 0; round < 10; ++round) {
        const std::vector<pid_t> running = Running();
        if (running.empty()) return;
        for (const pid_t pid : running) ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace testkit
