// What a font file says of itself (its family, style, code pages and how
// many faces it holds), read from its table directory and its name, OS/2
// and head tables alone: a start that lists hundreds of fonts, or fonts of
// tens of megabytes, reads a few blocks of each, never makes a face of it.
// The names are those FreeType gives its faces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mfc::detail {

class FontFileBytes;

struct FontFileInfo {
    std::wstring family;
    bool bold = false;
    bool italic = false;
    // The OS/2 table's code-page bits (ulCodePageRange1); none where the
    // table does not say (no table, or one of version 0).
    std::optional<std::uint32_t> codePages;
    int faces = 1;
};

// The first face's info; none, with why set, when the file holds no
// scalable TrueType or OpenType face, or the tables its glyphs are drawn
// from do not lie within it (DrawingTablesLieWithin).
std::optional<FontFileInfo> ReadFontFileInfo(FontFileBytes& file, std::string& why);

// Whether the tables the first face's glyphs are drawn from (head, hhea,
// maxp, cmap, hmtx, loca, glyf or CFF) lie whole within the file, none over
// another; false with why set. A file cut short, or one whose table
// directory points past its end, FreeType may open all the same.
bool DrawingTablesLieWithin(FontFileBytes& file, std::string& why);

} // namespace mfc::detail
