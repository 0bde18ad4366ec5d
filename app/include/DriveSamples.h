// The sample label files on the USB drive that TovraII's device folder starts
// with, so that a newcomer has something to print from the USB flash drive
// page.
#pragma once

#include <span>
#include <string_view>

namespace app {

struct DriveSample {
    const char* name; // on the drive, "\Hard Disk\<name>"
    std::string_view contents;
};

// The samples, each a label script file.
std::span<const DriveSample> DriveSamples();

// Whether the first USB drive is still to be made: the samples go only onto
// a drive this run makes, so that a later run never brings back a sample the
// user deleted.
bool DriveIsNew();

// Copies each sample onto the drive where no file of its name is; never over
// a file that is there. False, with a line on stderr, when one could not be
// written.
bool InstallDriveSamples();

} // namespace app
