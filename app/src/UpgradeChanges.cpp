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
    CString named = L"\\" + CString(wince::FromUtf8(path).c_str());
    named.Replace(L'/', L'\\');
    return named;
}

// What undoing did: how many names are as they were (an upgrade may hold
// thousands), each that changed since and each problem by name.
void LogPutBack(const wince::ChangeReport& report, const CString& prefix)
{
    if (!report.putBack.empty()) {
        CString line;
        line.Format(L"%lu names as they were, %s among them", static_cast<unsigned long>(report.putBack.size()),
                    CePath(report.putBack.front()).GetString());
        PanelLog(prefix + line);
    }
    for (const std::string& path : report.changedSince) {
        PanelLog(prefix + CePath(path) + L" changed since the upgrade and stays as it is");
    }
    for (const std::string& problem : report.problems) {
        PanelLog(prefix + L"not yet whole, the next start tries again: " + CString(wince::FromUtf8(problem).c_str()));
    }
}

} // namespace

UpgradeChanges::UpgradeChanges() : m_set(kJournal) {}

bool UpgradeChanges::Stopped(const CString& what)
{
    CString line;
    line.Format(L"Upgrade stopped: %s (error %lu)", what.GetString(), static_cast<unsigned long>(GetLastError()));
    PanelLog(line);
    return false;
}

bool UpgradeChanges::Begin()
{
    return m_set.Begin() || Stopped(L"an earlier upgrade is not yet put back");
}

bool UpgradeChanges::MakeFolder(const CString& folder)
{
    return m_set.MakeFolder(folder.GetString()) || Stopped(folder + L" cannot be made a folder");
}

std::optional<bool> UpgradeChanges::Holds(const CString& folder, const CString& name)
{
    const std::optional<bool> holds = m_set.Holds(folder.GetString(), name.GetString());
    if (!holds) {
        Stopped(folder + name + L" cannot be looked for");
    }
    return holds;
}

UpgradeChanges::Copy UpgradeChanges::CopyIn(const CString& folder, const CString& name, const CString& source,
                                            CTovraPopupMsgDlg* progress)
{
    const auto piece = [progress](std::uint64_t) {
        if (progress) {
            TovraSupport::CopyProgressRoutine({}, {}, {}, {}, 0, CALLBACK_CHUNK_FINISHED, nullptr, nullptr, progress);
        }
    };
    switch (m_set.CopyIn(folder.GetString(), name.GetString(), source.GetString(), piece)) {
    case wince::ChangeSet::Staged::Done: return Copy::Done;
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
    LogPutBack(m_set.RollBack(), L"Upgrade undone: ");
}

void UpgradeChanges::SettleLeftByAnEarlierRun()
{
    LogPutBack(wince::ChangeSet::Settle(kJournal, upgrade_places::Scope()), L"An upgrade cut short was undone: ");
}

} // namespace app
