/*
 * Runs an upgrade's file changes through a journalled wince::ChangeSet kept on the journal path,
 * and writes each outcome to the panel log. The steps go in order: Begin, then staging with
 * MakeFolder, CopyIn, WriteIn and RemoveIn, then Apply and Commit; PutBack rolls the staged set
 * back. Each failing step logs a reason with the system error code through Stopped and returns
 * false. SettleLeftByAnEarlierRun deals with a journal left by an earlier start and logs its
 * report through the same LogReport as PutBack.
 */
#include "UpgradeChanges.h"

#include "PanelLog.h"
#include "TovraSupport.h"
#include "UpgradePlaces.h"

#include "wince/Errors.h"
#include "wince/Utf8.h"

namespace app {

namespace {

using upgrade_places::kJournal;

// A path below the device folder ("SD/Safe/a.bin") as the panel names it.
CString CePath(const std::string& path)
{
    // Adds a leading backslash and turns forward slashes into backslashes: "SD/Safe/a.bin" becomes
    // "\SD\Safe\a.bin".
    CString named = L"\\" + CString(wince::FromUtf8(path).c_str());
    named.Replace(L'/', L'\\');
    return named;
}

// "1 name as it was" / "3 names as they were", and the first of them.
void LogPutBack(const std::vector<std::string>& putBack, const CString& prefix)
{
    // When nothing was put back, no line is written.
    if (putBack.empty()) {
        return;
    }
    CString line;
    if (putBack.size() == 1) {
        line.Format(L"1 name as it was: %s", CePath(putBack.front()).GetString());
    } else {
        // Only the first name is shown, so a report with thousands of names stays one line.
        line.Format(L"%lu names as they were, %s among them", static_cast<unsigned long>(putBack.size()),
                    CePath(putBack.front()).GetString());
    }
    PanelLog(prefix + line);
}

// What the user can do about a journal the start does not follow.
CString WayOut(const wince::ChangeReport& report)
{
    const CString journal = kJournal;
    // The path of the journal's copy, named in the advice below.
    const CString copy = wince::ChangeSet::CopyOf(kJournal).c_str();
    switch (report.notFollowed) {
    case wince::ChangeReport::NotFollowed::Unreadable:
        // The advice depends on whether a readable copy of the journal can be followed: with one,
        // removing the journal alone is enough.
        if (report.copyFollows) {
            return L"To put back what the upgrade set aside, remove " + journal + L" (only it): the next start "
                   L"then puts the old files back from " + copy + L".";
        }
        return L"No readable copy of it proves the files it set aside this card's: they stay under the hidden "
               L"names below. Put them back by hand, or upgrade anew once " + journal + L" and " + copy +
               L" are removed.";
    case wince::ChangeReport::NotFollowed::NamesMore:
        return L"No upgrade wrote it as it stands: remove " + journal + L" and " + copy +
               L" for an upgrade to begin.";
    case wince::ChangeReport::NotFollowed::NotThisCards:
        return L"It is not this card's (a card cloned, or a folder restored from a backup): remove " + journal +
               L" and " + copy + L" for an upgrade to begin.";
    // No gives an empty text; LogReport only calls WayOut for the other cases.
    case wince::ChangeReport::NotFollowed::No: break;
    }
    return CString();
}

// What settling or undoing did: how many names are as they were (an upgrade
// may hold thousands) and each that changed since, under the prefix; each
// problem; a journal not followed, with what stands and what the user can
// do; and each file left at a name like the upgrade's own.
void LogReport(const wince::ChangeReport& report, const CString& prefix)
{
    LogPutBack(report.putBack, prefix);
    for (const std::string& path : report.changedSince) {
        PanelLog(prefix + CePath(path) + L" changed since the upgrade and stays as it is");
    }
    for (const std::string& problem : report.problems) {
        // Problems carry no prefix; each is written as its own line.
        PanelLog(L"Upgrade not yet settled, the next start tries again: " + CString(wince::FromUtf8(problem).c_str()));
    }
    // The reason, the journal's path and the way out all go on one line.
    if (report.notFollowed != wince::ChangeReport::NotFollowed::No) {
        PanelLog(L"An upgrade's journal is not followed: " + CePath(report.journal) + L": " +
                 CString(wince::FromUtf8(report.why).c_str()) +
                 L". Nothing is touched: the card may be part old, part new, and no upgrade begins. " +
                 WayOut(report));
    }
    for (const std::string& path : report.leftAlone) {
        PanelLog(CePath(path) + L" stays as it is: named like an upgrade's hidden file, it is proven one by no "
                                L"journal this start follows");
    }
}

} // namespace

// Every step works on one change set bound to the journal path.
UpgradeChanges::UpgradeChanges() : m_set(kJournal) {}

// Always returns false, so each step can be written as "m_set.X() || Stopped(...)" and return the
// failure while logging it.
bool UpgradeChanges::Stopped(const CString& what)
{
    CString line;
    line.Format(L"Upgrade stopped: %s (error %lu)", what.GetString(), static_cast<unsigned long>(GetLastError()));
    PanelLog(line);
    return false;
}

bool UpgradeChanges::Begin()
{
    // Stopped runs only when Begin fails; the log line says an earlier journal still stands.
    return m_set.Begin() || Stopped(L"the journal of an earlier upgrade stands (" + CString(kJournal) +
                                    L"): the start before told why in this log");
}

bool UpgradeChanges::MakeFolder(const CString& folder)
{
    return m_set.MakeFolder(folder.GetString()) || Stopped(folder + L" cannot be made a folder");
}

std::optional<bool> UpgradeChanges::Holds(const CString& folder, const CString& name)
{
    const std::optional<bool> holds = m_set.Holds(folder.GetString(), name.GetString());
    // An empty result means the lookup itself failed. It is logged and still returned, so the
    // caller can tell a failure from an absent name.
    if (!holds) {
        Stopped(folder + name + L" cannot be looked for");
    }
    return holds;
}

UpgradeChanges::Copy UpgradeChanges::CopyIn(const CString& folder, const CString& name, const CString& source,
                                            CTovraPopupMsgDlg* progress)
{
    // The byte count is ignored: each finished chunk advances the dialog through
    // CopyProgressRoutine with CALLBACK_CHUNK_FINISHED. A null dialog shows no progress.
    const auto piece = [progress](std::uint64_t) {
        if (progress) {
            TovraSupport::CopyProgressRoutine({}, {}, {}, {}, 0, CALLBACK_CHUNK_FINISHED, nullptr, nullptr, progress);
        }
    };
    switch (m_set.CopyIn(folder.GetString(), name.GetString(), source.GetString(), piece)) {
    case wince::ChangeSet::Staged::Done: return Copy::Done;
    // An unreadable source is not logged here; only a failed write reaches Stopped.
    case wince::ChangeSet::Staged::SourceUnreadable: return Copy::NotReadable;
    case wince::ChangeSet::Staged::Failed: break;
    }
    Stopped(folder + name + L" cannot be written");
    return Copy::Failed;
}

bool UpgradeChanges::WriteIn(const CString& folder, const CString& name,
                             const std::function<bool(const std::wstring& path)>& write)
{
    return m_set.WriteIn(folder.GetString(), name.GetString(), write) || Stopped(folder + name + L" cannot be written");
}

bool UpgradeChanges::RemoveIn(const CString& folder, const CString& name)
{
    return m_set.RemoveIn(folder.GetString(), name.GetString()) || Stopped(folder + name + L" cannot be removed");
}

bool UpgradeChanges::Apply()
{
    return m_set.Apply() || Stopped(L"the new files cannot be put in place");
}

bool UpgradeChanges::Commit()
{
    return m_set.Commit() || Stopped(L"the upgrade cannot be made to last");
}

void UpgradeChanges::PutBack()
{
    // Whatever RollBack reports is logged under the "Upgrade undone" prefix.
    LogReport(m_set.RollBack(), L"Upgrade undone: ");
}

void UpgradeChanges::SettleLeftByAnEarlierRun()
{
    // Settles a journal that an earlier start left behind, within the upgrade's scope, and logs
    // the report.
    LogReport(wince::ChangeSet::Settle(kJournal, upgrade_places::Scope()), L"An upgrade cut short was undone: ");
}

} // namespace app
