// TovraPrinterProperties: the print output, display and connection settings,
// what each applies to the engine, the LCD or the drawing core, and the texts
// of their menu rows.
#include "TovraPrinterProperties.h"

#include "easel/YInterface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr UINT IDS_CUT_LABEL = 1425;
constexpr UINT IDS_CUT_JOB = 1427;
constexpr UINT IDS_CUT_NEVER = 1429;
constexpr UINT IDS_ON = 1400;
constexpr UINT IDS_OFF = 1401;

// Places of the cut setting and mirror printing among the six print options.
constexpr int kCutOption = 2;
constexpr int kMirrorOption = 5;

constexpr double kMillimetresPerInch = 25.4;

using PrintOptions = std::array<int, 6>;

PrintOptions ReadPrintOptions(const YInterface& core)
{
    PrintOptions o{};
    core.GetPrintOptions(o[0], o[1], o[2], o[3], o[4], o[5]);
    return o;
}

void WritePrintOptions(YInterface& core, const PrintOptions& o)
{
    core.SetPrintOptions(o[0], o[1], o[2], o[3], o[4], o[5]);
}

} // namespace

// ---- contrast ----

void TovraPrinterProperties::LoadContrast()
{
    const int contrast = ReadInt(L"Display", L"Contrast");
    const int index = ReadInt(L"Display", L"ContrastIndex");
    SaveContrast(contrast == -1 ? TovraSupport::CONTRAST_DEFAULT_VALUE : contrast,
                 index == -1 ? TovraSupport::CONTRAST_DEFAULT_INDEX : index);
    TovraSupport::setCurrentContrast(m_nContrast);
}

// The index goes with the contrast: an equal contrast writes neither.
void TovraPrinterProperties::SaveContrast(int contrast, int index)
{
    m_nContrast = contrast;
    m_nContrastIndex = index;
    if (ReadInt(L"Display", L"Contrast") == contrast) {
        return;
    }
    m_Registry.SetRegistryInt(L"Display", L"Contrast", contrast);
    m_Registry.SetRegistryInt(L"Display", L"ContrastIndex", index);
    m_Registry.SaveRegistry();
}

CString TovraPrinterProperties::GetContrastText() const
{
    return FormatNumber(m_nContrastIndex);
}

// ---- standby interval ----

void TovraPrinterProperties::LoadSleepInterval()
{
    const int seconds = ReadInt(L"General", L"SleepInterval");
    SaveSleepInterval(seconds == -1 ? DEFAULT_SLEEP_INTERVAL : seconds);
}

bool TovraPrinterProperties::SaveSleepInterval(int seconds)
{
    m_nSleepInterval = seconds;
    WriteIntOnChange(L"General", L"SleepInterval", seconds);
    TovraSupport::SetBacklightTimeout(seconds);
    return true;
}

CString TovraPrinterProperties::FormatSleepMinutes() const
{
    return FormatNumber(m_nSleepInterval / 60);
}

int TovraPrinterProperties::GetSleepIntervalIndex() const
{
    // Minutes less one, on the list's rows for 1 to 5 minutes (30 seconds
    // stands on the second). Another interval gives an index past them: no
    // row has it, and the list opens on its head row.
    const long long minutes = static_cast<unsigned>(m_nSleepInterval) / 60u;
    return static_cast<int>(std::llabs(minutes - 1));
}

CString TovraPrinterProperties::FormatNumber(int number)
{
    CString text;
    text.Format(L"%d", number);
    return text;
}

// ---- print speed ----

void TovraPrinterProperties::LoadPrintSpeed()
{
    const int stored = ReadInt(L"Output", L"PrintSpeed");
    m_nPrintSpeed = stored == -1 ? TovraSupport::PRINT_SPEED_DEFAULT_VALUE : stored;
    // A stored speed the model refuses stays in the model only.
    SavePrintSpeed(static_cast<DWORD>(m_nPrintSpeed));
}

bool TovraPrinterProperties::SavePrintSpeed(DWORD speed)
{
    const DWORD engineSpeed = TovraSupport::GetPrintSpeed();
    if (speed > MAX_PRINT_SPEED) {
        return false;
    }
    m_nPrintSpeed = static_cast<int>(speed);
    WriteIntOnChange(L"Output", L"PrintSpeed", m_nPrintSpeed);
    if (engineSpeed != speed) {
        TovraSupport::SetPrintSpeed(speed);
    }
    return true;
}

// Millimetres come from the rounded inches, as the row always showed them.
CString TovraPrinterProperties::FormatPrintSpeed()
{
    const DWORD speed = TovraSupport::GetPrintSpeed();
    m_nPrintSpeed = static_cast<int>(speed);
    const DWORD inchesPerSecond = (speed + 500) / 1000;
    CString text;
    if (IsMillimetreMode()) {
        text.Format(L"%2.0f", std::floor(inchesPerSecond * kMillimetresPerInch + 0.5));
    } else {
        text.Format(L"%d", static_cast<int>(inchesPerSecond));
    }
    return text;
}

// ---- print energy ----

// The engine starts each run at the default energy, whatever was stored.
void TovraPrinterProperties::LoadEnergyDensity()
{
    const double density = TovraSupport::getDefaultDensity();
    SaveEnergyDensity(density, TovraSupport::ENERGY_DENSITY_DEFAULT_INDEX);
    TovraSupport::SetEnergyDensity(density);
}

// The index goes with the density: an equal density writes neither.
bool TovraPrinterProperties::SaveEnergyDensity(double density, int index)
{
    m_dEnergyDensity = density;
    m_nEnergyDensityIndex = index;
    if (Preferences().GetRegistryDouble(L"Output", L"EnergyDensity", -1.0) == density) {
        return true;
    }
    m_Registry.SetRegistryDouble(L"Output", L"EnergyDensity", density);
    m_Registry.SetRegistryInt(L"Output", L"EnergyDensityIndex", index);
    m_Registry.SaveRegistry();
    return true;
}

CString TovraPrinterProperties::GetEnergyText() const
{
    return FormatNumber(m_nEnergyDensityIndex);
}

// ---- cut setting and mirror printing ----

void TovraPrinterProperties::LoadCutSetting()
{
    m_bCutterInstalled = TovraSupport::getHasCutterInstalled();
    const int setting = ReadInt(L"General", L"CutSetting");
    SaveCutSetting(setting == -1 ? CUT_AT_END_OF_JOB : setting);
}

bool TovraPrinterProperties::SaveCutSetting(int setting)
{
    m_nCutSetting = setting;
    WriteIntOnChange(L"General", L"CutSetting", setting);
    ReplacePrintOption(kCutOption, setting);
    return true;
}

CString TovraPrinterProperties::GetCutSettingText() const
{
    switch (m_nCutSetting) {
    case CUT_BETWEEN_LABELS: return TovraSupport::getLoadStringResource(IDS_CUT_LABEL);
    case CUT_AT_END_OF_JOB: return TovraSupport::getLoadStringResource(IDS_CUT_JOB);
    default: return TovraSupport::getLoadStringResource(IDS_CUT_NEVER);
    }
}

void TovraPrinterProperties::LoadMirror()
{
    const int mirror = ReadInt(L"General", L"Mirror");
    SaveMirror(mirror == -1 ? 0 : mirror);
}

bool TovraPrinterProperties::SaveMirror(int mirror)
{
    m_nMirror = mirror;
    WriteIntOnChange(L"General", L"Mirror", mirror);
    ReplacePrintOption(kMirrorOption, mirror);
    return true;
}

CString TovraPrinterProperties::GetMirrorText() const
{
    return TovraSupport::getLoadStringResource(m_nMirror != 0 ? IDS_ON : IDS_OFF);
}

void TovraPrinterProperties::ReplacePrintOption(int position, int value)
{
    // Only a loaded model has a drawing core.
    if (!m_pDrawingCore) {
        return;
    }
    PrintOptions options = ReadPrintOptions(*m_pDrawingCore);
    if (options[position] != value) {
        options[position] = value;
        WritePrintOptions(*m_pDrawingCore, options);
    }
}

void TovraPrinterProperties::ApplyPrintOptions()
{
    if (!m_pDrawingCore) {
        return;
    }
    PrintOptions options = ReadPrintOptions(*m_pDrawingCore);
    options[kCutOption] = m_nCutSetting;
    options[kMirrorOption] = m_nMirror;
    WritePrintOptions(*m_pDrawingCore, options);
}

// ---- host connection ----

TovraPrinterProperties::PrinterConnectionSettings::COMM_Types TovraPrinterProperties::LoadConnectionType()
{
    m_ConnectionType = static_cast<PrinterConnectionSettings::COMM_Types>(
        ReadInt(L"General", L"ConnectionType", PrinterConnectionSettings::ALL_CONNECTIONS));
    return m_ConnectionType;
}

void TovraPrinterProperties::SaveConnectionType(PrinterConnectionSettings::COMM_Types type)
{
    m_ConnectionType = type;
    WriteIntAndSave(L"General", L"ConnectionType", type);
}
