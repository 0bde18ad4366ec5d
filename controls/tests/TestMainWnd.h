// The main window of the control library's tests: each operation that the
// application supplies writes a line to a log, and the print server it
// starts writes its own, so a test reads what the base called in order.
#pragma once

#include "CallLog.h"
#include "ControlsTestResources.h"

#include "KZMainWnd.h"

#include "jobgate/YServerInterface.h"

#include <string>
#include <vector>

// A print server that only logs its stop, suspend and resume calls and its own deletion into the
// main window's log. A test can then see the base stop and delete it in order.
class RecordingServer : public YServerInterface {
public:
    explicit RecordingServer(CallLog& log) : m_log(log) {}
    ~RecordingServer() override { m_log.push_back("server deleted"); }
    void StopServer() override { m_log.push_back("StopServer"); }
    void SuspendServer() override { m_log.push_back("SuspendServer"); }
    void ResumeServer() override { m_log.push_back("ResumeServer"); }

private:
    CallLog& m_log;
};

class TestMainWnd : public KZMainWnd {
public:
    TestMainWnd() : KZMainWnd(kMainWindowDialog) {}
    // The server goes while the log it writes to is still there.
    ~TestMainWnd() override { StopPrintServer(true); }

    // What the application's answers are.
    ESControl* m_pControl = nullptr;
    bool m_accept = true;
    // Returned by AdjustLabelForSupply. At 0.5 it differs from the 1.0 that a change without
    // adjustment returns.
    float m_adjustResult = 0.5f;
    CallLog m_log;
    // Each printer message code, in order, recorded before the base handles it.
    std::vector<UINT> m_printerCodes;
    // Counts only the initial UpdateControls calls; the others do nothing.
    int m_controlUpdates = 0;
    // The help ids shown, and how often one was set.
    int m_helpHeader = 0;
    int m_helpBody = 0;
    int m_helpSets = 0;

    using KZMainWnd::m_bInSupplyChange;
    using KZMainWnd::m_bPrintServerStarted;
    using KZMainWnd::m_fader;
    using KZMainWnd::m_hAnimationLib;
    using KZMainWnd::m_hBitmapLib;
    using KZMainWnd::m_nDisableCount;
    using KZMainWnd::m_nSavedSleepTimeout;
    using KZMainWnd::m_pPrintServer;

    // Null until a test sets it. Without a control, DoSupplyChange is expected to do nothing.
    ESControl* GetESControl() override { return m_pControl; }
    void ReservedHook() override {}
    // Every string translates to an empty one.
    CString TranslatedString(const CString&) override { return CString(); }
    int HelpHeader() override { return m_helpHeader; }
    // Each setter stores the id and counts one set, so a test can tell "never set" from "set to
    // the same id".
    void HelpHeader(int id) override { m_helpHeader = id; ++m_helpSets; }
    int HelpBody() override { return m_helpBody; }
    void HelpBody(int id) override { m_helpBody = id; ++m_helpSets; }
    void ShowHelp(KZDialog* popup) override { Note(popup ? "ShowHelp for a pop-up" : "ShowHelp"); }
    void ShowMediaTypeMismatch() override { Note("ShowMediaTypeMismatch"); }
    // Logs the flags, whether the parent is this window, and whether a label file was given, and
    // always answers true.
    bool PromptLabelPrinterMismatch(int checkFlags, CWnd* parent, const wchar_t* labelFile) override
    {
        Note("PromptLabelPrinterMismatch " + std::to_string(checkFlags) + (parent == this ? " this" : " other") +
             (labelFile ? " file" : " none"));
        return true;
    }
    int LabelPrinterMismatch(int, int, POSITION) override { return 0; }
    bool AcceptSupplyChange() override
    {
        Note("AcceptSupplyChange");
        if (m_nestedSupplyChange) {
            // With m_nestedSupplyChange set, a forced second change starts here inside the first,
            // and its result is kept for the test.
            m_nestedResult = DoSupplyChange(true, false, 0, 0, 0, 0, true);
        }
        return m_accept;
    }
    void UpdateSupplyDisplay() override
    {
        // Shows whether the display was refreshed while the in-change flag was still set.
        Note(m_bInSupplyChange ? "UpdateSupplyDisplay (inside the change)" : "UpdateSupplyDisplay");
    }
    void UpdatePrinterData(bool updateView, bool fullStatus) override
    {
        Note(std::string("UpdatePrinterData ") + (updateView ? "true" : "false") + (fullStatus ? " true" : " false"));
    }
    void StartPrintServer() override
    {
        // Replaces the base's server with one that logs to m_log. The destructor stops it in its
        // body, before m_log is destroyed.
        m_pPrintServer = new RecordingServer(m_log);
        m_bPrintServerStarted = true;
    }
    float AdjustLabelForSupply(bool keepOrientation, float f1, int i1, float f2, int i2) override
    {
        // std::to_string prints six decimals, so 1.5 logs as 1.500000.
        Note("AdjustLabelForSupply " + std::string(keepOrientation ? "keep" : "turn") + " " + std::to_string(f1) +
             " " + std::to_string(i1) + " " + std::to_string(f2) + " " + std::to_string(i2));
        return m_adjustResult;
    }
    bool ProcessPrinterMessage(COrbelPrinter::AppMessage_t code) override
    {
        m_printerCodes.push_back(code);
        // Forwards to the base after recording, so the real handling still runs.
        return KZMainWnd::ProcessPrinterMessage(code);
    }
    void CurrentObjectColor(COLORREF color) override
    {
        Note("CurrentObjectColor " + std::to_string(color));
        // Logs first, then lets the base apply the colour.
        KZMainWnd::CurrentObjectColor(color);
    }
    void UpdateControls(bool initial) override
    {
        if (initial) {
            ++m_controlUpdates;
        }
    }

    // AcceptSupplyChange starts a second supply change; its answer.
    bool m_nestedSupplyChange = false;
    float m_nestedResult = 0;

protected:
    void Note(std::string line) { m_log.push_back(std::move(line)); }
};
