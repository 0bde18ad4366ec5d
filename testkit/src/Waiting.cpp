/*
 * When a wait in a test runs out, SaveWhatWasSeen makes a new folder, writes a table of the test's
 * processes into it, and has every registered Witness save its own state there. A Witness
 * registers in its constructor and leaves in its destructor, under one mutex that is also held
 * while the witnesses save. Processes come from /proc: each stat line gives a parent, group and
 * state. The table lists the test's descendants and the members of any other process group they
 * belong to.
 */
#include "testkit/Waiting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

namespace testkit {

namespace fs = std::filesystem;

namespace {

std::mutex g_witnessesMutex;

std::vector<Witness*>& Witnesses()
{
    // A function-local static exists before its first use, even from a Witness made during static
    // initialization.
    static std::vector<Witness*> witnesses;
    return witnesses;
}

struct ProcessLine {
    pid_t parent = 0;
    pid_t group = 0;
    char state = 0;
    std::string name;
};

std::string FirstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    // A missing or unreadable file gives an empty line.
    std::getline(in, line);
    return line;
}

std::map<pid_t, ProcessLine> ProcessTable()
{
    std::map<pid_t, ProcessLine> table;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit entries of /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = FirstLine(entry.path() / "stat");
        // pid (name) state ppid pgrp ...; the name may hold blanks.
        const size_t open = stat.find('(');
        // The last ')' is used, so a name holding parentheses stays whole: "12 (a) b) S 1 12"
        // gives the name "a) b", state S, parent 1 and group 12.
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        ProcessLine line;
        line.name = stat.substr(open + 1, close - open - 1);
        std::istringstream rest(stat.substr(close + 1));
        // An entry that vanished or does not parse is left out.
        if (rest >> line.state >> line.parent >> line.group) table[std::stoi(name)] = line;
    }
    return table;
}

// The processes this test started, and those of their process groups that
// were orphaned on the way.
std::string ProcessesOfTheTest()
{
    const std::map<pid_t, ProcessLine> table = ProcessTable();
    std::set<pid_t> ours{::getpid()};
    // Passes repeat until one adds nothing, so every descendant is found whatever the order of
    // pids in the map.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, line] : table) {
            if (!ours.contains(pid) && ours.contains(line.parent)) grew = ours.insert(pid).second || grew;
        }
    }
    std::set<pid_t> groups;
    for (const pid_t pid : ours) {
        if (const auto it = table.find(pid); it != table.end() && it->second.group != ::getpgrp())
            groups.insert(it->second.group);
    }
    std::ostringstream text;
    text << "pid parent group state waiting-in command\n";
    for (const auto& [pid, line] : table) {
        if (!ours.contains(pid) && !groups.contains(line.group)) continue;
        const fs::path proc = "/proc/" + std::to_string(pid);
        std::string command = FirstLine(proc / "cmdline");
        // cmdline separates arguments with NUL bytes, which become blanks here.
        std::replace(command.begin(), command.end(), '\0', ' ');
        text << pid << ' ' << line.parent << ' ' << line.group << ' ' << line.state << ' '
             << FirstLine(proc / "wchan") << ' ' << (command.empty() ? "(" + line.name + ")" : command) << '\n';
    }
    return text.str();
}

// test-failures/Suite.Name-PID-N: a test that runs out more than once keeps
// each.
fs::path NewFolder()
{
    // The count is shared by every call, so two saves by the same test and process end in -1 and
    // -2.
    static std::atomic<int> count{0};
    const char* chosen = std::getenv("TOVRA_TEST_FAILURES");
#ifdef TOVRA_TEST_FAILURES_DIR
    // The environment variable, when set and not empty, comes before the build-time folder.
    const fs::path base = chosen && *chosen ? fs::path(chosen) : fs::path(TOVRA_TEST_FAILURES_DIR);
#else
    const fs::path base = chosen && *chosen ? fs::path(chosen) : fs::current_path() / "test-failures";
#endif
    std::string test = "outside-a-test";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    // Slashes in parameterized test names would make subfolders, so they become underscores.
    std::replace(test.begin(), test.end(), '/', '_');
    const fs::path folder = base / (test + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::error_code error;
    // Errors are ignored, and the path is returned even if the folder could not be made.
    fs::create_directories(folder, error);
    return folder;
}

} // namespace

Witness::Witness(Save save) : m_save(std::move(save))
{
    std::lock_guard lock(g_witnessesMutex);
    // Registers this witness, so every later SaveWhatWasSeen calls its save.
    Witnesses().push_back(this);
}

Witness::~Witness()
{
    std::lock_guard lock(g_witnessesMutex);
    // Unregisters under the same mutex, so a witness never leaves while a save is running.
    std::erase(Witnesses(), this);
}

fs::path SaveWhatWasSeen(const std::string& what)
{
    const fs::path folder = NewFolder();
    std::ofstream(folder / "processes.txt") << ProcessesOfTheTest();
    {
        std::lock_guard lock(g_witnessesMutex);
        // The mutex is held for every save, and a save callback must not make or destroy a
        // Witness, since std::mutex is not recursive.
        for (Witness* witness : Witnesses()) witness->m_save(folder);
    }
    std::cerr << "testkit: " << what << "; what the test saw then is saved in " << folder.string() << '\n';
    return folder;
}

} // namespace testkit
