// What a device's reader finds wrong in the lines of its file: the first few
// kept whole for devices.log, the rest only counted, so that a file of
// thousands of bad lines neither floods the log nor fills memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace devices {

class ProblemLines {
public:
    // The lines kept whole; each is cut to a few hundred characters.
    static constexpr size_t kKept = 10;

    void push_back(std::string problem);
    bool empty() const { return m_count == 0; }
    size_t size() const { return m_count; }
    const std::vector<std::string>& Kept() const { return m_kept; }

    // A devices.log line for each kept problem, prefix before it, and one
    // that counts the rest.
    void Log(const std::filesystem::path& folder, const std::string& prefix) const;

private:
    std::vector<std::string> m_kept;
    size_t m_count = 0;
};

} // namespace devices
