// The upgrade from a USB flash drive: the installed and the new versions
// confirmed by the user, then the safe-area files, the application installer
// and the boot files put in place, the registry backed up, the boot loader's
// markers armed and the printer rebooted. Nothing is changed on the device
// before the user confirms; the upgrade is done in one moment, after the
// markers are armed, and one that stops before puts back what it changed
// (UpgradeChanges.h).
#include "CTovraMainWnd.h"

#include "CTovraMenuScrollingWnd.h"
#include "PanelLog.h"
#include "TovraSupport.h"
#include "UpgradeChanges.h"
#include "UpgradePlaces.h"

#include "bedrock/CEPrinter.h"
#include "keystore/WinReg.h"
#include "wince/Files.h"
#include "wince/Processes.h"

#include <initializer_list>

namespace {

constexpr UINT IDS_UPGRADE_TITLE = 1103; // "Upgrade from USB"
constexpr UINT IDS_QUIT = 1514;          // "= Quit"
constexpr UINT IDS_NO_USB_DRIVE = 2097;  // "No USB Drive Detected"
constexpr UINT IDS_NO_FILE_FOUND = 2115; // "No file Found"
constexpr UINT IDS_UPGRADE_FAILED = 2117; // "Upgrade failed"

using namespace app::upgrade_places;
constexpr const wchar_t* kUpgradeProgram = L"\\upgrade.exe";
constexpr const wchar_t* kUpgradeBootScript = L"\\boot-upgrade.bat";

// The drives an upgrade comes from: "\Hard Disk" and "\Hard Disk2".
constexpr int kFirstUpgradeDrive = 1;
constexpr int kLastUpgradeDrive = 2;

CString FirstExistingFolder(std::initializer_list<const wchar_t*> folders, bool (*exists)(const CString&))
{
    for (const wchar_t* folder : folders) {
        if (exists(folder)) {
            return folder;
        }
    }
    return CString();
}

bool UpgradeDrivePresent()
{
    for (int drive = kFirstUpgradeDrive; drive <= kLastUpgradeDrive; ++drive) {
        if (TovraSupport::USBDriveExists(drive)) {
            return true;
        }
    }
    return false;
}

bool FileFound(const wchar_t* path)
{
    // A missing folder (-1) is no file.
    return TovraSupport::doesFileExist(path) == 1;
}

// A folder that is a link: on a drive, it may lead anywhere.
bool IsLink(CString folder)
{
    while (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == L'\\') {
        folder.Truncate(folder.GetLength() - 1);
    }
    WIN32_FIND_DATA found;
    const HANDLE find = FindFirstFile(folder, &found);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(find);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A folder, or a link in a folder's place: found so that the link is told,
// not passed over in silence.
bool FolderOrLink(const CString& path)
{
    return TovraSupport::DirExists(path) || IsLink(path);
}

// The registry's backup, written as the new file at path.
bool SaveRegistry(const std::wstring& path)
{
    return RegSaveKey(HKEY_LOCAL_MACHINE, path.c_str(), nullptr) == ERROR_SUCCESS;
}

} // namespace

void CTovraMainWnd::UpgradeFromUSB()
{
    const CString title = TovraSupport::getLoadStringResource(IDS_UPGRADE_TITLE);
    if (!UpgradeDrivePresent()) {
        RunUpgradeDialog(this, CTovraErrMessageDlg::MSG_DLG_ICON_A, title,
                         TovraSupport::getLoadStringResource(IDS_NO_USB_DRIVE));
        return;
    }
    CString current;
    CString upgrade;
    if (!GetVersionStrings(current, upgrade)) {
        RunUpgradeDialog(nullptr, CTovraErrMessageDlg::MSG_DLG_ICON_A, title,
                         TovraSupport::getLoadStringResource(IDS_NO_FILE_FOUND) + L" Version.ini");
        return;
    }
    if (m_pScrollingWnd) {
        m_pScrollingWnd->SetDefaultHints();
        m_pScrollingWnd->BringWindowToTop();
        m_pScrollingWnd->ShowWindow(SW_SHOW);
    }
    // The drive's version texts are only ever arguments, never the format.
    CString question;
    question.Format(L"From: %s To: %s        ", current.GetString(), upgrade.GetString());
    question += L"Menu " + TovraSupport::getLoadStringResource(IDS_QUIT);
    if (RunUpgradeDialog(nullptr, CTovraErrMessageDlg::MSG_DLG_ICON_D, title, question) != IDOK) {
        return;
    }
    app::UpgradeChanges changes;
    if (!changes.Begin()) {
        // What stands and where to read what to do: the start told it.
        RunUpgradeDialog(nullptr, CTovraErrMessageDlg::MSG_DLG_ICON_A, title,
                         TovraSupport::getLoadStringResource(IDS_UPGRADE_FAILED) +
                             L": an earlier upgrade is not settled, the card may be part old, part new. See "
                             L"PANEL_LOG.TXT");
        return;
    }
    // The markers are armed, and the printer reboots, only after every step
    // before them ended well; otherwise the printer boots as it did. A copy
    // that falls short (the card full, a write failing) stops it too: a
    // half-copied set must not boot.
    const bool installed = SafeUpgrade(changes) && RunApplicationUpgrade();
    if (!installed || !changes.WriteIn(kStore, kRegistryBackup, SaveRegistry) || !InstallBootFiles(changes) ||
        !changes.Commit()) {
        changes.PutBack();
        // A quit needs no word: the panel is ending.
        if (wince::QuitBegun()) {
            return;
        }
        RunUpgradeDialog(nullptr, CTovraErrMessageDlg::MSG_DLG_ICON_A, title,
                         TovraSupport::getLoadStringResource(IDS_UPGRADE_FAILED));
        return;
    }
    CEPrinter::RebootPrinter();
}

int CTovraMainWnd::RunUpgradeDialog(CWnd* parent, CTovraErrMessageDlg::TovraMsgCodeDlg_t type, CString title,
                                    CString message)
{
    // Not a printer message: a condition that comes meanwhile shows its
    // dialog over this one, and its end closes only its own.
    CTovraErrMessageDlg dialog(parent, type, title, message);
    return static_cast<int>(dialog.DoModal());
}

CString CTovraMainWnd::FindSafeUpgradeFolder()
{
    return FirstExistingFolder({L"\\SD\\Store\\SafeUpgrade\\", L"\\Hard Disk\\SafeUpgrade\\",
                                L"\\Hard Disk2\\SafeUpgrade\\"},
                               FolderOrLink);
}

bool CTovraMainWnd::SafeUpgrade(app::UpgradeChanges& changes)
{
    CString folder = FindSafeUpgradeFolder();
    if (folder.IsEmpty()) {
        return true;
    }
    if (IsLink(folder)) {
        PanelLog(L"Safe upgrade skipped: " + folder + L" is a link, which is not followed");
        return true;
    }
    // Files only: a folder or a link on the drive is not copied.
    CArray<CString> files;
    if (TovraSupport::createRegularFileList(folder + L"*.*", &files) <= 0) {
        return true;
    }
    if (!changes.MakeFolder(kSafeArea)) {
        return false;
    }
    CTovraPopupMsgDlgOwner progress = std::make_unique<CTovraPopupMsgDlg>(this, L"Safe upgrade started", true);
    progress->setMessageSubText1(L"Upgrading    ");
    progress->setMessageSubText2(L"Please wait ");
    // A file of the drive that cannot be read is passed over, as the other
    // files go on; a file the card cannot take stops the upgrade.
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        const app::UpgradeChanges::Copy copy = changes.CopyIn(kSafeArea, files[i], folder + files[i], progress.get());
        if (copy == app::UpgradeChanges::Copy::Failed) {
            return false;
        }
        if (copy == app::UpgradeChanges::Copy::NotReadable) {
            PanelLog(L"Safe upgrade: " + folder + files[i] + L" cannot be read and is not copied");
        }
    }
    if (!changes.Apply() || !changes.MakeFolder(kBootFolder)) {
        return false;
    }
    // The safe boot files of the safe area as it now is; one it lacks is
    // no fault.
    for (const wchar_t* name : {kBootScriptName, kSafeLauncherName}) {
        if (changes.CopyIn(kBootFolder, name, CString(kSafeArea) + name, progress.get()) ==
            app::UpgradeChanges::Copy::Failed) {
            return false;
        }
    }
    return changes.Apply();
}

bool CTovraMainWnd::RunApplicationUpgrade()
{
    const CString folder = FirstExistingFolder(
        {L"\\SD\\AppUpgrade\\", L"\\Hard Disk\\AppUpgrade\\", L"\\Hard Disk2\\AppUpgrade\\"}, FolderOrLink);
    if (folder.IsEmpty()) {
        return true;
    }
    if (IsLink(folder)) {
        PanelLog(L"Upgrade stopped: the installer's folder " + folder + L" is a link, which is not followed");
        return false;
    }
    DWORD exitCode = STILL_ACTIVE;
    if (!LaunchApp(folder + L"setup.exe", CString(), true, &exitCode)) {
        PanelLog(L"Upgrade stopped: the installer " + folder + L"setup.exe is missing or cannot run");
        return false;
    }
    // A quit ended the installer, however it ended itself: the upgrade is
    // undone, never carried on.
    if (wince::QuitBegun()) {
        PanelLog(L"Upgrade stopped: the panel quit while the installer " + folder + L"setup.exe ran");
        return false;
    }
    if (exitCode != 0) {
        CString line;
        line.Format(L"Upgrade stopped: the installer %ssetup.exe ended with %lu", folder.GetString(),
                    static_cast<unsigned long>(exitCode));
        PanelLog(line);
        return false;
    }
    return true;
}

bool CTovraMainWnd::InstallBootFiles(app::UpgradeChanges& changes)
{
    // A drive without the upgrade program is no fault; a card that cannot
    // take it is.
    if (!changes.MakeFolder(kUpgradeProgramFolder) ||
        changes.CopyIn(kUpgradeProgramFolder, kUpgradeProgramName, kUpgradeProgram) == app::UpgradeChanges::Copy::Failed) {
        return false;
    }
    // The markers and the boot script live here: made when missing, so that
    // no marker goes astray.
    if (!changes.MakeFolder(kBootFolder)) {
        return false;
    }
    if (!FileFound(kUpgradeBootScript)) {
        PanelLog(L"Upgrade stopped: no boot script to upgrade with (" + CString(kUpgradeBootScript) + L")");
        return false;
    }
    // Asked of the card as the changes see it: a card that fails to answer
    // stops the upgrade rather than take a marker for missing.
    const std::optional<bool> upgradedBefore = changes.Holds(kBootFolder, kUpgradeMarkerName);
    const std::optional<bool> bootScript = changes.Holds(kBootFolder, kBootScriptName);
    if (!upgradedBefore || !bootScript) {
        return false;
    }
    // The boot script stays in place until the upgrade is done: its backup
    // is a copy.
    if (*upgradedBefore && *bootScript &&
        changes.CopyIn(kBootFolder, kBootScriptBackupName, CString(kBootFolder) + kBootScriptName) !=
            app::UpgradeChanges::Copy::Done) {
        PanelLog(L"Upgrade stopped: the boot script cannot be backed up");
        return false;
    }
    if (changes.CopyIn(kBootFolder, kBootScriptName, kUpgradeBootScript) != app::UpgradeChanges::Copy::Done) {
        PanelLog(L"Upgrade stopped: the boot script cannot be replaced");
        return false;
    }
    // Exactly one marker stays: a missing upgrade.dat is made; an existing
    // one becomes upgrade.ren.
    if (!changes.RemoveIn(kBootFolder, kUpgradeRenamedMarkerName)) {
        return false;
    }
    if (!*upgradedBefore) {
        return changes.WriteIn(kBootFolder, kUpgradeMarkerName,
                               [](const std::wstring& path) { return wince::WriteWholeFile(path, ""); });
    }
    return changes.CopyIn(kBootFolder, kUpgradeRenamedMarkerName, CString(kBootFolder) + kUpgradeMarkerName) ==
               app::UpgradeChanges::Copy::Done &&
           changes.RemoveIn(kBootFolder, kUpgradeMarkerName);
}
