#include "DrawableFace.h"

#include "FontFileBytes.h"
#include "FontFileInfo.h"

#include <cstring>

namespace mfc::detail {

namespace {

// How many characters are tried for a glyph with an outline: a font's first
// characters are punctuation and letters, each drawn with ink.
constexpr int kCharactersTried = 16;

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

FT_Error OpenFace(FT_Library library, Holder bytes, FT_Face* face)
{
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(bytes->Size());
    stream->read = ReadStream;
    stream->descriptor.pointer = new Holder(std::move(bytes));
    stream->close = CloseStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, 0, face);
}

bool DrawsNothing(FT_ULong ch)
{
    return ch <= 0x20 || (ch >= 0x7F && ch <= 0xA0); // controls and spaces
}

// Whether one of the first characters the face maps loads with an outline.
bool DrawsAGlyph(FT_Face face, std::string& why)
{
    int tried = 0;
    FT_UInt index = 0;
    for (FT_ULong ch = FT_Get_First_Char(face, &index); index != 0 && tried < kCharactersTried;
         ch = FT_Get_Next_Char(face, ch, &index)) {
        if (DrawsNothing(ch)) {
            continue;
        }
        ++tried;
        if (const FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP)) {
            why = "FreeType cannot load its glyphs (error " + std::to_string(error) + ")";
            return false;
        }
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0) {
            return true;
        }
    }
    why = tried == 0 ? "it maps no character to a glyph" : "its glyphs hold no outlines";
    return false;
}

} // namespace

FT_Face OpenDrawableFace(FT_Library library, std::shared_ptr<FontFileBytes> file, std::string& why)
{
    const Holder bytes = file; // asked for a failed read once the face is gone
    FT_Face face = nullptr;
    if (DrawingTablesLieWithin(*file, why)) {
        if (const FT_Error error = OpenFace(library, std::move(file), &face)) {
            why = "FreeType error " + std::to_string(error);
            face = nullptr;
        } else if (!DrawsAGlyph(face, why)) {
            FT_Done_Face(face);
            face = nullptr;
        }
    }
    if (bytes->ReadError() != 0) {
        // A face opened through a read that failed may lack what it read.
        if (face) {
            FT_Done_Face(face);
            face = nullptr;
        }
        why = std::strerror(bytes->ReadError());
    }
    return face;
}

} // namespace mfc::detail
