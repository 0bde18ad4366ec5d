// The spool folder's record of the jobs the print server took: a file of its
// own beside the spool file ("ktrdata.prn.taken"), one line a step, on the
// card before the step it records counts. Only a taken file this record names
// is the server's (a user's file at a taken name is not); it says how far a
// job printed, so that the next start goes on after its last label, and
// which jobs are done with, so that none prints twice.
#pragma once

#include "wince/WinTypes.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace jobgate {

// What the record says of one taken job.
struct RecordedJob {
    // The taken file is the server's: its name was free and recorded before
    // the file was moved there, and the move was not undone.
    bool taken = false;
    // Done with (printed, cancelled, or holding nothing to print): never
    // printed again, and its file may go.
    bool ended = false;
    // How far it printed: labels done before the run that printed last, and
    // the engine's number of that run's first label; or, for a job the
    // engine failed, the labels done in all (firstLabel 0).
    long long labelsBefore = 0;
    DWORD firstLabel = 0;
};

// How far a recorded job printed: its labels before its last run, and those
// of that run on the card, one after another from its first.
long long LabelsPrinted(const RecordedJob& job);

class SpoolRecord {
public:
    // The record of spoolName in the folder, made when there is none; null,
    // with why in problem, when one stands there that cannot be read or is
    // no record of this program's (it is left as it is).
    static std::shared_ptr<SpoolRecord> Open(const std::filesystem::path& folder, const std::string& spoolName,
                                             std::string& problem);
    ~SpoolRecord();
    SpoolRecord(const SpoolRecord&) = delete;
    SpoolRecord& operator=(const SpoolRecord&) = delete;

    // The record's own name beside the spool file.
    static std::string NameFor(const std::string& spoolName);

    const std::map<unsigned long, RecordedJob>& Jobs() const { return m_jobs; }
    std::optional<RecordedJob> Job(unsigned long number) const;
    unsigned long HighestNumber() const { return m_jobs.empty() ? 0 : m_jobs.rbegin()->first; }

    // Each a line, false with errno set when it did not reach the file. On
    // the card before it returns where the step needs it: a name is recorded
    // before a file is moved there, a job's first label before the labels
    // are committed, and a cancel before its file goes.
    bool Taking(unsigned long number);
    bool NotTaken(unsigned long number);
    bool LabelsFrom(unsigned long number, long long labelsBefore, DWORD firstLabel);
    bool LabelsDone(unsigned long number, long long labels);
    bool Ended(unsigned long number, bool onTheCardFirst);

    // Written anew with the jobs kept alone, when the lines of jobs gone make
    // up most of it; the old record stays whole until the new one is.
    void Compact(const std::map<unsigned long, RecordedJob>& kept);
    std::size_t Size() const { return m_size; }

private:
    SpoolRecord(std::filesystem::path folderPath, int folder, std::string name, int fd);
    bool Append(const std::string& line, bool onTheCardFirst);
    // Reads the lines; false with why for a file that is not this record.
    bool Read(std::string& problem);

    std::filesystem::path m_folderPath;
    int m_folder; // kept open: the folder the record was read in
    std::string m_name;
    int m_fd;
    std::size_t m_size = 0;
    std::map<unsigned long, RecordedJob> m_jobs;
};

// The jobs the record in the folder holds, read as they stand (none when
// there is no record, or it cannot be read): for the server's end, which
// changes nothing.
std::map<unsigned long, RecordedJob> ReadRecordedJobs(const std::filesystem::path& folder, const std::string& spoolName);

// The text of a record that holds jobs, as Compact writes it: for a test
// that lays a card with many jobs taken.
std::string RecordText(const std::map<unsigned long, RecordedJob>& jobs);

} // namespace jobgate
