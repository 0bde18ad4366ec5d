/*
 * A table of cases checks how mfc::FindFontFile turns a face name plus bold and italic flags into
 * a file under the device folder. The fixture fills the folder with files whose only content is
 * the word "font", and the lookup must still pick them by name and place. The cases cover face
 * names in any case, a bold file or a regular fallback, a custom file in the store, the Helvetica
 * alias and a name that climbs out of the folder. An empty name must give the default Arial file,
 * and a folder without fonts gives nothing.
 */
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"
#include "mfc/FontFiles.h"

#include <gtest/gtest.h>

namespace {

struct FontCase {
    const wchar_t* face;
    bool bold;
    bool italic;
    const char* expected; // relative to the device folder
};

// Lets the test framework name a failing case by its face and styles. The path conversion narrows
// the wide face name for the stream.
void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << std::filesystem::path(c.face).string() << (c.bold ? " bold" : "") << (c.italic ? " italic" : "");
}

class FontFile : public ::testing::TestWithParam<FontCase> {
protected:
    FontFile()
    {
        for (const char* file : {"Windows/Fonts/arial.ttf", "Windows/Fonts/arialbd.ttf", "Windows/Fonts/ariali.ttf",
                                 "Windows/Fonts/tahoma.ttf", "Windows/Fonts/micross.ttf", "Windows/Fonts/cour.ttf",
                                 "Windows/Fonts/courbd.ttf", "Windows/arial.ttf", "Windows/arialuni.ttf",
                                 "SD/Store/Fonts/Custom.TTF", "Hard Disk/evil.ttf"}) {
            device.MakeFile(file, "font");
        }
    }
    testkit::TestDeviceFolder device{"mfc"};
};

TEST_P(FontFile, IsFoundForTheFaceAndStyle)
{
    const FontCase& c = GetParam();
    // The expected path is joined onto the device folder, so the match is on the full path.
    EXPECT_EQ(mfc::FindFontFile(c.face, c.bold, c.italic), device / c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FontFile,
    ::testing::Values(FontCase{L"Arial", false, false, "Windows/Fonts/arial.ttf"},
                      FontCase{L"arial", true, false, "Windows/Fonts/arialbd.ttf"},
                      FontCase{L"ARIAL", false, true, "Windows/Fonts/ariali.ttf"},
                      FontCase{L"Arial", true, true, "Windows/Fonts/arialbd.ttf"},
                      FontCase{L"Tahoma", true, false, "Windows/Fonts/tahoma.ttf"},
                      FontCase{L"MS Sans Serif", true, true, "Windows/Fonts/micross.ttf"},
                      FontCase{L"Courier New", true, false, "Windows/Fonts/courbd.ttf"},
                      FontCase{L"courier", false, true, "Windows/Fonts/cour.ttf"},
                      FontCase{L"Arial Unicode MS", false, false, "Windows/arialuni.ttf"},
                      FontCase{L"custom.ttf", false, false, "SD/Store/Fonts/Custom.TTF"},
                      FontCase{L"Custom", true, false, "SD/Store/Fonts/Custom.TTF"},
                      FontCase{L"Helvetica", false, false, "Windows/Fonts/arial.ttf"},
                      FontCase{L"Helvetica", true, false, "Windows/Fonts/arialbd.ttf"},
                      FontCase{L"..\\..\\Hard Disk\\evil.ttf", false, false, "Windows/Fonts/arial.ttf"},
                      FontCase{L"", false, false, "Windows/Fonts/arial.ttf"}));

TEST(FontFileWithoutFonts, IsNotFound)
{
    // With no font files at all, there is not even a default face, so the result is empty.
    testkit::TestDeviceFolder device{"mfc"};
    EXPECT_FALSE(mfc::FindFontFile(L"Arial", false, false).has_value());
}

} // namespace
