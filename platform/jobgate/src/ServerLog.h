// The print server's log: what went wrong with a host port or a host job,
// with a time stamp, in "\SD\Store\Logging\PRINT_SERVER_LOG.TXT".
#pragma once

#include <cstddef>
#include <string>

namespace jobgate {

void LogServer(const std::string& message);

// A count in the log's words: "1 host job", "2 host jobs".
std::string Counted(std::size_t count, const std::string& thing);
// "1 label", "3 labels" (none below 0).
std::string Labels(long long count);

} // namespace jobgate
