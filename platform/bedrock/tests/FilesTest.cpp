/*
 * Tests of bedrock's path and folder helpers, folder listing and tree deletion, the mapping of the
 * logical screen onto the LCD, and images built from bitmap resources. The file tests run in a
 * fresh device folder, where a backslash path from the root names a place under m_folder. Touch
 * creates the parent folders and then writes a one-byte file.
 */
#include "DeviceFolderFixture.h"

#include "bedrock/Bedrocktem.h"
#include "bedrock/CCeFileFind.h"
#include "bedrock/CEResizer.h"
#include "bedrock/CResourceImage.h"
#include "mfc/CDC.h"
#include "mfc/ResourceModule.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>

namespace {

// One bitmap, 4 pixels wide and 3 high, given as rows where '#' is black and '.' is white; the
// module at namespace scope keeps it in the resource chain for every test here.
const mfc::BitmapResource kBitmaps[] = {{165, {"##..", "##..", "...."}}};
const mfc::ResourceModule kResources{{.bitmaps = kBitmaps}};

class Helpers : public DeviceFolderFixture {
protected:
    void Touch(const std::filesystem::path& relative)
    {
        std::filesystem::create_directories((m_folder / relative).parent_path());
        std::ofstream(m_folder / relative) << "x";
    }
};

TEST_F(Helpers, FoldersAndFilesAreToldApartWithOrWithoutATrailingBackslash)
{
    Touch("Store/BootUpgrade/setup.exe");
    // Folder names match whatever their case, and a trailing backslash is accepted.
    EXPECT_TRUE(Bedrocktem::DirExists(L"\\Store"));
    EXPECT_TRUE(Bedrocktem::DirExists(L"\\store\\"));
    EXPECT_FALSE(Bedrocktem::DirExists(L"\\Store\\BootUpgrade\\setup.exe"));
    EXPECT_TRUE(Bedrocktem::FileExists(L"\\Store\\BootUpgrade\\setup.exe"));
    EXPECT_FALSE(Bedrocktem::FileExists(L"\\Store"));
    // A path that climbs above the device folder's root is not found.
    EXPECT_FALSE(Bedrocktem::DirExists(L"\\..\\..\\etc"));
    EXPECT_EQ(Bedrocktem::SystemPathName(L"\\Store"), L"\\Store");
    EXPECT_EQ(Bedrocktem::GetProgramDir(), L"\\Windows");
}

TEST_F(Helpers, FileFindWalksEveryMatchAndDeleteDirectoryTakesTheTree)
{
    Touch("Store/AppUpgrade/a.txt");
    Touch("Store/AppUpgrade/b.txt");
    Touch("Store/AppUpgrade/sub/c.txt");
    CCeFileFind find;
    std::set<std::wstring> seen;
    // Each FindNextFile moves to the next match and returns false when that match is the last, so
    // the loop body still reads the last one. The listing covers one level: "sub" appears but
    // c.txt inside it does not.
    BOOL more = find.FindFile(L"\\Store\\AppUpgrade\\*");
    EXPECT_TRUE(more);
    while (more) {
        more = find.FindNextFile();
        seen.insert(find.GetFileName().str() + (find.IsDirectory() ? L"/" : L""));
    }
    EXPECT_EQ(seen, (std::set<std::wstring>{L"a.txt", L"b.txt", L"sub/"}));
    // A pattern that matches nothing returns FALSE right away.
    EXPECT_FALSE(find.FindFile(L"\\Store\\AppUpgrade\\*.zpl"));

    // Three links: Link inside Store leads to AppUpgrade, Linked at the root leads to Store, and
    // out inside AppUpgrade leads to a folder beside the device folder.
    std::filesystem::create_directory_symlink(m_folder / "Store" / "AppUpgrade", m_folder / "Store" / "Link");
    std::filesystem::create_directory_symlink(m_folder / "Store", m_folder / "Linked");
    const std::filesystem::path outside = m_folder.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, m_folder / "Store" / "AppUpgrade" / "out");
    // This file is written through the link, so it lands in outside.
    Touch("Store/AppUpgrade/out/kept.txt");
    EXPECT_FALSE(CCeFileFind::DeleteDirectory(L"\\Store\\Link")) << "deleted through a link";
    EXPECT_FALSE(CCeFileFind::DeleteDirectory(L"\\Linked\\AppUpgrade")) << "deleted through a link on its path";
    // The root itself is refused, as is a folder that does not exist.
    EXPECT_FALSE(CCeFileFind::DeleteDirectory(L"\\"));
    EXPECT_FALSE(CCeFileFind::DeleteDirectory(L"\\Store\\Missing"));
    // A trailing backslash is accepted. Only the named folder is removed; its parent Store
    // remains.
    EXPECT_TRUE(CCeFileFind::DeleteDirectory(L"\\Store\\AppUpgrade\\"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Store" / "AppUpgrade"));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Store"));
    EXPECT_TRUE(std::filesystem::exists(outside / "kept.txt")) << "a link inside goes as a link";
    // outside sits beside the device folder rather than inside it, so the test removes it itself.
    std::filesystem::remove_all(outside);
}

// An upgrade folder copied from a drive may nest folders thousands deep
// (deeper than a path can name); the start removes it whole, and a listing
// held on the stack at every level would overflow it.
TEST_F(Helpers, DeleteDirectoryTakesATreeNestedThousandsDeep)
{
    constexpr int kDepth = 3000;
    Touch("Store/AppUpgrade/top.txt");
    // Each level is created and opened relative to the descriptor of the level above, so no call
    // ever names the full path. The outer descriptor is closed once the inner one is open, which
    // keeps one descriptor open at a time.
    int folder = ::open((m_folder / "Store" / "AppUpgrade").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (int level = 0; level < kDepth && folder >= 0; ++level) {
        ASSERT_EQ(::mkdirat(folder, "d", 0755), 0);
        const int inner = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = inner;
    }
    // A failed openat ends the loop early with folder negative; this assertion reports that
    // failure.
    ASSERT_GE(folder, 0);
    ::close(::openat(folder, "deepest.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ::close(folder);

    // One call removes all 3000 levels, deepest.txt and top.txt.
    EXPECT_TRUE(CCeFileFind::DeleteDirectory(L"\\Store\\AppUpgrade"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Store" / "AppUpgrade"));
}

TEST(Resizer, TheLogicalScreenMapsOntoTheLcd)
{
    // An 800 by 480 logical screen is mapped onto the 132 by 64 LCD. For example, x 400 becomes
    // 400*132/800 = 66, y 240 becomes 240*64/480 = 32, and x 43 becomes 7.095, expected as 7.
    CEResizer::AppResolution(800, 480);
    EXPECT_EQ(CEResizer::ToActual(CRect(0, 0, 800, 480)), CRect(0, 0, 132, 64));
    EXPECT_EQ(CEResizer::ToActual(CPoint(400, 240)), CPoint(66, 32));
    EXPECT_EQ(CEResizer::ToApp(CRect(0, 0, 132, 64)), CRect(0, 0, 800, 480));
    EXPECT_EQ(CEResizer::XToActual(43), 7);
    // 100 scaled by 64/480 gives about 13, but 60 is expected; 480 gives 64.
    EXPECT_EQ(CEResizer::FontSizeToActual(100), 60) << "the smallest size that reads";
    EXPECT_EQ(CEResizer::FontSizeToActual(480), 64);
    CEResizer::AppResolution(0, 0); // ignored
    // Because the zero resolution was ignored, the 800 by 480 mapping still holds.
    EXPECT_EQ(CEResizer::YToActual(480), 64);
}

TEST(ResourceImage, ABitmapOfTheChainDrawsAndAMissingOneIsNull)
{
    CResourceImage icon(165, false, 16);
    // Bitmap 165 has the size of its rows; id 166 is in no module, so its image is null.
    ASSERT_FALSE(icon.IsNull());
    EXPECT_EQ(icon.GetWidth(), 4);
    EXPECT_EQ(icon.GetHeight(), 3);
    EXPECT_TRUE(CResourceImage(166).IsNull());

    mfc::Surface target(8, 4);
    CDC dc;
    dc.AttachSurface(target, POINT{0, 0}, RECT{0, 0, 8, 4});
    // NOTSRCCOPY inverts the source. The black (0,0) lands white, so GetPixel is false; the white
    // (2,0) lands black.
    EXPECT_TRUE(icon.BitBlt(&dc, 0, 0, NOTSRCCOPY));
    EXPECT_FALSE(target.GetPixel(0, 0));
    EXPECT_TRUE(target.GetPixel(2, 0));
    // The 4 by 3 bitmap is squeezed into 4 by 2 at x 4. Target (4,0) comes from black source
    // column 0; (6,1) comes from column 2, which is white in every row.
    EXPECT_TRUE(icon.StretchBlt(&dc, CRect(4, 0, 8, 2)));
    EXPECT_TRUE(target.GetPixel(4, 0));
    EXPECT_FALSE(target.GetPixel(6, 1));
}

TEST(ResourceImage, ImagesOfAnIdShowTheBitmapTheChainHasNow)
{
    // Renders an image as '#' and '.' rows, each ended by '/', for comparison as a string.
    const auto art = [](const CResourceImage& image) {
        std::string rows;
        const mfc::Surface& pixels = *CBitmap::FromHandle(image)->GetSurface();
        for (int y = 0; y < pixels.Height(); ++y) {
            for (int x = 0; x < pixels.Width(); ++x) {
                rows += pixels.GetPixel(x, y) ? '#' : '.';
            }
            rows += '/';
        }
        return rows;
    };
    const CResourceImage first(165);
    const CResourceImage second(165);
    EXPECT_EQ(art(first), "##../##../..../");
    // Two images of the same id show the same picture.
    EXPECT_EQ(art(second), art(first));

    const mfc::BitmapResource older[] = {{167, {"#"}}};
    const mfc::ResourceModule library{{.bitmaps = older}};
    const CResourceImage before(167);
    EXPECT_EQ(art(before), "#/");
    {
        // A library loaded later is searched first, as a language library.
        const mfc::BitmapResource newer[] = {{167, {".#"}}, {168, {"##"}}};
        const mfc::ResourceModule language{{.bitmaps = newer}};
        EXPECT_EQ(art(CResourceImage(167)), ".#/");
        EXPECT_EQ(art(CResourceImage(168)), "##/") << "an id that was missing before";
        // An image keeps the bitmap it was given when made, even after a later module changes that
        // id.
        EXPECT_EQ(art(before), "#/") << "an image made before keeps its picture";
    }
    // After the later module is destroyed, lookups fall back to the earlier module, and 168 is
    // null again.
    EXPECT_EQ(art(CResourceImage(167)), "#/") << "the later library is gone";
    EXPECT_TRUE(CResourceImage(168).IsNull());

    // While a finder is set, it answers for every id, here with a 2 by 2 surface; clearing it
    // brings back the chain's bitmap.
    mfc::SetBitmapResourceFinder([](UINT) -> std::optional<mfc::Surface> { return mfc::Surface(2, 2); });
    EXPECT_EQ(CResourceImage(165).GetWidth(), 2) << "a finder set answers";
    mfc::SetBitmapResourceFinder(nullptr);
    EXPECT_EQ(CResourceImage(165).GetWidth(), 4);
}

} // namespace
