// The print engine behind "PRN1:" as the print server sees it: whether it
// can print now, how many labels it has taken and refused, and a call
// whenever it reports a condition raised or cleared, whatever the panel does
// with that report.
#pragma once

#include "devices/RasterStream.h"
#include "wince/WinTypes.h"

#include <functional>
#include <optional>

namespace jobgate {

class EngineWatch {
public:
    // changed runs on the thread that made the engine report, never while
    // the engine is locked: it may ask the engine again.
    explicit EngineWatch(std::function<void()> changed);
    ~EngineWatch();
    EngineWatch(const EngineWatch&) = delete;
    EngineWatch& operator=(const EngineWatch&) = delete;

    // What the engine does with labels now; nullopt without an engine (none
    // is installed), which prints nothing and refuses nothing.
    std::optional<devices::RasterPrintState> State();

private:
    // Opens the engine and listens to it once there is one.
    bool Open();
    void Close();

    std::function<void()> m_changed;
    HANDLE m_engine;
    int m_listener = -1;
};

} // namespace jobgate
