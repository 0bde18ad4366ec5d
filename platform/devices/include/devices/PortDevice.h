// "LPT1:", the printer port: a USB printer cable from a host port to the
// function port. While the cable is plugged in ("attached"), the port opens
// and whatever is written to it is appended to "Output/LPT1.prn" of the device
// folder; plugging it in and pulling it out are announced to every window
// (WM_DEVICECHANGE). The state lives in "ports.ini" of the device folder,
// where a user sets it ("attached = on" / "off"); tests call SetAttached.
#pragma once

#include "wince/Devices.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace devices {

struct WatchedFile;

class PortDevice : public wince::DeviceDriver {
public:
    PortDevice();
    ~PortDevice() override;

    // Fails with ERROR_FILE_NOT_FOUND while nothing is plugged in.
    bool Open() override;
    bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) override;
    // Fails with ERROR_WRITE_FAULT once the cable was pulled.
    bool Write(const void* data, DWORD size, DWORD* written) override;

    // Plugs the cable in or pulls it out; a change is saved and announced.
    void SetAttached(bool attached);
    bool Attached();
    // Reads "ports.ini" again when it changed and announces a new state.
    void CheckUserFile();
    // Lets go of the device folder: the next call takes it up as a new start
    // of the program does (a test's card after a power cut).
    void StartAgain();

    // Where the data goes.
    static std::filesystem::path OutputFile();
    static constexpr const wchar_t* kName = L"LPT1:";

private:
    // Each runs with the port locked; true when the state changed.
    void Bind();
    bool Load();
    std::string StateText() const;
    void Save();
    void Announce(bool changed);

    std::mutex m_mutex;
    bool m_bound = false;
    std::filesystem::path m_folder;
    std::unique_ptr<WatchedFile> m_stateFile;
    bool m_attached = false;
};

} // namespace devices
