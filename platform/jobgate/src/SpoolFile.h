// The spool file as a host port: a host writes a job into it and closes it,
// or moves a file into place; the server takes the file at once, moving it
// aside to a name of its own (SpooledFile.h), recorded before the move
// (SpoolRecord.h), so that the host's next write is a new file and a new job.
// Taken files are read in the order taken, each once no process has it open
// to write (a host still writing through a descriptor it opened before the
// move) and the server does not hold jobs back; each is on the card before
// it is handed on with its file, where it stays until the job is done with.
// Taken files that an earlier run left are read before any new one, and a
// file at a taken name that the record does not name is a user's: it is
// named in the log and left as it is. A folder removed, made again or
// replaced under the server, or events lost, have it look at the folder anew.
#pragma once

#include "PortEvents.h"
#include "SpooledFile.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace jobgate {

class SpoolRecord;

class SpoolFile {
public:
    explicit SpoolFile(PortEvents events);
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    // Takes the file (a Windows CE path) when it is there and watches its
    // folder; false, with a log line, when the folder cannot be watched or
    // its record cannot be read.
    bool Watch(const std::wstring& cePath);
    // While held, taken files wait unread; letting go reads the next.
    void Hold(bool held);

private:
    // A file taken and not yet read. A process had it open to write when it
    // was looked at (awaitsClose), so it waits for that process to close it;
    // or whether one has cannot be told (no lease), so it waits until it
    // has not changed for the idle time-out.
    struct Taken {
        std::string name;
        long long labelsBefore = 0;
        bool awaitsClose = false;
        std::optional<struct stat> lastSeen;
        std::chrono::steady_clock::time_point unchangedSince{};
    };

    void FolderChanged();
    // Watches the folder (and its parent, for the folder's name) and reads
    // its record and taken files; why not, when it cannot.
    std::string Arm();
    // The watch was lost (the folder removed, moved or replaced): watched
    // again as soon as the folder is there, with one log line.
    void ArmAgain();
    // Every taken file looked at anew (events were lost).
    void LookAgain();
    // The record's jobs whose files are there, and users' files at taken
    // names, from the folder's names.
    void LookAtFolder();
    // Moves each file that answers to the spool file's name aside.
    void TakeAll();
    void TakeEntry(const std::string& entry);
    // Reads the oldest taken files that can be read, in order, while not held.
    void ReadTaken();
    // Reads the taken file and hands its job on; false when it waits for a
    // writer.
    bool ReadOne(unsigned long number, Taken& taken);
    // The next taken files after number start on their way to the card while
    // the job before them prints, so that their own syncs before their first
    // labels find little left to write. A hint: each is still synced as it
    // is read.
    void StartWritingAhead(unsigned long number);
    // Whether a taken file whose writers cannot be told has not changed for
    // the idle time-out; if not, it is looked at again in a second.
    bool QuietLongEnough(Taken& taken, int fd);
    void StartQuietTimer();
    // Moves a name that cannot be taken (a link, a folder, a pipe) out of the
    // way, with a log line.
    void SetAside(const std::filesystem::path& file);
    // Logs a file at a taken name that is no job of the server's, once.
    void NameUsersFile(const std::string& name, const std::string& why);
    // Removes a taken file that holds no job to print; false, with a log
    // line, when it stays.
    bool Remove(const SpooledFile& file);

    PortEvents m_events;
    std::filesystem::path m_folder;
    std::string m_spoolName; // as the settings name it
    std::string m_name;      // for the log
    int m_notify = -1;
    int m_source = 0;
    int m_folderWatch = -1;
    int m_parentWatch = -1;
    bool m_lost = false; // the folder cannot be watched now; its return is awaited
    int m_quietTimer = -1;
    int m_quietSource = 0;
    std::chrono::seconds m_quietTime{};
    bool m_held = false;
    bool m_reading = false;
    std::shared_ptr<SpoolRecord> m_record;
    std::map<unsigned long, Taken> m_taken;
    // The number of the last name taken or seen at a taken name.
    unsigned long m_lastNumber = 0;
    // Whether the folder is synced since the last take: taken files are on
    // the card, names and all, before they are handed on.
    bool m_folderSynced = true;
    // The last taken file started on its way to the card ahead of its read.
    unsigned long m_writingAheadTo = 0;
    std::set<std::string> m_usersFilesNamed;
    bool m_noLeaseTold = false;
};

} // namespace jobgate
