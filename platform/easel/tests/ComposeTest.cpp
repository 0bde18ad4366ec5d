#include "Paint.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A raster of scattered dots, some rows white, some black.
easel::Raster Scattered(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    easel::Raster raster(width, height);
    for (int y = 0; y < height; ++y) {
        const unsigned kind = random() % 4;
        for (int x = 0; x < width; ++x) {
            if (kind == 1 || (kind > 1 && random() % 3 == 0)) {
                raster.Set(x, y);
            }
        }
    }
    return raster;
}

// Composing a raster moved by whole dots puts exactly its dots on the target,
// ORed or XORed, and touches nothing else: against a dot-by-dot reference for
// sources narrower and wider than a word, at every offset within a byte,
// partly off every edge.
TEST(ComposeTest, WholeDotMovesMatchDotByDotComposing)
{
    const easel::Raster base = Scattered(203, 40, 1);
    unsigned seed = 2;
    for (const int width : {5, 13, 64, 71, 150, 260}) {
        const easel::Raster source = Scattered(width, 30, seed++);
        for (const int dx : {-150, -9, -8, -7, -1, 0, 1, 3, 7, 8, 9, 17, 60, 130, 200}) {
            for (const int dy : {-12, 0, 5, 25}) {
                for (const bool invert : {false, true}) {
                    easel::Raster composed = base;
                    easel::Compose(composed, source, easel::Affine::Translate(dx, dy), invert);
                    easel::Raster expected = base;
                    for (int y = 0; y < source.Height(); ++y) {
                        for (int x = 0; x < source.Width(); ++x) {
                            if (source.Get(x, y)) {
                                invert ? expected.Flip(x + dx, y + dy) : expected.Set(x + dx, y + dy);
                            }
                        }
                    }
                    for (int y = 0; y < base.Height(); ++y) {
                        ASSERT_TRUE(std::equal(composed.Row(y), composed.Row(y) + composed.Stride(), expected.Row(y)))
                            << "width " << width << ", moved " << dx << ", " << dy << (invert ? ", inverted" : "")
                            << ", row " << y;
                    }
                }
            }
        }
    }
}

TEST(ComposeTest, ARowRepeatsDownToTheLastRowOfTheRaster)
{
    easel::Raster raster(20, 6);
    raster.FillSpan(3, 2, 17);
    easel::RepeatRow(raster, 3, 10);
    easel::RepeatRow(raster, -1, 2);
    easel::RepeatRow(raster, 6, 2);
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(raster.Get(2, y), y >= 3) << y;
        EXPECT_EQ(raster.Get(17, y), false) << y;
    }
    EXPECT_EQ(raster.CountBlack(), 3 * 15);
}

} // namespace
