// What an upgrade from USB changes on the card, made whole or not at all
// (wince/ChangeSet.h): each new file written beside its place first, every
// change noted in one journal, then the files moved in, the old ones set
// aside on the card (never held in memory or copied, so a file of any size
// can be put back). Removing the journal, once the boot loader's markers
// are armed, is the one moment the upgrade is done. An upgrade that stops
// before puts everything back; one a kill or a power cut ended is put back by
// the next start, from what the card holds. An old file goes back only over
// what the upgrade put there: a file changed since stays, and the panel's
// log names it. What the application installer itself changes is the
// installer's own.
#pragma once

#include "mfc/CString.h"

#include "wince/ChangeSet.h"

#include <functional>
#include <optional>

class CTovraPopupMsgDlg;

namespace app {

class UpgradeChanges {
public:
    UpgradeChanges();
    UpgradeChanges(const UpgradeChanges&) = delete;
    UpgradeChanges& operator=(const UpgradeChanges&) = delete;

    // Each is false, with a line in the panel's log, when the upgrade must
    // stop. Begin: an earlier upgrade could not be put back yet.
    [[nodiscard]] bool Begin();
    // A folder the upgrade needs, made when missing.
    [[nodiscard]] bool MakeFolder(const CString& folder);
    // Whether the folder holds name; none, with a line in the panel's log,
    // when the card cannot tell.
    [[nodiscard]] std::optional<bool> Holds(const CString& folder, const CString& name);
    // The file source copied into the folder as name, its progress shown in
    // the pop-up when there is one. NotReadable when the source cannot be
    // read: nothing changes, and the upgrade may go on.
    enum class Copy { Done, NotReadable, Failed };
    [[nodiscard]] Copy CopyIn(const CString& folder, const CString& name, const CString& source,
                              CTovraPopupMsgDlg* progress = nullptr);
    // The file name in the folder, written by write at the path it is given.
    [[nodiscard]] bool WriteIn(const CString& folder, const CString& name,
                               const std::function<bool(const std::wstring& path)>& write);
    [[nodiscard]] bool RemoveIn(const CString& folder, const CString& name);
    // What was copied, written or removed so far put in place.
    [[nodiscard]] bool Apply();
    // Apply, and the upgrade done: every change stays.
    [[nodiscard]] bool Commit();
    // Every change undone, each that cannot be in the log (the next start
    // then tries again).
    void PutBack();

    // At start-up: puts back what an upgrade cut short by a kill or a power
    // cut changed, with a line in the panel's log for each name; or, after
    // one that was done, removes what it set aside.
    static void SettleLeftByAnEarlierRun();

private:
    bool Stopped(const CString& what);

    wince::ChangeSet m_set;
};

} // namespace app
