// The engine's real-time clock: the panel's clock plus an offset, turned into
// and out of the time record of the clock requests.
#pragma once

#include "devices/PrinterDriverCodes.h"
#include "wince/WinTypes.h"

#include <cstdint>
#include <optional>

namespace devices {

// Seconds since 1 January 1970 of a calendar time, counted without time zones.
std::int64_t SecondsOf(const SYSTEMTIME& time);

// The record of a moment, with day of week and day of year filled in and the
// daylight-saving flag 0.
PrinterTimeRecord TimeRecordAt(std::int64_t seconds);

// Null for a record that names no moment (month 12, 31 April, hour 24, a
// year before 1970 or after 2199); day of week, day of year and the
// daylight-saving flag are not looked at.
std::optional<std::int64_t> SecondsOf(const PrinterTimeRecord& record);

} // namespace devices
