#include "testkit/ProcessState.h"

#include <fstream>
#include <string>

namespace testkit {

char ProcessState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state ...; the name may hold blanks and parentheses.
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

bool ProcessEnded(pid_t pid)
{
    const char state = ProcessState(pid);
    return state == 0 || state == 'Z';
}

} // namespace testkit
