// What may stand at the names a program writes a file through before it
// renames it into place: a folder, a pipe, a link to a file elsewhere (left
// by a user, or by a writer killed before). Put at the old fixed names and at
// the working names this process takes next (wince/ReplacementFile.h), for
// the tests that no save is stopped by them or written through them.
#pragma once

#include "wince/ReplacementFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

enum class Taker { Folder, Pipe, Link };

inline const char* NameOf(Taker taker)
{
    return taker == Taker::Folder ? "a folder" : taker == Taker::Pipe ? "a pipe" : "a link";
}

// Puts taker at path; a link points to target.
inline void Take(const std::filesystem::path& path, Taker taker, const std::filesystem::path& target)
{
    switch (taker) {
    case Taker::Folder: std::filesystem::create_directory(path); break;
    case Taker::Pipe: ::mkfifo(path.c_str(), 0644); break;
    case Taker::Link: std::filesystem::create_symlink(target, path); break;
    }
}

// The count of the working name this process makes next: a working file
// made and read back.
inline unsigned long NextWorkingCount(const std::filesystem::path& folder)
{
    const wince::ReplacementFile probe(folder / "probe");
    if (probe.fd() < 0) {
        throw std::filesystem::filesystem_error("no working file can be made", folder,
                                                std::error_code(errno, std::generic_category()));
    }
    const std::string name =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(probe.fd())).filename().string();
    return std::stoul(name.substr(name.rfind('-') + 1)) + 1;
}

// Takes the names beside file that a replacement of it made by this process
// tries next (".NAME.tmp-PID-N" for the next counts, whatever the process
// made before), and the names given, each with taker; a link points to
// target. The names taken.
inline std::vector<std::filesystem::path> TakeWorkingNames(const std::filesystem::path& file, Taker taker,
                                                           const std::filesystem::path& target,
                                                           const std::vector<std::string>& fixedNames = {})
{
    // The writer may make a few working files of its own before (a log's).
    constexpr unsigned long kCounts = 40;
    std::vector<std::filesystem::path> taken;
    const std::string prefix = "." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    const unsigned long next = NextWorkingCount(file.parent_path());
    for (unsigned long count = next; count < next + kCounts; ++count) {
        taken.push_back(file.parent_path() / (prefix + std::to_string(count)));
    }
    for (const std::string& name : fixedNames) {
        taken.push_back(file.parent_path() / name);
    }
    for (const auto& path : taken) {
        Take(path, taker, target);
    }
    return taken;
}

} // namespace testkit
