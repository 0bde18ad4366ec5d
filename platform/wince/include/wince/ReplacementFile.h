// A new file written beside its target and then put in the target's place in
// one rename, so that a reader sees the old file or the new one, whole. It is
// made under a working name that nothing else holds, ".NAME.tmp-PID-N", made
// with O_EXCL: a name already taken (a folder, a pipe, a link, a file a
// writer killed before left) is passed by for the next count, so that what
// stands at one name can neither stop a save nor be written through. Nothing
// on its way below the device folder is reached through a link. Its writer
// holds a lock (flock) on it until it has its name, which is how a sweep
// tells a file being written from one that a kill left.
#pragma once

#include "wince/LinkFreeFiles.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace wince {

class ReplacementFile {
public:
    // fd() is -1, with errno set, when no file can be made beside target.
    explicit ReplacementFile(const std::filesystem::path& target, mode_t mode = 0666);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int fd() const { return m_fd; }
    // Appends bytes; false with errno set when they did not all go.
    bool Write(std::string_view bytes);

    enum class Sync {
        Data, // on disk before it takes the target's place, and its name after:
              // the target is never lost to a power cut, nor the new one once in place
        None  // a file made again whenever it is lost, or synced by its writer
    };
    // Renames the file over the target, whatever stands there but a folder:
    // a link there is replaced, not followed. False with errno set, and the
    // working file gone, when it fails (also when the folder's sync fails
    // after the rename).
    bool Commit(Sync sync = Sync::Data);
    // Moves the file into place only while the target's name is free (on a
    // file system with neither a rename that keeps what stands there nor
    // links, as far as a look just before can tell): Stood when something
    // stands there by then (it stays as it is). The
    // file and, once it is placed, its folder are synced: Written is on the
    // card. The working file is gone either way.
    NewFile Place();

private:
    void Close();
    void RemoveWorkingFile();

    int m_folder = -1;
    std::filesystem::path m_name;
    std::filesystem::path m_temp;
    int m_fd = -1;
};

// Removes from folder the working files that replacements left unfinished
// (killed, or the power failed, in the middle of a copy): each
// ".NAME.tmp-PID-N" of a NAME that isOurs takes (every NAME when it is empty)
// that no writer holds any more, whatever process ID it names. One being
// written stays, and so does a link, a pipe or a folder of such a name.
void RemoveLeftReplacements(const std::filesystem::path& folder,
                            const std::function<bool(std::string_view name)>& isOurs = {});

} // namespace wince
