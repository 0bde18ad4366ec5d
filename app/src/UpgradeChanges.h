// What an upgrade from USB changes on the device, each change noted before it
// is made, so that an upgrade that stops leaves the device as it found it:
// every noted file back with its bytes, or gone again when there was none,
// and every folder the upgrade made removed, the last change undone first.
// What the application installer itself changes is the installer's own.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <string>
#include <vector>

namespace app {

class UpgradeChanges {
public:
    // Before a file is written, replaced, renamed or deleted. One that is
    // there but cannot be read is logged: it cannot be put back.
    void NoteFile(const CString& cePath);
    // NoteFile for each entry's name (a name, or the last name of a path) in
    // the folder, which ends in "\", as TovraSupport::CopyFiles names them.
    void NoteFiles(const CString& folder, const CArray<CString>& entries);
    // Before a folder is made.
    void NoteFolder(const CString& cePath);
    // Undoes every noted change, the last first, logging each that cannot be
    // undone; nothing stays noted.
    void PutBack();

private:
    struct Before {
        CString path;
        bool folder = false;
        bool existed = false;
        std::string bytes{};
    };
    bool PutBack(const Before& before) const;

    std::vector<Before> m_before;
};

} // namespace app
