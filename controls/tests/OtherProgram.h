// The reporting program of the tests (ReportingProgram.cpp) as a program of
// the device folder, and its report.
#pragma once

#include "testkit/TestDeviceFolder.h"

#include <string>

namespace controls_test {

// Puts a program at the device folder's relative path that runs the
// reporting program with the arguments it is given.
void InstallReportingProgram(const testkit::TestDeviceFolder& folder, const std::string& relative);
// Runs the program at a Windows CE path to its end; its exit code, or -1
// when it could not start.
int RunProgram(const wchar_t* cePath);
// The report of the last run, "" when there is none.
std::string Report(const testkit::TestDeviceFolder& folder);
// Waits (in real time, at most a few seconds) until a program started
// without waiting has ended.
bool WaitForStartedProgram();

} // namespace controls_test
