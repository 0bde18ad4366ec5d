// Fuzz target of the row deflater that compresses the panel's PNG files: the
// first two bytes are the row size (1 to 4096), the rest the rows, the
// stream cut to whole rows and fed in two starts of one deflater. Each
// stream zlib reads back as exactly the rows given, and a second start
// forgets the first.
#include "RowDeflate.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void RequireReadsBack(const mfc::RowDeflater& deflater, const uint8_t* rows, size_t size)
{
    z_stream zip{};
    Require(inflateInit2(&zip, -15) == Z_OK);
    std::vector<uint8_t> out(size + 1);
    zip.next_in = const_cast<Bytef*>(deflater.Data());
    zip.avail_in = static_cast<uInt>(deflater.Size());
    zip.next_out = out.data();
    zip.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&zip, Z_FINISH);
    const size_t produced = zip.total_out;
    const bool allTaken = zip.avail_in == 0;
    inflateEnd(&zip);
    Require(status == Z_STREAM_END && allTaken && produced == size);
    Require(size == 0 || std::memcmp(out.data(), rows, size) == 0);
}

void Deflate(mfc::RowDeflater& deflater, size_t rowSize, const uint8_t* rows, size_t size)
{
    deflater.Start(rowSize);
    for (size_t at = 0; at < size; at += rowSize) {
        std::memcpy(deflater.NextRow(), rows + at, rowSize);
    }
    deflater.Finish();
    RequireReadsBack(deflater, rows, size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const size_t rowSize = 1 + (static_cast<size_t>(data[0]) << 8 | data[1]) % 4096;
    const uint8_t* rows = data + 2;
    const size_t whole = (size - 2) / rowSize * rowSize;
    static mfc::RowDeflater deflater;
    Deflate(deflater, rowSize, rows, whole);
    // The same rows again, from the middle: nothing of the first stream stays.
    const size_t half = whole / rowSize / 2 * rowSize;
    Deflate(deflater, rowSize, rows + half, whole - half);
    return 0;
}
