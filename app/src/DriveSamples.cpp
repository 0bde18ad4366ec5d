/*
 * Supplies one built-in sample label file and copies it onto the drive mapped from the device path
 * \Hard Disk. DriveIsNew reports whether that drive's mapped folder does not exist yet.
 * InstallDriveSamples writes each sample there with WriteNewFile, reports every failure on stderr
 * and carries on with the rest.
 */
#include "DriveSamples.h"

#include "NewFile.h"

#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"

#include <iostream>
#include <optional>

namespace app {

namespace {

namespace fs = std::filesystem;

// Name and contents of each sample file; DriveSamples returns this whole table and
// InstallDriveSamples writes every entry.
constexpr DriveSample kSamples[] = {
    {"sample.zpl", R"(^XA
^FX A 4 x 6 inch shipping label at 300 dpi (1200 x 1800 dots, upright): a
^FX Code 128 of the parcel number and a QR code of its tracking address.
^CF0,45
^FO45,45^GB1110,1710,6^FS
^FO45,300^GB1110,6,6^FS
^FO80,80^A0N,90,72^FDTOVRA FREIGHT^FS
^FO80,200^A0N,45,36^FD12 Harbour Road, Dock 4, Portmere^FS
^FO80,350^A0N,50,40^FDSHIP TO:^FS
^FO80,420^A0N,70,56^FDMARA OKAFOR^FS
^FO80,510^A0N,50,40^FD88 Linden Street, Ashby^FS
^FO80,760^GB450,180,4^FS
^FO110,825^A0N,50,40^FDWEIGHT 4.2 KG^FS
^BY9
^FO880,600^BQN,2,9^FDQA,HTTPS://TRACK.TOVRA.EXAMPLE/PKG20260307^FS
^FO45,1040^GB1110,6,6^FS
^BY6,2.5,400
^FO230,1150^BCN,400,Y,N,N^FDPKG20260307^FS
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
    // Also false when the path cannot be mapped, so a drive that cannot be mapped is never treated
    // as new.
    const std::optional<fs::path> drive = wince::MapCePath(L"\\Hard Disk");
    return drive && !wince::NameExists(*drive);
}

bool InstallDriveSamples()
{
    const std::optional<fs::path> drive = wince::MapCePath(L"\\Hard Disk");
    if (!drive) return false;
    // One failed sample does not stop the others; the result is true only if every write
    // succeeded.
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
