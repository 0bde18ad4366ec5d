// The print engine's answers to the requests for settings, sensors and
// information.
#include "devices/PrintEngine.h"

#include "EngineClock.h"
#include "EngineRecords.h"
#include "EngineRequest.h"
#include "devices/PrinterDriverCodes.h"
#include "wince/Time.h"

#include <algorithm>

namespace devices {

namespace {

// Seconds of the panel's local clock; the engine's clock is this plus the stored offset.
std::int64_t PanelClockSeconds()
{
    return SecondsOf(wince::CurrentClock().LocalTime());
}

} // namespace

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
    // Speeds outside kMinPrintSpeed to kMaxPrintSpeed are refused; nothing changes and nothing is
    // saved.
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
    // Written as !(x >= min) so that a NaN, for which every comparison is false, is refused too.
    if (!request.Input(density) || !(density >= kMinEnergyDensity - kTolerance) ||
        !(density <= kMaxEnergyDensity + kTolerance)) {
        return ERROR_INVALID_PARAMETER;
    }
    // The clamp pulls a value within the tolerance onto the exact end: 0.85 minus 1e-12 is stored
    // as kMinEnergyDensity.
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
    // Only the difference from the panel clock is kept: a request 60 seconds ahead of it stores
    // 60, and GetClock later adds 60 to whatever the panel clock then reads.
    const std::int64_t offset = seconds ? *seconds - PanelClockSeconds() : 0;
    // A record SecondsOf cannot convert, or one more than kMaxClockOffset seconds from the panel
    // clock, is refused.
    if (!seconds || offset < -kMaxClockOffset || offset > kMaxClockOffset) {
        return ERROR_INVALID_PARAMETER;
    }
    m_state.clockOffset = offset;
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
    // Only SENSOR_WORD_SELECTOR is accepted; the answer is the stored sensor word.
    if (!request.Input(selector) || selector != SENSOR_WORD_SELECTOR) {
        return ERROR_INVALID_PARAMETER;
    }
    return request.Answer(m_state.sensorBits);
}

DWORD PrintEngine::CalibrateSensors(Request& request)
{
    DWORD step = 0;
    // Only the two step codes are accepted; each answers its stored calibration value.
    if (!request.Input(step) || (step != CALIBRATION_STEP_FIRST && step != CALIBRATION_STEP_SECOND)) {
        return ERROR_INVALID_PARAMETER;
    }
    return request.Answer(step == CALIBRATION_STEP_FIRST ? m_state.calibrationFirst : m_state.calibrationSecond);
}

DWORD PrintEngine::ReadChannel(Request& request)
{
    DWORD channel = 0;
    // channel is checked against the size of m_state.channels before indexing.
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
    // Example: build 0x1234 gives w0 = 0x34 and w1 = 0x12, and 0x34 | (0x12 << 8) is 0x1234 again.
    const WORD words[2] = {static_cast<WORD>(m_state.buildNumber & 0xFF),
                           static_cast<WORD>(m_state.buildNumber >> 8)};
    static_assert(sizeof words == NUMERIC_VERSION_ANSWER_SIZE);
    return request.Answer(words);
}

DWORD PrintEngine::GetSoftwareVersion(Request& request)
{
    std::string text = Utf16WithZero(m_state.softwareVersion);
    // A text that is too long is cut to VERSION_TEXT_MAX_BYTES - 2 bytes and ends in two zero
    // bytes, so the answer is exactly VERSION_TEXT_MAX_BYTES long.
    if (text.size() > VERSION_TEXT_MAX_BYTES) {
        text.resize(VERSION_TEXT_MAX_BYTES - 2);
        text += std::string(2, '\0');
    }
    return request.Answer(text.data(), static_cast<DWORD>(text.size()));
}

DWORD PrintEngine::SetUiSoftwareVersion(Request& request)
{
    // Input longer than VERSION_TEXT_MAX_BYTES is refused before it is read.
    if (request.inSize > VERSION_TEXT_MAX_BYTES) {
        return ERROR_INVALID_PARAMETER;
    }
    const auto text = TextBeforeZero(static_cast<const BYTE*>(request.in), request.inSize);
    // Input that TextBeforeZero cannot turn into text is refused and leaves the stored version
    // unchanged.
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
    // printedDots is 64-bit; above 0xFFFFFFFF the answer holds 0xFFFFFFFF.
    const LifetimeCounters counters {m_state.cuts,
                                     static_cast<DWORD>(std::min<std::uint64_t>(m_state.printedDots, 0xFFFFFFFF))};
    std::memcpy(answer, &counters, sizeof counters);
    // A buffer too small for both counters gets ERROR_INSUFFICIENT_BUFFER; a bigger one gets up to
    // LIFETIME_COUNTERS_ANSWER_MAX bytes, zero past the counters.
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
    // The first removable option is the first field; the next two go into the nested pair.
    removeableOptions_t options {m_state.removableOptions[0], {m_state.removableOptions[1], m_state.removableOptions[2]}};
    return request.Answer(options);
}

DWORD PrintEngine::GetKeyboardType(Request& request)
{
    return request.Answer(m_state.keyboardType);
}

} // namespace devices
