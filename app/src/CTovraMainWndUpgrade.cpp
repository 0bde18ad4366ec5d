// The upgrade from a USB flash drive: the installed and the new versions
// confirmed by the user, then the safe-area files, the application installer
// and the boot files put in place, the registry backed up, the boot loader's
// markers armed and the printer rebooted. Nothing is changed on the device
// before the user confirms, and an upgrade that stops puts back what it
// changed.
#include "CTovraMainWnd.h"

#include "CTovraMenuScrollingWnd.h"
#include "PanelLog.h"
#include "TovraSupport.h"
#include "UpgradeChanges.h"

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

constexpr const wchar_t* kSafeArea = L"\\SD\\Safe\\";
constexpr const wchar_t* kBootFolder = L"\\SD\\Boot\\";
constexpr const wchar_t* kRegistryBackup = L"\\SD\\Store\\HiveRegistryBackup";
constexpr const wchar_t* kUpgradeProgram = L"\\upgrade.exe";
constexpr const wchar_t* kUpgradeProgramFolder = L"\\SD\\UPGRADE\\";
constexpr const wchar_t* kBootScript = L"\\SD\\BOOT\\BOOT.BAT";
constexpr const wchar_t* kBootScriptBackup = L"\\SD\\BOOT\\BOOT.BAT.BAK";
constexpr const wchar_t* kUpgradeBootScript = L"\\boot-upgrade.bat";
// The boot loader's markers: after an upgrade exactly one of them is there.
constexpr const wchar_t* kUpgradeMarker = L"\\SD\\Boot\\upgrade.dat";
constexpr const wchar_t* kUpgradeRenamedMarker = L"\\SD\\Boot\\upgrade.ren";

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

// The folder, made when missing, noted first so that a failed upgrade
// removes it again.
bool MakeNotedFolder(app::UpgradeChanges& changes, const CString& folder)
{
    if (!changes.NoteFolder(folder)) {
        return false;
    }
    TovraSupport::createUSBDirectory(folder);
    return true;
}

// A folder, or a link in a folder's place: found so that the link is told,
// not passed over in silence.
bool FolderOrLink(const CString& path)
{
    return TovraSupport::DirExists(path) || IsLink(path);
}

bool CreateEmptyFile(const wchar_t* path)
{
    const HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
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
    // The markers are armed, and the printer reboots, only after every step
    // before them ended well; otherwise the printer boots as it did.
    const bool installed = SafeUpgrade(changes) && RunApplicationUpgrade();
    const bool backedUp = installed && changes.NoteFile(kRegistryBackup);
    if (backedUp) {
        RegSaveKey(HKEY_LOCAL_MACHINE, kRegistryBackup, nullptr);
    }
    if (!backedUp || !InstallBootFiles(changes)) {
        changes.PutBack();
        // A quit needs no word: the panel is ending.
        if (wince::QuitBegun()) {
            return;
        }
        RunUpgradeDialog(nullptr, CTovraErrMessageDlg::MSG_DLG_ICON_A, title,
                         TovraSupport::getLoadStringResource(IDS_UPGRADE_FAILED));
        return;
    }
    changes.Keep();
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
    CString safeArea(kSafeArea);
    if (!MakeNotedFolder(changes, safeArea)) {
        return false;
    }
    CTovraPopupMsgDlgOwner progress = std::make_unique<CTovraPopupMsgDlg>(this, L"Safe upgrade started", true);
    progress->setMessageSubText1(L"Upgrading    ");
    progress->setMessageSubText2(L"Please wait ");
    if (!changes.NoteFiles(safeArea, files)) {
        return false;
    }
    if (TovraSupport::CopyFiles(files, safeArea, folder, progress.get()) < files.GetSize()) {
        // Among the reasons: a link in place of the safe area, not followed.
        PanelLog(L"Safe upgrade: not every file of " + folder + L" could be copied into " + safeArea);
    }

    CArray<CString> bootFiles;
    bootFiles.Add(L"Boot.bat");
    bootFiles.Add(L"CmdShellLauncher.exe");
    CString bootFolder(kBootFolder);
    if (!MakeNotedFolder(changes, bootFolder) || !changes.NoteFiles(bootFolder, bootFiles)) {
        return false;
    }
    TovraSupport::CopyFiles(bootFiles, bootFolder, safeArea, progress.get());
    return true;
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
    CString upgradeFolder(kUpgradeProgramFolder);
    CArray<CString> program;
    program.Add(kUpgradeProgram);
    if (!MakeNotedFolder(changes, upgradeFolder) || !changes.NoteFiles(upgradeFolder, program)) {
        return false;
    }
    TovraSupport::CopyFiles(program, upgradeFolder);

    // The markers and the boot script live here: made when missing, so that
    // neither a rename nor a marker goes astray.
    if (!MakeNotedFolder(changes, kBootFolder)) {
        return false;
    }
    for (const wchar_t* file : {kBootScriptBackup, kBootScript, kUpgradeRenamedMarker, kUpgradeMarker}) {
        if (!changes.NoteFile(file)) {
            return false;
        }
    }
    if (!FileFound(kUpgradeBootScript)) {
        PanelLog(L"Upgrade stopped: no boot script to upgrade with (" + CString(kUpgradeBootScript) + L")");
        return false;
    }
    // The boot script stays in place until its replacement is whole: it is
    // backed up as a copy, and replaced in one step.
    const bool upgradedBefore = FileFound(kUpgradeMarker);
    if (upgradedBefore && FileFound(kBootScript) && !CopyFile(kBootScript, kBootScriptBackup, FALSE)) {
        PanelLog(L"Upgrade stopped: the boot script cannot be backed up");
        return false;
    }
    if (!CopyFile(kUpgradeBootScript, kBootScript, FALSE)) {
        PanelLog(L"Upgrade stopped: the boot script cannot be replaced");
        return false;
    }
    DeleteFile(kUpgradeRenamedMarker);
    return upgradedBefore ? MoveFile(kUpgradeMarker, kUpgradeRenamedMarker) != FALSE
                          : CreateEmptyFile(kUpgradeMarker);
}
