#include "DriveSamples.h"

#include "NewFile.h"

#include "wince/DeviceFolder.h"

#include <iostream>
#include <optional>

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr DriveSample kSamples[] = {
    {"sample.zpl", R"(^XA
^FX A 4 x 6 inch shipping label: a Code 128 of the parcel number and a QR
^FX code of its tracking address.
^CF0,30
^FO30,30^GB752,1150,4^FS
^FO30,220^GB752,4,4^FS
^FO50,50^A0N,50,40^FDTOVRA FREIGHT^FS
^FO50,120^A0N,28,22^FD12 Harbour Road, Dock 4, Portmere^FS
^FO50,250^A0N,32,26^FDSHIP TO:^FS
^FO50,300^A0N,40,32^FDMARA OKAFOR^FS
^FO50,350^A0N,32,26^FD88 Linden Street, Ashby^FS
^FO50,540^GB300,120,3^FS
^FO70,585^A0N,30,24^FDWEIGHT 4.2 KG^FS
^FO480,470^BQN,2,6^FDQA,HTTPS://TRACK.TOVRA.EXAMPLE/PKG20260307^FS
^BY3,2.5,160
^FO80,760^BCN,160,Y,N,N^FDPKG20260307^FS
^XZ
)"},
};

} // namespace

std::span<const DriveSample> DriveSamples()
{
    return kSamples;
}

bool DriveIsNew()
{
    const std::optional<fs::path> drive = wince::MapCePath(L"\\Hard Disk");
    std::error_code error;
    return drive && !fs::exists(fs::symlink_status(*drive, error));
}

bool InstallDriveSamples()
{
    const std::optional<fs::path> drive = wince::MapCePath(L"\\Hard Disk");
    if (!drive) return false;
    bool all = true;
    for (const DriveSample& sample : kSamples) {
        if (!WriteNewFile(*drive / sample.name, sample.contents)) {
            std::cerr << "TovraII: cannot put the sample " << sample.name << " on the USB drive\n";
            all = false;
        }
    }
    return all;
}

} // namespace app
