#include "mfc/FontFileFace.h"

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
    std::atomic<std::uint64_t> unreadableCount{0}; // read without the lock at every font made
    std::set<fs::path> told; // dropped and logged, and not read as a font since
};

Files& TheFiles()
{
    static Files& files = *new Files;
    return files;
}

using Holder = std::shared_ptr<FontFileBytes>;

// FreeType closes the stream with the face, or at once when no face opens.
void CloseStream(FT_Stream stream)
{
    delete static_cast<Holder*>(stream->descriptor.pointer);
    delete stream;
}

unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    return (*static_cast<Holder*>(stream->descriptor.pointer))->Read(offset, buffer, count);
}

FT_Error OpenFaceOf(FT_Library library, Holder bytes, FT_Long index, FT_Face* face)
{
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(bytes->Size());
    stream->read = ReadStream;
    stream->descriptor.pointer = new Holder(std::move(bytes));
    stream->close = CloseStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, index, face);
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

// A file read as a font: should it be dropped again later, that is told.
void Readable(const fs::path& file)
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    files.told.erase(file);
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

void TellUnreadableFontFile(const fs::path& file, const std::string& why)
{
    {
        Files& files = TheFiles();
        std::lock_guard lock(files.mutex);
        if (!files.told.insert(file).second) {
            return;
        }
    }
    wince::LogDeviceProblem(wince::DeviceFolder(), "fonts: " + file.string() + " cannot be read as a font (" + why +
                                                       "); it is left out, and its texts are drawn as with a "
                                                       "font that is missing");
}

SharedFontFile SharedFontFace(FT_Library library, const fs::path& file)
{
    FontFileBytes::Opening opening = FontFileBytes::Open(file);
    SharedFontFile shared{nullptr, opening.version.value_or(FontFileVersion{})};
    if (!opening.file) {
        if (!opening.why.empty()) {
            Drop(file, shared.version, opening.why);
        }
        return shared;
    }
    if ((shared.face = KnownFace(library, shared.version))) {
        return shared;
    }
    // Watched before it is read: a change from then on is seen.
    opening.file->Watch();
    FT_Face opened = nullptr;
    if (const FT_Error error = OpenFaceOf(library, std::move(opening.file), 0, &opened)) {
        Drop(file, shared.version, "FreeType error " + std::to_string(error));
        return shared;
    }
    Readable(file);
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
    return TheFiles().unreadableCount.load();
}

} // namespace mfc
