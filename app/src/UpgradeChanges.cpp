#include "UpgradeChanges.h"

#include "PanelLog.h"
#include "TovraSupport.h"

#include "wince/Errors.h"
#include "wince/Files.h"

namespace app {

namespace {

bool Missing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

} // namespace

void UpgradeChanges::NoteFile(const CString& cePath)
{
    Before before{.path = cePath};
    before.existed = wince::ReadWholeFile(cePath.GetString(), before.bytes);
    if (!before.existed && !Missing(GetLastError())) {
        PanelLog(L"Upgrade: " + cePath + L" cannot be read, so a failed upgrade cannot put it back");
        return;
    }
    m_before.push_back(std::move(before));
}

void UpgradeChanges::NoteFiles(const CString& folder, const CArray<CString>& entries)
{
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        NoteFile(folder + TovraSupport::getOnlyFileName(entries[i]));
    }
}

void UpgradeChanges::NoteFolder(const CString& cePath)
{
    const bool existed = GetFileAttributes(cePath) != INVALID_FILE_ATTRIBUTES;
    m_before.push_back({.path = cePath, .folder = true, .existed = existed});
}

void UpgradeChanges::PutBack()
{
    for (auto before = m_before.rbegin(); before != m_before.rend(); ++before) {
        if (!PutBack(*before)) {
            PanelLog(L"Upgrade failed: " + before->path + L" could not be put back as it was");
        }
    }
    m_before.clear();
}

bool UpgradeChanges::PutBack(const Before& before) const
{
    if (before.folder) {
        return before.existed || RemoveDirectory(before.path) || Missing(GetLastError());
    }
    if (!before.existed) {
        return DeleteFile(before.path) || Missing(GetLastError());
    }
    // A file the upgrade left as it was is not written again.
    std::string now;
    return (wince::ReadWholeFile(before.path.GetString(), now) && now == before.bytes) ||
           wince::WriteWholeFile(before.path.GetString(), before.bytes);
}

} // namespace app
