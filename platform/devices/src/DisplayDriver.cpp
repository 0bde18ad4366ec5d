/*
 * Simulates the LCD display driver reached through Escape: backlight, contrast and backlight
 * timeout requests change a DisplayState kept in display.ini of the device folder. Each public
 * call takes the mutex and calls Bind, which reads the file again when the device folder differs
 * from the one last read, or after StartAgain. A request that changes a value rewrites the whole
 * file through Save. Tests can make escape codes fail and can record every escape sent, failing
 * and unknown ones included.
 */
#include "devices/DisplayDriver.h"

#include "DeviceFiles.h"
#include "StateFields.h"
#include "devices/PrinterDriverCodes.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace devices {

namespace {

constexpr const char* kStateFileName = "display.ini";

// Makes the accessor each StateField uses to reach its member of a DisplayState.
#define STATE(member) [](DisplayState& s) -> auto& { return s.member; }

const std::vector<StateField<DisplayState>>& Fields()
{
    static const std::vector<StateField<DisplayState>> fields = {
        NumberField<DisplayState>("display", "contrast", STATE(contrast), kMinContrast, kMaxContrast, "33-63"),
        BoolField<DisplayState>("display", "backlight", STATE(backlight), "on or off"),
        NumberField<DisplayState>("display", "backlight_timeout", STATE(backlightTimeout), 0, 0xFFFFFFFF,
                                  "milliseconds"),
    };
    return fields;
}

#undef STATE

template <class T>
bool Input(const void* in, int inSize, T& value)
{
    // A missing or too short input buffer refuses the request. memcpy copies the value without
    // needing the input to be aligned.
    if (!in || inSize < static_cast<int>(sizeof(T))) {
        return false;
    }
    std::memcpy(&value, in, sizeof(T));
    return true;
}

template <class T>
void Output(void* out, int outSize, const T& value)
{
    // A null or too small output buffer is skipped, and the request still succeeds.
    if (out && outSize >= static_cast<int>(sizeof(T))) {
        std::memcpy(out, &value, sizeof(T));
    }
}

// Told once a run for each device folder: a card locked read-only would
// have it again at every key that turns the backlight on or off.
void TellCannotWrite(const std::filesystem::path& folder)
{
    static std::mutex mutex;
    static std::set<std::filesystem::path> told;
    std::lock_guard lock(mutex);
    // The second member of insert's result is true only for a folder not yet in the set.
    if (told.insert(folder).second) {
        LogDeviceProblem(folder, "display: cannot write " + (folder / kStateFileName).string());
    }
}

} // namespace

bool DisplayDriver::IoControl(DWORD, const void*, DWORD, void*, DWORD, DWORD* returned)
{
    if (returned) {
        *returned = 0;
    }
    // The display answers only through Escape, so every control code fails and reports nothing
    // returned.
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

int DisplayDriver::Escape(int code, const void* in, int inSize, void* out, int outSize)
{
    std::lock_guard lock(m_mutex);
    Bind();
    // The escape is recorded before the failure check, so a failing escape is recorded too. A null
    // input or a size of zero or less records no bytes.
    if (m_recording) {
        const auto* bytes = static_cast<const BYTE*>(in);
        const size_t size = bytes && inSize > 0 ? static_cast<size_t>(inSize) : 0;
        m_recorded.push_back({code, std::vector<BYTE>(bytes, bytes + size)});
    }
    // A code set by FailEscape returns -1 without reaching its handler, so the state is left
    // unchanged.
    if (m_failures.count(code)) {
        return -1;
    }
    switch (code) {
    case DISPLAY_ESCAPE_BACKLIGHT: return Backlight(in, inSize, out, outSize);
    case DISPLAY_ESCAPE_CONTRAST: return Contrast(in, inSize, out, outSize);
    case DISPLAY_ESCAPE_BACKLIGHT_TIMEOUT: return BacklightTimeout(in, inSize, out, outSize);
    // An unknown code returns 0, which is neither the 1 of success nor the -1 of failure.
    default: return 0;
    }
}

DisplayState DisplayDriver::State()
{
    std::lock_guard lock(m_mutex);
    Bind();
    return m_state;
}

void DisplayDriver::FailEscape(int code)
{
    std::lock_guard lock(m_mutex);
    m_failures[code] = true;
}

void DisplayDriver::ClearFailures()
{
    std::lock_guard lock(m_mutex);
    m_failures.clear();
}

void DisplayDriver::RecordEscapes(bool on)
{
    std::lock_guard lock(m_mutex);
    m_recording = on;
    // Turning recording on starts a new list. Turning it off keeps the list for RecordedEscapes.
    if (on) {
        m_recorded.clear();
    }
}

std::vector<DisplayDriver::SentEscape> DisplayDriver::RecordedEscapes()
{
    std::lock_guard lock(m_mutex);
    return m_recorded;
}

void DisplayDriver::StartAgain()
{
    std::lock_guard lock(m_mutex);
    // The next call reads the file again, even in the same folder.
    m_bound = false;
}

void DisplayDriver::Bind()
{
    std::filesystem::path folder = wince::DeviceFolder();
    if (m_bound && folder == m_folder) {
        return;
    }
    m_bound = true;
    m_folder = std::move(folder);
    const FileFound found = Load();
    // ReadStateFile has already logged a cut-short file. Saving writes it back whole, with the
    // values read and the defaults for the rest.
    if (found == FileFound::CutShort) {
        Save(); // named already; whole again
    }
    // Done once a file was read, or when the file is there but cannot be read: that file is kept
    // and never written over.
    if (found != FileFound::Missing || m_fileKept) {
        return;
    }
    // The defaults in a new file, unless a user saved one meanwhile: that
    // one is read (once: were it no use either, the defaults go over it).
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    switch (PlaceNewFile(m_folder / kStateFileName, StateText())) {
    case NewFile::Written:
        break;
    case NewFile::Stood:
        // A file saved by a user in the meantime is read. If it is cut short or no use either, the
        // state now held replaces it, unless it cannot be read at all.
        if (Load() != FileFound::Whole) {
            Save();
        }
        break;
    case NewFile::Failed:
        TellCannotWrite(m_folder);
        break;
    }
}

// The state its file gives over the defaults; Missing, with the defaults,
// when the file is missing, was set aside or cannot be read.
DisplayDriver::FileFound DisplayDriver::Load()
{
    // Starts from the defaults, so a setting the file lacks takes its default rather than the
    // previous value.
    m_state = DisplayState();
    const wince::DeviceFileText file = ReadStateFile(m_folder / kStateFileName, "display: ");
    m_fileKept = file.outcome == DeviceFileRead::Unreadable;
    if (file.outcome != DeviceFileRead::Read) {
        return FileFound::Missing;
    }
    ProblemLines problems;
    for (const IniEntry& entry : ParseIni(file.text, problems)) {
        // A key that no field takes is reported. All problems are logged together after the loop.
        if (!ApplyStateField(Fields(), m_state, entry, problems)) {
            problems.push_back("line " + std::to_string(entry.line) + ": unknown setting " + entry.key);
        }
    }
    problems.Log(m_folder, "display: " + std::string(kStateFileName) + " ");
    return file.problem.empty() ? FileFound::Whole : FileFound::CutShort;
}

std::string DisplayDriver::StateText() const
{
    IniWriter writer;
    writer.Comment("State of the simulated LCD display.");
    WriteStateFields(Fields(), m_state, writer);
    return writer.Text();
}

void DisplayDriver::Save()
{
    // An unreadable file found by Load is never written over.
    if (m_fileKept) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (!ReplaceFile(m_folder / kStateFileName, StateText())) {
        TellCannotWrite(m_folder);
    }
}

int DisplayDriver::Backlight(const void* in, int inSize, void* out, int outSize)
{
    BacklightEscape request {};
    // Commands other than on and off are refused.
    if (!Input(in, inSize, request) || (request.command != BACKLIGHT_ON && request.command != BACKLIGHT_OFF)) {
        return -1;
    }
    // The panel turns it on at every key in the menu: only a change is saved.
    const bool on = request.command == BACKLIGHT_ON;
    if (on != m_state.backlight) {
        m_state.backlight = on;
        Save();
    }
    Output(out, outSize, BacklightEscape {});
    return 1;
}

int DisplayDriver::Contrast(const void* in, int inSize, void* out, int outSize)
{
    ContrastEscape request {};
    if (!Input(in, inSize, request)) {
        return -1;
    }
    // The value is capped at kMaxContrast before the arithmetic, so a huge DWORD cannot overflow
    // the int. With mode STEP_DOWN and value 4000000000, the step becomes kMaxContrast, and the
    // clamp below brings the result up to kMinContrast.
    const auto value = static_cast<int>(std::min<DWORD>(request.value, kMaxContrast));
    int contrast = m_state.contrast;
    switch (request.mode) {
    case CONTRAST_MODE_READ: break;
    case CONTRAST_MODE_SET: contrast = value; break;
    case CONTRAST_MODE_STEP_DOWN: contrast -= value; break;
    case CONTRAST_MODE_STEP_UP: contrast += value; break;
    default: return -1;
    }
    contrast = std::clamp(contrast, kMinContrast, kMaxContrast);
    if (contrast != m_state.contrast) {
        m_state.contrast = contrast;
        Save();
    }
    // The answer echoes the mode with the contrast now in force, so CONTRAST_MODE_READ returns the
    // current value.
    Output(out, outSize, ContrastEscape {request.mode, static_cast<DWORD>(contrast)});
    return 1;
}

int DisplayDriver::BacklightTimeout(const void* in, int inSize, void* out, int outSize)
{
    DWORD milliseconds = 0;
    if (!Input(in, inSize, milliseconds)) {
        return -1;
    }
    // Sent at every start: only a change is saved.
    if (milliseconds != m_state.backlightTimeout) {
        m_state.backlightTimeout = milliseconds;
        Save();
    }
    Output(out, outSize, DWORD {0});
    return 1;
}

} // namespace devices
