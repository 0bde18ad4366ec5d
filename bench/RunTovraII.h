// The benchmarks' TovraII as a user runs it: the program of the build, headless
// on a device folder from a key script, its output dropped.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

struct TovraIIRun {
    bool ended = false; // with status 0
    long residentKb = 0; // the most it held resident
    double processorMs = 0; // user and system time
};

// One run to the script's end. The program is spawned, not forked: a child
// forked from the benchmark would first copy and then drop the benchmark's
// own memory, and that work would count as TovraII's time.
inline TovraIIRun RunTovraII(const std::filesystem::path& device, const std::filesystem::path& keys)
{
    std::string folder = device.string();
    std::string script = keys.string();
    char program[] = "TovraII";
    char deviceOption[] = "--device";
    char headless[] = "--headless";
    char keysOption[] = "--keys";
    char* argv[] = {program, deviceOption, folder.data(), headless, keysOption, script.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, TOVRA_II_PROGRAM, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    TovraIIRun run;
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child) return run;
    run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.residentKb = usage.ru_maxrss;
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
    run.processorMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return run;
}

} // namespace bench
