#include "mfc/FontFileFace.h"

#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mfc {

namespace {

// FreeType closes the stream with the face, or at once when no face opens.
void UnmapStream(FT_Stream stream)
{
    ::munmap(stream->base, stream->size);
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
    void* base = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        base = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    if (base == MAP_FAILED) {
        return FT_Err_Cannot_Open_Stream;
    }
    // A stream in memory, as FreeType makes of a file it maps itself.
    auto* stream = new FT_StreamRec{};
    stream->base = static_cast<unsigned char*>(base);
    stream->size = static_cast<unsigned long>(st.st_size);
    stream->close = UnmapStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, index, face);
}

} // namespace mfc
