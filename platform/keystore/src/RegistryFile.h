// The text form of the registry file. An example:
//
//   registry 1
//   ["Software\TovraII\Preferences\Display"]
//   "Contrast" = int 48
//   "Ratio" = double 0.1
//   "Name" = string "Fran%{e7}ais %{22}quoted%{22}%{a}"
//   "data" = binary 00ff7f
//   end
//
// Key paths, value names and texts stand in double quotes; "%{hex}" stands
// for one character (a quote, "%", a control or any non-ASCII character), so
// the file is plain ASCII. Doubles are written in the shortest form that
// reads back to the same number. Lines starting with ";" are comments. The
// closing "end" tells a whole file from a cut one.
#pragma once

#include "RegistryTree.h"

#include <optional>
#include <string>
#include <string_view>

namespace keystore {

// A file larger than this is not a registry file of ours.
constexpr size_t kMaxRegistryFileSize = 16 * 1024 * 1024;

std::string WriteRegistryFile(const RegistryTree& tree);

// The tree of a file, or std::nullopt with `error` saying what is wrong and on
// which line.
std::optional<RegistryTree> ParseRegistryFile(std::string_view text, std::string& error);

} // namespace keystore
