// The TCP ports on 127.0.0.1 that stand for the printer's host ports, from
// "hostports.ini" of the device folder: one "COM3 = 9100" line a port,
// "#" comments. A port it does not name keeps its default.
#pragma once

#include <optional>
#include <string_view>

namespace jobgate {

// "COM3:" 9100 and "COM2:" 9101 unless the file names others (0: the system
// chooses a free one); nullopt for a port name the printer does not have.
std::optional<int> HostTcpPort(std::wstring_view portName);

} // namespace jobgate
