// "KBD1:", the keyboard driver: it answers the keyboard type, as the printer
// driver does.
#pragma once

#include "devices/PrintEngine.h"

#include <memory>

namespace devices {

class KeyboardDevice : public wince::DeviceDriver {
public:
    explicit KeyboardDevice(std::shared_ptr<PrintEngine> engine) : m_engine(std::move(engine)) {}
    bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) override;

private:
    std::shared_ptr<PrintEngine> m_engine;
};

} // namespace devices
