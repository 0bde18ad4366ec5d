// Text through FreeType: font faces by file, glyphs rendered one bit deep
// and cached, lines laid out and drawn into a raster.
#pragma once

#include "easel/Raster.h"
#include "mfc/FontFileFace.h"
#include "wince/WinTypes.h"

#include <cstdint>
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

// A font file as a label draws from it: the file, and the version of it.
struct FontFile {
    std::filesystem::path path;
    mfc::FontFileVersion version;
};

class TextEngine {
public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Before each label: the file of each face is looked for again when the
    // fonts may have changed since the last label, or a job begins (the font
    // finder may have changed), and a face whose file was written since is
    // read again, so that the label draws what the font files hold now.
    void BeginLabel(bool firstOfJob);
    // After a label: whether a font file it drew from changed since its face
    // read it. A face reads its file where it lies, so one written over in
    // place while the label was drawn gave it glyphs of both fonts.
    bool FontChangedWhileDrawn() const;
    // False when no font file serves the style's face (logged once a face).
    // A file that cannot be read as a font is passed by, as if it were
    // missing.
    bool Select(const TextStyle& style);
    // The file that serves the face, weight and slant of font; none when
    // no file does.
    const std::optional<FontFile>& FontFileOf(const LOGFONTW& font);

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

    using FaceStyle = std::tuple<std::wstring, bool, bool>; // face, bold, italic
    static FaceStyle StyleOf(const LOGFONTW& font);

    const Glyph& GlyphOf(wchar_t ch);
    // How many characters of text end within reach dots.
    size_t WithinReach(std::wstring_view text, int reach);
    // The face of the file, read again when it is of another version; the
    // version found is that of the face.
    Face* OpenFace(FontFile& file);
    Face* OpenFaceOf(const LOGFONTW& font);
    std::optional<FontFile>& LookUp(const LOGFONTW& font);

    void* m_library = nullptr;
    // The file found for a face in a style.
    std::map<FaceStyle, std::optional<FontFile>> m_fontFiles;
    std::optional<std::uint64_t> m_fontsSeen; // mfc::FontsChangeCount at the last lookups
    std::map<std::filesystem::path, std::unique_ptr<Face>> m_faces;
    std::vector<FontFile> m_drawnFrom; // the files of the faces selected since the label began
    std::map<std::tuple<Face*, int, int, int, wchar_t>, Glyph> m_glyphs;
    // A glyph failed to load (a read of its file failed): the glyphs are
    // loaded again at the next label, not kept blank for good.
    bool m_glyphFailed = false;
    Face* m_face = nullptr;
    int m_pixelSize = 0;
    bool m_emboldenGlyphs = false;
    bool m_slantGlyphs = false;
    bool m_underline = false;
    std::map<std::wstring, bool> m_missingFacesLogged;
};

} // namespace easel
