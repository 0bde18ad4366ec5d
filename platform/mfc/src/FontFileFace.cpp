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

// The mappings that faces still read. Never destroyed: faces held by static
// objects close after any other static.
struct Mappings {
    std::mutex mutex;
    std::map<FileVersion, std::weak_ptr<MappedFile>> byVersion;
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

} // namespace

FT_Error NewFontFace(FT_Library library, const std::filesystem::path& file, FT_Long index, FT_Face* face)
{
    const int fd = wince::OpenRegularFile(file, O_RDONLY, wince::LinksForReading(file));
    if (fd < 0) {
        return FT_Err_Cannot_Open_Resource;
    }
    struct stat st {};
    std::shared_ptr<MappedFile> mapped;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        mapped = MappingOf(fd, st);
    }
    ::close(fd);
    if (!mapped) {
        return FT_Err_Cannot_Open_Stream;
    }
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

} // namespace mfc
