// support_ops: sets or reads, through TovraSupport, what another program on
// the same device folder must find: the print speed, the energy density, the
// LCD contrast and the printer's clock. The panel's clock stands at one time
// in every run, so the printer's clock reads back just as it was set.
//
//     support_ops --device DIR set SPEED DENSITY CONTRAST YYYY-MM-DD HH:MM:SS
//     support_ops --device DIR get        prints the four the same way
#include "TovraSupport.h"

#include "devices/Devices.h"
#include "wince/DeviceFolder.h"
#include "wince/Time.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Set(char** args)
{
    tm clock{};
    if (std::sscanf(args[3], "%d-%d-%d", &clock.tm_year, &clock.tm_mon, &clock.tm_mday) != 3 ||
        std::sscanf(args[4], "%d:%d:%d", &clock.tm_hour, &clock.tm_min, &clock.tm_sec) != 3) {
        std::fprintf(stderr, "support_ops: not a time: %s %s\n", args[3], args[4]);
        return 2;
    }
    clock.tm_year -= 1900;
    clock.tm_mon -= 1;
    const bool done = TovraSupport::SetPrintSpeed(std::strtoul(args[0], nullptr, 10)) &&
                      TovraSupport::SetEnergyDensity(std::strtod(args[1], nullptr)) &&
                      TovraSupport::setCurrentContrast(std::atoi(args[2])) && TovraSupport::SetRTCData(clock);
    return done ? 0 : 1;
}

int Get()
{
    tm clock{};
    if (!TovraSupport::GetRTCData(clock)) return 1;
    const auto speed = static_cast<unsigned long>(TovraSupport::GetPrintSpeed());
    std::printf("%lu %.2f %d %04d-%02d-%02d %02d:%02d:%02d\n", speed, TovraSupport::GetEnergyDensity(),
                TovraSupport::getCurrentContrast(), clock.tm_year + 1900, clock.tm_mon + 1, clock.tm_mday,
                clock.tm_hour, clock.tm_min, clock.tm_sec);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    wince::ConfigureDeviceFolder(argc, argv);
    wince::SetClock(std::make_shared<wince::ManualClock>(SYSTEMTIME{2026, 3, 6, 7, 9, 5, 4, 0}));
    devices::InstallDevices();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "set" && argc == 7) return Set(argv + 2);
    if (command == "get" && argc == 2) return Get();
    std::fprintf(stderr, "usage: support_ops --device DIR set SPEED DENSITY CONTRAST YYYY-MM-DD HH:MM:SS | get\n");
    return 2;
}
