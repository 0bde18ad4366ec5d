// What the system counts for this process: the bytes it read, and its
// proportional share of the memory it maps, for tests of what work costs.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace testkit {

// A figure of a /proc/self file: the number after name at a line's start.
inline long long ProcessFigure(const char* file, const std::string& name)
{
    std::ifstream in(std::string("/proc/self/") + file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name, 0) == 0) return std::stoll(line.substr(name.size()));
    }
    ADD_FAILURE() << name << " not in /proc/self/" << file;
    return 0;
}

// The bytes read so far, by every read call (the page cache's or not).
inline long long BytesReadSoFar()
{
    return ProcessFigure("io", "rchar:");
}

// What the system holds for the process: its share of every page it maps,
// shared memory included (Pss), in bytes.
inline long long ProportionalSetBytes()
{
    return ProcessFigure("smaps_rollup", "Pss:") << 10;
}

} // namespace testkit
