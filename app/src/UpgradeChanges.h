// What an upgrade from USB changes on the device, each change noted before it
// is made, so that an upgrade that stops leaves the device as it found it:
// every noted file back as it was, or gone again when there was none, and
// every folder the upgrade made removed, the last change undone first. A
// file is kept beside itself on the card (wince/KeptFiles.h), never in
// memory, so a file of any size can be put back; an upgrade cut short by a
// kill is put back at the next start. What the application installer itself
// changes is the installer's own.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include "wince/KeptFiles.h"

#include <vector>

namespace app {

class UpgradeChanges {
public:
    UpgradeChanges() = default;
    // An upgrade neither kept nor put back by now stopped on the way: put back.
    ~UpgradeChanges();
    UpgradeChanges(const UpgradeChanges&) = delete;
    UpgradeChanges& operator=(const UpgradeChanges&) = delete;

    // Before a file is written, replaced, renamed or deleted. False, with a
    // line in the panel's log, when what stands there cannot be kept: the
    // upgrade must not go on.
    [[nodiscard]] bool NoteFile(const CString& cePath);
    // NoteFile for each entry's name (a name, or the last name of a path) in
    // the folder, which ends in "\", as TovraSupport::CopyFiles names them.
    [[nodiscard]] bool NoteFiles(const CString& folder, const CArray<CString>& entries);
    // Before a folder is made.
    [[nodiscard]] bool NoteFolder(const CString& cePath);

    // Undoes every noted change, the last first, logging each that cannot be
    // undone; nothing stays noted.
    void PutBack();
    // The upgrade is done: every change stays, and nothing stays noted.
    void Keep();

    // At start-up: puts back what an upgrade cut short by a kill or a power
    // cut left noted, with a line in the panel's log.
    static void PutBackLeftByAnEarlierRun();

private:
    struct Noted {
        CString path;
        wince::KeptName kept;
    };
    std::vector<Noted> m_noted;
};

} // namespace app
