// Runs a program of the build as a user runs it, gathering what it prints:
// a key script run (PROGRAM --device DIR --headless --keys FILE) or any
// other command.
#pragma once

#include "testkit/TestDeviceFolder.h"

#include <string>
#include <vector>

namespace testkit {

struct ProgramRun {
    int status = -1; // the exit status; -1 when it did not end normally
    std::string out;
    std::string err;
    long peakKilobytes = 0; // the most memory it held at once
};

// Runs the program with its arguments (no shell) and waits for it to end.
ProgramRun RunProgram(const std::vector<std::string>& command);

// The command with its address space capped at bytes, so that a program
// that would hold more fails as on a machine of that size. Under
// AddressSanitizer, which reserves terabytes of address space for itself,
// the command stays uncapped: its memory is then judged by its peak alone.
inline std::vector<std::string> WithAddressSpaceCap(std::vector<std::string> command, unsigned long long bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    (void)bytes;
    return command;
#else
    command.insert(command.begin(), {"/usr/bin/prlimit", "--as=" + std::to_string(bytes), "--"});
    return command;
#endif
}

// Writes script into the folder's keys.txt and runs program on the folder
// from it.
ProgramRun RunKeyScript(const std::string& program, const TestDeviceFolder& folder, const std::string& script);

} // namespace testkit
