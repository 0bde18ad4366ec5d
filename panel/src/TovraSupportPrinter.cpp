// TovraSupport: the printer driver's and the display driver's operations,
// each one or a few requests on the instance's printer handle or display
// context. Nothing here shows anything; each answer is the caller's.
#include "TovraSupport.h"

#include "devices/RasterStream.h"
#include "mfc/DriverDC.h"
#include "wince/CodePage.h"
#include "wince/Files.h"
#include "wince/Utf16.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// One request on the printer handle; false when the driver refuses it.
bool Request(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned = nullptr)
{
    // The driver is always given somewhere to store its byte count: the caller's variable when one
    // is passed, otherwise this local one, which is then dropped.
    DWORD answered = 0;
    return DeviceIoControl(TovraSupport::PRN(), code, const_cast<void*>(in), inSize, out, outSize,
                           returned ? returned : &answered, nullptr) != FALSE;
}

// A request that answers a whole record; a shorter answer counts as none.
template <class Out>
bool Read(DWORD code, Out& out, const void* in = nullptr, DWORD inSize = 0)
{
    DWORD returned = 0;
    // The answer must fill the whole record. For example, a driver that accepts the call but
    // returns only 4 bytes of an 8-byte double gives false, and the callers then fall back to
    // their defaults.
    return Request(code, in, inSize, &out, sizeof out, &returned) && returned >= sizeof out;
}

// The input size comes from the type, so a DWORD sends 4 bytes and a double sends 8; no answer
// bytes are expected.
template <class In>
bool Send(DWORD code, const In& in)
{
    return Request(code, &in, sizeof in, nullptr, 0);
}

bool Send(DWORD code)
{
    return Request(code, nullptr, 0, nullptr, 0);
}

// Marks a channel that did not answer; GetSensorValueString checks for it before formatting a
// value.
constexpr UINT kUnread = 0xFFFFFFFF;

UINT ReadChannel(DWORD channel)
{
    BYTE value = 0xAA;
    // Only one byte is read back, so a read value is at most 255 and can never equal kUnread.
    return Read(IOCTL_PRN_READ_CHANNEL, value, &channel, sizeof channel) ? value : kUnread;
}

// 8-bit text of a record field, up to its first zero.
CString FieldText(const char* field, size_t size)
{
    // The text stops at the first zero, or at the field's last byte when there is none; for
    // example, the bytes "ab", 0, "cd" give "ab".
    const size_t length = std::find(field, field + size, '\0') - field;
    return CString(wince::Widen(std::string_view(field, length)).c_str());
}

// The engine's version text: 8-bit characters, where a lone zero is passed
// over and two zeros in a row end the text.
CString EngineVersionText(const char* field, size_t size)
{
    CString text;
    // Traced: the bytes '1', 0, '2', 0, 0 give "12". The zero after '1' is followed by '2', so it
    // is passed over; the zero after '2' is followed by another zero, so the text ends there. A
    // zero in the last byte is simply passed over.
    for (size_t i = 0; i < size; ++i) {
        if (field[i] != '\0') {
            text += wince::WidenByte(static_cast<unsigned char>(field[i]));
        } else if (i + 1 < size && field[i + 1] == '\0') {
            break;
        }
    }
    return text;
}

// The software version: 16-bit text in a 512-byte answer that need not end
// in a zero, so at most 256 characters are read.
CString SoftwareVersionText()
{
    std::array<BYTE, VERSION_TEXT_MAX_BYTES> answer{};
    Request(IOCTL_PRN_GET_SOFTWARE_VERSION, nullptr, 0, answer.data(), static_cast<DWORD>(answer.size()));
    // The loop counts little-endian 16-bit units up to the first zero unit; for example,
    // '1',0,'.',0,'2',0,0,0 gives 3 units and the text "1.2". A refused request leaves the buffer
    // zeroed, so the text is empty.
    size_t units = 0;
    while (units < answer.size() / 2 && (answer[2 * units] != 0 || answer[2 * units + 1] != 0)) {
        ++units;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(answer.data()), 2 * units);
    return CString(wince::FromUtf16Le(bytes));
}

// The numeric version counts only when exactly four bytes arrive; the last
// number is w0 | w1 << 8 and the first two then read 0.
CString NumericVersionText(CString fallback)
{
    std::array<BYTE, VERSION_TEXT_MAX_BYTES> answer{};
    DWORD returned = 0;
    if (!Request(IOCTL_PRN_GET_NUMERIC_VERSION, nullptr, 0, answer.data(), static_cast<DWORD>(answer.size()),
                 &returned)) {
        return fallback;
    }
    NumericVersion words{};
    // Any other byte count leaves every word at zero, which gives "0.0.0" instead of the fallback;
    // for example, w3=1, w2=4, w0=2 and w1=1 give "1.4.258".
    if (returned == NUMERIC_VERSION_ANSWER_SIZE) {
        std::memcpy(&words, answer.data(), sizeof words);
    }
    CString text;
    text.Format(L"%d.%d.%d", words.w3, words.w2, words.w0 | (words.w1 << 8));
    return text;
}

CString PrinterInfoVersionText(TovraSupport::EVersionType type, CString fallback)
{
    // A single printer-info read serves both the engine and the firmware version; a failed or
    // short read returns the fallback.
    PrinterInfoRecord info{};
    if (!Read(IOCTL_PRN_GET_PRINTER_INFO, info)) {
        return fallback;
    }
    if (type == TovraSupport::FIRMWARE_VERSION) {
        return FieldText(info.firmwareVersion, sizeof info.firmwareVersion);
    }
    return EngineVersionText(info.engineVersion, sizeof info.engineVersion);
}

// One escape on the display context: above 0 done.
template <class In, class Out>
int Escape(int code, const In& in, Out& out)
{
    return ExtEscape(TovraSupport::DSP(), code, sizeof in, reinterpret_cast<LPCSTR>(&in), sizeof out,
                     reinterpret_cast<LPSTR>(&out));
}

void Backlight(DWORD command)
{
    const BacklightEscape request{0, 0, command};
    BacklightEscape answer{};
    // The escape's result and answer are not read, so neither backlight call can report a refusal.
    Escape(DISPLAY_ESCAPE_BACKLIGHT, request, answer);
}

// The contrast the display answers, or -1 when it does not.
int ContrastRequest(DWORD mode, DWORD value)
{
    const ContrastEscape request{mode, value};
    ContrastEscape answer{};
    if (Escape(DISPLAY_ESCAPE_CONTRAST, request, answer) <= 0) {
        return -1;
    }
    return static_cast<int>(answer.value);
}

// One entry of kContrastSteps: the contrast mode to send, and where the value sent with it comes
// from.
struct ContrastStep {
    DWORD mode;
    bool sendsValue; // the caller's value; else the fixed one
    DWORD value;
};

// Steps by Step_Levels; step 2 is used by nothing and sends nothing.
constexpr ContrastStep kContrastSteps[] = {
    {CONTRAST_MODE_SET, true, 0},        {CONTRAST_MODE_READ, false, 0},      {0, false, 0},
    {CONTRAST_MODE_SET, false, 0},       {CONTRAST_MODE_STEP_DOWN, false, 1}, {CONTRAST_MODE_STEP_UP, false, 1},
    {CONTRAST_MODE_STEP_DOWN, false, 2}, {CONTRAST_MODE_STEP_UP, false, 2},   {CONTRAST_MODE_STEP_DOWN, false, 3},
    {CONTRAST_MODE_STEP_UP, false, 3},
};

} // namespace

// ---- print speed and energy ----

DWORD TovraSupport::GetPrintSpeed()
{
    DWORD speed = 0;
    return Read(IOCTL_PRN_GET_PRINT_SPEED, speed) ? speed : 0;
}

bool TovraSupport::SetPrintSpeed(DWORD speed)
{
    return Send(IOCTL_PRN_SET_PRINT_SPEED, speed);
}

double TovraSupport::GetEnergyDensity()
{
    double density = 0.0;
    return Read(IOCTL_PRN_GET_ENERGY_DENSITY, density) ? density : 0.0;
}

bool TovraSupport::SetEnergyDensity(double density)
{
    return Send(IOCTL_PRN_SET_ENERGY_DENSITY, density);
}

double TovraSupport::CheckEnergyLevelValue(double density)
{
    // The density is clamped between the two getters' levels, and a value inside that range comes
    // back unchanged.
    if (density < getMinEnergyLevel()) {
        return getMinEnergyLevel();
    }
    if (density > getMaxEnergyLevel()) {
        return getMaxEnergyLevel();
    }
    return density;
}

DWORD TovraSupport::GetCutterStepperClockTime()
{
    DWORD clockTime = 0;
    return Read(IOCTL_PRN_GET_CUTTER_CLOCK_TIME, clockTime) ? clockTime : 0;
}

bool TovraSupport::SetCutterStepperClockTime(DWORD clockTime)
{
    return Send(IOCTL_PRN_SET_CUTTER_CLOCK_TIME, clockTime);
}

// ---- clock ----

bool TovraSupport::GetRTCData(tm& t)
{
    PrinterTimeRecord record{};
    // Only the six fields below are filled; tm_wday, tm_yday and tm_isdst keep whatever the caller
    // had in them.
    if (!Read(IOCTL_PRN_GET_RTC, record)) {
        return false;
    }
    t.tm_sec = record.seconds;
    t.tm_min = record.minutes;
    t.tm_hour = record.hours;
    t.tm_mday = record.dayOfMonth;
    // The month is copied unchanged, so the record counts months from 0, as tm does; SetRTCData's
    // clamp to 0..11 works on the same basis.
    t.tm_mon = record.month;
    t.tm_year = record.yearsSince1900;
    return true;
}

bool TovraSupport::SetRTCData(const tm& t)
{
    constexpr int kFirstYear = 100; // 2000
    // Out-of-range fields are clamped, not rejected: tm_sec 61 becomes 59, tm_mday 0 becomes 1,
    // and tm_year 99 becomes 100.
    const PrinterTimeRecord record{
        std::clamp(t.tm_sec, 0, 59),
        std::clamp(t.tm_min, 0, 59),
        std::clamp(t.tm_hour, 0, 23),
        std::clamp(t.tm_mday, 1, 31),
        std::clamp(t.tm_mon, 0, 11),
        std::max(t.tm_year, kFirstYear),
        std::clamp(t.tm_wday, 0, 6),
        std::clamp(t.tm_yday, 0, 365),
        0,
    };
    return Send(IOCTL_PRN_SET_RTC, record);
}

// ---- sensors and channels ----

void TovraSupport::GetSensorValues(UINT& first, UINT& second, UINT& third)
{
    // The second sensor is read first; any channel that does not answer gives kUnread.
    second = ReadChannel(CHANNEL_SENSOR_SECOND);
    first = ReadChannel(CHANNEL_SENSOR_FIRST);
    third = ReadChannel(CHANNEL_SENSOR_THIRD);
}

CString TovraSupport::GetSensorValueString(ETovraSensors which)
{
    UINT values[3];
    GetSensorValues(values[0], values[1], values[2]);
    CString text;
    // The enum value is used directly as the array index, so the three sensors must be 0, 1 and 2
    // in order. Any other value, or an unread channel, gives an empty string.
    if (which >= SENSOR_VALUE_FIRST && which <= SENSOR_VALUE_THIRD && values[which] != kUnread) {
        text.Format(L"%d", values[which]);
    }
    return text;
}

UINT TovraSupport::GetEpotVal(UINT channel)
{
    return ReadChannel(channel);
}

// ---- paper path ----

bool TovraSupport::GetPEBDimensions(DWORD& cutToLeading, DWORD& leadingToPrint, DWORD& printToDieCut,
                                    DWORD& dieCutToTapeOut, DWORD& rockerSteps, DWORD& printToCenter)
{
    PaperPathBlock block{};
    // If the block cannot be read, all six outputs are left untouched.
    if (!Read(IOCTL_PRN_GET_PEB_BLOCK, block)) {
        return false;
    }
    cutToLeading = block.cutLineToLeadingEdge;
    leadingToPrint = block.leadingEdgeToPrintLine;
    printToDieCut = block.printLineToDieCut;
    dieCutToTapeOut = block.dieCutToTapeOut;
    rockerSteps = block.rockerSteps;
    printToCenter = block.printLineToCenter;
    return true;
}

bool TovraSupport::SetAllPEBDimensions(DWORD cutToLeading, DWORD leadingToPrint, DWORD printToDieCut,
                                       DWORD dieCutToTapeOut, DWORD rockerSteps, DWORD printToCenter)
{
    PaperPathBlock block{};
    // The block is read first so that its other fields go back to the driver unchanged; if that
    // read fails, nothing is sent.
    if (!Read(IOCTL_PRN_GET_PEB_BLOCK, block)) {
        return false;
    }
    block.cutLineToLeadingEdge = cutToLeading;
    block.leadingEdgeToPrintLine = leadingToPrint;
    block.printLineToDieCut = printToDieCut;
    block.dieCutToTapeOut = dieCutToTapeOut;
    block.rockerSteps = rockerSteps;
    block.printLineToCenter = printToCenter;
    return Send(IOCTL_PRN_SET_PEB_BLOCK, block);
}

// ---- options ----

bool TovraSupport::GetInstalledOptsTovra(UINT& options)
{
    DWORD bits = 0;
    const bool answered = Read(IOCTL_PRN_GET_INSTALLED_OPTIONS, bits);
    // options is set to 0 on failure, so a caller that ignores the result sees no options
    // installed.
    options = answered ? bits : 0;
    return answered;
}

bool TovraSupport::getHasCutterInstalled()
{
    UINT options = 0;
    return GetInstalledOptsTovra(options) && (options & INSTALLED_OPTION_CUTTER) != 0;
}

bool TovraSupport::GetRemovableOptions(removeableOptions_t& options)
{
    return Read(IOCTL_PRN_GET_REMOVABLE_OPTIONS, options);
}

bool TovraSupport::GetCutTearMediaOptions(bool& canCut, bool& canTear)
{
    // Both flags start true, so a failed read leaves cutting and tearing allowed while the
    // function returns false.
    canCut = true;
    canTear = true;
    removeableOptions_t options{};
    if (!GetRemovableOptions(options)) {
        return false;
    }
    // A set bit forbids the action; for example, flags with only REMOVABLE_MEDIA_CANNOT_TEAR set
    // give canCut true and canTear false.
    canCut = (options.mediaFlags & REMOVABLE_MEDIA_CANNOT_CUT) == 0;
    canTear = (options.mediaFlags & REMOVABLE_MEDIA_CANNOT_TEAR) == 0;
    return true;
}

// ---- versions ----

CString TovraSupport::GetSoftwareVersion(EVersionType type)
{
    // Returned for an unknown type and for failed numeric or printer-info reads; a failed
    // software-version request gives an empty string instead.
    const CString unknown = L"0";
    switch (type) {
    case SOFTWARE_VERSION: return SoftwareVersionText();
    case NUMERIC_VERSION: return NumericVersionText(unknown);
    case ENGINE_VERSION:
    case FIRMWARE_VERSION: return PrinterInfoVersionText(type, unknown);
    }
    return unknown;
}

bool TovraSupport::SetUISoftwareVersion(const CString& version)
{
    // Two zero bytes end the 16-bit text and are counted in the size sent; for example, "1.0"
    // becomes 6 bytes plus 2, 8 in all.
    const std::string text = wince::ToUtf16Le(std::wstring_view(version.GetString(), version.GetLength())) +
                             std::string(2, '\0');
    return Request(IOCTL_PRN_SET_UI_SOFTWARE_VERSION, text.data(), static_cast<DWORD>(text.size()), nullptr, 0);
}

// ---- counters and supplies ----

bool TovraSupport::GetLifetimeInfo(DWORD& cuts, DWORD& printedDots)
{
    const BYTE selector = LIFETIME_COUNTERS_SELECTOR;
    // The buffer may be longer than the counters; any answer at least sizeof(LifetimeCounters)
    // long is accepted, and only its leading bytes are used.
    std::array<BYTE, LIFETIME_COUNTERS_ANSWER_MAX> answer{};
    DWORD returned = 0;
    if (!Request(IOCTL_PRN_GET_LIFETIME_COUNTERS, &selector, sizeof selector, answer.data(),
                 static_cast<DWORD>(answer.size()), &returned) ||
        returned < sizeof(LifetimeCounters)) {
        return false;
    }
    LifetimeCounters counters;
    // The counters are copied out of the byte buffer rather than cast, so the buffer's alignment
    // does not matter.
    std::memcpy(&counters, answer.data(), sizeof counters);
    cuts = counters.cuts;
    printedDots = counters.printedDots;
    return true;
}

bool TovraSupport::GetPrinterInfo(PXAEeprom_Memcell_Data& data)
{
    // data is cleared before the read and again after a failed one, so a caller never sees a
    // partly filled record.
    data = PXAEeprom_Memcell_Data{};
    if (!Read(IOCTL_PRN_GET_MEMCELL_DATA, data)) {
        data = PXAEeprom_Memcell_Data{};
        return false;
    }
    return true;
}

bool TovraSupport::GetSupplyName(CString& supplyName, CString& ribbonName)
{
    // Both names are emptied first, so a failure leaves each of them empty.
    supplyName.Empty();
    ribbonName.Empty();
    PXAEeprom_Memcell_Data data;
    if (!GetPrinterInfo(data)) {
        return false;
    }
    ribbonName = FieldText(data.ribbonPartName, sizeof data.ribbonPartName);
    supplyName = FieldText(data.supplyPartName, sizeof data.supplyPartName);
    return true;
}

// ---- printing ----

bool TovraSupport::CancelPrinting()
{
    return Send(IOCTL_PRN_CANCEL_PRINTING);
}

UINT TovraSupport::GetStoppingCondition()
{
    devices::RasterPrintState state;
    // The state is only read when the whole record arrived; otherwise the result is 0.
    return Read(devices::IOCTL_RASTER_PRINT_STATE, state) ? state.latestStop : 0;
}

void TovraSupport::EjectAndCut()
{
    DWORD status = 0;
    // The feed and cut are sent only when the query answers with status 0; any other status, or a
    // refused query, does nothing, and the caller is not told.
    if (Read(IOCTL_PRN_QUERY_FEED_AND_CUT, status) && status == 0) {
        Send(IOCTL_PRN_FEED_AND_CUT);
    }
}

int TovraSupport::getKeyboardType()
{
    DWORD type = 0;
    return Read(IOCTL_KBD_GET_KEYBOARD_TYPE, type) ? static_cast<int>(type) : 0;
}

// ---- display ----

void TovraSupport::TurnOnBackLight()
{
    Backlight(BACKLIGHT_ON);
}

void TovraSupport::TurnOffBackLight()
{
    Backlight(BACKLIGHT_OFF);
}

bool TovraSupport::SetBacklightTimeout(int seconds)
{
    // A time-out past what the driver's milliseconds hold is the longest one.
    const auto milliseconds = static_cast<DWORD>(std::clamp<std::int64_t>(std::int64_t{seconds} * 1000, 0, 0xFFFFFFFF));
    DWORD answer = 0;
    // Here a result of 0 still counts as done, whereas ContrastRequest needs a result above 0.
    return Escape(DISPLAY_ESCAPE_BACKLIGHT_TIMEOUT, milliseconds, answer) >= 0;
}

int TovraSupport::getCurrentContrast()
{
    return ContrastRequest(CONTRAST_MODE_READ, 0);
}

int TovraSupport::setContrastAdj(Step_Levels step, int value)
{
    // The table is indexed by the step itself, so its order must follow Step_Levels, with
    // CONTRAST_SET at index 0.
    if (step < CONTRAST_SET || step > CONTRAST_UP_3 || step == CONTRAST_STEP_UNUSED) {
        return -1;
    }
    const ContrastStep& request = kContrastSteps[step];
    // Only the set step sends the caller's value; the second step-down entry, for example, always
    // sends 2.
    return ContrastRequest(request.mode, request.sendsValue ? static_cast<DWORD>(value) : request.value);
}

bool TovraSupport::setCurrentContrast(int value)
{
    // Returns true whenever the display answers, whatever contrast it reports.
    return setContrastAdj(CONTRAST_SET, value) != -1;
}

int TovraSupport::CheckContrastLevelValue(int value)
{
    return std::clamp(value, VISIBLE_MIN_CONTRAST_LEVEL, MAX_CONTRAST_LEVEL);
}
