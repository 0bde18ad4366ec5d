// The spool file as a host port: a host writes a job into it and closes it;
// the server reads the file whole at start and whenever a host closes it or
// moves it into place (a file that a host still has open to write only once
// it has closed it), and hands the job on with the file, which stays until
// the job is done with (SpooledFile). A file the server has taken already is
// not read again while it stays as it was.
#pragma once

#include "PortEvents.h"
#include "SpooledFile.h"

#include <filesystem>
#include <optional>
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
    // Takes every file that answers to the spool file's name, that no host
    // has open to write and that is not known already.
    void Take();
    // Takes the file at the name once; true when the name may hold another
    // job by now (the file was removed or set aside).
    bool TakeOne();
    bool Known(const struct stat& file) const;
    // Hands the open file's job on; a file that holds no job it can take
    // (none, or too large, or not read whole) is removed.
    bool TakeFile(int fd, const std::filesystem::path& path, const struct stat& file);
    // False, with a log line, when the file stays.
    bool Remove(const SpooledFile& file);
    // Moves a name that cannot be taken (a link, a folder, a pipe) out of the
    // way, with a log line; false when it stays.
    bool SetAside(const std::filesystem::path& file, int error);

    PortEvents m_events;
    std::wstring m_cePath;
    std::string m_name; // for the log
    int m_notify = -1;
    int m_source = 0;
    bool m_held = false;
    bool m_taking = false;
    // A file that holds no job and could not be removed: not read again
    // while it stays as it is.
    std::optional<SpooledFile> m_leftAsItIs;
};

} // namespace jobgate
