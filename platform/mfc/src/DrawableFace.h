// The first face of a font file, opened by FreeType once the file is known to
// draw: the tables its glyphs are drawn from lie within the file, FreeType
// opens it, and a glyph of it loads with an outline. FreeType opens a file
// whose glyf table lies past its end, or over its loca table, and draws every
// glyph of it empty: such a file is refused here, with the reason.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

namespace mfc::detail {

class FontFileBytes;

// The face reads the file through the bytes, which it holds until it is
// done. Null, with why set, when the file cannot be drawn from; when a read
// failed (file->ReadError()), why is that error's text: no damage of the
// font, and it may pass.
FT_Face OpenDrawableFace(FT_Library library, std::shared_ptr<FontFileBytes> file, std::string& why);

} // namespace mfc::detail
