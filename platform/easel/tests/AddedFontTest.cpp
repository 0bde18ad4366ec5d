// A font file added while the program runs prints in a label by its face
// name, as the font store's fonts do once registered.
#include "TestSupport.h"
#include "easel/LabelRenderer.h"
#include "easel/YInterface.h"
#include "mfc/FontResources.h"
#include "testkit/DeviceFolderTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace fs = std::filesystem;

// Every row's full stride is appended, padding included, so two prints of the same size compare as
// plain byte vectors.
std::vector<std::uint8_t> Dots(const easel::Raster& raster)
{
    std::vector<std::uint8_t> dots;
    for (int y = 0; y < raster.Height(); ++y) {
        dots.insert(dots.end(), raster.Row(y), raster.Row(y) + raster.Stride());
    }
    return dots;
}

class AddedFont : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders(); // the system fonts among them
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", Folder() / "SD/Store/Fonts/Serif.ttf");
        auto* text = static_cast<YDrawText*>(yi.CreateNewObject(117, CRect(200, 200, 3800, 1200), 1, 0));
        text->SetText(L"Hamburgefonts");
        text->m_nPointSize = 24;
        // The face is named before its file is registered, so the first print falls back to
        // another face.
        wcscpy(text->m_Font.lfFaceName, L"DejaVu Serif");
    }
    void TearDown() override
    {
        // Removing the font again here keeps it out of later tests if the test stopped before its
        // own removal.
        RemoveFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf");
        easel::SetFontFileFinder(nullptr);
        DeviceFolderTest::TearDown();
    }
    std::vector<std::uint8_t> Print()
    {
        // Requiring a return of 0 and some black dots keeps an empty print from passing the
        // comparisons.
        EXPECT_EQ(yi.Renderer().Render(yi.CurrentLabel(), yi.GetPrinterProfile(), {}, {}, raster), 0);
        EXPECT_GT(raster.CountBlack(), 0);
        return Dots(raster);
    }

    YInterface yi;
    easel::Raster raster;
};

TEST_F(AddedFont, PrintsInItsOwnFaceOnceAddedAndNotAfterItWasRemoved)
{
    const auto fallback = Print();
    ASSERT_EQ(AddFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"), 1);
    const auto added = Print();
    EXPECT_NE(added, fallback) << "the text still prints in the default face";

    // A finder that points straight at the file must print the same dots as the registered font,
    // which shows the added resource resolved to that file.
    easel::SetFontFileFinder([&](const LOGFONTW&) -> std::optional<fs::path> { return Folder() / "SD/Store/Fonts/Serif.ttf"; });
    EXPECT_EQ(Print(), added) << "the label's text is the added font's";
    easel::SetFontFileFinder(nullptr);

    // Once the font is removed, the face falls back again and prints as it did at the start.
    ASSERT_TRUE(RemoveFontResource(L"\\SD\\Store\\Fonts\\Serif.ttf"));
    EXPECT_EQ(Print(), fallback);
}

} // namespace
