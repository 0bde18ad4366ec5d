// A program that starts others as the panel does, for the tests of what
// outlives it:
//
//     wince_starting_program DEVICE PIDS
//
// starts \apart.exe (apart), \shared.exe (sharing its terminal) and
// \letgo.exe (to outlive it) from the device folder, writes their process ids
// into the file PIDS, one a line, and returns from main once its input ends.
#include "wince/DeviceFolder.h"
#include "wince/Files.h"
#include "wince/Processes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    wince::SetDeviceFolder(argv[1]);
    const std::filesystem::path pids = argv[2];
    const std::filesystem::path writing = pids.string() + ".tmp";
    {
        std::ofstream out(writing);
        const struct {
            const wchar_t* program;
            DWORD flags;
        } programs[] = {{L"\\apart.exe", 0},
                        {L"\\shared.exe", wince::kShareTerminal},
                        {L"\\letgo.exe", wince::kOutliveThisProgram}};
        for (const auto& [program, flags] : programs) {
            PROCESS_INFORMATION info{};
            if (!CreateProcess(program, nullptr, nullptr, nullptr, FALSE, flags, nullptr, nullptr, nullptr, &info)) {
                return 1;
            }
            out << info.dwProcessId << '\n';
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
    }
    std::filesystem::rename(writing, pids);
    char ignored[64];
    while (::read(0, ignored, sizeof ignored) > 0) {
    }
    return 0;
}
