#include "mfc/FontFileFace.h"

#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

namespace mfc {

namespace {

// A font file mapped into memory once, however many faces read it (a face
// for each size the panel draws in): each mapping of its own would fault the
// same pages in again, and unmap them again.
struct MappedFile {
    void* base = MAP_FAILED;
    size_t size = 0;
    MappedFile(int fd, size_t bytes) : base(::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0)), size(bytes) {}
    ~MappedFile()
    {
        if (base != MAP_FAILED) ::munmap(base, size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
};

// One version of a file: another file, or this one changed, is mapped anew.
using FileVersion = std::tuple<dev_t, ino_t, off_t, time_t, long>;

FileVersion VersionOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// The mappings that faces still read, and the faces shared by sizes. Never
// destroyed: faces held by static objects close after any other static.
struct Mappings {
    std::mutex mutex;
    std::map<FileVersion, std::weak_ptr<MappedFile>> byVersion;
    std::map<std::pair<FT_Library, FileVersion>, std::weak_ptr<FT_FaceRec_>> faces;
};

Mappings& TheMappings()
{
    static Mappings& mappings = *new Mappings;
    return mappings;
}

std::shared_ptr<MappedFile> MappingOf(int fd, const struct stat& st)
{
    const FileVersion version = VersionOf(st);
    Mappings& mappings = TheMappings();
    std::lock_guard lock(mappings.mutex);
    if (const auto known = mappings.byVersion.find(version); known != mappings.byVersion.end()) {
        if (std::shared_ptr<MappedFile> mapped = known->second.lock()) return mapped;
    }
    auto mapped = std::make_shared<MappedFile>(fd, static_cast<size_t>(st.st_size));
    if (mapped->base == MAP_FAILED) return nullptr;
    std::erase_if(mappings.byVersion, [](const auto& known) { return known.second.expired(); });
    mappings.byVersion[version] = mapped;
    return mapped;
}

// FreeType closes the stream with the face, or at once when no face opens.
void CloseStream(FT_Stream stream)
{
    delete static_cast<std::shared_ptr<MappedFile>*>(stream->descriptor.pointer);
    delete stream;
}

// The file as it is now, mapped; its version is that of the file opened.
FT_Error MapFontFile(const std::filesystem::path& file, std::shared_ptr<MappedFile>& mapped, FileVersion& version)
{
    const int fd = wince::OpenRegularFile(file, O_RDONLY, wince::LinksForReading(file));
    if (fd < 0) {
        return FT_Err_Cannot_Open_Resource;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        version = VersionOf(st);
        mapped = MappingOf(fd, st);
    }
    ::close(fd);
    return mapped ? FT_Err_Ok : FT_Err_Cannot_Open_Stream;
}

FT_Error OpenMappedFace(FT_Library library, std::shared_ptr<MappedFile> mapped, FT_Long index, FT_Face* face)
{
    // A stream in memory, as FreeType makes of a file it maps itself.
    auto* stream = new FT_StreamRec{};
    stream->base = static_cast<unsigned char*>(mapped->base);
    stream->size = static_cast<unsigned long>(mapped->size);
    stream->descriptor.pointer = new std::shared_ptr<MappedFile>(std::move(mapped));
    stream->close = CloseStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, index, face);
}

} // namespace

FT_Error NewFontFace(FT_Library library, const std::filesystem::path& file, FT_Long index, FT_Face* face)
{
    std::shared_ptr<MappedFile> mapped;
    FileVersion version;
    if (const FT_Error error = MapFontFile(file, mapped, version)) {
        return error;
    }
    return OpenMappedFace(library, std::move(mapped), index, face);
}

std::shared_ptr<FT_FaceRec_> SharedFontFace(FT_Library library, const std::filesystem::path& file)
{
    std::shared_ptr<MappedFile> mapped;
    FileVersion version;
    if (MapFontFile(file, mapped, version) != FT_Err_Ok) {
        return nullptr;
    }
    Mappings& mappings = TheMappings();
    const auto key = std::pair(library, version);
    {
        std::lock_guard lock(mappings.mutex);
        if (const auto known = mappings.faces.find(key); known != mappings.faces.end()) {
            if (std::shared_ptr<FT_FaceRec_> face = known->second.lock()) return face;
        }
    }
    FT_Face opened = nullptr;
    if (OpenMappedFace(library, std::move(mapped), 0, &opened) != FT_Err_Ok) {
        return nullptr;
    }
    std::shared_ptr<FT_FaceRec_> face(opened, FT_Done_Face);
    std::lock_guard lock(mappings.mutex);
    std::erase_if(mappings.faces, [](const auto& known) { return known.second.expired(); });
    mappings.faces[key] = face;
    return face;
}

} // namespace mfc
