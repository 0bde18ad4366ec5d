#include "DeviceProgram.h"

#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/Processes.h"

#include <algorithm>
#include <filesystem>

namespace menu_pages {

namespace {

namespace fs = std::filesystem;

// The start-up record the program is given: zeroed, its size field set.
struct StartupInfo {
    DWORD cb = sizeof(StartupInfo);
    BYTE rest[64] = {};
};
static_assert(sizeof(StartupInfo) == 68);

// The file the path leads to, every link followed, lies in the device folder.
bool LeadsToDeviceFolder(const CString& cePath)
{
    const auto mapped = wince::MapCePath(std::wstring_view(cePath.GetString(), cePath.GetLength()));
    std::error_code error;
    const fs::path program = mapped ? fs::canonical(*mapped, error) : fs::path();
    const fs::path root = fs::canonical(wince::DeviceFolder(), error);
    if (!mapped || error) {
        return false;
    }
    return std::mismatch(root.begin(), root.end(), program.begin(), program.end()).first == root.end();
}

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
    if (!LeadsToDeviceFolder(cePath)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    StartupInfo startup;
    PROCESS_INFORMATION process{};
    const DWORD flags = terminal == ProgramTerminal::Shared ? wince::kShareTerminal : 0;
    if (!CreateProcess(cePath, nullptr, nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace menu_pages
