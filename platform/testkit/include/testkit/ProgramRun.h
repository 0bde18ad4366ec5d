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

// Writes script into the folder's keys.txt and runs program on the folder
// from it.
ProgramRun RunKeyScript(const std::string& program, const TestDeviceFolder& folder, const std::string& script);

} // namespace testkit
