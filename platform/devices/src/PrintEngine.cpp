#include "devices/PrintEngine.h"

#include "ConditionFile.h"
#include "DeviceFiles.h"
#include "EngineClock.h"
#include "EngineRecords.h"
#include "FolderWatch.h"
#include "LabelImage.h"
#include "PrinterDriverCodes.h"
#include "RasterLabel.h"
#include "devices/PrinterConditions.h"
#include "devices/PrinterMessages.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace devices {

namespace {

constexpr const char* kStateFileName = "engine.ini";
constexpr const char* kConditionFileName = "conditions.txt";
constexpr const char* kOutputFolderName = "Output";
constexpr DWORD kMaxBytesPerLine = 8192;
constexpr DWORD kMinDpi = 50;
constexpr DWORD kMaxDpi = 2400;

bool IsCoverOpen(UINT code)
{
    return code == SwitchDoorOpenBeforePrinting || code == SwitchDoorOpenWhilePrinting;
}

bool SameCell(const MemoryCell& a, const MemoryCell& b)
{
    return a.revision == b.revision && a.serial == b.serial && a.partName == b.partName;
}

std::int64_t PanelClockSeconds()
{
    return SecondsOf(wince::CurrentClock().LocalTime());
}

// A problem with a raster header, or "" when it is sound.
std::string HeaderProblem(const RasterLabelHeader& header, DWORD printheadWidth)
{
    if (header.size < sizeof(RasterLabelHeader)) {
        return "header size " + std::to_string(header.size);
    }
    if (header.widthDots == 0 || header.widthDots > printheadWidth) {
        return "width " + std::to_string(header.widthDots) + " dots, the printhead has " +
               std::to_string(printheadWidth);
    }
    if (header.heightLines == 0 || header.heightLines > RASTER_MAX_LINES) {
        return "height " + std::to_string(header.heightLines) + " lines";
    }
    if (header.bytesPerLine < (header.widthDots + 7) / 8 || header.bytesPerLine > kMaxBytesPerLine) {
        return std::to_string(header.bytesPerLine) + " bytes per line for " + std::to_string(header.widthDots) +
               " dots";
    }
    if (header.dpi != 0 && (header.dpi < kMinDpi || header.dpi > kMaxDpi)) {
        return "resolution " + std::to_string(header.dpi) + " dpi";
    }
    if ((header.flags & ~RASTER_MSB_FIRST) != 0) {
        return "unknown flags " + std::to_string(header.flags);
    }
    return {};
}

} // namespace

// A file of the device folder the engine reads, with the stamp it had then.
struct WatchedFile {
    std::filesystem::path path;
    FileStamp stamp;

    bool Changed() const { return StampOf(path) != stamp; }
    void Noted() { stamp = StampOf(path); }
};

struct PrintEngine::Request {
    const void* in;
    DWORD inSize;
    void* out;
    DWORD outSize;
    DWORD returned = 0;

    template <class T>
    bool Input(T& value) const
    {
        if (!in || inSize < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, in, sizeof(T));
        return true;
    }

    // The caller's buffer is untouched unless the whole answer fits.
    DWORD Answer(const void* data, DWORD size)
    {
        if (!out || outSize < size) {
            return ERROR_INSUFFICIENT_BUFFER;
        }
        std::memcpy(out, data, size);
        returned = size;
        return ERROR_SUCCESS;
    }

    template <class T>
    DWORD Answer(const T& value)
    {
        return Answer(&value, sizeof(T));
    }
};

PrintEngine::PrintEngine() = default;
PrintEngine::~PrintEngine() = default;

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
    };
    return handlers;
}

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
        NotifyPrinterMessage(code);
    }
}

// ---- the driver side ----

bool PrintEngine::IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned)
{
    DWORD answered = 0;
    const DWORD error = Locked([&] {
        CheckFiles();
        if (const auto failure = FailureOf(code)) {
            return *failure;
        }
        const auto handler = Handlers().find(code);
        if (handler == Handlers().end()) {
            return ERROR_NOT_SUPPORTED;
        }
        Request request {in, inSize, out, outSize};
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

// ---- the test side ----

bool PrintEngine::RaiseCondition(UINT code)
{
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
    Locked([&] {
        m_pending.push_back(code);
        return 0;
    });
}

void PrintEngine::FailControlCode(DWORD code, DWORD error)
{
    Locked([&] { return m_failures[code] = error; });
}

void PrintEngine::ClearFailure(DWORD code)
{
    Locked([&] { return m_failures.erase(code); });
}

void PrintEngine::ClearFailures()
{
    Locked([&] {
        m_failures.clear();
        return 0;
    });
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

// ---- state and the user's files ----

void PrintEngine::Bind()
{
    std::filesystem::path folder = wince::DeviceFolder();
    if (m_bound && folder == m_folder) {
        return;
    }
    m_bound = true;
    m_folder = std::move(folder);
    m_conditions.clear();
    m_fileConditions.clear();
    m_failures.clear();
    m_fileFailures.clear();
    m_label.reset();
    m_lastImage.clear();
    m_testPrintParameter = 0;

    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    m_stateFile = std::make_unique<WatchedFile>(WatchedFile {m_folder / kStateFileName, {}});
    m_conditionFile = std::make_unique<WatchedFile>(WatchedFile {m_folder / kConditionFileName, {}});
    LoadState();
    const DWORD firstFree = NextFreeLabelNumber(m_folder / kOutputFolderName);
    if (m_state.nextLabel < firstFree) {
        m_state.nextLabel = firstFree;
        SaveState();
    }
    if (!std::filesystem::exists(m_conditionFile->path, error) &&
        !ReplaceFile(m_conditionFile->path, NewConditionFileText())) {
        LogDeviceProblem(m_folder, "print engine: cannot write " + m_conditionFile->path.string());
    }
    CheckFiles();
    WatchDeviceFolder(m_folder);
}

void PrintEngine::LoadState()
{
    const auto text = ReadTextFile(m_stateFile->path);
    if (!text) {
        m_state = EngineState();
        SaveState();
        return;
    }
    std::vector<std::string> problems;
    m_state = ParseEngineState(*text, problems);
    for (const std::string& problem : problems) {
        LogDeviceProblem(m_folder, "print engine: " + std::string(kStateFileName) + " " + problem);
    }
    m_stateFile->Noted();
}

void PrintEngine::SaveState()
{
    if (!ReplaceFile(m_stateFile->path, FormatEngineState(m_state))) {
        LogDeviceProblem(m_folder, "print engine: cannot write " + m_stateFile->path.string());
    }
    m_stateFile->Noted();
}

void PrintEngine::CheckFiles()
{
    if (m_stateFile->Changed()) {
        const EngineState before = m_state;
        LoadState();
        NoteSupply(before);
    }
    if (!m_conditionFile->Changed()) {
        return;
    }
    m_conditionFile->Noted();
    std::vector<std::string> problems;
    const UserConditions user = ParseConditionFile(ReadTextFile(m_conditionFile->path).value_or(""), problems);
    for (const std::string& problem : problems) {
        LogDeviceProblem(m_folder, "print engine: " + problem);
    }
    for (const UINT code : m_fileConditions) {
        if (std::find(user.conditions.begin(), user.conditions.end(), code) == user.conditions.end()) {
            Clear(code);
        }
    }
    for (const UINT code : user.conditions) {
        Raise(code);
    }
    m_fileConditions = user.conditions;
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
    if (std::find(m_conditions.begin(), m_conditions.end(), code) != m_conditions.end()) {
        return;
    }
    m_conditions.push_back(code);
    m_pending.push_back(code);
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
        m_pending.push_back(NoErrorsDetected);
    }
}

std::optional<UINT> PrintEngine::StoppingCondition() const
{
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
    m_pending.push_back(*StoppingCondition());
    return ERROR_NOT_READY_TO_PRINT;
}

std::optional<DWORD> PrintEngine::FailureOf(DWORD code) const
{
    if (const auto failure = m_failures.find(code); failure != m_failures.end()) {
        return failure->second;
    }
    if (const auto failure = m_fileFailures.find(code); failure != m_fileFailures.end()) {
        return failure->second;
    }
    return std::nullopt;
}

// ---- printing ----

DWORD PrintEngine::Print(RasterLabel& label, DWORD* number)
{
    if (label.spoiled) {
        return ERROR_NOT_READY_TO_PRINT;
    }
    const std::filesystem::path folder = m_folder / kOutputFolderName;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (std::filesystem::exists(folder / LabelImageName(m_state.nextLabel), error)) {
        // The number was set back (an edit of the state file): never overwrite.
        m_state.nextLabel = NextFreeLabelNumber(folder);
    }
    const std::filesystem::path image = folder / LabelImageName(m_state.nextLabel);
    if (!WriteLabelImage(image, label)) {
        LogDeviceProblem(m_folder, "print engine: cannot write " + image.string());
        return ERROR_WRITE_FAULT;
    }
    if (number) {
        *number = m_state.nextLabel;
    }
    m_state.nextLabel = m_state.nextLabel == 0xFFFFFFFF ? 1 : m_state.nextLabel + 1;
    m_state.printedDots += label.Height();
    m_lastImage = image;
    SaveState();
    m_pending.push_back(PrintingDone);
    return ERROR_SUCCESS;
}

DWORD PrintEngine::StartLabel(Request& request)
{
    RasterLabelHeader header;
    if (!request.Input(header)) {
        return ERROR_INVALID_PARAMETER;
    }
    if (const std::string problem = HeaderProblem(header, m_state.printheadWidth); !problem.empty()) {
        LogDeviceProblem(m_folder, "print engine: label refused: " + problem);
        return ERROR_INVALID_PARAMETER;
    }
    if (StoppingCondition()) {
        return RefuseWhileStopped();
    }
    if (m_label) {
        LogDeviceProblem(m_folder, "print engine: a label started before the last one ended; the last one is dropped");
    }
    m_label = std::make_unique<RasterLabel>(
        RasterLabel::Announced(header, header.dpi != 0 ? header.dpi : m_state.resolution));
    m_pending.push_back(PrintingStarted);
    return ERROR_SUCCESS;
}

DWORD PrintEngine::EndLabel(Request& request)
{
    if (!m_label || !m_label->IsAnnounced()) {
        return ERROR_INVALID_FUNCTION;
    }
    const std::unique_ptr<RasterLabel> label = std::move(m_label);
    DWORD number = 0;
    const DWORD error = Print(*label, &number);
    if (error == ERROR_SUCCESS && request.out && request.outSize >= sizeof number) {
        request.Answer(number);
    }
    return error;
}

DWORD PrintEngine::PrepareTestPrint(Request&)
{
    if (StoppingCondition()) {
        return RefuseWhileStopped();
    }
    if (m_label && !m_label->IsAnnounced()) {
        return ERROR_SUCCESS; // the second preparation step
    }
    if (m_label) {
        LogDeviceProblem(m_folder, "print engine: a test print started before the last label ended; the label is dropped");
    }
    m_label = std::make_unique<RasterLabel>(RasterLabel::Plain(m_state.printheadWidth, m_state.resolution));
    m_pending.push_back(PrintingStarted);
    return ERROR_SUCCESS;
}

DWORD PrintEngine::EndTestPattern(Request&)
{
    if (!m_label || m_label->IsAnnounced()) {
        return ERROR_INVALID_FUNCTION;
    }
    const std::unique_ptr<RasterLabel> pattern = std::move(m_label);
    return pattern->Height() == 0 ? ERROR_SUCCESS : Print(*pattern, nullptr);
}

DWORD PrintEngine::CleanUpTestPrint(Request&)
{
    if (m_label && !m_label->IsAnnounced()) {
        m_label.reset();
    }
    return ERROR_SUCCESS;
}

DWORD PrintEngine::CancelPrinting(Request&)
{
    m_label.reset();
    return ERROR_SUCCESS;
}

DWORD PrintEngine::SetTestPrintParameter(Request& request)
{
    return request.Input(m_testPrintParameter) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

// ---- cutting ----

DWORD PrintEngine::QueryFeedAndCut(Request& request)
{
    DWORD status = kCutReady;
    if (StoppingCondition()) {
        status = kCutNotReady;
    } else if (!(m_state.installedOptions & INSTALLED_OPTION_CUTTER) ||
               (m_state.removableOptions[0] & REMOVABLE_MEDIA_CANNOT_CUT)) {
        status = kCutNoCutter;
    }
    return request.Answer(status);
}

// Feeds the media out; with a cutter and media that can be cut, cuts it.
DWORD PrintEngine::FeedAndCut(Request&)
{
    if (StoppingCondition()) {
        return RefuseWhileStopped();
    }
    if ((m_state.installedOptions & INSTALLED_OPTION_CUTTER) &&
        !(m_state.removableOptions[0] & REMOVABLE_MEDIA_CANNOT_CUT)) {
        m_pending.push_back(CuttingStarted);
        if (m_state.cuts != 0xFFFFFFFF) {
            ++m_state.cuts;
        }
        SaveState();
        m_pending.push_back(CuttingDone);
    }
    return ERROR_SUCCESS;
}

DWORD PrintEngine::GetCutterClockTime(Request& request)
{
    return request.Answer(m_state.cutterClockTime);
}

DWORD PrintEngine::SetCutterClockTime(Request& request)
{
    if (!request.Input(m_state.cutterClockTime)) {
        return ERROR_INVALID_PARAMETER;
    }
    SaveState();
    return ERROR_SUCCESS;
}

// ---- settings ----

DWORD PrintEngine::GetPrintSpeed(Request& request)
{
    return request.Answer(m_state.printSpeed);
}

DWORD PrintEngine::GetPrintheadWidth(Request& request)
{
    return request.Answer(m_state.printheadWidth);
}

DWORD PrintEngine::SetPrintSpeed(Request& request)
{
    DWORD speed = 0;
    if (!request.Input(speed) || speed < kMinPrintSpeed || speed > kMaxPrintSpeed) {
        return ERROR_INVALID_PARAMETER;
    }
    m_state.printSpeed = speed;
    SaveState();
    return ERROR_SUCCESS;
}

DWORD PrintEngine::GetEnergyDensity(Request& request)
{
    return request.Answer(m_state.energyDensity);
}

DWORD PrintEngine::SetEnergyDensity(Request& request)
{
    // The ends of the range are sent as the nearest doubles of 0.85 and 1.15.
    constexpr double kTolerance = 1e-9;
    double density = 0;
    if (!request.Input(density) || !(density >= kMinEnergyDensity - kTolerance) ||
        !(density <= kMaxEnergyDensity + kTolerance)) {
        return ERROR_INVALID_PARAMETER;
    }
    m_state.energyDensity = std::clamp(density, kMinEnergyDensity, kMaxEnergyDensity);
    SaveState();
    return ERROR_SUCCESS;
}

DWORD PrintEngine::GetClock(Request& request)
{
    return request.Answer(TimeRecordAt(PanelClockSeconds() + m_state.clockOffset));
}

DWORD PrintEngine::SetClock(Request& request)
{
    PrinterTimeRecord record;
    if (!request.Input(record)) {
        return ERROR_INVALID_PARAMETER;
    }
    const auto seconds = SecondsOf(record);
    if (!seconds) {
        return ERROR_INVALID_PARAMETER;
    }
    m_state.clockOffset = *seconds - PanelClockSeconds();
    SaveState();
    return ERROR_SUCCESS;
}

DWORD PrintEngine::GetPaperPath(Request& request)
{
    return request.Answer(PaperPathOf(m_state));
}

DWORD PrintEngine::SetPaperPath(Request& request)
{
    PaperPathBlock block;
    if (!request.Input(block)) {
        return ERROR_INVALID_PARAMETER;
    }
    devices::SetPaperPath(m_state, block);
    SaveState();
    return ERROR_SUCCESS;
}

// ---- sensors ----

DWORD PrintEngine::GetSensorBits(Request& request)
{
    DWORD selector = 0;
    if (!request.Input(selector) || selector != SENSOR_WORD_SELECTOR) {
        return ERROR_INVALID_PARAMETER;
    }
    return request.Answer(m_state.sensorBits);
}

DWORD PrintEngine::CalibrateSensors(Request& request)
{
    DWORD step = 0;
    if (!request.Input(step) || (step != CALIBRATION_STEP_FIRST && step != CALIBRATION_STEP_SECOND)) {
        return ERROR_INVALID_PARAMETER;
    }
    return request.Answer(step == CALIBRATION_STEP_FIRST ? m_state.calibrationFirst : m_state.calibrationSecond);
}

DWORD PrintEngine::ReadChannel(Request& request)
{
    DWORD channel = 0;
    if (!request.Input(channel) || channel >= m_state.channels.size()) {
        return ERROR_INVALID_PARAMETER;
    }
    return request.Answer(m_state.channels[channel]);
}

// ---- information ----

DWORD PrintEngine::GetPrinterInfo(Request& request)
{
    return request.Answer(PrinterInfo(m_state));
}

DWORD PrintEngine::GetMemcellData(Request& request)
{
    return request.Answer(MemcellRecord(m_state));
}

// Four bytes, the only size the panel reads: words w0 and w1 carry the build
// number as w0 | (w1 << 8).
DWORD PrintEngine::GetNumericVersion(Request& request)
{
    const WORD words[2] = {static_cast<WORD>(m_state.buildNumber & 0xFF),
                           static_cast<WORD>(m_state.buildNumber >> 8)};
    static_assert(sizeof words == NUMERIC_VERSION_ANSWER_SIZE);
    return request.Answer(words);
}

DWORD PrintEngine::GetSoftwareVersion(Request& request)
{
    std::string text = Utf16WithZero(m_state.softwareVersion);
    if (text.size() > VERSION_TEXT_MAX_BYTES) {
        text.resize(VERSION_TEXT_MAX_BYTES - 2);
        text += std::string(2, '\0');
    }
    return request.Answer(text.data(), static_cast<DWORD>(text.size()));
}

DWORD PrintEngine::SetUiSoftwareVersion(Request& request)
{
    if (request.inSize > VERSION_TEXT_MAX_BYTES) {
        return ERROR_INVALID_PARAMETER;
    }
    const auto text = TextBeforeZero(static_cast<const BYTE*>(request.in), request.inSize);
    if (!text) {
        return ERROR_INVALID_PARAMETER;
    }
    m_state.uiSoftwareVersion = *text;
    SaveState();
    return ERROR_SUCCESS;
}

DWORD PrintEngine::GetLifetimeCounters(Request& request)
{
    BYTE selector = 1;
    if (!request.Input(selector) || selector != LIFETIME_COUNTERS_SELECTOR) {
        return ERROR_INVALID_PARAMETER;
    }
    BYTE answer[LIFETIME_COUNTERS_ANSWER_MAX] = {};
    const LifetimeCounters counters {m_state.cuts,
                                     static_cast<DWORD>(std::min<std::uint64_t>(m_state.printedDots, 0xFFFFFFFF))};
    std::memcpy(answer, &counters, sizeof counters);
    if (request.outSize < sizeof counters) {
        return ERROR_INSUFFICIENT_BUFFER;
    }
    return request.Answer(answer, std::min<DWORD>(request.outSize, sizeof answer));
}

DWORD PrintEngine::GetInstalledOptions(Request& request)
{
    return request.Answer(m_state.installedOptions);
}

DWORD PrintEngine::GetRemovableOptions(Request& request)
{
    removeableOptions_t options {m_state.removableOptions[0], {m_state.removableOptions[1], m_state.removableOptions[2]}};
    return request.Answer(options);
}

DWORD PrintEngine::GetKeyboardType(Request& request)
{
    return request.Answer(m_state.keyboardType);
}

} // namespace devices
