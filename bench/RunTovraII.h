// The benchmarks' TovraII as a user runs it: the program of the build, headless
// on a device folder from a key script, its output dropped.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

struct TovraIIRun {
    bool ended = false; // with status 0
    long residentKb = 0; // the most it held resident
    double processorMs = 0; // user and system time
};

// One run to the script's end.
inline TovraIIRun RunTovraII(const std::filesystem::path& device, const std::filesystem::path& keys)
{
    const pid_t child = fork();
    if (child == 0) {
        const std::string folder = device.string();
        const std::string script = keys.string();
        std::freopen("/dev/null", "w", stdout);
        execl(TOVRA_II_PROGRAM, "TovraII", "--device", folder.c_str(), "--headless", "--keys", script.c_str(),
              static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    TovraIIRun run;
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
    run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.residentKb = usage.ru_maxrss;
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
    run.processorMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return run;
}

} // namespace bench
