// The system font folders are listed once, however many fonts are made and
// enumerations run, and again once a folder changed; a folder swapped for a
// link is never read through. A font made again alike follows fonts added
// and removed.
#include "FontFace.h"
#include "SystemFontFolders.h"
#include "mfc/FontFiles.h"
#include "mfc/FontResources.h"
#include "testkit/TestDeviceFolder.h"
#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>
#include <functional>
#include <set>
#include <string>
#include <thread>

namespace system_font_folders {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using mfc::detail::SystemFontFolderListings;

const fs::path kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

int CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param)
{
    reinterpret_cast<std::set<std::wstring>*>(param)->insert(font->lfFaceName);
    return 1;
}

std::set<std::wstring> EnumeratedFaces()
{
    LOGFONTW font;
    font.lfCharSet = DEFAULT_CHARSET;
    std::set<std::wstring> faces;
    EnumFontFamiliesEx(nullptr, &font, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    return faces;
}

LOGFONTW LogFont(const wchar_t* face, long height)
{
    LOGFONTW font;
    font.lfHeight = height;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

class SystemFontFolders : public ::testing::Test {
protected:
    SystemFontFolders()
    {
        wince::EnsureDeviceFolder(); // the system fonts, linked in both folders
        device.MakeFolder("Outside");
    }

    // Looks until a look lists nothing anew: a folder changed in the very
    // moment of a listing is listed again at the next look.
    void Settle()
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        int before = -1;
        while (before != SystemFontFolderListings() && std::chrono::steady_clock::now() < deadline) {
            before = SystemFontFolderListings();
            std::this_thread::sleep_for(5ms);
            mfc::FindFontFile(L"Arial", false, false);
        }
        ASSERT_EQ(before, SystemFontFolderListings()) << "the folders are listed at every look";
    }

    testkit::TestDeviceFolder device{"mfc"};
};

TEST_F(SystemFontFolders, AreListedOnceUntilAFolderChanges)
{
    if (!fs::exists(kSerif)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Settle();
    const int listed = SystemFontFolderListings();
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(EnumeratedFaces(), (std::set<std::wstring>{L"Arial", L"Courier", L"Courier New", L"Tahoma",
                                                             L"MS Sans Serif", L"Arial Unicode MS"}))
            << "the files of \\Windows, links to the same fonts, are no faces of their own";
    }
    for (const wchar_t* face : {L"Arial", L"Tahoma", L"Courier New", L"MS Sans Serif", L"Nameless"}) {
        for (int i = 0; i < 50; ++i) mfc::FindFontFile(face, i % 2 == 0, i % 3 == 0);
    }
    EXPECT_EQ(SystemFontFolderListings(), listed) << "nothing changed, nothing listed again";

    // Each change, then what a look finds: listed anew, and a link where the
    // rules refuse one not looked through.
    struct Change {
        const char* what;
        std::function<void()> make;
        bool serifFound;
    };
    const Change changes[] = {
        {"a font file added", [&] { fs::copy_file(kSerif, device / "Windows/Fonts/extra.ttf"); }, true},
        {"the file swapped for a link",
         [&] {
             fs::remove(device / "Windows/Fonts/extra.ttf");
             fs::create_symlink(kSerif, device / "Windows/Fonts/extra.ttf");
         },
         false},
        {"the link swapped for a file",
         [&] {
             fs::remove(device / "Windows/Fonts/extra.ttf");
             fs::copy_file(kSerif, device / "Windows/Fonts/extra.ttf");
         },
         true},
        {"the folder swapped for a link to a folder outside",
         [&] {
             fs::rename(device / "Windows/Fonts/extra.ttf", device / "Outside/extra.ttf");
             fs::copy_file(kSerif, device / "Outside/arial.ttf");
             fs::rename(device / "Windows/Fonts", device / "Windows/Fonts.old");
             fs::create_symlink(device / "Outside", device / "Windows/Fonts");
         },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const int before = SystemFontFolderListings();
        change.make();
        EXPECT_EQ(EnumeratedFaces().count(L"DejaVu Serif"), change.serifFound ? 1u : 0u);
        EXPECT_GT(SystemFontFolderListings(), before);
        const auto serif = change.serifFound ? device / "Windows/Fonts/extra.ttf" : mfc::FindFontFile(L"Arial", false, false);
        EXPECT_EQ(mfc::FindFontFile(L"DejaVu Serif", false, false), serif);
        Settle();
    }
    EXPECT_EQ(mfc::FindFontFile(L"Arial", false, false), device / "Windows/arial.ttf")
        << "not the file of the folder outside";
}

TEST_F(SystemFontFolders, AFontMadeAgainAlikeFollowsFontsAddedAndRemoved)
{
    if (!fs::exists(kSerif)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    device.MakeFolder("SD/Store/Fonts");
    fs::copy_file(kSerif, device / "SD/Store/Fonts/Serif.ttf");
    const LOGFONTW serif = LogFont(L"DejaVu Serif", -20);
    const auto arial = mfc::OpenFontFace(LogFont(L"Arial", -20));
    ASSERT_TRUE(arial);
    EXPECT_EQ(mfc::OpenFontFace(serif), arial) << "an unknown face is Arial";
    EXPECT_EQ(mfc::OpenFontFace(serif), arial);

    ASSERT_EQ(AddFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"), 1);
    const auto added = mfc::OpenFontFace(serif);
    EXPECT_NE(added, arial);
    EXPECT_EQ(mfc::OpenFontFace(serif), added);

    ASSERT_TRUE(RemoveFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"));
    EXPECT_EQ(mfc::OpenFontFace(serif), arial);
}

// A face name's file is looked up once for all its sizes, and again once the
// fonts or the device folder changed: each new size follows the change.
TEST_F(SystemFontFolders, EveryNewSizeOfAFaceFollowsFontsAddedAndRemovedAndTheDeviceFolder)
{
    if (!fs::exists(kSerif)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    device.MakeFolder("SD/Store/Fonts");
    fs::copy_file(kSerif, device / "SD/Store/Fonts/Serif.ttf");
    const auto isArial = [](const wchar_t* face, long height) {
        return mfc::OpenFontFace(LogFont(face, height)) == mfc::OpenFontFace(LogFont(L"Arial", height));
    };
    EXPECT_TRUE(isArial(L"DejaVu Serif", -30)) << "an unknown face is Arial";
    ASSERT_EQ(AddFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"), 1);
    EXPECT_FALSE(isArial(L"DejaVu Serif", -31));
    ASSERT_TRUE(RemoveFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"));
    EXPECT_TRUE(isArial(L"DejaVu Serif", -32));

    // Another device folder, whose "arial.ttf" is the serif: Arial's sizes
    // there are drawn from it.
    const int liberation = mfc::OpenFontFace(LogFont(L"Arial", -34))->Advance(U'W');
    testkit::TestDeviceFolder other{"mfc"};
    wince::EnsureDeviceFolder();
    fs::remove(other / "Windows/Fonts/arial.ttf");
    fs::copy_file(kSerif, other / "Windows/Fonts/arial.ttf");
    const int otherArial = mfc::OpenFontFace(LogFont(L"Arial", -34))->Advance(U'W');
    other.MakeFolder("SD/Store/Fonts");
    fs::copy_file(kSerif, other / "SD/Store/Fonts/Serif.ttf");
    EXPECT_EQ(otherArial, mfc::OpenFontFace(LogFont(L"Serif", -34))->Advance(U'W'));
    EXPECT_NE(otherArial, liberation);
}

} // namespace
} // namespace system_font_folders
