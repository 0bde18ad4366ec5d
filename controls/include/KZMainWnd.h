// KZMainWnd: the base of the application's one top-level window, a
// full-screen modal dialog. It owns what every main window of the panel
// needs: the registry manager on "Software\RHK", the bitmap and animation
// resource libraries, the fader shown behind pop-ups, the entry of printer
// messages, the print server's lifetime around printing, the sleep timeouts
// and the document-type path; and a row of virtual operations through which
// the controls and the library's own routines reach the application.
#pragma once

#include "KZBackgroundFader.h"

#include "bedrock/CEPrinter.h"
#include "bedrock/COrbelPrinter.h"
#include "gadgetry/CEMainWnd.h"
#include "keystore/CRegistryManager.h"
#include "mfc/CArray.h"
#include "mfc/CString.h"
#include "mfc/Position.h"
#include "wince/Processes.h"

#include <ctime>
#include <memory>

class ESControl;
class KZDialog;
class YServerInterface;

// The message the printer layer posts to the registered window, with a
// COrbelPrinter::AppMessage_t code in wParam (WM_APP + 0x800).
constexpr UINT PRINTER_APP_MESSAGE = bedrock::kPrinterMessage;

class KZMainWnd : public CEMainWnd {
    DECLARE_DYNAMIC(KZMainWnd)

public:
    explicit KZMainWnd(int dialogTemplateId);
    ~KZMainWnd() override;

    // The dialog's loop. An exception that escapes it is logged and reboots
    // the printer; the window is gone when this returns.
    INT_PTR DoModal() override;
    // The application's own initialisation calls this first.
    BOOL OnInitDialog() override;
    // The application's WM_DESTROY handler calls this: stops and deletes the
    // print server.
    void OnDestroy();

    // The application's operations, in the order of their slots.
    virtual ESControl* GetESControl() = 0;
    virtual void ReservedHook() = 0;
    virtual CString TranslatedString(const CString& key) = 0;
    virtual int HelpHeader() = 0;
    virtual void HelpHeader(int id) = 0;
    virtual int HelpBody() = 0;
    virtual void HelpBody(int id) = 0;
    virtual void ShowHelp(KZDialog* popup) = 0;
    virtual void ShowMediaTypeMismatch() = 0;
    // Asks the user about a label (the current one, or the label file) that
    // does not fit the media; false when the user cancels.
    virtual bool PromptLabelPrinterMismatch(int checkFlags, CWnd* parent, const wchar_t* labelFile) = 0;
    // The bits 1, 2 and 4 of checkFlags on which the label (labelIndex: 0
    // the current, 1 the temporary label) and the media differ.
    virtual int LabelPrinterMismatch(int checkFlags, int labelIndex, POSITION label) = 0;
    virtual bool AcceptSupplyChange() = 0;
    virtual void UpdateSupplyDisplay() = 0;
    virtual void UpdatePrinterData(bool updateView, bool fullStatus) = 0;
    // Creates the print server into m_pPrintServer, starts it and sets
    // m_bPrintServerStarted.
    virtual void StartPrintServer() = 0;
    // Stops a started server; with deleteServer also deletes it.
    virtual void StopPrintServer(bool deleteServer);
    virtual void SuspendPrintServer();
    virtual void ResumePrintServer();
    // Fits the label to the supply; what DoSupplyChange answers.
    virtual float AdjustLabelForSupply(bool keepOrientation, float f1, int i1, float f2, int i2) = 0;
    virtual void HandlePreRotatedObject(int object);
    virtual void CompareCurrentRibbonColor();
    virtual void WriteColorProfileString(CString section, CString key, COLORREF color, const wchar_t* file);
    // Code 6 (the supply changed) runs DoSupplyChange and answers true; the
    // base leaves every other code to the application (false).
    virtual bool ProcessPrinterMessage(COrbelPrinter::AppMessage_t code);
    virtual float DoSupplyChange(bool force, bool keepOrientation, float f1, int i1, float f2, int i2,
                                 bool checkColor);
    virtual void SetRTC(tm& time);
    virtual void HandlePrintJobInterruption();
    virtual void HandlePeripheralCancel();
    virtual bool DelayUpdates();
    virtual void DelayUpdates(bool delay);
    // The drawing core's label holds an object.
    virtual bool LabelHasData();
    virtual void ReloadAccelerators();
    virtual void CurrentObjectColor(COLORREF color);

    // Nothing here: the application's controls follow its state.
    void UpdateControls(bool initial) override;
    // Dialogs disable the main window while they are up, nested as they open
    // one from another: the first disable shows the fader, the last enable
    // hides it and brings the controls up to date.
    void Enabled(bool enable) override;
    bool Enabled() const override;

    CRegistryManager* RegObj() const { return m_pRegObj.get(); }

    // Printing suspends the print server and the sleep timeout; its end
    // resumes both.
    bool IsPrinting() const { return m_bPrinting; }
    void IsPrinting(bool printing);
    bool IsPeripheralPrinting() const { return m_bPeripheralPrinting; }
    void IsPeripheralPrinting(bool printing) { m_bPeripheralPrinting = printing; }

    CString DocTypeFilePath() const { return m_strDocTypeFilePath; }
    void DocTypeFilePath(const CString& path) { m_strDocTypeFilePath = path; }
    // Writes the path where launched programs look for it (not saved).
    void SaveDocTypeFilePath(const CString& path);

    // A trailing "\" aside, whether the folder exists.
    static bool DirExists(const CString& path);
    static bool FileExists(const CString& path);

    // The power manager's sleep timeout in seconds ("ACSuspend"), -1 when
    // none is stored; setting it also sets the idle timeouts and tells the
    // power manager.
    int GetSleepTimeout() const;
    void SetSleepTimeout(int seconds);
    void SuspendTimeouts();
    void RestoreTimeouts();

    // Another program, started while this window steps aside (no printer
    // messages, the wait cursor), waited for when asked; false when it is
    // missing or does not start. It finds the document types at docTypeFilePath.
    // A program waited for leaves its exit code in exitCode when one is given
    // (128 plus the signal's number for one ended by a signal).
    bool LaunchApp(const CString& program, const CString& docTypeFilePath, bool wait, DWORD* exitCode = nullptr);
    // Hands over to program through the chaining program, which is told this
    // process and program, and ends this program; false when either program
    // is missing or the chaining program does not start.
    static bool ChainApp(const CString& program, const CString& docTypeFilePath);
    // fileName in the folder of the document-type path, or in the program's
    // folder when there is none.
    CString GetAppFilePath(const wchar_t* fileName) const;

    // Translates the English day and month names of a date text in place:
    // one day name, and one month name, full or else abbreviated.
    static void CBTranslateDateString(CString& text);
    static void LoadDateStrings();
    // The comma-separated items of list, trimmed, at 0, 1, 2 ... of out;
    // empty items are left out.
    static void SeparateStringsIntoArray(const CString& list, CArray<CString, CString>& out);
    // Replaces the first place where text holds find (lower case), in any
    // case; false when there is none.
    static bool ReplaceOneString(CString& text, const CString& find, const CString& replacement);

    // Registers the window for printer messages and drops it again, as the
    // firmware update expects; the other only drops it.
    void SetMainWndForFirmware();
    void ClearMainWndForFirmware();

protected:
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg LRESULT OnPrinterMessage(WPARAM code, LPARAM);
    DECLARE_MESSAGE_MAP()

    YServerInterface* m_pPrintServer = nullptr;
    bool m_bPrintServerStarted = false;
    KZBackgroundFader m_fader;
    HINSTANCE m_hBitmapLib = nullptr;
    HINSTANCE m_hAnimationLib = nullptr;
    std::unique_ptr<CRegistryManager> m_pRegObj;
    bool m_bInSupplyChange = false;
    bool m_bPrinting = false;
    bool m_bPeripheralPrinting = false;
    int m_nSavedSleepTimeout = -1;
    CString m_strDocTypeFilePath;
    COLORREF m_crCurrentObject = 0;
    // How many dialogs hold the window disabled; the fader is up while any do.
    int m_nDisableCount = 0;

    // The day and month names in English (lower case) and in the language
    // of m_sLastLanguagePrefix.
    static CArray<CString, CString> m_asUnTranslatedDays;
    static CArray<CString, CString> m_asUnTranslatedMonths;
    static CArray<CString, CString> m_asUnTranslatedMonthAbbreviations;
    static CArray<CString, CString> m_asTranslatedDays;
    static CArray<CString, CString> m_asTranslatedMonths;
    static CArray<CString, CString> m_asTranslatedMonthAbbreviations;
    static CString m_sLastLanguagePrefix;
};
