// "LPT1:", the printer port: it takes whatever is written to it and appends
// it to "Output/LPT1.prn" of the device folder.
#pragma once

#include "wince/Devices.h"

#include <filesystem>
#include <mutex>

namespace devices {

class PortDevice : public wince::DeviceDriver {
public:
    bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) override;
    bool Write(const void* data, DWORD size, DWORD* written) override;

    // Where the data goes.
    static std::filesystem::path OutputFile();

private:
    std::mutex m_mutex;
};

} // namespace devices
