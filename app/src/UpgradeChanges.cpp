#include "UpgradeChanges.h"

#include "PanelLog.h"
#include "TovraSupport.h"

#include "wince/Errors.h"
#include "wince/Utf8.h"

namespace app {

namespace {

// Where an upgrade changes anything: the folders' own files first, then the
// card's root, which holds the folders an upgrade may make.
constexpr const wchar_t* kUpgradedFolders[] = {L"\\SD\\Safe", L"\\SD\\Boot", L"\\SD\\UPGRADE", L"\\SD\\Store",
                                               L"\\SD"};

} // namespace

UpgradeChanges::~UpgradeChanges()
{
    PutBack();
}

bool UpgradeChanges::NoteFile(const CString& cePath)
{
    std::optional<wince::KeptName> kept = wince::KeptName::Keep(cePath.GetString());
    if (!kept) {
        CString line;
        line.Format(L"Upgrade stopped: %s cannot be kept to put back on failure (error %lu)", cePath.GetString(),
                    static_cast<unsigned long>(GetLastError()));
        PanelLog(line);
        return false;
    }
    m_noted.push_back({cePath, std::move(*kept)});
    return true;
}

bool UpgradeChanges::NoteFiles(const CString& folder, const CArray<CString>& entries)
{
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        if (!NoteFile(folder + TovraSupport::getOnlyFileName(entries[i]))) {
            return false;
        }
    }
    return true;
}

bool UpgradeChanges::NoteFolder(const CString& cePath)
{
    // Noted by its name, without the "\" that ends it.
    CString name = cePath;
    while (name.GetLength() > 1 && name[name.GetLength() - 1] == L'\\') {
        name.Truncate(name.GetLength() - 1);
    }
    return NoteFile(name);
}

void UpgradeChanges::PutBack()
{
    for (auto noted = m_noted.rbegin(); noted != m_noted.rend(); ++noted) {
        if (!noted->kept.PutBack()) {
            PanelLog(L"Upgrade failed: " + noted->path + L" could not be put back as it was");
        }
    }
    m_noted.clear();
}

void UpgradeChanges::Keep()
{
    for (const Noted& noted : m_noted) {
        // A record left would undo the change at the next start.
        if (!noted.kept.Drop()) {
            PanelLog(L"Upgrade: what was kept of " + noted.path + L" could not be removed");
        }
    }
    m_noted.clear();
}

void UpgradeChanges::PutBackLeftByAnEarlierRun()
{
    for (const wchar_t* folder : kUpgradedFolders) {
        for (const std::string& name : wince::KeptName::PutBackLeft(folder)) {
            PanelLog(L"An upgrade cut short was undone: " + CString(folder) + L"\\" +
                     CString(wince::FromUtf8(name).c_str()) + L" put back");
        }
    }
}

} // namespace app
