/*
 * Holds a fixed table that pairs each printer condition code with its name and with whether it
 * stops printing. Callers can read the whole table or look one code up. A lookup is a linear
 * search from the start: it returns the first entry whose code matches, or nullptr for a code not
 * in the table. The print engine uses the flag to tell which recorded conditions keep it from
 * printing.
 */
#include "devices/PrinterConditions.h"

#include <algorithm>
#include <array>

namespace devices {

namespace {

// The third field is true when the condition stops printing; entries marked false, such as the
// cleaning notifications, MemoryMediaRibbonMismatch and CatchAllError, do not stop it.
constexpr std::array<PrinterConditionInfo, 33> kConditions = {{
    {SwitchDoorOpenBeforePrinting, "SwitchDoorOpenBeforePrinting", true},
    {SwitchDoorOpenWhilePrinting, "SwitchDoorOpenWhilePrinting", true},
    {SensorThermistorOverTemp, "SensorThermistorOverTemp", true},
    {SensorThermistorUnderTemp, "SensorThermistorUnderTemp", true},
    {SwitchWiperNeedsEngage, "SwitchWiperNeedsEngage", false},
    {SwitchWiperNeedsDisengage, "SwitchWiperNeedsDisengage", false},
    {SensorLeadingEdgePrintJam, "SensorLeadingEdgePrintJam", true},
    {MemoryMediaValidationFailed, "MemoryMediaValidationFailed", true},
    {MemoryMediaConnectionFailed, "MemoryMediaConnectionFailed", true},
    {MemoryMediaCRCFailed, "MemoryMediaCRCFailed", true},
    {MemoryMediaIncorrectVersion, "MemoryMediaIncorrectVersion", true},
    {MemoryMediaRemainingZero, "MemoryMediaRemainingZero", true},
    {SensorMediaOut, "SensorMediaOut", true},
    {SensorsMediaOutLeadingEdgeJam, "SensorsMediaOutLeadingEdgeJam", true},
    {SensorLeadingEdgeInitFailed, "SensorLeadingEdgeInitFailed", true},
    {SensorRibbonOut, "SensorRibbonOut", true},
    {MemoryMediaDirectThermalRemoveRibbon, "MemoryMediaDirectThermalRemoveRibbon", true},
    {MemoryRibbonTooNarrow, "MemoryRibbonTooNarrow", true},
    {MemoryRibbonValidationFailed, "MemoryRibbonValidationFailed", true},
    {MemoryRibbonConnectionFailed, "MemoryRibbonConnectionFailed", true},
    {MemoryRibbonCRCFailed, "MemoryRibbonCRCFailed", true},
    {MemoryRibbonIncorrectVersion, "MemoryRibbonIncorrectVersion", true},
    {MemoryRibbonRemainingZero, "MemoryRibbonRemainingZero", true},
    {MemoryMediaRibbonMismatch, "MemoryMediaRibbonMismatch", false},
    {SensorCutterHomeFailed, "SensorCutterHomeFailed", true},
    {SensorMediaOutNotchFailed, "SensorMediaOutNotchFailed", true},
    {SensorCutterHomeFailedJam, "SensorCutterHomeFailed", true},
    {PrintheadCleaningNotification, "PrintheadCleaningNotification", false},
    {CutterCleaningNotification, "CutterCleaningNotification", false},
    {WiperChangeNeeded, "WiperChangeNeeded", false},
    {UncuttableMediaNotification, "UncuttableMediaNotification", false},
    {UntearableMediaNotification, "UntearableMediaNotification", false},
    {CatchAllError, "CatchAllError", false},
}};

} // namespace

std::span<const PrinterConditionInfo> PrinterConditionTable()
{
    return kConditions;
}

const PrinterConditionInfo* FindPrinterCondition(UINT code)
{
    const auto it = std::find_if(kConditions.begin(), kConditions.end(),
                                 [code](const PrinterConditionInfo& info) { return info.code == code; });
    // The pointer is into the static table, so it stays valid for the whole run.
    return it == kConditions.end() ? nullptr : &*it;
}

} // namespace devices
