#include "EngineWatch.h"

#include "devices/PrinterConditions.h"
#include "wince/Devices.h"
#include "wince/Files.h"

#include <utility>

namespace jobgate {

EngineWatch::EngineWatch(std::function<void()> changed) : m_changed(std::move(changed)), m_engine(INVALID_HANDLE_VALUE)
{
}

EngineWatch::~EngineWatch()
{
    Close();
}

void EngineWatch::Close()
{
    if (m_listener >= 0) {
        wince::StopListening(m_listener);
        m_listener = -1;
    }
    if (m_engine != INVALID_HANDLE_VALUE) {
        CloseHandle(m_engine);
        m_engine = INVALID_HANDLE_VALUE;
    }
}

bool EngineWatch::Open()
{
    if (m_engine != INVALID_HANDLE_VALUE) {
        return true;
    }
    m_engine = CreateFile(L"PRN1:", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    if (m_engine == INVALID_HANDLE_VALUE) {
        return false;
    }
    m_listener = wince::ListenToDevice(m_engine, [this](DWORD code) {
        // Labels and cuts starting and ending say nothing of whether it can
        // print; a condition raised or cleared does.
        if (code == devices::NoErrorsDetected || code == devices::PEBCoverClosed || code > devices::WakeUpFromSleep) {
            m_changed();
        }
    });
    return true;
}

std::optional<devices::RasterPrintState> EngineWatch::State()
{
    // A second try on a new handle: the engine may have been installed anew.
    for (int attempt = 0; attempt < 2; ++attempt) {
        devices::RasterPrintState state;
        DWORD returned = 0;
        if (Open() && DeviceIoControl(m_engine, devices::IOCTL_RASTER_PRINT_STATE, nullptr, 0, &state, sizeof state,
                                      &returned, nullptr) &&
            returned >= sizeof state) {
            return state;
        }
        Close();
    }
    return std::nullopt;
}

} // namespace jobgate
