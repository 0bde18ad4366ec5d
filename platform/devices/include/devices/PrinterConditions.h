// The printer message codes the print engine sends: the events of printing
// and cutting, and the conditions that hold until they are cleared.
#pragma once

#include "wince/WinTypes.h"

#include <span>

namespace devices {

enum PrinterMessage : UINT {
    NoErrorsDetected = 0, // sent when the last condition clears
    PrintJobStarted = 1,
    PrintingStarted = 2, // a label or test pattern starts
    PrintingDone = 3,    // ... and has been printed
    CuttingStarted = 4,
    CuttingDone = 5,
    SupplyChanged = 6, // the ribbon or supply memory cell changed
    PEBCoverClosed = 7, // a cover-open condition cleared
    PowerButtonOff = 8,
    WakeUpFromSleep = 9,

    SwitchDoorOpenBeforePrinting = 15,
    SwitchDoorOpenWhilePrinting = 16,
    SensorThermistorOverTemp = 18,
    SensorThermistorUnderTemp = 20,
    SwitchWiperNeedsEngage = 21,
    SwitchWiperNeedsDisengage = 22,
    SensorLeadingEdgePrintJam = 45,
    MemoryMediaValidationFailed = 48,
    MemoryMediaConnectionFailed = 49,
    MemoryMediaCRCFailed = 50,
    MemoryMediaIncorrectVersion = 51,
    MemoryMediaRemainingZero = 52,
    SensorMediaOut = 53,
    SensorsMediaOutLeadingEdgeJam = 54,
    SensorLeadingEdgeInitFailed = 55,
    SensorRibbonOut = 58,
    MemoryMediaDirectThermalRemoveRibbon = 61,
    MemoryRibbonTooNarrow = 62,
    MemoryRibbonValidationFailed = 64,
    MemoryRibbonConnectionFailed = 65,
    MemoryRibbonCRCFailed = 66,
    MemoryRibbonIncorrectVersion = 67,
    MemoryRibbonRemainingZero = 68,
    MemoryMediaRibbonMismatch = 69,
    SensorCutterHomeFailed = 80,
    SensorMediaOutNotchFailed = 85,
    SensorCutterHomeFailedJam = 87,
    PrintheadCleaningNotification = 1024,
    CutterCleaningNotification = 1025,
    WiperChangeNeeded = 1027,
    UncuttableMediaNotification = 1028,
    UntearableMediaNotification = 1029,
    CatchAllError = 9999,
};

struct PrinterConditionInfo {
    UINT code;
    const char* name;
    bool stopsPrinting; // a label cannot print while it holds
};

// Every condition the engine can hold, by code.
std::span<const PrinterConditionInfo> PrinterConditionTable();
// Null for a code that is no condition (an event or an unknown code).
const PrinterConditionInfo* FindPrinterCondition(UINT code);

} // namespace devices
