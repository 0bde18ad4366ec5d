// What stood at a name before a change, kept so that the change can be undone
// whole, whatever the files' size. A record beside the name in its folder
// keeps it: for a file, a second name of the same file, ".NAME.kept-PID-N"
// (a hard link: no byte is copied or held in memory); for a name that was
// free, an empty ".NAME.free-PID-N". Putting back renames the kept file over
// the name in one step, or removes what the change made there; keeping the
// change drops the record. No link is followed: a link at the name is kept
// as the link. Records whose process is gone (killed, or the power failed,
// in the middle of a change) are put back by PutBackLeft.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wince {

class KeptName {
public:
    // Keeps what stands at the Windows CE path. None, with the last-error
    // code set, when it cannot be kept: the change must not be made. A
    // folder at the name, or a name whose folder is missing or a link (where
    // no change can be made either), is left as it is: nothing to put back.
    static std::optional<KeptName> Keep(std::wstring_view cePath);

    // The name as it was kept, the record gone; false with the last-error
    // code set when it cannot be (the record then stays). A folder the
    // change made at a free name goes when it is empty.
    bool PutBack() const;
    // The change stays; the record goes.
    bool Drop() const;

    // Puts back every record in the Windows CE folder whose process is
    // gone, the last made first; a record of this process counts as gone,
    // since no change is under way as a program starts. The names put back.
    static std::vector<std::string> PutBackLeft(std::wstring_view ceFolder);

private:
    enum class Was { File, Free, Untouched };
    KeptName(std::filesystem::path path, std::string record, Was was)
        : m_path(std::move(path)), m_record(std::move(record)), m_was(was)
    {
    }

    std::filesystem::path m_path; // the name, as the change finds it
    std::string m_record;         // its record's name in the same folder
    Was m_was;
};

} // namespace wince
