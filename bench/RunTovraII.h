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

// One run to the script's end; the most it held resident in kilobytes, -1
// when it did not end with 0.
inline long RunTovraII(const std::filesystem::path& device, const std::filesystem::path& keys)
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
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

} // namespace bench
