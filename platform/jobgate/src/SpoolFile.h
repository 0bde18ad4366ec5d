// The spool file as a host port: a host writes a job into it and closes it,
// or moves a file into place; the server takes the file at once, moving it
// aside to a name of its own (SpooledFile.h), so that the host's next write
// is a new file and a new job. A taken file is read once no process has it
// open to write (a host still writing through a descriptor it opened before
// the move) and the server does not hold jobs back, oldest first, and handed
// on with its file, where it stays until the job is done with. Taken files
// that an earlier run left are read before any new one.
#pragma once

#include "PortEvents.h"
#include "SpooledFile.h"

#include <filesystem>
#include <map>
#include <string>

namespace jobgate {

class SpoolFile {
public:
    explicit SpoolFile(PortEvents events);
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    // Takes the file (a Windows CE path) when it is there and watches its
    // folder; false, with a log line, when the folder cannot be watched.
    bool Watch(const std::wstring& cePath);
    // While held, taken files wait unread; letting go reads the next.
    void Hold(bool held);

private:
    // A file taken and not yet read; a process had it open to write when it
    // was looked at, so it waits for that process to close it.
    struct Taken {
        std::string name;
        bool awaitsClose = false;
    };

    void FolderChanged();
    // Moves each file that answers to the spool file's name aside.
    void TakeAll();
    void TakeEntry(const std::string& entry);
    // Reads the oldest taken files that can be read, while not held.
    void ReadTaken();
    void ReadOne(unsigned long number, const std::string& name);
    // Moves a name that cannot be taken (a link, a folder, a pipe) out of the
    // way, with a log line.
    void SetAside(const std::filesystem::path& file);
    // Removes a taken file that holds no job to print; a line when it stays.
    void Remove(const SpooledFile& file);

    PortEvents m_events;
    std::filesystem::path m_folder;
    std::string m_spoolName; // as the settings name it
    std::string m_name;      // for the log
    int m_notify = -1;
    int m_source = 0;
    bool m_held = false;
    bool m_reading = false;
    std::map<unsigned long, Taken> m_taken;
    // The number of the last file taken, or on the card as the watch began.
    unsigned long m_lastNumber = 0;
};

} // namespace jobgate
