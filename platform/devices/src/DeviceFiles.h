// Files of the simulated devices in the device folder: whole-file reads,
// atomic replacement, change stamps and the devices' log.
#pragma once

#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace devices {

// A device's own file is read with wince::ReadDeviceFile: what cannot be
// used is set aside, and one that cannot be read is left as it is, and the
// device writes nothing over it.
using wince::ReadDeviceFile;
using DeviceFileRead = wince::DeviceFileText::Outcome;

// Whether a line of a device's file, without its line end, reads whole.
using LineReads = std::function<bool(std::string_view line)>;
// A line of an ini file: blank, a comment, "[section]" or "key = value".
bool IniLineReads(std::string_view line);

// A device's own file (engine.ini, display.ini, ports.ini, conditions.txt)
// read as ReadDeviceFile reads it, the defaults applying to what it lacks.
// One found empty, or holding bytes lost as zeros, or ending in a line
// without its end that does not read whole (a power cut while it was
// written, or an edit) is named in devices.log (the line in problem), and
// only its whole lines are read, which its device writes again. A last line
// without its end that reads whole is kept: many editors save so.
wince::DeviceFileText ReadStateFile(const std::filesystem::path& path, std::string_view prefix,
                                    const LineReads& lineReads = IniLineReads);

// Writes a file beside the target, under a working name nothing else holds
// (wince/ReplacementFile.h), and renames it over the target once it is on
// the card, so that a reader sees the old or the new contents, never a mix,
// also after a power cut on a card that does not order the two; true once
// the new name is on the card too.
bool ReplaceFile(const std::filesystem::path& path, std::string_view contents);

// Makes a device's file that was missing, as ReplaceFile writes, unless a
// file stands at the name by the time it is written: one a user saved while
// the device bound is theirs, and is read rather than written over. Written
// is on the card, the file and its name.
using wince::NewFile;
NewFile PlaceNewFile(const std::filesystem::path& path, std::string_view contents);

// What tells that a file changed since it was last read or written.
struct FileStamp {
    bool exists = false;
    std::int64_t modifiedNs = 0;
    std::uintmax_t size = 0;
    std::uintmax_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::filesystem::path& path);

// A file of the device folder that a device reads, with the stamp it had then.
struct WatchedFile {
    std::filesystem::path path;
    FileStamp stamp;

    bool Changed() const { return StampOf(path) != stamp; }
    void Noted() { stamp = StampOf(path); }
};

// Appends a line to "devices.log" of the folder.
using wince::LogDeviceProblem;

} // namespace devices
