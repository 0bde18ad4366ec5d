// Text through FreeType: font faces by file, glyphs rendered one bit deep
// and cached, lines laid out and drawn into a raster.
#pragma once

#include "easel/Raster.h"
#include "wince/WinTypes.h"

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace easel {

struct TextStyle {
    LOGFONTW font;
    double pixelSize = 20;    // the em in dots
};

struct TextBlock {
    std::vector<std::wstring> lines;
    int width = 0;            // widest line, dots
    int lineHeight = 0;       // baseline to baseline: one em
    int ascent = 0;
    int descent = 0;
    // The first line's top to the last line's bottom.
    int Height() const
    {
        return lines.empty() ? 0 : ascent + descent + lineHeight * (static_cast<int>(lines.size()) - 1);
    }
};

class TextEngine {
public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // False when no font file serves the style's face (logged once a face).
    bool Select(const TextStyle& style);
    // The file that serves the face, weight and slant of font; none when
    // no file does.
    const std::optional<std::filesystem::path>& FontFileOf(const LOGFONTW& font);
    // The font file of each face is looked for again at its next use: the
    // font folders may have changed.
    void ForgetFontFiles() { m_fontFiles.clear(); }

    int Advance(std::wstring_view text);
    // Splits text at line breaks and, when wrapWidth > 0, between words. Of
    // a text that runs further than reach dots, across or down, only the
    // lines and characters that end within reach are laid out.
    TextBlock Layout(std::wstring_view text, int wrapWidth, int reach = std::numeric_limits<int>::max());
    // Draws one line with its baseline at y; underlined when the style is.
    void DrawLine(Raster& raster, const std::wstring& text, int x, int baseline);

private:
    struct Glyph {
        Raster bitmap;
        int left = 0;
        int top = 0;
        int advance = 0;
    };
    struct Face;

    const Glyph& GlyphOf(wchar_t ch);
    // How many characters of text end within reach dots.
    size_t WithinReach(std::wstring_view text, int reach);
    Face* OpenFace(const std::filesystem::path& file);

    void* m_library = nullptr;
    // The file found for a face, bold, italic.
    std::map<std::tuple<std::wstring, bool, bool>, std::optional<std::filesystem::path>> m_fontFiles;
    std::map<std::filesystem::path, std::unique_ptr<Face>> m_faces;
    std::map<std::tuple<Face*, int, int, int, wchar_t>, Glyph> m_glyphs;
    Face* m_face = nullptr;
    int m_pixelSize = 0;
    bool m_emboldenGlyphs = false;
    bool m_slantGlyphs = false;
    bool m_underline = false;
    std::map<std::wstring, bool> m_missingFacesLogged;
};

} // namespace easel
