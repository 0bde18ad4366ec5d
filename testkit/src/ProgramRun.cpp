/*
 * Runs a program and gathers its standard output from a pipe, its error output from a temporary
 * file, its exit status and its peak memory. RunKeyScript writes a key script into the device
 * folder and runs the program headless on it.
 */
#include "testkit/ProgramRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace testkit {

ProgramRun RunProgram(const std::vector<std::string>& command)
{
    ProgramRun run;
    std::string errFile = (fs::temp_directory_path() / "tovra-err-XXXXXX").string();
    const int errFd = ::mkstemp(errFile.data());
    int out[2];
    if (command.empty() || errFd < 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot run " << (command.empty() ? "nothing" : command.front());
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // Error output goes to a file, not to a second pipe, so a program that writes much of it
    // cannot block while only standard output is being read.
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    // posix_spawn does not search PATH, so the command's first word must be a path.
    const bool started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(errFd);
    if (started) {
        char buffer[4096];
        // The parent's write end was closed above, so read sees end of file once the program, and
        // any process that inherited its output, has closed it.
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, static_cast<size_t>(n));
        int status = 0;
        struct rusage usage {};
        ::wait4(child, &status, 0, &usage);
        // A program ended by a signal gets -1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKilobytes = usage.ru_maxrss;
    } else {
        ADD_FAILURE() << "cannot start " << command.front();
    }
    ::close(out[0]);
    std::ifstream in(errFile, std::ios::binary);
    std::ostringstream err;
    err << in.rdbuf();
    run.err = err.str();
    std::error_code ignored;
    fs::remove(errFile, ignored);
    return run;
}

ProgramRun RunKeyScript(const std::string& program, const TestDeviceFolder& folder, const std::string& script)
{
    folder.MakeFile("keys.txt", script);
    return RunProgram({program, "--device", folder.Root().string(), "--headless", "--keys", (folder / "keys.txt").string()});
}

} // namespace testkit
