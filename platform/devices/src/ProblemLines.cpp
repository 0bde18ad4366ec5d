#include "devices/ProblemLines.h"

#include "wince/DeviceFolder.h"

namespace devices {

namespace {

// A line of the file may be a megabyte long; a log line quotes its start.
constexpr size_t kMostQuoted = 300;

} // namespace

void ProblemLines::push_back(std::string problem)
{
    ++m_count;
    if (m_kept.size() >= kKept) {
        return;
    }
    if (problem.size() > kMostQuoted) {
        problem = problem.substr(0, kMostQuoted) + "... (" + std::to_string(problem.size()) + " characters)";
    }
    m_kept.push_back(std::move(problem));
}

void ProblemLines::Log(const std::filesystem::path& folder, const std::string& prefix) const
{
    for (const std::string& problem : m_kept) {
        wince::LogDeviceProblem(folder, prefix + problem);
    }
    if (m_count > m_kept.size()) {
        wince::LogDeviceProblem(folder, prefix + "and " + std::to_string(m_count - m_kept.size()) +
                                            " more lines that cannot be used");
    }
}

} // namespace devices
