// Tovra2Diagnostics: the printer's diagnostics program.
#include "wince/DeviceFolder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    wince::ConfigureDeviceFolder(argc, argv);
    wince::EnsureDeviceFolder();
    std::printf("Tovra2Diagnostics: the diagnostics window is not built yet.\n");
    return 0;
}
