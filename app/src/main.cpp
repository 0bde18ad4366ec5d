// TovraII: the printer panel's main program.
#include "wince/DeviceFolder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    wince::ConfigureDeviceFolder(argc, argv);
    wince::EnsureDeviceFolder();
    std::printf("TovraII: device folder %s is ready; the main window is not built yet.\n",
                wince::DeviceFolder().c_str());
    return 0;
}
