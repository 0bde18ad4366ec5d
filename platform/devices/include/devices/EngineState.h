// The lasting state of the simulated print engine, kept in "engine.ini" of
// the device folder: settings, clock, sensors, memory cells, counters,
// options, paper path and versions.
#pragma once

#include "devices/ProblemLines.h"
#include "wince/WinTypes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

// The engine's print speed range, thousandths of an inch per second (1 to 4
// inches per second); other speeds are refused.
constexpr DWORD kMinPrintSpeed = 1000;
constexpr DWORD kMaxPrintSpeed = 4000;
constexpr double kMinEnergyDensity = 0.85;
constexpr double kMaxEnergyDensity = 1.15;
// The engine's clock keeps 1970 to 2199: an offset from the panel's clock
// beyond that span names no time it can tell (and would overflow the sum).
constexpr std::int64_t kMaxClockOffset = 84006LL * 86400; // 1 January 1970 to 1 January 2200
// Part names of the memory cells hold at most this many 8-bit characters.
constexpr size_t kPartNameLength = 25;
// The version texts of the printer information record.
constexpr size_t kInfoVersionLength = 12;

struct MemoryCell {
    DWORD revision = 0; // 0-255
    DWORD serial = 0;
    std::string partName;
    bool operator==(const MemoryCell&) const = default;
};

struct EngineState {
    DWORD printSpeed = 3000;
    double energyDensity = 1.0;
    DWORD printheadWidth = 1248; // dots
    DWORD resolution = 300;      // dots per inch
    // Seconds the engine's clock runs ahead of the panel's clock.
    std::int64_t clockOffset = 0;
    DWORD cutterClockTime = 1000;
    DWORD keyboardType = 4;
    DWORD installedOptions = 0x2; // cutter
    std::array<DWORD, 3> removableOptions = {0, 0, 0};
    DWORD nextLabel = 1; // number of the next image in Output/
    // Every image in Output/ up to this number is whole on the card; those
    // after it a power cut may have cut short.
    DWORD committedLabel = 0;

    std::string softwareVersion = "2.10.0";
    std::string firmwareVersion = "1.04.07";
    std::string engineVersion = "B2.01";
    DWORD buildNumber = 1234;    // the numeric version
    std::string uiSoftwareVersion; // as the panel last told it

    DWORD sensorBits = 0x10 | 0x20; // door closed, cutter home
    std::array<BYTE, 256> channels = {};
    DWORD calibrationFirst = 0x87;  // result bits of the first calibration step
    DWORD calibrationSecond = 0xA7; // ... and of the second
    DWORD dieCutReading = 512;
    DWORD printheadVoltageReading = 361; // 24 volts
    DWORD thermistorReading = 600;

    MemoryCell ribbon{131, 1000001, "RIBBON 4.33 BLACK"};
    DWORD ribbonValue = 0;
    MemoryCell supply{3, 2000001, "LABEL 4.00 x 6.00"};
    // A new roll of 500 labels of 4 x 6 inches and a new ribbon of 1000.
    std::array<DWORD, 11> supplyValues = {500, 500, 1000, 1000, 0, 1200, 1800, 0, 0, 0, 0};
    // How the installed media takes a label: 0x40 upright, as the 4 x 6 inch
    // stock above is loaded.
    DWORD supplyRotation = 0x40;
    std::array<DWORD, 3> supplyBytes = {0, 0, 0};
    DWORD supplyWord = 0;
    DWORD supplyByte = 0;

    DWORD cuts = 0;
    std::uint64_t printedDots = 0;

    // Six paper-path distances, then six values of the engine board.
    std::array<DWORD, 12> paperPath = {3500, 800, 1500, 50, 200, 900, 0, 0, 0, 0, 0, 0};

    EngineState();
    bool operator==(const EngineState&) const = default;
};

// Reads the state file; what is missing keeps its default, and each line that
// cannot be used is reported in problems and keeps its default too.
EngineState ParseEngineState(std::string_view text, ProblemLines& problems);
std::string FormatEngineState(const EngineState& state);

} // namespace devices
