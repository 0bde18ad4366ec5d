/*
 * Simulates the printer's print engine driver. IoControl serves control codes from a handler
 * table, after test overrides have had their turn: conditions raised at a request, injected
 * failures and canned answers. Write feeds raster bytes into the label under way. The engine keeps
 * its state in engine.ini and takes conditions from conditions.txt in the device folder, reloading
 * either one when it changes. Nearly every call goes through Locked, which takes the mutex, binds
 * to the current device folder, runs the action and then delivers the queued messages after
 * unlocking. Counter changes are saved at most once a second, by a saver thread, and labels are
 * settled at bind time and put on the card through LabelSyncer.
 */
#include "devices/PrintEngine.h"

#include "ConditionFile.h"
#include "DeviceFiles.h"
#include "EngineRequest.h"
#include "FolderWatch.h"
#include "LabelImage.h"
#include "LabelSyncer.h"
#include "RasterLabel.h"
#include "devices/PrinterConditions.h"
#include "devices/PrinterDriverCodes.h"
#include "devices/Devices.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/RegularFiles.h"

#include <algorithm>

namespace devices {

namespace {

constexpr const char* kStateFileName = "engine.ini";
constexpr const char* kConditionFileName = "conditions.txt";
// The shortest gap between two saves of engine.ini caused by counter changes.
constexpr auto kCounterSaveInterval = std::chrono::seconds(1);

// Clearing either of these door conditions also announces PEBCoverClosed.
bool IsCoverOpen(UINT code)
{
    return code == SwitchDoorOpenBeforePrinting || code == SwitchDoorOpenWhilePrinting;
}

// Only revision, serial and part name count, so other fields of a memory cell can change without a
// SupplyChanged message.
bool SameCell(const MemoryCell& a, const MemoryCell& b)
{
    return a.revision == b.revision && a.serial == b.serial && a.partName == b.partName;
}

} // namespace

PrintEngine::PrintEngine() : m_syncer(std::make_unique<LabelSyncer>()) {}

// The saver is stopped first so that it no longer runs while the last unsaved counters are written
// synchronously.
PrintEngine::~PrintEngine()
{
    StopSaver();
    if (m_countersUnsaved) {
        SaveState();
    }
}

// The table is built once. Both prepare codes share one handler, as do both cleanup codes, and a
// code missing from the table gets ERROR_NOT_SUPPORTED in IoControl.
const std::map<DWORD, PrintEngine::Handler>& PrintEngine::Handlers()
{
    static const std::map<DWORD, Handler> handlers = {
        {IOCTL_PRN_GET_PRINTER_INFO, &PrintEngine::GetPrinterInfo},
        {IOCTL_PRN_CANCEL_PRINTING, &PrintEngine::CancelPrinting},
        {IOCTL_PRN_GET_PRINT_SPEED, &PrintEngine::GetPrintSpeed},
        {IOCTL_PRN_GET_PRINTHEAD_WIDTH, &PrintEngine::GetPrintheadWidth},
        {IOCTL_PRN_SET_PRINT_SPEED, &PrintEngine::SetPrintSpeed},
        {IOCTL_PRN_END_TEST_PATTERN, &PrintEngine::EndTestPattern},
        {IOCTL_PRN_QUERY_FEED_AND_CUT, &PrintEngine::QueryFeedAndCut},
        {IOCTL_PRN_GET_CUTTER_CLOCK_TIME, &PrintEngine::GetCutterClockTime},
        {IOCTL_PRN_SET_CUTTER_CLOCK_TIME, &PrintEngine::SetCutterClockTime},
        {IOCTL_PRN_GET_NUMERIC_VERSION, &PrintEngine::GetNumericVersion},
        {IOCTL_PRN_GET_MEMCELL_DATA, &PrintEngine::GetMemcellData},
        {IOCTL_PRN_SET_TEST_PRINT_PARAMETER, &PrintEngine::SetTestPrintParameter},
        {IOCTL_PRN_CALIBRATE_SENSORS, &PrintEngine::CalibrateSensors},
        {IOCTL_PRN_READ_CHANNEL, &PrintEngine::ReadChannel},
        {IOCTL_PRN_GET_RTC, &PrintEngine::GetClock},
        {IOCTL_PRN_SET_RTC, &PrintEngine::SetClock},
        {IOCTL_PRN_GET_ENERGY_DENSITY, &PrintEngine::GetEnergyDensity},
        {IOCTL_PRN_SET_ENERGY_DENSITY, &PrintEngine::SetEnergyDensity},
        {IOCTL_PRN_GET_PEB_BLOCK, &PrintEngine::GetPaperPath},
        {IOCTL_PRN_FEED_AND_CUT, &PrintEngine::FeedAndCut},
        {IOCTL_PRN_SET_PEB_BLOCK, &PrintEngine::SetPaperPath},
        {IOCTL_PRN_GET_LIFETIME_COUNTERS, &PrintEngine::GetLifetimeCounters},
        {IOCTL_PRN_GET_SOFTWARE_VERSION, &PrintEngine::GetSoftwareVersion},
        {IOCTL_PRN_SET_UI_SOFTWARE_VERSION, &PrintEngine::SetUiSoftwareVersion},
        {IOCTL_PRN_TEST_PRINT_PREPARE, &PrintEngine::PrepareTestPrint},
        {IOCTL_PRN_TEST_PRINT_PREPARE2, &PrintEngine::PrepareTestPrint},
        {IOCTL_PRN_TEST_PRINT_CLEANUP, &PrintEngine::CleanUpTestPrint},
        {IOCTL_PRN_TEST_PRINT_CLEANUP2, &PrintEngine::CleanUpTestPrint},
        {IOCTL_PRN_GET_INSTALLED_OPTIONS, &PrintEngine::GetInstalledOptions},
        {IOCTL_PRN_GET_REMOVABLE_OPTIONS, &PrintEngine::GetRemovableOptions},
        {IOCTL_PRN_GET_SENSOR_BITS, &PrintEngine::GetSensorBits},
        {IOCTL_KBD_GET_KEYBOARD_TYPE, &PrintEngine::GetKeyboardType},
        {IOCTL_RASTER_LABEL_START, &PrintEngine::StartLabel},
        {IOCTL_RASTER_LABEL_END, &PrintEngine::EndLabel},
        {IOCTL_RASTER_PRINT_STATE, &PrintEngine::GetPrintState},
        {IOCTL_RASTER_COMMIT_LABELS, &PrintEngine::CommitLabels},
    };
    return handlers;
}

// The action must return a value, which is why void callers return 0. The messages are swapped out
// under the lock and delivered after it, so listeners are notified without the engine's mutex
// held.
template <class Action>
auto PrintEngine::Locked(Action action)
{
    std::vector<UINT> messages;
    auto result = [&] {
        std::lock_guard lock(m_mutex);
        Bind();
        auto value = action();
        messages.swap(m_pending);
        return value;
    }();
    Deliver(messages);
    return result;
}

void PrintEngine::Deliver(std::vector<UINT>& messages)
{
    for (const UINT code : messages) {
        wince::NotifyDeviceListeners(*this, code);
    }
}

// ---- the driver side ----

bool PrintEngine::IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned)
{
    DWORD answered = 0;
    // The order is fixed: user files are checked, a one-shot condition fires, the request is
    // recorded (even if it then fails), and then an injected failure beats a canned answer, which
    // beats the handler. For example, after FailControlCodeTimes(code, 2, e), the first two calls
    // return e and the third reaches the handler.
    const DWORD error = Locked([&] {
        CheckFiles();
        if (const auto due = m_raiseAtRequest.find(code); due != m_raiseAtRequest.end()) {
            Raise(due->second);
            m_raiseAtRequest.erase(due);
        }
        if (m_recording) {
            const auto* bytes = static_cast<const BYTE*>(in);
            // A null input buffer is recorded as empty bytes, whatever inSize says.
            m_recorded.push_back({code, bytes ? std::vector<BYTE>(bytes, bytes + inSize) : std::vector<BYTE>()});
        }
        if (const auto failure = FailureOf(code)) {
            CountFailure(code);
            return *failure;
        }
        Request request {in, inSize, out, outSize};
        if (const auto answer = m_answers.find(code); answer != m_answers.end()) {
            const DWORD result = request.Answer(answer->second.data(), static_cast<DWORD>(answer->second.size()));
            // The returned count is passed out only on success; on failure it stays 0.
            answered = result == ERROR_SUCCESS ? request.returned : 0;
            return result;
        }
        const auto handler = Handlers().find(code);
        if (handler == Handlers().end()) {
            return ERROR_NOT_SUPPORTED;
        }
        // The handler is called as a member function through the table's pointer.
        const DWORD result = (this->*handler->second)(request);
        answered = result == ERROR_SUCCESS ? request.returned : 0;
        return result;
    });
    if (returned) {
        *returned = answered;
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
    }
    return error == ERROR_SUCCESS;
}

bool PrintEngine::Write(const void* data, DWORD size, DWORD* written)
{
    // Raster lines come by the thousand: only the label is looked at, not the
    // device folder or the user's files, and no message can come of it.
    const DWORD error = [&]() -> DWORD {
        std::lock_guard lock(m_mutex);
        // A write only works between StartLabel and EndLabel. A label spoiled by a stopping
        // condition refuses more data, and a zero-length write succeeds even with null data.
        if (!m_label) {
            return ERROR_INVALID_FUNCTION;
        }
        if (m_label->spoiled) {
            return ERROR_NOT_READY_TO_PRINT;
        }
        if (size == 0) {
            return ERROR_SUCCESS;
        }
        if (!data || !m_label->Append(static_cast<const BYTE*>(data), size)) {
            return ERROR_INVALID_PARAMETER;
        }
        return ERROR_SUCCESS;
    }();
    if (written) {
        *written = error == ERROR_SUCCESS ? size : 0;
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
    }
    return error == ERROR_SUCCESS;
}

int PrintEngine::EventDescriptor()
{
    return DeviceEventDescriptor();
}

void PrintEngine::CheckEvents()
{
    DispatchDeviceEvents();
}

// ---- the test side ----

bool PrintEngine::RaiseCondition(UINT code)
{
    // An unknown code is refused with false and raises nothing.
    return Locked([&] {
        if (!FindPrinterCondition(code)) {
            return false;
        }
        Raise(code);
        return true;
    });
}

void PrintEngine::ClearCondition(UINT code)
{
    Locked([&] {
        Clear(code);
        return 0;
    });
}

void PrintEngine::ClearConditions()
{
    Locked([&] {
        // The list is copied because Clear erases from m_conditions while the loop runs.
        for (const UINT code : std::vector<UINT>(m_conditions)) {
            Clear(code);
        }
        return 0;
    });
}

std::vector<UINT> PrintEngine::Conditions()
{
    return Locked([&] { return m_conditions; });
}

void PrintEngine::Announce(UINT code)
{
    // Queues a message without raising any condition.
    Locked([&] {
        m_pending.push_back(code);
        return 0;
    });
}

bool PrintEngine::RaiseConditionAtRequest(DWORD controlCode, UINT condition)
{
    return Locked([&] {
        if (!FindPrinterCondition(condition)) {
            return false;
        }
        // Only one condition is kept per control code, so a later call replaces it. It fires once,
        // at the next IoControl with that code.
        m_raiseAtRequest[controlCode] = condition;
        return true;
    });
}

void PrintEngine::FailControlCode(DWORD code, DWORD error)
{
    // Erasing the countdown makes the failure last until it is cleared. The assignment's value is
    // returned only because Locked needs one.
    Locked([&] {
        m_failuresLeft.erase(code);
        return m_failures[code] = error;
    });
}

void PrintEngine::FailControlCodeTimes(DWORD code, int times, DWORD error)
{
    // A count of 0 or less removes any failure for the code. For example, times = 3 fails the next
    // three calls.
    Locked([&] {
        if (times <= 0) {
            m_failuresLeft.erase(code);
            return m_failures.erase(code);
        }
        m_failuresLeft[code] = times;
        m_failures[code] = error;
        return size_t{1};
    });
}

void PrintEngine::CountFailure(DWORD code)
{
    const auto left = m_failuresLeft.find(code);
    // Only failures with a countdown ever expire, and failures from the conditions file never pass
    // through here.
    if (left != m_failuresLeft.end() && --left->second <= 0) {
        m_failuresLeft.erase(left);
        m_failures.erase(code);
    }
}

void PrintEngine::ClearFailure(DWORD code)
{
    Locked([&] {
        m_failuresLeft.erase(code);
        // A failure set in the conditions file for the same code still applies afterwards, because
        // FailureOf looks there next.
        return m_failures.erase(code);
    });
}

void PrintEngine::AnswerControlCode(DWORD code, std::vector<BYTE> answer)
{
    Locked([&] {
        m_answers[code] = std::move(answer);
        return 0;
    });
}

void PrintEngine::ClearFailures()
{
    Locked([&] {
        // Canned answers are cleared too, but the conditions file's failures stay.
        m_failures.clear();
        m_failuresLeft.clear();
        m_answers.clear();
        return 0;
    });
}

void PrintEngine::RecordRequests(bool on)
{
    Locked([&] {
        m_recording = on;
        if (on) {
            // Turning recording on starts a fresh log, and turning it off keeps the log for
            // RecordedRequests.
            m_recorded.clear();
        }
        return 0;
    });
}

std::vector<PrintEngine::SentRequest> PrintEngine::RecordedRequests()
{
    return Locked([&] { return m_recorded; });
}

EngineState PrintEngine::State()
{
    return Locked([&] { return m_state; });
}

void PrintEngine::UpdateState(const std::function<void(EngineState&)>& change)
{
    Locked([&] {
        const EngineState before = m_state;
        change(m_state);
        // A change made by a test is saved at once rather than on the counters' one-second
        // schedule, and a changed supply or ribbon cell is announced.
        SaveState();
        NoteSupply(before);
        return 0;
    });
}

std::filesystem::path PrintEngine::OutputFolder()
{
    return Locked([&] { return m_folder / kOutputFolderName; });
}

std::filesystem::path PrintEngine::LastImage()
{
    return Locked([&] { return m_lastImage; });
}

DWORD PrintEngine::TestPrintParameter()
{
    return Locked([&] { return m_testPrintParameter; });
}

void PrintEngine::CheckUserFiles()
{
    Locked([&] {
        CheckFiles();
        return 0;
    });
}

void PrintEngine::StartAgain()
{
    {
        std::lock_guard lock(m_mutex);
        m_bound = false;
        // Unsaved counters are dropped, as a kill would drop them.
        m_countersUnsaved = false;
    }
    // No thread of the engine is left holding it, also for a process forked
    // next (a test's power cut).
    StopSaver();
    // These run outside the engine's lock: StopSaver takes the mutex itself, and the saver needs
    // it to finish.
    m_syncer->LetGo();
}

// ---- state and the user's files ----

void PrintEngine::Bind()
{
    std::filesystem::path folder = wince::DeviceFolder();
    if (m_bound && folder == m_folder) {
        return;
    }
    // The old folder's pending counters are saved while m_folder still names that folder.
    if (m_bound && m_countersUnsaved) {
        SaveState();
    }
    m_bound = true;
    m_folder = std::move(folder);
    m_conditions.clear();
    m_fileConditions.clear();
    m_failures.clear();
    m_failuresLeft.clear();
    m_fileFailures.clear();
    m_answers.clear();
    m_raiseAtRequest.clear();
    m_recording = false;
    m_recorded.clear();
    m_label.reset();
    m_lastImage.clear();
    // Stop commits the labels added to the previous folder, and logs a failure in its devices.log.
    m_syncer->Stop();
    m_uncommitted = 0;
    m_commitFailed = false;
    m_testPrintParameter = 0;

    std::error_code error;
    // An error is ignored here, and it shows up when the files are written.
    std::filesystem::create_directories(m_folder, error);
    m_stateFile = std::make_unique<WatchedFile>(WatchedFile {m_folder / kStateFileName, {}});
    m_conditionFile = std::make_unique<WatchedFile>(WatchedFile {m_folder / kConditionFileName, {}});
    // Defaults go in first, so an unreadable state file leaves the defaults in place.
    m_state = EngineState();
    LoadState();
    // What a kill or a power cut left of labels not yet committed goes, or
    // is put on the card, before it counts as committed.
    const SettledLabels labels = SettleLabelsPast(m_folder, m_folder / kOutputFolderName, m_state.committedLabel);
    // For example, with committed 40 and whole images 41 to 43 put on the card, committedLabel
    // becomes 43; if they are not on the card, it stays at 40.
    if (labels.onCard) {
        m_state.committedLabel = labels.highest; // saved with the next change
    }
    // The next number must pass every image left, so none is reused. With nextLabel 42 and highest
    // 43, it becomes 44 and is saved at once.
    if (m_state.nextLabel <= labels.highest) {
        m_state.nextLabel = labels.highest + 1;
        SaveState();
    }
    PlaceOrMendConditionFile();
    CheckFiles();
    WatchDeviceFolder(m_folder);
}

// A missing conditions file is made with its instructions; one found empty
// or cut short is named and written again, its whole lines or, when it has
// none, the instructions.
void PrintEngine::PlaceOrMendConditionFile()
{
    const std::filesystem::path& path = m_conditionFile->path;
    bool written = true;
    if (!wince::NameExists(path)) {
        written = PlaceNewFile(path, NewConditionFileText()) != NewFile::Failed;
    } else if (const wince::DeviceFileText file = ReadStateFile(path, "print engine: ", ConditionLineReads);
               file.outcome == DeviceFileRead::Read && !file.problem.empty()) {
        // A file that exists but cannot be read is left as it is.
        written = ReplaceFile(path, file.text.empty() ? NewConditionFileText() : file.text);
    }
    if (!written) {
        LogDeviceProblem(m_folder, "print engine: cannot write " + path.string());
    }
}

// An unreadable file leaves the state as it stands: the defaults at the
// start, else what was read or set before.
void PrintEngine::LoadState(bool readsAgain)
{
    const wince::DeviceFileText file = ReadStateFile(m_stateFile->path, "print engine: ");
    // While the file is unreadable, every save is dropped, until a later read succeeds.
    m_stateFileKept = file.outcome == DeviceFileRead::Unreadable;
    // One found cut short is written again, whatever its whole lines hold.
    m_stateText = file.outcome == DeviceFileRead::Read && file.problem.empty() ? file.text : std::string();
    if (m_stateFileKept) {
        m_stateFile->Noted();
        return;
    }
    // A missing file, or any outcome other than a read, starts from the defaults and places them
    // in a new file.
    if (file.outcome != DeviceFileRead::Read) {
        m_state = EngineState();
        PlaceStateFile(readsAgain);
        return;
    }
    ProblemLines problems;
    m_state = ParseEngineState(file.text, problems);
    problems.Log(m_folder, "print engine: " + std::string(kStateFileName) + " ");
    m_stateFile->Noted();
    // What was read is on the card: the counters' first change is saved a
    // second on, with those after it, not at once.
    m_lastSave = std::chrono::steady_clock::now();
    if (!file.problem.empty()) {
        SaveState(); // whole again
    }
}

// The defaults in a new file, unless a user saved one meanwhile: that one
// is read (once: were it no use either, the defaults are written over what
// stands by then).
void PrintEngine::PlaceStateFile(bool readsAgain)
{
    std::string text = FormatEngineState(m_state);
    // The Stood case reads the user's file once. The readsAgain false passed down keeps
    // PlaceStateFile and LoadState from calling each other again.
    switch (PlaceNewFile(m_stateFile->path, text)) {
    case NewFile::Written:
        m_stateText = std::move(text);
        m_stateFile->Noted();
        m_countersUnsaved = false;
        m_lastSave = std::chrono::steady_clock::now();
        break;
    case NewFile::Stood:
        if (readsAgain) {
            LoadState(false);
            break;
        }
        [[fallthrough]];
    case NewFile::Failed:
        SaveState(); // logs why it cannot, or keeps nothing in a folder that is gone
        break;
    }
}

void PrintEngine::SaveState()
{
    // The flag is cleared so that the saver stops waiting for a save that will not happen.
    if (m_stateFileKept) {
        m_countersUnsaved = false;
        return;
    }
    // A file that holds the state already, as the engine last read or wrote
    // it, is not written again: the panel sends every setting at its start,
    // mostly as the file has it.
    std::string text = FormatEngineState(m_state);
    // The file is also rewritten when it has changed on disk since it was last noted.
    if (text != m_stateText || m_stateFile->Changed()) {
        // The cache is emptied before the write, so a failed write leaves nothing cached and the
        // next save tries again.
        m_stateText.clear();
        if (ReplaceFile(m_stateFile->path, text)) {
            m_stateText = std::move(text);
        } else if (wince::NameExists(m_folder)) { // a folder that is gone (a test's) keeps nothing
            LogDeviceProblem(m_folder, "print engine: cannot write " + m_stateFile->path.string());
        }
        m_stateFile->Noted();
    }
    // The flag clears even after a failed write, so the next counter change is what retries the
    // save.
    m_countersUnsaved = false;
    m_lastSave = std::chrono::steady_clock::now();
}

void PrintEngine::CountersChanged()
{
    // The flag is read before it is set: if a save is already due, the saver is waiting for that
    // same m_lastSave deadline and needs no wake.
    const bool saverWaits = m_countersUnsaved; // for the save that is due already
    m_countersUnsaved = true;
    // For example, with the last save 1.2 s ago, the save happens now. With 0.3 s, the saver is
    // started, or woken to wait for the deadline 0.7 s on.
    if (std::chrono::steady_clock::now() - m_lastSave >= kCounterSaveInterval) {
        SaveState();
    } else if (!m_saver.joinable()) {
        m_saver = std::thread([this] { SaveCountersWhenDue(); });
    } else if (!saverWaits) {
        m_saverWake.notify_all();
    }
}

void PrintEngine::StopSaver()
{
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the lock so that the saver's wait predicate sees it.
        m_saverStopping = true;
    }
    m_saverWake.notify_all();
    if (m_saver.joinable()) {
        m_saver.join();
    }
    std::lock_guard lock(m_mutex);
    // The flag is reset so that a later CountersChanged can start a new saver.
    m_saverStopping = false;
}

// The saver: waits for counters to save and saves them a second after the
// last save, until the engine ends.
void PrintEngine::SaveCountersWhenDue()
{
    std::unique_lock lock(m_mutex);
    while (!m_saverStopping) {
        if (!m_countersUnsaved) {
            // Any wakeup, spurious or not, just goes round the loop and checks the flags again.
            m_saverWake.wait(lock);
            continue;
        }
        const auto due = m_lastSave + kCounterSaveInterval;
        // The predicate is false at the deadline only when the counters are still unsaved and the
        // engine is not stopping; otherwise another save already happened, or the engine is
        // ending.
        if (!m_saverWake.wait_until(lock, due, [&] { return m_saverStopping || !m_countersUnsaved; })) {
            SaveState();
        }
    }
}

void PrintEngine::CheckFiles()
{
    // A reloaded state file can change the supply cells, so the state before the reload is
    // compared with the state after it.
    if (m_stateFile->Changed()) {
        const EngineState before = m_state;
        LoadState();
        NoteSupply(before);
    }
    if (!m_conditionFile->Changed()) {
        return;
    }
    m_conditionFile->Noted();
    // Once the engine runs, a file that cannot be read leaves its conditions standing.
    const wince::DeviceFileText file = ReadDeviceFile(m_conditionFile->path, "print engine: ", "the defaults apply");
    if (file.outcome == DeviceFileRead::Unreadable) {
        return;
    }
    ProblemLines problems;
    const UserConditions user = ParseConditionFile(file.text, problems);
    problems.Log(m_folder, "print engine: ");
    // Only conditions raised by the file's previous version and missing from its new one are
    // cleared; conditions a test raised stay. Raise ignores those already held.
    for (const UINT code : m_fileConditions) {
        if (std::find(user.conditions.begin(), user.conditions.end(), code) == user.conditions.end()) {
            Clear(code);
        }
    }
    for (const UINT code : user.conditions) {
        Raise(code);
    }
    m_fileConditions = user.conditions;
    // The file's failures replace the previous ones wholesale.
    m_fileFailures = user.failures;
}

void PrintEngine::NoteSupply(const EngineState& before)
{
    if (!SameCell(before.ribbon, m_state.ribbon) || !SameCell(before.supply, m_state.supply)) {
        m_pending.push_back(SupplyChanged);
    }
}

// ---- conditions ----

void PrintEngine::Raise(UINT code)
{
    // A duplicate raise is ignored and sends no second message.
    if (std::find(m_conditions.begin(), m_conditions.end(), code) != m_conditions.end()) {
        return;
    }
    m_conditions.push_back(code);
    m_pending.push_back(code);
    // The lookup's result is dereferenced, so the code must be a known condition. A stopping
    // condition spoils the label under way.
    if (m_label && FindPrinterCondition(code)->stopsPrinting) {
        m_label->spoiled = true;
    }
}

void PrintEngine::Clear(UINT code)
{
    const auto held = std::find(m_conditions.begin(), m_conditions.end(), code);
    if (held == m_conditions.end()) {
        return;
    }
    m_conditions.erase(held);
    if (IsCoverOpen(code)) {
        m_pending.push_back(PEBCoverClosed);
    }
    if (m_conditions.empty()) {
        // NoErrorsDetected is announced only when the last condition goes.
        m_pending.push_back(NoErrorsDetected);
    }
}

std::optional<UINT> PrintEngine::StoppingCondition() const
{
    // The first stopping condition in raise order is the one reported.
    for (const UINT code : m_conditions) {
        if (FindPrinterCondition(code)->stopsPrinting) {
            return code;
        }
    }
    return std::nullopt;
}

// Refused printing raises the condition's message again, so that the user
// learns why nothing came out.
DWORD PrintEngine::RefuseWhileStopped()
{
    // This needs a stopping condition to be held when it is called, because the lookup's result is
    // dereferenced.
    m_pending.push_back(*StoppingCondition());
    return ERROR_NOT_READY_TO_PRINT;
}

std::optional<DWORD> PrintEngine::FailureOf(DWORD code) const
{
    // Failures set by tests take precedence over those from the conditions file.
    if (const auto failure = m_failures.find(code); failure != m_failures.end()) {
        return failure->second;
    }
    if (const auto failure = m_fileFailures.find(code); failure != m_fileFailures.end()) {
        return failure->second;
    }
    return std::nullopt;
}

} // namespace devices
