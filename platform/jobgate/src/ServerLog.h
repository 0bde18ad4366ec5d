// The print server's log: what went wrong with a host port or a host job,
// with a time stamp, in "\SD\Store\Logging\PRINT_SERVER_LOG.TXT".
#pragma once

#include <string>

namespace jobgate {

void LogServer(const std::string& message);

} // namespace jobgate
