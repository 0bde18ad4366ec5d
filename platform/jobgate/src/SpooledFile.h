// A job from the spool file is taken at the host's close: the file is moved
// aside, in its folder, to a name of the server's own ("ktrdata.prn.job-
// 000042", numbered in the order taken), which no host writes by name, so
// that whatever a host does next at the spool name (writes it over, appends,
// moves a file into place, links or changes it) is a new file and a new job.
// The spool record (SpoolRecord.h) names each file taken so. The job stays in
// its taken file until the job road is done with it; what a quit, a kill or a
// power cut leaves taken is printed at the next start, oldest first, from the
// label after the last one on the card.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jobgate {

// Where the spool file of a Windows CE path lies: its folder, and its name as
// the settings give it; none for a path that leads out of the device folder.
struct SpoolPlace {
    std::filesystem::path folder;
    std::string name;
};
std::optional<SpoolPlace> SpoolPlaceOf(std::wstring_view cePath);

class SpoolRecord;

struct SpooledFile {
    std::filesystem::path path; // the taken file
    unsigned long number = 0;   // its place in the order taken
    // Its labels printed before this run (by a run a kill, a power cut or
    // the engine ended): it goes on after them.
    long long labelsBefore = 0;
    // Where its steps are recorded: the record it was taken in.
    std::shared_ptr<SpoolRecord> record;
};

// The taken file's name for a spool file's name and a number, and the number
// of a name that is one ("ktrdata.prn.job-000042": 42).
std::string TakenName(std::string_view spoolName, unsigned long number);
std::optional<unsigned long> TakenNumber(std::string_view entry, std::string_view spoolName);

enum class SpoolRemoval { Removed, NotThere, Failed };

// Removes the taken file of a job done with (the record says so first).
SpoolRemoval RemoveSpooled(const SpooledFile& file);

} // namespace jobgate
