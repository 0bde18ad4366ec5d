#include "mfc/FontFileFace.h"

#include "FontChanges.h"
#include "FontFileBytes.h"
#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace mfc {

namespace {

namespace fs = std::filesystem;
using detail::FontFileBytes;

FontFileVersion VersionOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

using VersionKey = std::tuple<dev_t, ino_t, off_t, long long>;

VersionKey KeyOf(const FontFileVersion& version)
{
    return {version.device, version.inode, version.size, version.modifiedNs};
}

// The bytes that faces still read, the faces shared by sizes, and the files
// dropped. Never destroyed: faces held by static objects close after any
// other static.
struct Files {
    std::mutex mutex;
    std::map<VersionKey, std::weak_ptr<FontFileBytes>> bytes;
    std::map<std::pair<FT_Library, VersionKey>, std::weak_ptr<FT_FaceRec_>> faces;
    std::map<fs::path, FontFileVersion> unreadable;
    std::atomic<std::uint64_t> unreadableCount{0}; // read without the lock at every font made
    std::set<fs::path> told; // dropped and logged, and not read as a font since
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
    std::shared_ptr<FontFileBytes> bytes;
    FontFileVersion version;
    // Why a file that stands at the name gave no bytes; empty when it is
    // missing or was written all the while it was copied.
    std::string why;
};

std::shared_ptr<FontFileBytes> KnownBytes(const FontFileVersion& version)
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    const auto known = files.bytes.find(KeyOf(version));
    return known == files.bytes.end() ? nullptr : known->second.lock();
}

void KeepBytes(const FontFileVersion& version, const std::shared_ptr<FontFileBytes>& bytes)
{
    Files& files = TheFiles();
    std::lock_guard lock(files.mutex);
    std::erase_if(files.bytes, [](const auto& known) { return known.second.expired(); });
    files.bytes[KeyOf(version)] = bytes;
}

// A file that the device folder holds is copied; one it only links to (the
// system's fonts) or that lies outside it is read where it lies.
FontFileBytes::Source SourceOf(const fs::path& file)
{
    struct stat st {};
    const bool linked = wince::LookUpName(file, st) && S_ISLNK(st.st_mode);
    const std::shared_ptr<const fs::path> folder = wince::CurrentDeviceFolder();
    const auto [end, at] = std::mismatch(folder->begin(), folder->end(), file.begin(), file.end());
    const bool held = end == folder->end() && at != file.end();
    return held && !linked ? FontFileBytes::Source::Copy : FontFileBytes::Source::Descriptor;
}

// The open file's bytes, unless those of its version are held already.
void ReadOpenFile(int fd, FontFileBytes::Source source, Reading& reading)
{
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
        struct stat before {};
        if (::fstat(fd, &before) != 0) {
            reading.why = std::string("it cannot be read: ") + std::strerror(errno);
            return;
        }
        reading.version = VersionOf(before);
        if ((reading.bytes = KnownBytes(reading.version))) {
            return;
        }
        // Watched before it is read: a change from then on is seen.
        detail::WatchFontFile(fd);
        reading.bytes = FontFileBytes::Of(fd, before.st_size, source, reading.why);
        struct stat after {};
        if (::fstat(fd, &after) == 0 && VersionOf(after) == reading.version) {
            if (reading.bytes) {
                KeepBytes(reading.version, reading.bytes);
            }
            return;
        }
        reading.bytes.reset(); // written meanwhile: a copy would mix two versions
    }
    reading.why.clear();
}

// The file as it is now.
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
    ReadOpenFile(fd, SourceOf(file), reading);
    ::close(fd);
    return reading;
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
    // A copy is a stream in memory, as FreeType makes of a file it maps
    // itself; a file read where it lies is read through its descriptor.
    auto* stream = new FT_StreamRec{};
    stream->base = const_cast<unsigned char*>(bytes->Memory());
    stream->size = static_cast<unsigned long>(bytes->Size());
    stream->read = bytes->Memory() ? nullptr : ReadStream;
    stream->descriptor.pointer = new Holder(std::move(bytes));
    stream->close = CloseStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, index, face);
}

// Notes a file that cannot be read as a font: told once, until it is read as
// a font again.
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
        if (!files.told.insert(file).second) {
            return;
        }
    }
    wince::LogDeviceProblem(wince::DeviceFolder(), "fonts: " + file.string() + " cannot be read as a font (" + why +
                                                       "); it is left out, and its texts are drawn as with a "
                                                       "font that is missing");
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
    if (!reading.bytes) {
        return FT_Err_Cannot_Open_Resource;
    }
    return OpenFaceOf(library, std::move(reading.bytes), index, face);
}

SharedFontFile SharedFontFace(FT_Library library, const fs::path& file)
{
    Reading reading = ReadFontFile(file);
    SharedFontFile shared{nullptr, reading.version};
    if (!reading.bytes) {
        if (!reading.why.empty()) {
            Drop(file, reading.version, reading.why);
        }
        return shared;
    }
    if ((shared.face = KnownFace(library, reading.version))) {
        return shared;
    }
    FT_Face opened = nullptr;
    if (const FT_Error error = OpenFaceOf(library, std::move(reading.bytes), 0, &opened)) {
        Drop(file, reading.version, "FreeType error " + std::to_string(error));
        return shared;
    }
    Readable(file);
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
