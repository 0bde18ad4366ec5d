// A font face at one pixel size, read with FreeType and rendered one bit a
// pixel; faces and their glyphs are cached, so a frame of text costs lookups.
#pragma once

#include "mfc/FontFileVersion.h"
#include "wince/WinTypes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mfc {

struct Glyph {
    // The picture's top-left corner relative to the pen on the baseline.
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<std::uint8_t> bits; // rows of one bit a pixel, bit 7 leftmost, set for ink
    int advance = 0;

    bool Ink(int x, int y) const { return (bits[static_cast<size_t>(y) * pitch + (x >> 3)] & (0x80 >> (x & 7))) != 0; }
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int emHeight = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlinePosition = 0; // below the baseline
    int underlineThickness = 1;
    int Height() const { return ascent + descent; }
};

class FontFace {
public:
    struct Impl;
    // cellHeight, when not 0, is the cell height asked for, which the face's
    // ascent and descent then make up exactly.
    FontFace(std::unique_ptr<Impl> impl, int cellHeight);
    ~FontFace();

    const FontMetrics& Metrics() const { return m_metrics; }
    // Whether the face still reads its file as the file is now: looked at
    // once a turn of the message loop, and only when the font watch saw a
    // change.
    bool IsCurrent();
    // The file the face reads, and the version of it.
    const std::filesystem::path& File() const;
    const FontFileVersion& FileVersion() const;
    // The glyph of a character; a control character the font lacks has no
    // picture and no width.
    const Glyph& GlyphOf(char32_t ch);
    // How far a character moves the pen; measuring renders no picture.
    int Advance(char32_t ch);

private:
    // Loads a character's glyph into the face's slot in the face's style;
    // false when there is none to draw.
    bool LoadStyled(char32_t ch);

    std::unique_ptr<Impl> m_impl;
    FontMetrics m_metrics;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    std::unordered_map<char32_t, int> m_advances; // of characters measured, not yet drawn
};

// The face that a LOGFONT describes, read from its file as the file is now;
// null when no font file can be read.
std::shared_ptr<FontFace> OpenFontFace(const LOGFONTW& logFont);

} // namespace mfc
