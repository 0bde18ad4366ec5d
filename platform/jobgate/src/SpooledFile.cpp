#include "SpooledFile.h"

#include "wince/DeviceFolder.h"
#include "wince/FileCalls.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"
#include "wince/Utf8.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

namespace jobgate {

namespace {

constexpr std::string_view kTakenTag = ".job-";

} // namespace

std::optional<SpoolPlace> SpoolPlaceOf(std::wstring_view cePath)
{
    const std::optional<std::filesystem::path> file = wince::MapCePath(cePath);
    if (!file) return std::nullopt;
    return SpoolPlace{file->parent_path(), wince::ToUtf8(cePath.substr(cePath.find_last_of(L"\\/") + 1))};
}

std::string TakenName(std::string_view spoolName, unsigned long number)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%06lu", number);
    return std::string(spoolName) + std::string(kTakenTag) + digits;
}

std::optional<unsigned long> TakenNumber(std::string_view entry, std::string_view spoolName)
{
    if (!entry.starts_with(spoolName) || !entry.substr(spoolName.size()).starts_with(kTakenTag)) {
        return std::nullopt;
    }
    const std::string_view digits = entry.substr(spoolName.size() + kTakenTag.size());
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

SpoolRemoval RemoveSpooled(const SpooledFile& file)
{
    std::filesystem::path name;
    const int folder = wince::OpenFolderOf(file.path, name);
    if (folder < 0) {
        return errno == ENOENT ? SpoolRemoval::NotThere : SpoolRemoval::Failed;
    }
    // The name is the server's own: whatever stands there is the job's file.
    // The removal needs no sync: were it undone by a power cut, the record
    // and the labels on the card tell the next start that the job is done.
    SpoolRemoval removal = SpoolRemoval::Removed;
    if (wince::RemoveAt(folder, name.c_str(), 0) != 0) {
        removal = errno == ENOENT ? SpoolRemoval::NotThere : SpoolRemoval::Failed;
    }
    close(folder);
    return removal;
}

} // namespace jobgate
