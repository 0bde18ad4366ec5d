// The records of the printer driver's answers, built from the engine's state,
// and the 16-bit texts of the version requests.
#pragma once

#include "devices/EngineState.h"
#include "devices/PrinterDriverCodes.h"

#include <optional>
#include <string>
#include <string_view>

namespace devices {

PXAEeprom_Memcell_Data MemcellRecord(const EngineState& state);
PrinterInfoRecord PrinterInfo(const EngineState& state);
PaperPathBlock PaperPathOf(const EngineState& state);
void SetPaperPath(EngineState& state, const PaperPathBlock& block);

// UTF-8 text as 16-bit characters (little-endian bytes) with the terminating zero.
std::string Utf16WithZero(std::string_view text);
// The 16-bit characters before the terminating zero as UTF-8; null when the
// bytes are no whole characters or hold no zero.
std::optional<std::string> TextBeforeZero(const BYTE* bytes, size_t size);

} // namespace devices
