// Fonts added at run time are found by their face name, and the installed
// faces are enumerated per character set as the settings model lists them.
#include "mfc/FontFiles.h"
#include "mfc/FontResources.h"
#include "testkit/Fifos.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

// What the enumeration gave: the face names, and the character sets and full
// names under each.
struct Enumerated {
    std::vector<std::wstring> faces;
    std::map<std::wstring, std::set<int>> charsets;
    std::map<std::wstring, std::vector<std::wstring>> fullNames;
    // Collect counts this down on each call and ends the enumeration when it reaches 0. Starting
    // from -1, it only moves away from 0, so the enumeration never stops early.
    int stopAfter = -1;
};

// Records each face in first-seen order, its character sets, and one full name per call. Every
// entry must be TrueType, with the metrics' character set equal to the font's. The return value
// goes back to the enumeration: 0 once stopAfter counts down to 0, otherwise 1.
int Collect(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM param)
{
    auto& seen = *reinterpret_cast<Enumerated*>(param);
    // The full name is read by treating the LOGFONTW as the ENUMLOGFONTEXW the enumeration passes.
    const auto* entry = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    const std::wstring face = font->lfFaceName;
    if (seen.charsets.find(face) == seen.charsets.end()) seen.faces.push_back(face);
    seen.charsets[face].insert(font->lfCharSet);
    seen.fullNames[face].push_back(entry->elfFullName);
    EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    EXPECT_EQ(metrics->tmCharSet, font->lfCharSet);
    return --seen.stopAfter == 0 ? 0 : 1;
}

// An empty face name enumerates every face in the character set. A name limits the enumeration to
// that face.
Enumerated Enumerate(BYTE charset, const wchar_t* face = L"")
{
    LOGFONTW font;
    font.lfCharSet = charset;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    Enumerated seen;
    EnumFontFamiliesEx(nullptr, &font, Collect, reinterpret_cast<LPARAM>(&seen), 0);
    return seen;
}

class FontResources : public ::testing::Test {
protected:
    FontResources()
    {
        wince::EnsureDeviceFolder(); // the system fonts
        device.MakeFolder("SD/Store/Fonts");
        fs::copy_file(kDejaVu / "DejaVuSerif.ttf", device / "SD/Store/Fonts/Serif.ttf");
        fs::copy_file(kDejaVu / "DejaVuSerif-Bold.ttf", device / "SD/Store/Fonts/SerifBold.ttf");
        // A file that is not a font, kept so adding it can be refused.
        device.MakeFile("SD/Store/Fonts/broken.ttf", "not a font");
    }
    // Adding is counted, and one test adds Serif.ttf twice. Removing until it fails clears every
    // addition left over, even from a test that stopped early.
    ~FontResources() override
    {
        while (RemoveFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf")) {
        }
        while (RemoveFontResource(L"\\SD\\Store\\Fonts\\SerifBold.ttf")) {
        }
    }
    testkit::TestDeviceFolder device{"mfc"};
};

TEST_F(FontResources, AnAddedFontIsFoundByItsFaceNameUntilRemoved)
{
    // An unknown face falls back to the default Arial file.
    EXPECT_EQ(mfc::FindFontFile(L"DejaVu Serif", false, false), device / "Windows/Fonts/arial.ttf")
        << "not added yet: the default face";
    EXPECT_EQ(AddFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"), 1);
    EXPECT_EQ(AddFontResourceW(L"\\SD\\Store\\Fonts\\SerifBold.ttf"), 1);
    EXPECT_EQ(mfc::FindFontFile(L"dejavu serif", false, false), device / "SD/Store/Fonts/Serif.ttf");
    EXPECT_EQ(mfc::FindFontFile(L"DejaVu Serif", true, false), device / "SD/Store/Fonts/SerifBold.ttf");
    EXPECT_EQ(mfc::FindFontFile(L"DejaVu Serif", false, true), device / "SD/Store/Fonts/Serif.ttf")
        << "a style the face lacks comes from its regular file";

    // A second add also answers 1. One remove then still leaves the face found, a second remove
    // drops it, and a third fails.
    EXPECT_EQ(AddFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"), 1) << "added twice";
    EXPECT_TRUE(RemoveFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"));
    EXPECT_EQ(mfc::FindFontFile(L"DejaVu Serif", false, false), device / "SD/Store/Fonts/Serif.ttf");
    EXPECT_TRUE(RemoveFontResourceW(L"\\SD\\Store\\Fonts\\Serif.ttf"));
    EXPECT_FALSE(RemoveFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf")) << "removed as often as added";
    // With Serif.ttf removed, the bold file is the family's only file, so it answers even the
    // regular request.
    EXPECT_EQ(mfc::FindFontFile(L"DejaVu Serif", false, false), device / "SD/Store/Fonts/SerifBold.ttf");

    // Nor is a font read through a link in the store, nor a pipe waited for.
    fs::create_symlink(kDejaVu / "DejaVuSerif.ttf", device / "SD/Store/Fonts/linked.ttf");
    const fs::path pipe = device / "SD/Store/Fonts/pipe.ttf";
    testkit::MakeFifo(pipe);
    // The refused paths are not a font, a missing file, a path climbing above the root, an empty
    // path, a symlink and a pipe. Each add must return 0 within five seconds, so opening the pipe
    // must not wait for a writer.
    for (const wchar_t* refused : {L"\\SD\\Store\\Fonts\\broken.ttf", L"\\SD\\Store\\Fonts\\missing.ttf",
                                   L"\\..\\etc\\fonts.ttf", L"", L"\\SD\\Store\\Fonts\\linked.ttf",
                                   L"\\SD\\Store\\Fonts\\pipe.ttf"}) {
        int added = -1;
        EXPECT_TRUE(testkit::EndsWithin(5s, [&] { added = AddFontResource(refused); }, {pipe}));
        EXPECT_EQ(added, 0) << fs::path(refused).string();
    }
    EXPECT_EQ(AddFontResource(nullptr), 0);
}

TEST_F(FontResources, FacesAreEnumeratedPerCharacterSet)
{
    const Enumerated before = Enumerate(DEFAULT_CHARSET);
    for (const wchar_t* face : {L"Arial", L"Courier", L"Tahoma", L"MS Sans Serif", L"Arial Unicode MS"}) {
        EXPECT_TRUE(before.charsets.count(face)) << fs::path(face).string();
    }
    EXPECT_FALSE(before.charsets.count(L"DejaVu Serif"));
    // System faces come first, in their order, with Arial leading.
    EXPECT_EQ(before.faces.front(), L"Arial") << "the system faces first, in their order";
    EXPECT_TRUE(before.charsets.at(L"Arial").count(RUSSIAN_CHARSET)) << "Liberation Sans covers Cyrillic";
    // Arial gives one callback per character set, so it has as many full names as sets.
    EXPECT_EQ(before.fullNames.at(L"Arial").size(), before.charsets.at(L"Arial").size()) << "one entry a set";

    ASSERT_EQ(AddFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"), 1);
    const Enumerated ansi = Enumerate(ANSI_CHARSET);
    EXPECT_EQ(ansi.faces.back(), L"DejaVu Serif") << "added faces come last";
    // With ANSI_CHARSET asked for, only that set is listed for the added face, even though it
    // covers Greek too.
    EXPECT_EQ(ansi.charsets.at(L"DejaVu Serif"), std::set<int>{ANSI_CHARSET});
    EXPECT_TRUE(Enumerate(SHIFTJIS_CHARSET).charsets.empty()) << "no face here covers Japanese";
    const Enumerated greek = Enumerate(GREEK_CHARSET);
    EXPECT_TRUE(greek.charsets.count(L"DejaVu Serif"));

    ASSERT_EQ(AddFontResource(L"\\SD\\Store\\Fonts\\SerifBold.ttf"), 1);
    // The face filter ignores case and yields one face with both added styles.
    const Enumerated styles = Enumerate(ANSI_CHARSET, L"DEJAVU SERIF");
    EXPECT_EQ(styles.faces, std::vector<std::wstring>{L"DejaVu Serif"});
    EXPECT_EQ(styles.fullNames.at(L"DejaVu Serif"), (std::vector<std::wstring>{L"DejaVu Serif", L"DejaVu Serif Bold"}))
        << "a named face comes with every style";

    LOGFONTW font;
    font.lfCharSet = DEFAULT_CHARSET;
    Enumerated stopped;
    // The first call counts 2 down to 1 and goes on. The second reaches 0 and returns 0. Both
    // calls come from Arial, the first system face, so exactly one face is seen, and
    // EnumFontFamiliesEx returns that 0.
    stopped.stopAfter = 2;
    EXPECT_EQ(EnumFontFamiliesEx(nullptr, &font, Collect, reinterpret_cast<LPARAM>(&stopped), 0), 0);
    EXPECT_EQ(stopped.faces.size(), 1u) << "a callback that answers 0 ends the enumeration";

    ASSERT_TRUE(RemoveFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"));
    ASSERT_TRUE(RemoveFontResource(L"\\SD\\Store\\Fonts\\SerifBold.ttf"));
    // Once both files are removed, the full names per face equal the first enumeration's.
    EXPECT_EQ(Enumerate(DEFAULT_CHARSET).fullNames, before.fullNames) << "the system faces as they were";
}

} // namespace
