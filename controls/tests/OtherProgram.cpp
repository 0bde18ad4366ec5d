#include "OtherProgram.h"

#include "wince/Files.h"
#include "wince/Processes.h"

#include "testkit/Waiting.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace controls_test {

void InstallReportingProgram(const testkit::TestDeviceFolder& folder, const std::string& relative)
{
    folder.MakeFile(relative, "#!/bin/sh\nexec \"" CONTROLS_REPORTING_PROGRAM "\" \"$@\"\n");
    std::filesystem::permissions(folder / relative, std::filesystem::perms::owner_all);
}

int RunProgram(const wchar_t* cePath)
{
    PROCESS_INFORMATION info;
    if (!CreateProcess(cePath, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info)) {
        return -1;
    }
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(info.hProcess, &exitCode);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<int>(exitCode);
}

std::string Report(const testkit::TestDeviceFolder& folder)
{
    return folder.Contents("report.txt");
}

// A started program can take long to start and end on a loaded machine whose
// card is busy with other tests' syncs; a wait that runs out keeps what the
// processes were doing.
bool WaitForStartedProgram()
{
    return testkit::WaitUntil(std::chrono::seconds(30), [] { return wince::RunningPrograms() == 0; },
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
}

} // namespace controls_test
