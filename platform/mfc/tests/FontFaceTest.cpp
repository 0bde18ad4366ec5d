// The sizes and styles drawn from one font file share its face: each still
// draws and measures as a face opened for it alone, a size made after the
// file was replaced reads the file as it is now, and a file cut short under
// a face changes nothing it draws.
#include "FontChanges.h"
#include "FontFace.h"
#include "mfc/FontFileFace.h"
#include "testkit/CardWorlds.h"
#include "testkit/ProcessFigures.h"
#include "testkit/TestDeviceFolder.h"
#include "testkit/WriteOver.h"
#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cwchar>
#include <fstream>
#include <optional>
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
// of the device folder or one it links to outside it: nothing ends. A face
// reads its file where it lies, so it draws what it can still read: a glyph
// whose outline lies past the new end is drawn as none.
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
    } files[] = {
        {"a file of the device folder", "cut", device / "SD/Store/Fonts/cut.ttf"},
        {"a file it links to", "Arial", outside},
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
        int drawn = 0;
        for (const char32_t ch : std::u32string(U"Wg4x&")) {
            const mfc::Glyph& glyph = face->GlyphOf(ch);
            if (!glyph.bits.empty()) {
                EXPECT_EQ(PictureOf(glyph), PictureOf(intact->GlyphOf(ch))) << char(ch);
                ++drawn;
            }
        }
        EXPECT_LT(drawn, 5) << "the outlines past the end are not read";
    }
    fs::remove(outside);
}

// Two fonts' bytes made the same size, with zeros after the shorter one's
// tables, which no reader of its tables looks at.
std::pair<std::string, std::string> OfOneSize(const fs::path& first, const fs::path& second)
{
    const auto bytesOf = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    std::pair<std::string, std::string> fonts{bytesOf(first), bytesOf(second)};
    const size_t size = std::max(fonts.first.size(), fonts.second.size());
    fonts.first.resize(size, '\0');
    fonts.second.resize(size, '\0');
    return fonts;
}

// A font written over in place by another of the same size, its
// modification time put back: the next face of it draws the new font. The
// file is another version on the disk (where its change time moved) as on a
// card of the FAT kind (which keeps no change time: its first bytes tell the
// new font).
TEST_F(FontFaces, AFileWrittenOverWithItsTimesPutBackDrawsTheNewFile)
{
    if (!fs::exists(kSerif)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const auto [sans, serif] = OfOneSize(Arial(), kSerif);
    device.MakeFile("Windows/Fonts/reference.ttf", serif);
    const auto reference = Open("reference", -30);
    ASSERT_TRUE(reference);
    const fs::path file = device / "SD/Store/Fonts/same.ttf";
    device.MakeFile("SD/Store/Fonts/same.ttf", sans);
    mfc::detail::NextFontTurn();
    const auto before = Open("same", -30);
    ASSERT_TRUE(before);
    ASSERT_NE(PictureOf(before->GlyphOf(U'g')), PictureOf(reference->GlyphOf(U'g')));

    testkit::WriteOverKeepingTimes(file, serif);
    mfc::detail::NextFontTurn();
    const auto after = Open("same", -30);
    ASSERT_TRUE(after);
    EXPECT_EQ(PictureOf(after->GlyphOf(U'g')), PictureOf(reference->GlyphOf(U'g')));
    EXPECT_EQ(MetricsOf(*after), MetricsOf(*reference));

    // On the card, no face is made: one kept open would hold the card.
    const fs::path cardFolder = device / "SD/Card";
    testkit::ExfatCard card(cardFolder);
    if (!card.Mounted()) GTEST_SKIP() << "no exFAT card: " << card.Why();
    device.MakeFile("SD/Card/same.ttf", sans);
    const auto sansVersion = mfc::CurrentFontFileVersion(cardFolder / "same.ttf");
    testkit::WriteOverKeepingTimes(cardFolder / "same.ttf", serif);
    struct stat st {};
    ASSERT_EQ(::stat((cardFolder / "same.ttf").c_str(), &st), 0);
    ASSERT_EQ(st.st_ctim.tv_sec, st.st_mtim.tv_sec) << "the card keeps no change time of its own";
    ASSERT_TRUE(sansVersion);
    EXPECT_NE(mfc::CurrentFontFileVersion(cardFolder / "same.ttf"), sansVersion);
}

// Ten fonts of 30 MB each (a face's tables, then what no glyph of it
// reaches), in use: what the system holds for the program (its
// proportional share of every page it maps, shared memory included) and
// what it read grow by the blocks the faces read: less than one file for
// the ten.
TEST_F(FontFaces, AFaceInUseCostsTheBlocksItReadsNotItsFile)
{
    constexpr std::uintmax_t kFileBytes = 30u << 20;
    for (int i = 0; i < 10; ++i) {
        const fs::path file = device / "SD/Store/Fonts" / ("large" + std::to_string(i) + ".ttf");
        fs::copy_file(Arial(), file);
        fs::resize_file(file, kFileBytes);
    }
    Open("arial", -20)->GlyphOf(U'x'); // FreeType's own start
    const long long pssBefore = testkit::ProportionalSetBytes();
    const long long readBefore = testkit::BytesReadSoFar();
    std::vector<std::shared_ptr<mfc::FontFace>> faces;
    for (int i = 0; i < 10; ++i) {
        faces.push_back(Open("large" + std::to_string(i), -24));
        ASSERT_TRUE(faces.back());
        for (const char32_t ch : std::u32string(U"Hamburgefonts049")) {
            EXPECT_FALSE(faces.back()->GlyphOf(ch).bits.empty()) << char(ch);
        }
    }
    const long long pssGrowth = testkit::ProportionalSetBytes() - pssBefore;
    const long long read = testkit::BytesReadSoFar() - readBefore;
    RecordProperty("pss_growth_bytes", std::to_string(pssGrowth));
    RecordProperty("bytes_read", std::to_string(read));
    EXPECT_LT(pssGrowth, static_cast<long long>(kFileBytes) / 2) << "bytes";
    EXPECT_LT(read, static_cast<long long>(kFileBytes)) << "bytes, for the ten";
}

} // namespace
