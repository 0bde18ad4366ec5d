// The row deflater's streams read back, through zlib, as the rows given.
#include "RowDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds rows through the deflater: Start takes the row size, each NextRow gives a buffer of that
// many bytes to fill, and Finish ends the stream before Data and Size are read. rows.size() must
// be a multiple of rowSize.
Bytes Deflated(const Bytes& rows, size_t rowSize)
{
    mfc::RowDeflater deflater;
    deflater.Start(rowSize);
    for (size_t at = 0; at < rows.size(); at += rowSize) {
        std::copy(rows.begin() + at, rows.begin() + at + rowSize, deflater.NextRow());
    }
    deflater.Finish();
    return Bytes(deflater.Data(), deflater.Data() + deflater.Size());
}

// The raw stream inflated, or an empty optional when zlib refuses it or it
// holds more than expected.
std::optional<Bytes> Inflated(const Bytes& stream, size_t expected)
{
    z_stream zip{};
    // Window bits of -15 make zlib read a raw deflate stream with no zlib header or checksum, with
    // a 32 KB window.
    if (inflateInit2(&zip, -15) != Z_OK) {
        return std::nullopt;
    }
    // One spare byte: a stream holding one byte too many still ends but comes back too long to
    // equal the rows, and a longer one runs out of room and never reaches Z_STREAM_END.
    Bytes out(expected + 1);
    zip.next_in = const_cast<Bytef*>(stream.data());
    zip.avail_in = static_cast<uInt>(stream.size());
    zip.next_out = out.data();
    zip.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&zip, Z_FINISH);
    // A stream that ends while input is left over is also refused, so trailing bytes fail the
    // check.
    const bool whole = status == Z_STREAM_END && zip.avail_in == 0;
    const size_t produced = zip.total_out;
    inflateEnd(&zip);
    return whole ? std::optional<Bytes>(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(produced)))
                 : std::nullopt;
}

// Byte values counted along the Fibonacci numbers, shuffled so that runs do
// not hide them: a Huffman code for them is deeper than deflate's 15 bits.
const Bytes& SkewedBytes()
{
    static const Bytes bytes = [] {
        // 409600 bytes is exactly the 4096 × 100 image of the "skewed counts" case; bytes no
        // symbol claims keep the filler 0xEE.
        Bytes v(409600, 0xEE);
        size_t at = 0;
        std::uint64_t count = 1, next = 1;
        // Symbol s gets the s-th Fibonacci count (1, 1, 2, 3, 5, …) and the value s × 9; 26
        // symbols claim 317810 bytes, so every count fits before the end.
        for (int symbol = 0; symbol < 26; ++symbol) {
            for (std::uint64_t k = 0; k < count && at < v.size(); ++k) {
                v[at++] = static_cast<std::uint8_t>(symbol * 9);
            }
            const std::uint64_t sum = count + next;
            count = next;
            next = sum;
        }
        // A fixed seed gives the same shuffle on every run, so any failure can be reproduced.
        std::mt19937 shuffle(7);
        std::shuffle(v.begin(), v.end(), shuffle);
        return v;
    }();
    return bytes;
}

struct RowCase {
    const char* what;
    size_t rowSize;
    size_t rows;
    // The byte at (x, y) of the image.
    std::uint8_t (*byte)(size_t x, size_t y, std::mt19937& random);
};

TEST(RowDeflate, EveryKindOfImageReadsBackByteForByte)
{
    // The cases cover a single byte, runs, rows that repeat earlier ones, noise, two-value noise,
    // skewed symbol counts, rows wider than the lookup handles, and rows that fill whole batches.
    const RowCase cases[] = {
        {"one row of one byte", 1, 1, [](size_t, size_t, std::mt19937&) { return std::uint8_t(7); }},
        {"white rows", 103, 1218, [](size_t x, size_t, std::mt19937&) { return std::uint8_t(x == 0 ? 0 : 0xFF); }},
        {"rows like the one above now and then", 103, 1218,
         [](size_t x, size_t y, std::mt19937&) { return std::uint8_t(x == 0 ? 0 : (x * 13 + y / 7) % 11 == 0 ? 0x3C : 0xFF); }},
        {"noise: every byte value, few repeats", 64, 3000,
         [](size_t, size_t, std::mt19937& random) { return std::uint8_t(random()); }},
        {"two values at random", 50, 4000,
         [](size_t, size_t, std::mt19937& random) { return std::uint8_t(random() % 2 ? 0xFF : 0); }},
        {"skewed counts", 4096, 100, [](size_t x, size_t y, std::mt19937&) { return SkewedBytes()[y * 4096 + x]; }},
        {"rows too wide to look a row up", 40000, 5,
         [](size_t x, size_t y, std::mt19937&) { return std::uint8_t(x % 300 < 200 ? 0 : x + y); }},
        {"rows filling whole batches", 1024, 256, [](size_t x, size_t y, std::mt19937&) { return std::uint8_t(x / 16 + y % 3); }},
    };
    for (const RowCase& c : cases) {
        // The generator is seeded again for each case, so a case's bytes do not depend on the
        // cases before it.
        std::mt19937 random(1);
        Bytes rows(c.rowSize * c.rows);
        for (size_t y = 0; y < c.rows; ++y) {
            for (size_t x = 0; x < c.rowSize; ++x) {
                rows[y * c.rowSize + x] = c.byte(x, y, random);
            }
        }
        const Bytes stream = Deflated(rows, c.rowSize);
        const std::optional<Bytes> back = Inflated(stream, rows.size());
        ASSERT_TRUE(back) << c.what;
        EXPECT_TRUE(*back == rows) << c.what;
        // Noise may grow a little; all else shrinks.
        EXPECT_LT(stream.size(), rows.size() + rows.size() / 50 + 64) << c.what;
    }
}

TEST(RowDeflate, AStreamStartedAgainForgetsTheOneBefore)
{
    // One deflater is used for two streams, so anything the first leaves behind would show in the
    // second.
    mfc::RowDeflater deflater;
    deflater.Start(10);
    for (int y = 0; y < 5000; ++y) {
        std::fill_n(deflater.NextRow(), 10, std::uint8_t(y));
    }
    deflater.Finish();
    // The reference comes from a separate, fresh deflater given the same three rows.
    const Bytes alone = Deflated(Bytes(30, 0x55), 10);
    deflater.Start(10);
    for (int y = 0; y < 3; ++y) {
        std::fill_n(deflater.NextRow(), 10, std::uint8_t(0x55));
    }
    deflater.Finish();
    // Equal bytes show that Start dropped the 5000 rows of history and the state of the stream
    // before.
    EXPECT_EQ(Bytes(deflater.Data(), deflater.Data() + deflater.Size()), alone);
}

} // namespace
