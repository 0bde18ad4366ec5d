// The sizes and styles drawn from one font file share its face: each still
// draws and measures as a face opened for it alone, a size made after the
// file was replaced reads the file as it is now, and a file cut short under
// a face changes nothing it draws.
#include "FontFace.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cwchar>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

class FontFaces : public ::testing::Test {
protected:
    FontFaces()
    {
        wince::EnsureDeviceFolder();
        device.MakeFolder("SD/Store/Fonts");
    }

    // A copy of the file in the font store, a file of its own that no face
    // opened yet reads; its face name is the file's name.
    void Store(const fs::path& file, const std::string& name) const
    {
        const fs::path temporary = device / "SD/Store" / (name + ".new");
        fs::copy_file(file, temporary, fs::copy_options::overwrite_existing);
        fs::rename(temporary, device / "SD/Store/Fonts" / (name + ".ttf"));
    }

    fs::path Arial() const { return device / "Windows/Fonts/arial.ttf"; }

    testkit::TestDeviceFolder device{"mfc"};
};

std::shared_ptr<mfc::FontFace> Open(const std::string& name, LONG height, LONG weight = FW_NORMAL)
{
    LOGFONTW font;
    font.lfHeight = height;
    font.lfWeight = weight;
    const std::wstring face(name.begin(), name.end());
    std::wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return mfc::OpenFontFace(font);
}

using Picture = std::tuple<int, int, int, int, int, std::vector<std::uint8_t>, int>;

Picture PictureOf(const mfc::Glyph& glyph)
{
    return {glyph.left, glyph.top, glyph.width, glyph.rows, glyph.pitch, glyph.bits, glyph.advance};
}

std::tuple<int, int, int, int, int> MetricsOf(const mfc::FontFace& face)
{
    const mfc::FontMetrics& m = face.Metrics();
    return {m.ascent, m.descent, m.emHeight, m.aveCharWidth, m.maxCharWidth};
}

// Three faces of one file, the last one made bold from its regular glyphs,
// drawn and measured in turns, against each opened alone from a copy of the
// file: every glyph is loaded at its own face's size and made bold at it.
TEST_F(FontFaces, EachSizeOfASharedFileDrawsAsWhenOpenedAlone)
{
    Store(Arial(), "alone");
    Store(Arial(), "boldalone");
    Store(Arial(), "shared");
    const auto alone = Open("alone", -31);
    const auto boldAlone = Open("boldalone", -31, FW_BOLD);
    const auto large = Open("shared", -31);
    const auto bold = Open("shared", -31, FW_BOLD);
    const auto small = Open("shared", -11); // the size made last
    ASSERT_TRUE(alone && boldAlone && small && large && bold);
    ASSERT_NE(large, bold);

    EXPECT_EQ(MetricsOf(*large), MetricsOf(*alone));
    EXPECT_EQ(MetricsOf(*bold), MetricsOf(*boldAlone));
    EXPECT_NE(MetricsOf(*small), MetricsOf(*large));
    // Measured before drawn, then drawn, each after another face's load.
    for (const char32_t ch : std::u32string(U"Wg4.")) {
        small->Advance(ch);
        EXPECT_EQ(large->Advance(ch), alone->Advance(ch)) << char(ch);
        EXPECT_EQ(bold->Advance(ch), boldAlone->Advance(ch)) << char(ch);
    }
    for (const char32_t ch : std::u32string(U"Wg4.x")) {
        small->GlyphOf(ch);
        EXPECT_EQ(PictureOf(large->GlyphOf(ch)), PictureOf(alone->GlyphOf(ch))) << char(ch);
        small->GlyphOf(ch);
        EXPECT_EQ(PictureOf(bold->GlyphOf(ch)), PictureOf(boldAlone->GlyphOf(ch))) << char(ch);
    }
    EXPECT_GT(bold->Advance(U'W'), large->Advance(U'W')) << "the bold is made up";
}

// A size made after its file was replaced is drawn from the new file, as the
// sizes of another copy of that file are.
TEST_F(FontFaces, ASizeMadeAfterTheFileWasReplacedReadsTheNewFile)
{
    if (!fs::exists(kSerif)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Store(Arial(), "reference");
    Store(kSerif, "swapped");
    const auto before = Open("swapped", -20);
    ASSERT_TRUE(before);
    ASSERT_NE(before->Advance(U'W'), Open("reference", -20)->Advance(U'W')) << "the two files must differ";

    Store(Arial(), "swapped");
    const auto after = Open("swapped", -21);
    const auto reference = Open("reference", -21);
    ASSERT_TRUE(after && reference);
    EXPECT_EQ(MetricsOf(*after), MetricsOf(*reference));
    for (const char32_t ch : std::u32string(U"Wg4")) {
        EXPECT_EQ(PictureOf(after->GlyphOf(ch)), PictureOf(reference->GlyphOf(ch))) << char(ch);
    }
}

// A file cut short while its face draws (a copy over it half done), a file
// of the device folder or one it links to outside it: nothing ends. A face of
// the device folder's own file draws on from what the file held when it was
// opened, glyphs it had not drawn yet among them, as a face of an intact copy
// draws them; one read where it lies draws what it can still read.
TEST_F(FontFaces, AFileCutShortUnderItsFaceEndsNothing)
{
    Store(Arial(), "intact");
    const auto intact = Open("intact", -30);
    ASSERT_TRUE(intact);
    const fs::path outside = fs::path(testing::TempDir()) / ("arial-" + std::to_string(::getpid()) + ".ttf");
    fs::copy_file(Arial(), outside, fs::copy_options::overwrite_existing);
    const struct {
        const char* what;
        const char* face;
        fs::path file;
        bool copied;
    } files[] = {
        {"a file of the device folder", "cut", device / "SD/Store/Fonts/cut.ttf", true},
        {"a file it links to", "Arial", outside, false},
    };
    Store(Arial(), "cut");
    fs::remove(Arial());
    fs::create_symlink(outside, Arial());
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        const auto face = Open(file.face, -30);
        ASSERT_TRUE(face);
        face->GlyphOf(U'A');
        fs::resize_file(file.file, 20000);
        for (const char32_t ch : std::u32string(U"Wg4x&")) {
            const mfc::Glyph& glyph = face->GlyphOf(ch);
            if (file.copied || !glyph.bits.empty()) {
                EXPECT_EQ(PictureOf(glyph), PictureOf(intact->GlyphOf(ch))) << char(ch);
            }
        }
    }
    fs::remove(outside);
}

} // namespace
