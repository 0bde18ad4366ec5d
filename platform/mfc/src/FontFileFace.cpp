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

// A file dropped: the version of it that could not be read, in which turn of
// the message loop, and whether a read of it failed (which may pass).
struct Dropped {
    FontFileVersion version;
    std::uint64_t turn = 0;
    bool readFailed = false;
};

// The faces shared by the sizes and the names of a file (a system font may
// stand under two), by the version of the file they read, while one holds
// them. The files dropped. Never destroyed: faces held by static objects
// close after any other static.
struct Files {
    std::mutex mutex;
    std::map<std::pair<FT_Library, FontFileVersion>, std::weak_ptr<FT_FaceRec_>> faces;
    // Each passed by for the rest of the turn it was dropped in (a file
    // being written is damaged one moment and whole the next, so a look-up
    // that found it again would find it damaged again); one whose read
    // failed no longer, a damaged one until it changes.
    std::map<fs::path, Dropped> dropped;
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

// Notes a file that cannot be read as a font, or could not be read now,
// and tells it once, until it is read as a font again.
void Drop(const fs::path& file, const FontFileVersion& version, const std::string& why, bool readFailed)
{
    {
        Files& files = TheFiles();
        std::lock_guard lock(files.mutex);
        const Dropped now{version, detail::FontTurn(), readFailed};
        Dropped& known = files.dropped[file];
        if (known.turn == now.turn && known.version == now.version && known.readFailed == now.readFailed) {
            return;
        }
        known = now;
        files.holdsFailedReads = files.holdsFailedReads || readFailed;
        ++files.unreadableCount;
    }
    TellUnreadableFontFile(file, why, readFailed);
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
        if (!opening.why.empty()) {
            Drop(file, shared.version, opening.why, opening.readFailed);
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
        Drop(file, shared.version, why, bytes->ReadError() != 0);
        return shared;
    }
    TellReadableFontFile(file);
    shared.face = std::shared_ptr<FT_FaceRec_>(opened, FT_Done_Face);
    KeepFace(library, shared.version, shared.face);
    return shared;
}

bool IsUnreadableFontFile(const fs::path& file)
{
    FontFileVersion version;
    {
        Files& files = TheFiles();
        std::lock_guard lock(files.mutex);
        const auto known = files.dropped.find(file);
        if (known == files.dropped.end() || known->second.turn == detail::FontTurn()) {
            return known != files.dropped.end();
        }
        if (known->second.readFailed) {
            return false;
        }
        version = known->second.version;
    }
    return CurrentFontFileVersion(file) == version;
}

void RecheckUnreadableFontFiles()
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    const std::uint64_t turn = detail::FontTurn();
    if (std::erase_if(files.dropped, [&](const auto& dropped) {
            const Dropped& d = dropped.second;
            return d.turn != turn && (d.readFailed || CurrentFontFileVersion(dropped.first) != d.version);
        }) > 0) {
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
        if (std::erase_if(files.dropped, [&](const auto& d) { return d.second.readFailed && d.second.turn != turn; }) >
            0) {
            ++files.unreadableCount;
        }
        files.holdsFailedReads = std::any_of(files.dropped.begin(), files.dropped.end(),
                                             [](const auto& d) { return d.second.readFailed; });
    }
    return files.unreadableCount.load();
}

} // namespace mfc
