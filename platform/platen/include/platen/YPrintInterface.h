// YPrintInterface: the print library. It prints the drawing library's
// jobs on the print engine behind "PRN1:", one label at a time, and reports
// the job through callback slots that the main program fills.
#pragma once

#include "easel/PrintJob.h"
#include "mfc/Mfc.h"

#include <string>

class CWnd;

class YPrintInterface : public easel::LabelPrinter {
public:
    // Called when a job starts; returns the window that shows its progress.
    using JobStartCallback = CWnd* (*)();
    // Before each label: a stage (0 composing), the label's number counted
    // from 1, and the job's number of labels.
    using ComposingProgressCallback = void (*)(int stage, int current, int total);
    // Asked before each label; true ends the job there.
    using JobCancelledCallback = bool (*)();
    using CancelledByPrinterCallback = bool (*)();
    using JobEndCallback = void (*)();
    // Asked once for each window message while a job runs; false keeps the
    // message back until the job has ended (or a dialog that a callback
    // shows takes it). With a filter in its slot, the program's messages
    // are handled before each label (keys, timers, printer messages), so
    // that a job can be cancelled while it prints.
    using MessageFilterCallback = bool (*)(void* window, UINT message, WPARAM wParam, LPARAM lParam);
    // After each label the engine printed, with its number in the engine's
    // Output/.
    using LabelPrintedCallback = void (*)(DWORD engineLabel);

    YPrintInterface() = default;
    YPrintInterface(const YPrintInterface&) = delete;
    YPrintInterface& operator=(const YPrintInterface&) = delete;

    // Prints every label of the job's print data. False when the job was
    // cancelled (GetLabelsPrinted tells how far it got), the engine refused
    // it (logged with the engine's error) or there was no engine. With a
    // message filter, a label that a condition of the engine stopped is
    // sent again after the program has handled the condition's message and
    // not cancelled the job: none is lost, none printed twice.
    bool PrintLabels(const easel::PrintJob& job) override;

    // Whether a window message may be handled while a job runs.
    bool IsMessageAllowed(void* window, UINT message, WPARAM wParam, LPARAM lParam) const;

    // Spot and process colours of the ribbon: a one-colour printer knows none.
    int GetSpotColorInfoCount() const { return 0; }
    int GetProcessColorInfoCount() const { return 0; }
    BOOL GetSpotColorInfo(int index, CString& name, CString& name2, COLORREF& color) const { return FALSE; }
    BOOL GetProcessColorInfo(int index, CString& name, CString& name2, COLORREF& color) const { return FALSE; }

    // The device the labels go to; "PRN1:" unless a test names another.
    void SetDeviceName(const CString& name) { m_deviceName = name; }

    // The first so many labels of the prints to come are passed over, not
    // printed (a job that goes on after the labels an earlier run printed);
    // they keep their places, serial numbers and all.
    void SkipLabels(long long count) { m_labelsToSkip = count; }
    long long LabelsToSkip() const { return m_labelsToSkip; }

    // Labels that reached the engine in the last job, and why it ended early
    // (0 when it did not).
    int GetLabelsPrinted() const override { return m_labelsPrinted; }
    DWORD GetLastEngineError() const { return m_lastEngineError; }
    std::wstring GetEngineFailure() const override { return m_engineFailure; }
    // Asks the engine to put the labels it printed since the last commit on
    // the card; a failure is logged with the engine's error.
    bool CommitPrintedLabels() override;

    // Callback slots, in this order.
    JobStartCallback m_pfnJobStart = nullptr;
    ComposingProgressCallback m_pfnComposingProgress = nullptr;
    JobCancelledCallback m_pfnIsJobCancelled = nullptr;
    CancelledByPrinterCallback m_pfnIsCancelledByPrinter = nullptr;
    JobEndCallback m_pfnJobEnd = nullptr;
    MessageFilterCallback m_pfnMessageFilter = nullptr;
    LabelPrintedCallback m_pfnLabelPrinted = nullptr;

private:
    bool IsCancelled() const;
    // The program's messages before a label, when there is a filter, and
    // one step of a test or key script.
    void HandleMessages() const;
    // How a label went: printed; not printed because a condition stopped the
    // engine, which the program deals with before the label goes again;
    // not printed, and the job ends (logged with the engine's error).
    enum class LabelSent { Printed, Stopped, Failed };
    LabelSent SendLabel(HANDLE engine, const easel::Raster& raster, const easel::PrintJob& job, DWORD sequence,
                        DWORD& engineLabel);
    LabelSent EngineFailed(const wchar_t* what);
    // Notes and logs what the engine failed, with its error.
    void NoteEngineFailure(const wchar_t* what, DWORD error);
    static bool HasCutter(HANDLE engine);
    static void Cut(HANDLE engine);

    CString m_deviceName = L"PRN1:";
    int m_labelsPrinted = 0;
    long long m_labelsToSkip = 0;
    DWORD m_lastEngineError = 0;
    std::wstring m_engineFailure;
};
