// A program that starts others as the panel does, for the tests of what
// outlives it:
//
//     wince_starting_program DEVICE PIDS
//
// starts \letgo.exe (to outlive it; first, as a program let go ends what
// the others left), \apart.exe (apart) and \shared.exe (sharing its
// terminal) from the device folder, writes the process ids of the last two
// and then the first into the file PIDS, one a line, and returns from main
// once its input ends.
#include "wince/DeviceFolder.h"
#include "wince/Files.h"
#include "wince/Processes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    wince::SetDeviceFolder(argv[1]);
    const std::filesystem::path pids = argv[2];
    const std::filesystem::path writing = pids.string() + ".tmp";
    {
        const struct {
            const wchar_t* program;
            DWORD flags;
        } programs[] = {{L"\\letgo.exe", wince::kOutliveThisProgram},
                        {L"\\apart.exe", 0},
                        {L"\\shared.exe", wince::kTakesTheTerminal}};
        std::string letGo;
        std::string others;
        for (const auto& [program, flags] : programs) {
            PROCESS_INFORMATION info{};
            if (!CreateProcess(program, nullptr, nullptr, nullptr, FALSE, flags, nullptr, nullptr, nullptr, &info)) {
                return 1;
            }
            (flags == wince::kOutliveThisProgram ? letGo : others) += std::to_string(info.dwProcessId) + "\n";
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
        std::ofstream(writing) << others << letGo;
    }
    std::filesystem::rename(writing, pids);
    char ignored[64];
    while (::read(0, ignored, sizeof ignored) > 0) {
    }
    return 0;
}
