/*
 * Simulates the LPT1 printer port, whose one setting, whether the USB cable is plugged in, lives
 * in ports.ini in the device folder. Most public calls take the mutex, bind to the current device
 * folder (starting over when it changed) and reload the watched state file when it changed. Writes
 * append their bytes to Output/LPT1.prn, and only while the port is attached. A change of the
 * attached state is announced after the mutex is released.
 */
#include "devices/PortDevice.h"

#include "DeviceFiles.h"
#include "StateFields.h"
#include "wince/DeviceFolder.h"
#include "wince/Errors.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"

#include <string_view>

namespace devices {

namespace {

constexpr const char* kStateFileName = "ports.ini";

struct PortState {
    bool attached = false;
};

// A single field table, built once, maps the lpt1 section's attached key to PortState. Load parses
// with it and StateText writes with it, so the file read and the file written keep the same keys.
const std::vector<StateField<PortState>>& Fields()
{
    static const std::vector<StateField<PortState>> fields = {
        BoolField<PortState>("lpt1", "attached", [](PortState& s) -> auto& { return s.attached; },
                             "on: the USB printer cable is plugged in"),
    };
    return fields;
}

} // namespace

PortDevice::PortDevice() = default;
PortDevice::~PortDevice() = default;

// Open succeeds only while the cable is plugged in; otherwise it fails with ERROR_FILE_NOT_FOUND.
bool PortDevice::Open()
{
    bool attached = false;
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        Bind();
        changed = Load();
        attached = m_attached;
    }
    // Announce takes the mutex again through Attached(), so it runs after the locked block has
    // ended.
    Announce(changed);
    if (!attached) {
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    return attached;
}

// The port answers no control codes, and it reports zero bytes returned.
bool PortDevice::IoControl(DWORD, const void*, DWORD, void*, DWORD, DWORD* returned)
{
    if (returned) {
        *returned = 0;
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

// The caller is told zero bytes were written until the whole append succeeds. Null data with a
// size of 0 passes the check and appends an empty string.
bool PortDevice::Write(const void* data, DWORD size, DWORD* written)
{
    if (written) {
        *written = 0;
    }
    if (!data && size != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::lock_guard lock(m_mutex);
    Bind();
    // While the port is unplugged, nothing is appended and the write fails with ERROR_WRITE_FAULT.
    if (!m_attached) {
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    const std::filesystem::path file = OutputFile();
    // Never through a link, nor waiting on a pipe in the file's place.
    if (!wince::MakeFoldersWithoutLinks(file.parent_path()) ||
        !wince::AppendWithoutLinks(file, std::string_view(static_cast<const char*>(data), size))) {
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    if (written) {
        *written = size;
    }
    return true;
}

// The state is saved even when it is unchanged, which rewrites ports.ini, but it is announced only
// on a change.
void PortDevice::SetAttached(bool attached)
{
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        Bind();
        changed = attached != m_attached;
        m_attached = attached;
        Save();
    }
    Announce(changed);
}

// Binding first means that a switched device folder's own file decides the answer.
bool PortDevice::Attached()
{
    std::lock_guard lock(m_mutex);
    Bind();
    return m_attached;
}

// Picks up a user's edit of ports.ini and announces it when it flips the attached state.
void PortDevice::CheckUserFile()
{
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        Bind();
        changed = Load();
    }
    Announce(changed);
}

// The next call binds again, even to the same folder, so the file is read afresh and m_attached
// starts from false.
void PortDevice::StartAgain()
{
    std::lock_guard lock(m_mutex);
    m_bound = false;
}

std::filesystem::path PortDevice::OutputFile()
{
    return wince::DeviceFolder() / "Output" / "LPT1.prn";
}

// A new device folder: the state its file gives, which is no change.
void PortDevice::Bind()
{
    std::filesystem::path folder = wince::DeviceFolder();
    // While the folder is the same, binding costs only this comparison.
    if (m_bound && folder == m_folder) {
        return;
    }
    m_bound = true;
    m_folder = std::move(folder);
    m_stateFile = std::make_unique<WatchedFile>(WatchedFile {m_folder / kStateFileName, {}});
    // Load compares against false here, and its result is dropped.
    m_attached = false;
    // A missing file gets the current state (unplugged) written. An error from create_directories
    // is ignored, so a folder that cannot be made shows up as a logged PlaceNewFile failure.
    if (!wince::NameExists(m_stateFile->path)) {
        std::error_code error;
        std::filesystem::create_directories(m_folder, error);
        if (PlaceNewFile(m_stateFile->path, StateText()) == NewFile::Failed) {
            LogDeviceProblem(m_folder, "port: cannot write " + m_stateFile->path.string());
        }
    }
    Load();
}

// Returns true only when the file changed since last noted and its attached value differs from the
// one held. An unknown key is logged with its line number.
bool PortDevice::Load()
{
    if (!m_stateFile->Changed()) {
        return false;
    }
    m_stateFile->Noted();
    // An unreadable file is never written: the port saves only a file that
    // is missing as it binds, or one found cut short.
    const wince::DeviceFileText file = ReadStateFile(m_stateFile->path, "port: ");
    PortState state;
    ProblemLines problems;
    for (const IniEntry& entry : ParseIni(file.text, problems)) {
        if (!ApplyStateField(Fields(), state, entry, problems)) {
            problems.push_back("line " + std::to_string(entry.line) + ": unknown setting " + entry.key);
        }
    }
    problems.Log(m_folder, "port: " + std::string(kStateFileName) + " ");
    const bool changed = state.attached != m_attached;
    m_attached = state.attached;
    // A file that was read but found cut short is rewritten from what was parsed.
    if (file.outcome == DeviceFileRead::Read && !file.problem.empty()) {
        Save(); // named already; whole again
    }
    return changed;
}

std::string PortDevice::StateText() const
{
    IniWriter writer;
    writer.Comment("The printer port LPT1: of the simulated printer. Set attached to on to plug the");
    writer.Comment("USB printer cable in, to off to pull it out: the programs are told either way.");
    WriteStateFields(Fields(), PortState {m_attached}, writer);
    return writer.Text();
}

// The file is noted after the engine's own write, so the next Load does not take that write for a
// user's change.
void PortDevice::Save()
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (!ReplaceFile(m_stateFile->path, StateText())) {
        LogDeviceProblem(m_folder, "port: cannot write " + m_stateFile->path.string());
    }
    m_stateFile->Noted();
}

// The announcement reads the attached state afresh instead of reusing the value seen under the
// lock.
void PortDevice::Announce(bool changed)
{
    if (changed) {
        wince::AnnounceDeviceChange(kName, Attached());
    }
}

} // namespace devices
