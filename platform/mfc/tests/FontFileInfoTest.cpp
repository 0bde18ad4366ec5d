// A font file's family, style, code pages and faces, read from its tables
// alone: as FreeType names every font installed here (each of which draws),
// and a damaged file is refused with the reason, however it is damaged.
#include "DrawableFace.h"
#include "FontFileBytes.h"
#include "FontFileInfo.h"
#include "testkit/DamagedFonts.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using mfc::detail::FontFileBytes;
using testkit::PutU16;
using testkit::PutU32;
using testkit::RecordOf;
using testkit::U32At;

// Opens the file, then copies the opening's reason into why. The tables are read only if a file
// was opened, and that read may replace why with its own reason. If nothing opens, the result is
// nullopt and why holds the opening's reason.
std::optional<mfc::detail::FontFileInfo> InfoOf(const fs::path& file, std::string& why)
{
    const FontFileBytes::Opening opening = FontFileBytes::Open(file);
    why = opening.why;
    return opening.file ? mfc::detail::ReadFontFileInfo(*opening.file, why) : std::nullopt;
}

TEST(FontFileInfo, EveryInstalledFontReadsAsFreeTypeNamesItAndDraws)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    int fonts = 0;
    // Walks every .ttf, .otf and .ttc file under the tree. FreeType must open each one at face
    // index 0. The info read from the tables must match its family name, its bold and italic style
    // flags and its face count.
    for (const auto& entry : fs::recursive_directory_iterator("/usr/share/fonts")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".ttf" && extension != ".otf" && extension != ".ttc")) continue;
        SCOPED_TRACE(entry.path().string());
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, entry.path().c_str(), 0, &face), 0);
        std::string why;
        const auto info = InfoOf(entry.path(), why);
        ASSERT_TRUE(info) << why;
        EXPECT_EQ(wince::ToUtf8(info->family), face->family_name);
        EXPECT_EQ(info->bold, (face->style_flags & FT_STYLE_FLAG_BOLD) != 0);
        EXPECT_EQ(info->italic, (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0);
        EXPECT_EQ(info->faces, face->num_faces);
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // OS/2 version 0 and the 0xFFFF value carry no code page range. So codePages must be empty
        // in exactly those cases, and it is compared with ulCodePageRange1 only when present.
        const bool saysCodePages = os2 && os2->version >= 1 && os2->version != 0xFFFF;
        ASSERT_EQ(info->codePages.has_value(), saysCodePages);
        if (saysCodePages) {
            EXPECT_EQ(*info->codePages, os2->ulCodePageRange1);
        }
        FT_Done_Face(face);
        // The file is opened again for the drawable face, apart from the FreeType face freed just
        // above.
        const FontFileBytes::Opening opening = FontFileBytes::Open(entry.path());
        FT_Face drawn = mfc::detail::OpenDrawableFace(library, opening.file, why);
        EXPECT_TRUE(drawn) << why;
        if (drawn) FT_Done_Face(drawn);
        ++fonts;
    }
    FT_Done_FreeType(library);
    EXPECT_GT(fonts, 10) << "fonts-dejavu-core and fonts-liberation2 give some thirty";
}

// A font's bytes with a change made to them.
struct Damage {
    const char* what;
    std::function<void(std::string& bytes)> make;
};

TEST(FontFileInfo, ADamagedFileIsRefusedWithTheReason)
{
    const testkit::TestDeviceFolder device{"fontinfo"};
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    const std::string font{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(font.size(), 100000u);
    const Damage damages[] = {
        {"no font at all", [](std::string& b) { b = "not a font at all, but long enough to hold a header"; }},
        {"only its header", [](std::string& b) { b.resize(12); }},
        {"cut within its table directory", [](std::string& b) { b.resize(40); }},
        {"no tables", [](std::string& b) { PutU16(b, 4, 0); }},
        {"tables past any count", [](std::string& b) { PutU16(b, 4, 0xFFFF); }},
        {"no outlines", [](std::string& b) { b[RecordOf(b, "glyf")] = 'x'; }},
        {"no head table", [](std::string& b) { b[RecordOf(b, "head")] = 'x'; }},
        {"a head table past its end", [](std::string& b) { PutU32(b, RecordOf(b, "head") + 8, 0x7FFFFFF0); }},
        {"no name table", [](std::string& b) { b[RecordOf(b, "name")] = 'x'; }},
        {"a name table cut short",
         [](std::string& b) { b.resize(U32At(b, RecordOf(b, "name") + 8) + 20); }},
        {"names that point past the table",
         [](std::string& b) {
             // The name table's offset is the record's field at +8. Its record count is big-endian
             // at bytes 2 and 3. Each 12-byte name record starts at 6, and its offset field is at
             // +10, so every string offset becomes 0xFFF0.
             const size_t names = U32At(b, RecordOf(b, "name") + 8);
             const unsigned count = (unsigned char)b[names + 2] << 8 | (unsigned char)b[names + 3];
             for (size_t n = 0; n < count; ++n) PutU16(b, names + 6 + 12 * n + 10, 0xFFF0);
         }},
        {"a collection of no fonts", [](std::string& b) { b = std::string("ttcf\0\1\0\0\0\0\0\0\0\0\0\x10", 16); }},
        {"a collection whose font lies past its end",
         [](std::string& b) { b = std::string("ttcf\0\1\0\0\0\0\0\1\x7f\0\0\0", 16) + b; }},
    };
    // Each damage is applied to a fresh copy of the whole font. Both the refusal and a non-empty
    // reason are required.
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string bytes = font;
        damage.make(bytes);
        device.MakeFile("damaged.ttf", bytes);
        std::string why;
        EXPECT_FALSE(InfoOf(device / "damaged.ttf", why));
        EXPECT_FALSE(why.empty());
    }
    // The same bytes whole, and as the one font of a collection.
    device.MakeFile("whole.ttf", font);
    std::string why;
    const auto whole = InfoOf(device / "whole.ttf", why);
    ASSERT_TRUE(whole) << why;
    EXPECT_EQ(whole->family, L"DejaVu Sans");
    // Prepending the 16-byte collection header moves the font 16 bytes on. Each table offset in
    // its directory must grow by 16 to reach the same bytes.
    std::string collection = std::string("ttcf\0\1\0\0\0\0\0\1\0\0\0\x10", 16) + font;
    // The collection's font has its tables 16 bytes further on.
    const unsigned count = (unsigned char)font[4] << 8 | (unsigned char)font[5];
    // The font's directory starts 12 bytes into it, and the font sits at 16. Records are 16 bytes
    // each, with the offset at +8. With three tables, the offsets to fix lie at 36, 52 and 68.
    for (size_t at = 16 + 12; at < 16 + 12 + 16u * count; at += 16) {
        PutU32(collection, at + 8, U32At(collection, at + 8) + 16);
    }
    device.MakeFile("collection.ttc", collection);
    const auto collected = InfoOf(device / "collection.ttc", why);
    ASSERT_TRUE(collected) << why;
    EXPECT_EQ(collected->family, L"DejaVu Sans");
    // The collection has one font, so it reports exactly one face.
    EXPECT_EQ(collected->faces, 1);
}

} // namespace
