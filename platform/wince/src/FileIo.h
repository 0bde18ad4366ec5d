// Plain file I/O on descriptors (the calls that change a folder's contents
// stand in wince/FileCalls.h), a copy in pieces, and the working names of
// the files written beside their targets (wince/ReplacementFile.h).
#pragma once

#include "wince/FileCalls.h"
#include "wince/ReplacementFile.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wince {

class ContentDigest;

// Reads to the end. Past limit bytes it stops, false with overLimit set: a
// file that grows while it is read is not taken whole.
bool ReadAll(int fd, std::string& bytes, std::uintmax_t limit, bool& overLimit);

// Reads an open file from its start in pieces of up to 64 KB, a hole of a
// sparse file passed over (not read): piece is given each piece's place and
// bytes, and false from it stops the reading.
enum class ReadEnd { Ended, ReadFailed, Stopped };
using Piece = std::function<bool(std::uint64_t offset, const char* bytes, size_t count)>;
ReadEnd ReadInPieces(int fd, const Piece& piece);

// Copies the bytes of an open file into a new one in pieces of 64 KB, so a
// file of any size costs little memory; a hole of a sparse file stays a hole
// and costs no time. pieceDone is told the bytes copied so far, once before
// the first piece and after each; false from it stops the copy. The bytes
// written go into digest too, when there is one. Which end the copy came to,
// errno set unless it Copied.
enum class CopyEnd { Copied, ReadFailed, WriteFailed, Stopped };
using PieceDone = std::function<bool(std::uint64_t copied)>;
CopyEnd CopyPieces(int from, int to, const PieceDone& pieceDone, ContentDigest* digest = nullptr);

// Whether the text is one or more decimal digits.
bool AllDigits(std::string_view text);

// A hidden working name beside a file in its folder, ".NAME" + tag + "PID-N":
// the process and a count make it unlike any other.
std::string MakeWorkingName(std::string_view name, std::string_view tag);
// The NAME of a working name of that tag; none when the entry is no such name.
struct WorkingName {
    std::string name;
    pid_t owner = 0;
    unsigned long count = 0; // in the order the process made them
};
std::optional<WorkingName> ParseWorkingName(std::string_view entry, std::string_view tag);

// Removes from the open folder the working files that replacements left, as
// RemoveLeftReplacements does.
void RemoveLeftReplacementsIn(int folder, const std::function<bool(std::string_view name)>& isOurs = {});
// The regular files in the open folder at names like those the devices'
// writers before used ("NAME.tmpPID"). Nothing tells one a writer left
// from a user's file of such a name, so they are only named, never removed.
std::vector<std::string> EarlierWorkingNamesIn(int folder);

} // namespace wince
