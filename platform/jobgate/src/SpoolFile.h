// The spool file as a host port: a host writes a job into it and closes it;
// the server takes the file whole (and removes it, so it prints once) at
// start and whenever a host closes it or moves it into place, and a file
// that a host still has open to write only once it has closed it.
#pragma once

#include "PortEvents.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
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
    // While held, the file waits; letting go takes it when it came meanwhile.
    void Hold(bool held);

private:
    void FolderChanged();
    // Takes every file that answers to the spool file's name and that no
    // host has open to write.
    void Take();
    // Prints the open file and removes it; false when it is still there.
    bool TakeFile(int fd, const std::filesystem::path& file);
    bool RemoveTaken(const std::filesystem::path& file, const struct stat& taken);
    // Moves a name that cannot be taken (a link, a folder, a pipe) out of the
    // way, with a log line; false when it stays.
    bool SetAside(const std::filesystem::path& file, int error);

    PortEvents m_events;
    std::wstring m_cePath;
    std::string m_name; // for the log
    int m_notify = -1;
    int m_source = 0;
    bool m_held = false;
};

} // namespace jobgate
