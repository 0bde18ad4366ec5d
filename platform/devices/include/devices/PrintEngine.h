// The simulated print engine behind "PRN1:": it answers the printer driver's
// control codes from its state in the device folder, prints the labels it is
// sent into "Output/", and raises printer messages for its conditions.
#pragma once

#include "devices/EngineState.h"
#include "devices/RasterStream.h"
#include "wince/Devices.h"
#include "wince/Errors.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace devices {

class LabelSyncer;
class RasterLabel;
struct WatchedFile;

// Answers of the query before feed-and-cut.
constexpr DWORD kCutReady = 0;
constexpr DWORD kCutNoCutter = 1; // no cutter, or the loaded media cannot be cut
constexpr DWORD kCutNotReady = 2; // a condition that stops printing holds

// The engine works in the device folder in use (wince::DeviceFolder) and moves
// to another when that changes, reading its state there ("engine.ini") and the
// user's "conditions.txt" (each made with defaults when missing). It notices
// edits of either file at each control request and in DispatchDeviceEvents.
// Problems with them are logged to "devices.log" of the folder. The counts of
// printed labels and cuts are saved at most once a second and within a
// second of changing: a job's labels wait for no disk, and a killed program
// loses a second's counts at most.
class PrintEngine : public wince::DeviceDriver {
public:
    PrintEngine();
    ~PrintEngine() override;

    // The driver side: control codes, raster data.
    bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) override;
    bool Write(const void* data, DWORD size, DWORD* written) override;
    // Edits of the user's files: the device folder's watch (Devices.h).
    int EventDescriptor() override;
    void CheckEvents() override;

    // Conditions. Raising one that is not held sends its code, as a printer
    // message, to the listeners of the driver (wince::ListenToDevice); clearing a cover-open condition sends PEBCoverClosed,
    // and clearing the last one NoErrorsDetected. False for a code that is no
    // condition (see PrinterConditions.h).
    bool RaiseCondition(UINT code);
    void ClearCondition(UINT code);
    void ClearConditions();
    // Held conditions in the order they were raised.
    std::vector<UINT> Conditions();
    // Sends a printer message without holding it (the events 0-9).
    void Announce(UINT code);
    // Raises the condition as the engine takes the next request with the
    // control code, before it answers: a condition that comes at that very
    // instant, as an edit of "conditions.txt" noticed there does (at a label's
    // start the label is refused, before its end it is spoiled). False, as
    // for RaiseCondition, for a code that is no condition.
    bool RaiseConditionAtRequest(DWORD controlCode, UINT condition);

    // Makes every later request with the control code fail with the
    // last-error code, until cleared.
    void FailControlCode(DWORD code, DWORD error = ERROR_GEN_FAILURE);
    // Makes only the next few requests with the control code fail.
    void FailControlCodeTimes(DWORD code, int times, DWORD error = ERROR_GEN_FAILURE);
    void ClearFailure(DWORD code);
    // Makes every later request with the control code answer these bytes in
    // place of the engine's own (refused when the caller's buffer is too
    // small for them), until ClearFailures.
    void AnswerControlCode(DWORD code, std::vector<BYTE> answer);
    void ClearFailures();

    // The requests made while recording, in order, with their input; starting
    // to record forgets what was kept before.
    struct SentRequest {
        DWORD code;
        std::vector<BYTE> input;
    };
    void RecordRequests(bool on);
    std::vector<SentRequest> RecordedRequests();

    // The lasting state. A change is saved at once; a change of the ribbon or
    // supply memory cell sends SupplyChanged. The change must not call the engine.
    EngineState State();
    void UpdateState(const std::function<void(EngineState&)>& change);

    // Where printed labels go, and the last image written (empty before).
    std::filesystem::path OutputFolder();
    std::filesystem::path LastImage();
    DWORD TestPrintParameter();

    // Reads "engine.ini" and "conditions.txt" again when they changed.
    void CheckUserFiles();
    // Lets go of the device folder without saving anything to it, and ends
    // its saver: the next request takes it up as a new start of the program
    // does (a test's card after a power cut). The labels of a job not
    // committed are left as a kill leaves them, not synced.
    void StartAgain();

private:
    // Request handlers run with the engine locked and answer a last-error
    // code, 0 for success.
    struct Request;
    using Handler = DWORD (PrintEngine::*)(Request&);
    static const std::map<DWORD, Handler>& Handlers();

    // Runs the action with the engine locked and bound to the device folder,
    // then sends the printer messages it raised.
    template <class Action>
    auto Locked(Action action);
    void Deliver(std::vector<UINT>& messages);

    void Bind();
    void PlaceOrMendConditionFile();
    void LoadState(bool readsAgain = true);
    void PlaceStateFile(bool readsAgain);
    void SaveState();
    // Saves the counters at once when the last save is a second old, or has
    // the saver save them when it is.
    void CountersChanged();
    void SaveCountersWhenDue();
    // Ends the saver, without saving; the next change of the counters starts
    // it again.
    void StopSaver();
    void CheckFiles();
    void Raise(UINT code);
    void Clear(UINT code);
    void NoteSupply(const EngineState& before);
    std::optional<UINT> StoppingCondition() const;
    DWORD RefuseWhileStopped();
    DWORD Print(RasterLabel& label, DWORD* number);
    // Puts the labels printed since the last commit on the card.
    DWORD CommitPrinted();
    std::optional<DWORD> FailureOf(DWORD code) const;
    // A failing request counted against a failure of FailControlCodeTimes.
    void CountFailure(DWORD code);

    DWORD GetPrinterInfo(Request& request);
    DWORD CancelPrinting(Request& request);
    DWORD GetPrintSpeed(Request& request);
    DWORD GetPrintheadWidth(Request& request);
    DWORD SetPrintSpeed(Request& request);
    DWORD EndTestPattern(Request& request);
    DWORD QueryFeedAndCut(Request& request);
    DWORD GetCutterClockTime(Request& request);
    DWORD SetCutterClockTime(Request& request);
    DWORD GetNumericVersion(Request& request);
    DWORD GetMemcellData(Request& request);
    DWORD SetTestPrintParameter(Request& request);
    DWORD CalibrateSensors(Request& request);
    DWORD ReadChannel(Request& request);
    DWORD GetClock(Request& request);
    DWORD SetClock(Request& request);
    DWORD GetEnergyDensity(Request& request);
    DWORD SetEnergyDensity(Request& request);
    DWORD GetPaperPath(Request& request);
    DWORD FeedAndCut(Request& request);
    DWORD SetPaperPath(Request& request);
    DWORD GetLifetimeCounters(Request& request);
    DWORD GetSoftwareVersion(Request& request);
    DWORD SetUiSoftwareVersion(Request& request);
    DWORD PrepareTestPrint(Request& request);
    DWORD CleanUpTestPrint(Request& request);
    DWORD GetInstalledOptions(Request& request);
    DWORD GetRemovableOptions(Request& request);
    DWORD GetSensorBits(Request& request);
    DWORD GetKeyboardType(Request& request);
    DWORD StartLabel(Request& request);
    DWORD EndLabel(Request& request);
    DWORD GetPrintState(Request& request);
    DWORD CommitLabels(Request& request);

    std::mutex m_mutex;
    std::filesystem::path m_folder;
    bool m_bound = false;
    EngineState m_state;
    // The state file is there but cannot be read: it is left as it is, and
    // the state of this run is not saved over it.
    bool m_stateFileKept = false;
    std::string m_stateText; // what the state file holds, as last read or written
    // Labels or cuts were counted since the state was last saved.
    bool m_countersUnsaved = false;
    std::chrono::steady_clock::time_point m_lastSave;
    std::thread m_saver;
    std::condition_variable m_saverWake;
    bool m_saverStopping = false;
    std::unique_ptr<WatchedFile> m_stateFile;
    std::unique_ptr<WatchedFile> m_conditionFile;
    std::vector<UINT> m_conditions;
    std::vector<UINT> m_fileConditions;
    std::map<DWORD, DWORD> m_failures;
    // Failures of m_failures that end after this many more requests.
    std::map<DWORD, int> m_failuresLeft;
    std::map<DWORD, DWORD> m_fileFailures;
    std::map<DWORD, std::vector<BYTE>> m_answers;
    // Conditions of RaiseConditionAtRequest, by the control code they wait for.
    std::map<DWORD, UINT> m_raiseAtRequest;
    bool m_recording = false;
    std::vector<SentRequest> m_recorded;
    std::unique_ptr<RasterLabel> m_label;
    // Label starts taken and refused since the engine began.
    DWORD m_labelsStarted = 0;
    DWORD m_labelsRefused = 0;
    std::filesystem::path m_lastImage;
    // Labels printed and not yet committed to the card: how many, the last.
    size_t m_uncommitted = 0;
    DWORD m_lastUncommitted = 0;
    const std::unique_ptr<LabelSyncer> m_syncer;
    // A commit made as a long job went failed: so does the job's own.
    bool m_commitFailed = false;
    DWORD m_testPrintParameter = 0;
    std::vector<UINT> m_pending;
};

} // namespace devices
