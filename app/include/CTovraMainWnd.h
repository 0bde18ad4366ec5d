// CTovraMainWnd: TovraII's one top-level window, a full-screen modal dialog
// on the LCD and the hub of the program. It owns the status screen, the
// menu, the key-hint bar, the settings model, the drawing-library host, the
// job intake, the label session and the print-job callbacks (the print
// server belongs to its base); everything the program does runs in its
// handlers, or in dialogs' loops nested inside them.
#pragma once

#include "CTovraErrMessageDlg.h"
#include "MenuingCodes.h"
#include "CTovraPopupMsgDlg.h"
#include "ESControl.h"
#include "KZMainWnd.h"
#include "MenuingData.h"
#include "ScriptingData.h"
#include "TovraPrinterProperties.h"

#include "bedrock/CLanguageIni.h"
#include "mfc/CString.h"

#include <memory>
#include <vector>

class CPrintJobCallbacks;
class CProcessScriptLanguageData;
class CSessionManager;
class CTovraAddTextPromptPageDlg;
class CTovraErrMsgHandler;
class CTovraMenu;
class CTovraMenuScrollingWnd;
class TovraIdleWnd;
class YInterface;
namespace app {
class UpgradeChanges;
}

// While false, printer messages are ignored; showing the status screen sets
// it again, the menu clears it around the diagnostics pages.
extern bool g_bPrinterMessagesEnabled;
// While false, the standby timer is not started; the menu clears it around
// the diagnostics pages, the Menu key on a ready status screen sets it again.
extern bool g_bStandbyEnabled;

// The print interface's message filter: while a job prints, the script
// message waits for the job's end, but for the job's print speed and
// density; every other message is handled.
bool FilterScriptMessage(void* window, UINT message, WPARAM wParam, LPARAM lParam);

class CTovraMainWnd : public KZMainWnd {
    DECLARE_DYNAMIC(CTovraMainWnd)

public:
    static constexpr UINT IDD = 102;
    static constexpr UINT IDC_ES_CONTROL = 1000;
    static constexpr UINT IDI_MAIN_ICON = 128;
    static constexpr UINT STANDBY_TIMER_ID = 1;
    static constexpr UINT PCLINK_TIMER_ID = 2;
    static constexpr UINT PCLINK_WAIT_MS = 90000;
    // Posted by a language switch: the menu is built again in its handler.
    static constexpr UINT WM_REBUILD_FOR_LANGUAGE = WM_APP + 0x101;
    // The key-hint bar's top on the LCD; it runs to the bottom.
    static constexpr int KEY_HINT_BAR_TOP = 48;
    // What m_nMode says is shown.
    static constexpr int MODE_STARTING = 0;
    static constexpr int MODE_STATUS_SCREEN = 1;
    static constexpr int MODE_MENU = 2;
    // Menuing code: show the message of the printer message code in lParam.
    static constexpr WPARAM MENUING_MSG_SHOW_MESSAGE = MENUING_SHOW_MESSAGE;
    // The printer message code of the print job's own dialogs (cancelled,
    // resume question) and of a script file that cannot be printed.
    static constexpr int PRINT_JOB_MESSAGE_CODE = 2047;
    static constexpr int SCRIPT_FILE_MESSAGE_CODE = 9701;

    explicit CTovraMainWnd(CWnd* parent = nullptr);
    ~CTovraMainWnd() override;

    BOOL InterceptIMEMessage(MSG* msg) override;
    ESControl* GetESControl() override { return &m_ESControl; }
    void ReservedHook() override {}
    CString TranslatedString(const CString& key) override { return CString(); }
    int HelpHeader() override { return 0; }
    void HelpHeader(int id) override {}
    int HelpBody() override { return 0; }
    void HelpBody(int id) override {}
    void ShowHelp(KZDialog* popup) override {}
    void ShowMediaTypeMismatch() override;
    // Asks whether to print a label that does not fit the media, once the
    // printer has reported its first supply; false when the user cancels.
    bool PromptLabelPrinterMismatch(int checkFlags, CWnd* parent, const wchar_t* labelFile) override;
    int LabelPrinterMismatch(int checkFlags, int labelIndex, POSITION label) override;
    bool AcceptSupplyChange() override { return true; }
    void UpdateSupplyDisplay() override;
    void UpdatePrinterData(bool updateView, bool fullStatus) override;
    // Starts the print server on the port the system setup selects; the
    // started flag follows the result.
    void StartPrintServer() override;
    float AdjustLabelForSupply(bool keepOrientation, float f1, int i1, float f2, int i2) override { return 1.0f; }
    // Acts on the printer-message handler's action for the code; false for
    // a code it does not handle and while printer messages are off.
    bool ProcessPrinterMessage(COrbelPrinter::AppMessage_t code) override;
    // Brings the label in line with the installed supply (with force, also
    // when the printer reports no change), then refreshes the supply display.
    virtual void SyncLabelWithPrinter(bool force);
    // Copies the cells' revisions, serials and part numbers into "Ribbon"
    // and "Supply" of the preferences, where they differ; no save.
    virtual void SyncSupplyRegistry();

    // A host job from the print server, with the server's number of it, for
    // the job intake; true when the intake queued it as a job, otherwise why
    // not in notTaken.
    bool TakeHostJob(const BYTE* data, int length, DWORD hostJob, CString* notTaken = nullptr);
    bool GetVersionStrings(CString& current, CString& upgrade);
    bool FindBootUpgradeFolder(CString* folder);
    // Posts menuing code 7 with the reminder's printer message for each of
    // the cutter, printhead and wiper that is due; its due point moves on
    // once the reminder has been shown (ShowDueReminder).
    void CheckMaintenanceReminders();
    // A condition ends the running job, every label format left in it,
    // whatever the printer reports before the job next looks; a resume
    // question open for it closes.
    void EndJobForCondition();
    // A condition interrupts the running job where it can go on: the job
    // asks whether to resume before its next label.
    void InterruptJob();
    // The running job's resume question, over any dialog, the status screen
    // showing the job interrupted: Resume lets the job go on, Quit (or the
    // question closed because the job ended) ends it. True when it goes on.
    bool AskToResumeJob();
    // The message dialog of a code of the printer-message table, unless the
    // table has none for it or a message dialog is open; true when shown.
    bool ShowMessageOfCode(COrbelPrinter::AppMessage_t code);
    // Menuing code 7 of a reminder that is due: shown, and then its due point
    // moved on; while a message dialog is open it waits for that one's end.
    // False when the code is no due reminder.
    bool ShowDueReminder(COrbelPrinter::AppMessage_t code);
    // Shows one printer-message dialog modally and answers 1. A job-interrupted
    // question (type 9) shows over any other dialog and moves the status
    // screen by its answer; any other type is dropped while a message dialog
    // is open, and when that one ends a condition that still stops the
    // printer shows its dialog.
    int ShowMessageDialog(int code, CTovraErrMessageDlg::TovraMsgCodeDlg_t type, CString title, CString message);
    // The job-interrupted question, modal over any dialog; its answer (IDOK
    // Resume, IDCANCEL Quit) moves the status screen, and is returned.
    INT_PTR RunResumeQuestion(CString title, CString message);
    // A label/media mismatch dialog with "OK = Print anyway" and "Menu =
    // Cancel" on the key-hint bar; its result (IDOK, or IDCANCEL when the
    // user or the printer cancelled it).
    int RunMismatchDialog(CTovraErrMessageDlg::TovraMsgCodeDlg_t type, CString title, CString message);
    // The key-hint bar's first two hints; the third is emptied.
    void SetHintTexts(CString hint1, CString hint2, bool icons);
    // Posts the notice 1028 when the media cannot be cut and a cutter is
    // installed, 1029 when it cannot be torn and none is.
    void CheckCutTearMedia();
    // The engine's print speed and energy density into the settings model
    // and the menu's speed and energy rows.
    void ReadBackPrintSettings();
    // Switches the running program to the language, named as the language
    // file lists it untranslated; the caller has stored it and its prefix in
    // the settings. The menu follows once the caller's operation returned.
    void ChangeLanguage(CString language);
    // A notice that shows while the switch runs: kept until the menu has
    // been built again in the new language (dropped at once without a menu).
    void KeepUntilMenuRebuilt(std::unique_ptr<CTovraPopupMsgDlg> notice);
    // A font file imported into (or deleted from) the store: the font list
    // again, to the label session; false, changing nothing, when the system
    // refuses the file.
    bool RegisterFontFile(CString path);
    bool UnregisterFontFile(CString path);
    // Whether the system takes the file as a font, leaving nothing registered.
    static bool IsUsableFontFile(const CString& path);
    void PushSystemFontsToSession();
    // The user-interface font as the language's strings describe it.
    static LOGFONTW UserInterfaceFont();
    // The energy level (1 to 10) of a density: the level dialog's ten
    // densities to the nearest thousandth, and a straight line between them.
    static int EnergyLevelOfDensity(double density);

    // The screens. The status screen does not come while a message dialog,
    // a text prompt or an outside activity holds the LCD: the standby timer
    // starts again instead.
    void ShowIdleScreen();
    void ShowMenu();
    // The menu back at its root, then the status screen.
    void CloseMenuAndGoIdle();
    // Timer 1, standby: the menu closes and the backlight goes off when it
    // runs out. Both start it only while g_bStandbyEnabled, and turn the
    // backlight on.
    void RestartStandbyTimer();
    void StartStandbyTimer();
    void StopStandbyTimer();

    // The job road (CTovraMainWndScript.cpp). A script file, whole, to the
    // job intake; a file that cannot be read, is empty or is too large gets
    // its message dialog instead.
    void PrintFile(CString path);
    // Starts the remote-link program, when there is one, and ends the program.
    void LaunchBollard();
    // The prompt for a field entered at print time (kind 0 a text, else a
    // bar code): 1 entered (result holds the text), -1 cancelled, 0 skipped.
    int ShowTextPrompt(CString title, CString message, int kind, CString& result);
    // The label session's questions and its word before each label.
    static bool PromptSupplyMismatch(bool isTape);
    static bool PromptScriptErrors();
    static void ClearPrintJobCancelledFlag();
    // The engine printed a label of the host job the session runs: the
    // print server records how far the job got.
    static void HostLabelPrinted(DWORD engineLabel);

    // The menu's labels (CTovraMainWndMenuing.cpp): the engine's test
    // pattern, the graphics list (an empty one shows "no graphics") and the
    // configuration label.
    void PrintTestLabel();
    void PrintGraphicsList(menuing_data::NameList* names);
    void PrintConfigurationLabel();
    // The configuration label's lines (CTovraMainWndConfigLabel.cpp), each
    // ending in "\r\n", read from the engine and the settings now.
    static constexpr int CONFIG_LABEL_LINES = 30;
    CString ConfigurationLabelText();
    // The font or graphics store and the pop-up texts of its commands.
    struct StoreFolder;

    // The upgrade from a USB flash drive (CTovraMainWndUpgrade.cpp): asks
    // the user, then installs and reboots. No drive, no version file or a
    // cancel leave the device as it was.
    void UpgradeFromUSB();
    // The safe-upgrade folder's files into the safe area, and the safe boot
    // files from there into the boot folder, through changes. False when the
    // card cannot take them (a file of the drive that cannot be read is
    // passed over).
    bool SafeUpgrade(app::UpgradeChanges& changes);
    // The first of the store's and the drives' safe-upgrade folders that
    // exists; empty when none does.
    CString FindSafeUpgradeFolder();
    // The application installer of the first application-upgrade folder,
    // run to its end; nothing without one. False when the installer is
    // missing, cannot run, or did not end with 0.
    bool RunApplicationUpgrade();

    int Mode() const { return m_nMode; }
    TovraPrinterProperties& PrinterProperties() { return m_PrinterProperties; }
    CSessionManager* SessionManager() const { return m_pSessionManager; }
    TovraIdleWnd* IdleWnd() const { return m_pIdleWnd; }
    CTovraMenu* TovraMenu() const { return m_pTovraMenu; }
    CTovraMenuScrollingWnd* ScrollingWnd() const { return m_pScrollingWnd; }
    CLanguageIni& LanguageIni() { return m_LanguageIni; }
    CTovraErrMsgHandler* ErrMsgHandler() const { return m_pErrMsgHandler; }

    UINT_PTR m_nStandbyTimer = 0;
    bool m_bOutsideActivity = false;

protected:
    // The menu hands its own Menu key (WM_SYSKEYDOWN) to OnSysKeyDown.
    friend class CTovraMenu;
    // The print library's callbacks work on the screens and dialogs.
    friend class CPrintJobCallbacks;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    afx_msg void OnDestroy();
    afx_msg BOOL OnDeviceChange(UINT event, DWORD_PTR data);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg LRESULT OnScriptMsg(WPARAM code, LPARAM data);
    afx_msg LRESULT OnMenuingMsg(WPARAM code, LPARAM data);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnFontChange();
    afx_msg LRESULT OnRebuildForLanguage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // The start-up in its order; a test sees each step.
    virtual void CreateLabelSession();
    void CreateScreens(const LOGFONTW& font);
    void SetFirstStatusState();
    void DeleteUpgradeFolders();
    // The window takes the keyboard focus, unless a dialog runs over it:
    // that one keeps its keys.
    void TakeFocus();
    // The standby interval in milliseconds, within what a timer holds.
    UINT StandbyPeriodMs() const;
    // The Menu key: what it does depends on the screen and its state.
    void MenuKey();
    // Up, Down, Return and Left to the menu; false for any other key.
    bool PassKeyToMenu(UINT key);
    void ResetMenuToRoot();
    // The speed the settings model holds on the menu's speed row.
    void ShowSpeedOnRow(CMenuNode& row);

    // The drawing core of the window's ESControl; null without one.
    YInterface* DrawingCore();
    // One maintenance reminder: count against the due point stored under
    // value, interval 0 for off.
    void CheckReminder(CRegistryManager& registry, const wchar_t* value, DWORD count, DWORD interval,
                       UINT messageCode);
    // A message dialog has ended: the first reminder that waited for it is
    // posted again.
    void PostWaitingReminder();
    // A message dialog (of closedCode, 0 for none of the table) has ended:
    // the condition raised last of those that stop the printer now, when it
    // is another, is posted to show its dialog, which may have been dropped meanwhile.
    void PostStandingCondition(int closedCode);

    // The job road's steps (CTovraMainWndScript.cpp).
    void InstallJobCallbacks();
    // The status screen in the state, shown.
    void ShowStatusState(int state);
    // A state of the print server or the host link, unless a job of the
    // label session runs: the screen shows that job until its end. True
    // when the screen took it.
    bool TakeServerState(int state);
    // The screen of m_nMode again: the status screen or the menu.
    void ShowScreenOfMode();
    // A complete job to the label session; one that comes while another is
    // processed waits until that one has ended.
    void ProcessJob(std::unique_ptr<ScriptingData> job);
    // The jobs that waited for the session's job to end go, in their order.
    void PostHeldJobs();
    // The message dialog of a host job the engine failed: the engine's
    // error, and the labels printed before.
    void ShowEngineFailure(DWORD engineError, long long labelsPrinted);
    void JobDone();
    void ApplyJobPrintSpeed(LPARAM speed);
    void ApplyJobEnergyDensity(LPARAM tenThousandths);
    void PCLinkReady();
    void PCLinkGone();
    void TakeLinkInfo(int index, LPARAM text);
    // What the script and menuing messages still queued carry (a job, a
    // path, a list, a text) is freed as the window goes.
    void FreeQueuedScriptData();
    void FreeQueuedMenuingData();
    // The key-hint bar with the two hints over a dialog, and its defaults back.
    void ShowDialogHints(CString hint1, CString hint2);
    void RestoreDialogHints();

    // The menu's commands (CTovraMainWndMenuing.cpp).
    bool IsReadyForLabels() const;
    void RunMenuCommand(WPARAM code, const CString* path);
    void ImportStoreFile(const StoreFolder& store, const CString& source);
    void DeleteStoreFile(const StoreFolder& store, const CString& path);
    // A fresh progress pop-up for a store command; the last one goes.
    CTovraPopupMsgDlg* ShowStorePopup();

    // The upgrade's steps (CTovraMainWndUpgrade.cpp). A message dialog of
    // the upgrade, modal; its result.
    int RunUpgradeDialog(CWnd* parent, CTovraErrMessageDlg::TovraMsgCodeDlg_t type, CString title, CString message);
    // The upgrade program, the boot script and the boot loader's markers,
    // through changes; false when the new boot script, its backup or a marker
    // could not be staged.
    bool InstallBootFiles(app::UpgradeChanges& changes);

    HICON m_hIcon = nullptr;
    CString m_strLinkInfo[4];
    CTovraMenu* m_pTovraMenu = nullptr;
    CTovraMenuScrollingWnd* m_pScrollingWnd = nullptr;
    TovraIdleWnd* m_pIdleWnd = nullptr;
    CTovraErrMessageDlg* m_pMsgDlg = nullptr;
    // A dialog was dropped while m_pMsgDlg showed.
    bool m_bDialogDropped = false;
    // Media or ribbon out came that the table answered with the resume
    // question, and the printer has not reported no errors since.
    bool m_bInterruptionStands = false;
    CTovraErrMessageDlg* m_pInterruptDlg = nullptr;
    RECT m_rcWindow{};
    RECT m_rcClient{};
    UINT m_nMenuingMsgId;
    CTovraAddTextPromptPageDlg* m_pTextPromptDlg = nullptr;
    DWORD m_nSavedPrintSpeed = 0;
    int m_nSavedEnergyDensity = 0;
    int m_nMode = MODE_STARTING;
    bool m_bFirstTime = true;
    CSessionManager* m_pSessionManager = nullptr;
    CPrintJobCallbacks* m_pPrintJobCallbacks = nullptr;
    CTovraErrMsgHandler* m_pErrMsgHandler = nullptr;
    ESControl m_ESControl;
    CProcessScriptLanguageData* m_pScriptData = nullptr;
    UINT_PTR m_nPCLinkTimer = 0;
    TovraPrinterProperties m_PrinterProperties;
    CLanguageIni m_LanguageIni;
    // The user-interface font of the language switched to last.
    LOGFONTW m_lfLanguageFont{};
    std::unique_ptr<CTovraPopupMsgDlg> m_pLanguageNotice;
    // Jobs that come while the label session runs one (a script's or a
    // built-in label) wait here until it has ended.
    std::vector<std::unique_ptr<ScriptingData>> m_HeldJobs;
    // The print server's number of the host job the label session runs.
    DWORD m_dwRunningHostJob = 0;
    // The last store command's pop-up, which closes itself.
    CTovraPopupMsgDlgOwner m_pStorePopup;
    // The reminders posted and not yet shown, in the order they came due.
    struct DueReminder {
        UINT messageCode;
        const wchar_t* value; // its due point in the registry
        DWORD nextDue;
        bool waiting; // dropped while a message dialog was open
    };
    std::vector<DueReminder> m_DueReminders;
};
