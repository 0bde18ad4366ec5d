#include "mfc/FontFileFace.h"

#include "FontChanges.h"
#include "FontFileCopy.h"
#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

namespace mfc {

namespace {

namespace fs = std::filesystem;
using detail::FontFileCopy;

FontFileVersion VersionOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

using VersionKey = std::tuple<dev_t, ino_t, off_t, long long>;

VersionKey KeyOf(const FontFileVersion& version)
{
    return {version.device, version.inode, version.size, version.modifiedNs};
}

// The copies that faces still read, the faces shared by sizes, and the files
// dropped. Never destroyed: faces held by static objects close after any
// other static.
struct Files {
    std::mutex mutex;
    std::map<VersionKey, std::weak_ptr<const FontFileCopy>> copies;
    std::map<std::pair<FT_Library, VersionKey>, std::weak_ptr<FT_FaceRec_>> faces;
    std::map<fs::path, FontFileVersion> unreadable;
    std::atomic<std::uint64_t> unreadableCount{0}; // read without the lock at every font made
};

Files& TheFiles()
{
    static Files& files = *new Files;
    return files;
}

// A file that is written while it is copied is copied again, this often.
constexpr int kCopyAttempts = 3;

// What became of reading a file.
struct Reading {
    std::shared_ptr<const FontFileCopy> copy;
    FontFileVersion version;
    // Why a file that stands at the name gave no copy; empty when it is
    // missing or was written all the while it was copied.
    std::string why;
};

std::shared_ptr<const FontFileCopy> KnownCopy(const FontFileVersion& version)
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    const auto known = files.copies.find(KeyOf(version));
    return known == files.copies.end() ? nullptr : known->second.lock();
}

void KeepCopy(const FontFileVersion& version, const std::shared_ptr<const FontFileCopy>& copy)
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    std::erase_if(files.copies, [](const auto& known) { return known.second.expired(); });
    files.copies[KeyOf(version)] = copy;
}

// The open file copied, unless a copy of its version is held already.
void CopyOpenFile(int fd, Reading& reading)
{
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
        struct stat before {};
        if (::fstat(fd, &before) != 0) {
            reading.why = std::string("it cannot be read: ") + std::strerror(errno);
            return;
        }
        reading.version = VersionOf(before);
        if ((reading.copy = KnownCopy(reading.version))) {
            return;
        }
        // Watched before it is read: a change from then on is seen.
        detail::WatchFontFile(fd);
        reading.copy = FontFileCopy::Of(fd, before.st_size, reading.why);
        struct stat after {};
        if (::fstat(fd, &after) == 0 && VersionOf(after) == reading.version) {
            if (reading.copy) {
                KeepCopy(reading.version, reading.copy);
            }
            return;
        }
        reading.copy.reset(); // written meanwhile: a mix of two versions
    }
    reading.why.clear();
}

// The file as it is now, copied.
Reading ReadFontFile(const fs::path& file)
{
    Reading reading;
    const int fd = wince::OpenRegularFile(file, O_RDONLY, wince::LinksForReading(file));
    if (fd < 0) {
        // What is missing, or no regular file, the lookups pass by already.
        const int error = errno;
        const std::optional<FontFileVersion> version = CurrentFontFileVersion(file);
        if (version && !wince::IsNoRegularFile(error) && error != ENOENT && error != ENOTDIR) {
            reading.version = *version;
            reading.why = std::string("it cannot be opened: ") + std::strerror(error);
        }
        return reading;
    }
    CopyOpenFile(fd, reading);
    ::close(fd);
    return reading;
}

// FreeType closes the stream with the face, or at once when no face opens.
void CloseStream(FT_Stream stream)
{
    delete static_cast<std::shared_ptr<const FontFileCopy>*>(stream->descriptor.pointer);
    delete stream;
}

FT_Error OpenCopiedFace(FT_Library library, std::shared_ptr<const FontFileCopy> copy, FT_Long index, FT_Face* face)
{
    // A stream in memory, as FreeType makes of a file it maps itself.
    auto* stream = new FT_StreamRec{};
    stream->base = const_cast<unsigned char*>(copy->Bytes());
    stream->size = static_cast<unsigned long>(copy->Size());
    stream->descriptor.pointer = new std::shared_ptr<const FontFileCopy>(std::move(copy));
    stream->close = CloseStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, index, face);
}

// Notes a file that cannot be read as a font, once for each version of it.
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
    wince::LogDeviceProblem(wince::DeviceFolder(), "fonts: " + file.string() + " cannot be read as a font (" + why +
                                                       "); it is left out, and its texts are drawn as with a "
                                                       "font that is missing");
}

std::shared_ptr<FT_FaceRec_> KnownFace(FT_Library library, const FontFileVersion& version)
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    const auto known = files.faces.find({library, KeyOf(version)});
    return known == files.faces.end() ? nullptr : known->second.lock();
}

void KeepFace(FT_Library library, const FontFileVersion& version, const std::shared_ptr<FT_FaceRec_>& face)
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    std::erase_if(files.faces, [](const auto& known) { return known.second.expired(); });
    files.faces[{library, KeyOf(version)}] = face;
}

} // namespace

std::optional<FontFileVersion> CurrentFontFileVersion(const fs::path& file)
{
    struct stat st {};
    if (!wince::LookUp(file, st) || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return VersionOf(st);
}

FT_Error NewFontFace(FT_Library library, const fs::path& file, FT_Long index, FT_Face* face)
{
    Reading reading = ReadFontFile(file);
    if (!reading.copy) {
        return FT_Err_Cannot_Open_Resource;
    }
    return OpenCopiedFace(library, std::move(reading.copy), index, face);
}

SharedFontFile SharedFontFace(FT_Library library, const fs::path& file)
{
    Reading reading = ReadFontFile(file);
    SharedFontFile shared{nullptr, reading.version};
    if (!reading.copy) {
        if (!reading.why.empty()) {
            Drop(file, reading.version, reading.why);
        }
        return shared;
    }
    if ((shared.face = KnownFace(library, reading.version))) {
        return shared;
    }
    FT_Face opened = nullptr;
    if (const FT_Error error = OpenCopiedFace(library, std::move(reading.copy), 0, &opened)) {
        Drop(file, reading.version, "FreeType error " + std::to_string(error));
        return shared;
    }
    shared.face = std::shared_ptr<FT_FaceRec_>(opened, FT_Done_Face);
    KeepFace(library, reading.version, shared.face);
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
