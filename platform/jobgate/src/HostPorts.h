// The TCP ports on 127.0.0.1 that stand for the printer's host ports, from
// "hostports.ini" of the device folder: one "COM3 = 9100" line a port,
// "#" comments. A port it does not name keeps its default. The file also
// gives how long a connection may send nothing: "idle_timeout = 30".
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace jobgate {

// "COM3:" 9100 and "COM2:" 9101 unless the file names others (0: the system
// chooses a free one); nullopt for a port name the printer does not have.
std::optional<int> HostTcpPort(std::wstring_view portName);

// Logs each line that is left out: one that names none of these settings (a
// misspelt name, a line without "=") or sets one that a line before set (the
// first line that sets it whole counts), so that no port is left at its
// default, or at another line's, silently.
void LogLinesLeftOut();

constexpr int kDefaultIdleSeconds = 30;
constexpr int kMostIdleSeconds = 24 * 60 * 60;
// How long a host connection may send nothing before it is closed: 30
// seconds unless the file says otherwise (1 second to a day).
std::chrono::seconds HostIdleTimeout();

} // namespace jobgate
