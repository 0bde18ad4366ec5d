/*
 * Checks the one-bit Surface: spans against the same pixels set one at a time, surfaces over
 * memory they do not own, equality by pixels alone, the Screen's own 132 by 64 LCD in memory, and
 * PNG files written and read back. One PNG test takes a saved file apart and inflates its IDAT
 * data with zlib, so the stream is checked apart from LoadPng. Pictures are compared as SurfaceArt
 * text, so a failure shows both.
 */
#include "mfc/Screen.h"
#include "mfc/Surface.h"
#include "mfc/SurfacePng.h"

#include "SurfaceArt.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using mfc::Ink;

TEST(Surface, SpansMatchPixelByPixelPainting)
{
    struct Span {
        int y, x0, x1;
        Ink ink;
    };
    // Spans are half open, [x0, x1): the cases cut at both edges (-5 to 200 paints columns 0 to
    // 18), paint white and invert over black, draw nothing (12 to 12), and lie on row 9, below the
    // surface's six rows.
    const Span spans[] = {{0, 0, 8, Ink::Black},  {1, 3, 13, Ink::Black},    {2, 7, 9, Ink::Black},
                          {3, -5, 200, Ink::Black}, {3, 5, 6, Ink::White},   {4, 0, 19, Ink::Black},
                          {4, 2, 17, Ink::Invert}, {5, 12, 12, Ink::Black}, {9, 0, 5, Ink::Black}};
    mfc::Surface fast(19, 6);
    mfc::Surface slow(19, 6);
    for (const Span& s : spans) {
        fast.FillSpan(s.y, s.x0, s.x1, s.ink);
        // The slow path clamps x to 0..18 itself but hands row 9 to SetPixel as it is.
        for (int x = std::max(s.x0, 0); x < std::min(s.x1, 19); ++x) slow.SetPixel(x, s.y, s.ink);
    }
    EXPECT_EQ(mfc_test::ToArt(fast), mfc_test::ToArt(slow));
    // Reads off either end of a row are white.
    EXPECT_FALSE(fast.GetPixel(-1, 0));
    EXPECT_FALSE(fast.GetPixel(19, 0));
}

TEST(Surface, WrapsForeignMemoryAndCopiesOwnTheirRows)
{
    std::uint8_t memory[2 * 3] = {};
    // Width 10, height 3 and 2 bytes a row, pixels packed from the high bit: (0,0) is 0x80 of byte
    // 0, and (9,2) is bit 1 of row 2's second byte, 0x40 of byte 5.
    mfc::Surface wrapped = mfc::Surface::Wrap(memory, 10, 3, 2);
    wrapped.SetPixel(0, 0, true);
    wrapped.SetPixel(9, 2, true);
    EXPECT_EQ(memory[0], 0x80);
    EXPECT_EQ(memory[5], 0x40);

    mfc::Surface copy = wrapped;
    copy.SetPixel(1, 0, true);
    EXPECT_EQ(memory[0], 0x80) << "the copy has rows of its own";
    mfc::Surface moved = std::move(wrapped);
    moved.SetPixel(2, 0, true);
    // (0,0) and (2,0) give 0x80 | 0x20; had the copy shared the memory, its (1,0) would have made
    // it 0xE0.
    EXPECT_EQ(memory[0], 0xA0) << "a moved wrapper still draws into the memory";
    // 132 columns round up to 17 bytes a row.
    EXPECT_EQ(mfc::Surface::PackedSize(132, 64), 17u * 64u);
}

TEST(Surface, EqualityIgnoresPaddingBits)
{
    std::uint8_t a[1] = {0x81};
    std::uint8_t b[1] = {0x80};
    // At width 3 only the top three bits of the byte are pixels, so 0x81 and 0x80 match; at width
    // 8 the low bit is pixel 7.
    EXPECT_EQ(mfc::Surface::Wrap(a, 3, 1, 1), mfc::Surface::Wrap(b, 3, 1, 1));
    EXPECT_FALSE(mfc::Surface::Wrap(a, 8, 1, 1) == mfc::Surface::Wrap(b, 8, 1, 1));
    EXPECT_FALSE(mfc::Surface(3, 1) == mfc::Surface(3, 2));
}

TEST(Screen, IsAnLcdInMemoryUntilOneIsInstalled)
{
    mfc::Surface& memoryLcd = mfc::Screen();
    EXPECT_EQ(memoryLcd.Width(), 132);
    EXPECT_EQ(memoryLcd.Height(), 64);
    memoryLcd.SetPixel(5, 5, true);

    mfc::Surface installed(mfc::kLcdWidth, mfc::kLcdHeight);
    mfc::InstallScreen(&installed);
    EXPECT_EQ(&mfc::Screen(), &installed);
    mfc::InstallScreen(nullptr);
    EXPECT_EQ(&mfc::Screen(), &memoryLcd);
    EXPECT_FALSE(memoryLcd.GetPixel(5, 5)) << "going back starts from a white LCD";
}

TEST(SurfacePng, SavesAndReadsBack)
{
    const std::filesystem::path folder = testing::TempDir();
    const mfc::Surface picture = mfc_test::FromArt({"#...#.#..#", ".##......#", "#########."});
    ASSERT_TRUE(mfc::SavePng(picture, folder / "picture.png"));
    const std::optional<mfc::Surface> read = mfc::LoadPng(folder / "picture.png");
    ASSERT_TRUE(read);
    EXPECT_EQ(mfc_test::ToArt(*read), mfc_test::ToArt(picture));

    std::ofstream(folder / "not.png") << "plain text";
    // A file that is not a PNG, a missing file and a folder that does not exist each end in an
    // empty optional or false.
    EXPECT_FALSE(mfc::LoadPng(folder / "not.png"));
    EXPECT_FALSE(mfc::LoadPng(folder / "missing.png"));
    EXPECT_FALSE(mfc::SavePng(picture, folder / "no-such-folder" / "x.png"));
}

// The image data of a PNG file: its IDAT chunks one after the other.
std::string ImageData(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string data;
    // After the 8-byte signature each chunk is a big-endian length, a 4-byte type, its data and a
    // 4-byte CRC, hence the 12; IHDR's 13 bytes at 8 put the next chunk at 33.
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
        const size_t length = size_t(byte(at)) << 24 | size_t(byte(at + 1)) << 16 | size_t(byte(at + 2)) << 8 | byte(at + 3);
        if (bytes.compare(at + 4, 4, "IDAT") == 0) {
            data += bytes.substr(at + 8, length);
        }
        at += length + 12;
    }
    return data;
}

TEST(SurfacePng, TheImageDataIsOneZlibStreamWhoseCheckSumHolds)
{
    // Rows that repeat the one above, rows that do not, and a width whose
    // rows add up to a check sum that wraps many times over.
    mfc::Surface picture(2001, 700);
    // Bands of 50 rows alternate: in even bands every row repeats the one above, in odd ones the x
    // ^ y pattern changes from row to row.
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y, y / 50 % 2 == 0 ? (x * 7 + y / 50) % 5 == 0 : (x ^ y) % 3 == 0);
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "checked.png";
    ASSERT_TRUE(mfc::SavePng(picture, file));
    const std::string data = ImageData(file);
    // Each of the 700 rows inflates to its filter byte and (2001 + 7) / 8 = 251 packed bytes,
    // 176400 in all; uncompress fails on a wrong Adler-32 or on more bytes than this, and the size
    // check catches fewer.
    std::string rows(size_t(2001 + 7) / 8 * 700 + 700, '\0');
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                         data.size()),
              Z_OK);
    EXPECT_EQ(size, rows.size());
}

TEST(SurfacePng, RowsLikeTheOneAboveAndRowsOfManyBatchesReadBackDotForDot)
{
    // Runs of equal rows, rows that differ from their neighbours in the last
    // dot only, an odd width, and more rows than are deflated at once.
    mfc::Surface picture(101, 3000);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y, (x + y / 4) % 9 == 0 || (x == 100 && y % 3 == 0));
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "rows.png";
    ASSERT_TRUE(mfc::SavePng(picture, file));
    const std::optional<mfc::Surface> read = mfc::LoadPng(file);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == picture);
    // Runs of four equal rows come from y / 4, the last dot is set on every third row; the bound
    // is a quarter of the 37875 packed bytes, 9468.
    EXPECT_LT(std::filesystem::file_size(file), 101u * 3000 / 8 / 4) << "well packed";
}

} // namespace
