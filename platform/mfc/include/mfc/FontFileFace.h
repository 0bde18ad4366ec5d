// A FreeType face of a font file, opened as every file of the device folder
// is: through the checked helper, so a pipe in the file's place is never
// waited for and no link is read through where none belongs.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <memory>

namespace mfc {

// FT_New_Face of the file: mapped into memory, as FreeType maps it, for the
// face's life, one mapping shared by the faces open on the same version of
// the file. A FreeType error when it is no regular file, cannot be reached
// or holds no face.
FT_Error NewFontFace(FT_Library library, const std::filesystem::path& file, FT_Long index, FT_Face* face);

// The first face of the file as it is now, opened as NewFontFace opens it and
// shared by every caller that asks for the same version of the file while one
// holds it: the sizes drawn from a file each take an FT_Size of their own
// (FT_New_Size) rather than parse the file's tables again. Null when no face
// opens.
std::shared_ptr<FT_FaceRec_> SharedFontFace(FT_Library library, const std::filesystem::path& file);

} // namespace mfc
