#include "DeviceProgram.h"

#include "mfc/MessageLoop.h"
#include "wince/Files.h"
#include "wince/Processes.h"

namespace menu_pages {

namespace {

// The start-up record the program is given: zeroed, its size field set.
struct StartupInfo {
    DWORD cb = sizeof(StartupInfo);
    BYTE rest[64] = {};
};
static_assert(sizeof(StartupInfo) == 68);

} // namespace

bool PathMatches(const CString& cePath)
{
    WIN32_FIND_DATA found{};
    const HANDLE search = FindFirstFile(cePath, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

bool RunProgramToItsEnd(const CString& cePath, ProgramTerminal terminal)
{
    // CreateProcess starts only a regular file reached through no link.
    StartupInfo startup;
    PROCESS_INFORMATION process{};
    const DWORD flags = terminal == ProgramTerminal::Taken ? wince::kTakesTheTerminal : 0;
    if (!CreateProcess(cePath, nullptr, nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    // A quit meanwhile (a signal) ends the program and the wait.
    mfc::WaitForProgram(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace menu_pages
