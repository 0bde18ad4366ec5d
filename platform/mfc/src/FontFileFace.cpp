#include "mfc/FontFileFace.h"

#include "DrawableFace.h"
#include "FontChanges.h"
#include "FontFileBytes.h"
#include "wince/DeviceFolder.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace mfc {

namespace {

namespace fs = std::filesystem;
using detail::FontFileBytes;

// The faces shared by the sizes and the names of a file (a system font may
// stand under two), by the version of the file they read, while one holds
// them. The files dropped. Never destroyed: faces held by static objects
// close after any other static.
struct Files {
    std::mutex mutex;
    std::map<std::pair<FT_Library, FontFileVersion>, std::weak_ptr<FT_FaceRec_>> faces;
    std::map<fs::path, FontFileVersion> unreadable;
    // Files whose reading failed, by the turn of the message loop it failed
    // in: passed by for the rest of that turn only, as the error may pass.
    std::map<fs::path, std::uint64_t> failedReads;
    // Both read without the lock at every font made.
    std::atomic<std::uint64_t> unreadableCount{0};
    std::atomic<bool> holdsFailedReads{false};
    std::set<fs::path> told; // dropped and logged, and not read as a font since
};

Files& TheFiles()
{
    static Files& files = *new Files;
    return files;
}

// Notes a file that cannot be read as a font: the lookups pass it by until
// it changes, and that is told once, until it is read as a font again.
void Drop(const fs::path& file, const FontFileVersion& version, const std::string& why)
{
    {
        Files& files = TheFiles();
        std::lock_guard lock(files.mutex);
        const auto known = files.unreadable.find(file);
        if (known != files.unreadable.end() && known->second == version) {
            return;
        }
        files.unreadable[file] = version;
        ++files.unreadableCount;
    }
    TellUnreadableFontFile(file, why);
}

// Notes a file whose reading failed: the lookups pass it by for the rest of
// this turn, and it is read again after; told once, until it is read as a
// font again.
void FailedRead(const fs::path& file, const std::string& why)
{
    {
        Files& files = TheFiles();
        std::lock_guard lock(files.mutex);
        files.failedReads[file] = detail::FontTurn();
        files.holdsFailedReads = true;
        ++files.unreadableCount;
    }
    TellUnreadableFontFile(file, why, true);
}


std::shared_ptr<FT_FaceRec_> KnownFace(FT_Library library, const FontFileVersion& version)
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    const auto known = files.faces.find({library, version});
    return known == files.faces.end() ? nullptr : known->second.lock();
}

void KeepFace(FT_Library library, const FontFileVersion& version, const std::shared_ptr<FT_FaceRec_>& face)
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    std::erase_if(files.faces, [](const auto& known) { return known.second.expired(); });
    files.faces[{library, version}] = face;
}

} // namespace

std::optional<FontFileVersion> CurrentFontFileVersion(const fs::path& file)
{
    return FontFileBytes::Open(file).version;
}

void TellUnreadableFontFile(const fs::path& file, const std::string& why, bool readFailed)
{
    {
        Files& files = TheFiles();
        std::lock_guard lock(files.mutex);
        if (!files.told.insert(file).second) {
            return;
        }
    }
    const std::string line =
        readFailed ? "fonts: reading " + file.string() + " failed (" + why +
                         "); its texts are drawn as with a font that is missing until it is read again"
                   : "fonts: " + file.string() + " cannot be read as a font (" + why +
                         "); it is left out, and its texts are drawn as with a font that is missing";
    wince::LogDeviceProblem(wince::DeviceFolder(), line);
}

void TellReadableFontFile(const fs::path& file)
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    files.told.erase(file);
}

SharedFontFile SharedFontFace(FT_Library library, const fs::path& file)
{
    FontFileBytes::Opening opening = FontFileBytes::Open(file);
    SharedFontFile shared{nullptr, opening.version.value_or(FontFileVersion{})};
    if (!opening.file) {
        if (opening.readFailed) {
            FailedRead(file, opening.why);
        } else if (!opening.why.empty()) {
            Drop(file, shared.version, opening.why);
        }
        return shared;
    }
    if ((shared.face = KnownFace(library, shared.version))) {
        return shared;
    }
    // Watched before it is read: a change from then on is seen.
    opening.file->Watch();
    const std::shared_ptr<FontFileBytes> bytes = opening.file;
    std::string why;
    FT_Face opened = detail::OpenDrawableFace(library, std::move(opening.file), why);
    if (!opened) {
        if (bytes->ReadError() != 0) {
            FailedRead(file, why);
        } else {
            Drop(file, shared.version, why);
        }
        return shared;
    }
    TellReadableFontFile(file);
    shared.face = std::shared_ptr<FT_FaceRec_>(opened, FT_Done_Face);
    KeepFace(library, shared.version, shared.face);
    return shared;
}

bool IsUnreadableFontFile(const fs::path& file)
{
    FontFileVersion dropped;
    {
        Files& files = TheFiles();
        std::lock_guard lock(files.mutex);
        if (const auto failed = files.failedReads.find(file);
            failed != files.failedReads.end() && failed->second == detail::FontTurn()) {
            return true;
        }
        const auto known = files.unreadable.find(file);
        if (known == files.unreadable.end()) {
            return false;
        }
        dropped = known->second;
    }
    return CurrentFontFileVersion(file) == dropped;
}

void RecheckUnreadableFontFiles()
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    const size_t before = files.unreadable.size();
    std::erase_if(files.unreadable,
                  [](const auto& dropped) { return CurrentFontFileVersion(dropped.first) != dropped.second; });
    if (files.unreadable.size() != before) {
        ++files.unreadableCount;
    }
}

std::uint64_t UnreadableFontFilesCount()
{
    Files& files = TheFiles();
    if (files.holdsFailedReads.load()) {
        // A failed read is forgotten once its turn is over, so that what was
        // looked up past the file is looked up again.
        std::lock_guard lock(files.mutex);
        const std::uint64_t turn = detail::FontTurn();
        if (std::erase_if(files.failedReads, [&](const auto& failed) { return failed.second != turn; }) > 0) {
            ++files.unreadableCount;
        }
        files.holdsFailedReads = !files.failedReads.empty();
    }
    return files.unreadableCount.load();
}

} // namespace mfc
