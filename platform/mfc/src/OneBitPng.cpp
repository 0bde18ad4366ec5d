// One-bit grey PNG files: every row is filtered and compressed in one pass
// and the file goes out in one piece. A printed label is mostly white rows
// and rows like the one above, so a row equal to the one before is sent as
// differences (all zero), any other as it stands, and compressed by the
// row deflater, which looks for just those repeats. The encoder keeps its
// buffers from file to file, writes the zlib stream's header and check sum
// itself, and adds a row of differences to the sum in one step.
#include "mfc/SurfacePng.h"

#include "RowDeflate.h"
#include "wince/FileCalls.h"
#include "wince/RegularFiles.h"

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace mfc {

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kFilterUp = 2;
constexpr double kMetresPerInch = 0.0254;
// The zlib stream's header: deflate with a 32 KB window, fastest compression.
constexpr std::uint8_t kZlibHeader[] = {0x78, 0x01};

// The Adler-32 check sum of the zlib stream, added to a row at a time.
class Adler32 {
public:
    // bytes whose sum is sum and whose sum weighted n, n - 1, ..., 1 from
    // the first byte on is weighted.
    void Add(size_t n, std::uint64_t sum, std::uint64_t weighted)
    {
        m_b = static_cast<std::uint32_t>((m_b + n % kBase * m_a + weighted) % kBase);
        m_a = static_cast<std::uint32_t>((m_a + sum) % kBase);
    }
    void Add(const std::uint8_t* bytes, size_t n)
    {
        const auto value = static_cast<std::uint32_t>(adler32(Value(), bytes, static_cast<uInt>(n)));
        m_a = value & 0xFFFF;
        m_b = value >> 16;
    }
    std::uint32_t Value() const { return m_b << 16 | m_a; }

private:
    static constexpr std::uint32_t kBase = 65521;
    std::uint32_t m_a = 1;
    std::uint32_t m_b = 0;
};

class OneBitPngEncoder {
public:
    // The whole file, valid until the next call.
    std::pair<const std::uint8_t*, size_t> Encode(int width, int height, int dpi, const OneBitRows& row,
                                                  const PngText* text)
    {
        m_used = 0;
        Put(kSignature, sizeof kSignature);
        PutHeader(width, height);
        if (dpi > 0) {
            PutResolution(dpi);
        }
        if (text) {
            const size_t at = BeginChunk("tEXt");
            Put(text->keyword.data(), text->keyword.size());
            const std::uint8_t separator = 0;
            Put(&separator, 1);
            Put(text->text.data(), text->text.size());
            EndChunk(at);
        }
        PutImageData(width, height, row);
        EndChunk(BeginChunk("IEND"));
        return {m_file.data(), m_used};
    }

private:
    void Room(size_t size)
    {
        if (m_file.size() - m_used < size) {
            m_file.resize(m_used + std::max(size, m_file.size()));
        }
    }
    void Put(const void* data, size_t size)
    {
        Room(size);
        std::memcpy(m_file.data() + m_used, data, size);
        m_used += size;
    }
    void PutNumber(std::uint32_t value)
    {
        const std::uint8_t bytes[] = {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
                                      std::uint8_t(value)};
        Put(bytes, sizeof bytes);
    }
    // A chunk's length goes before its type, so it is filled in at the end.
    size_t BeginChunk(const char (&type)[5])
    {
        const size_t at = m_used;
        PutNumber(0);
        Put(type, 4);
        return at;
    }
    void EndChunk(size_t at)
    {
        const size_t length = m_used - at - 8;
        const std::uint8_t* typeAndData = m_file.data() + at + 4;
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, typeAndData, static_cast<uInt>(length + 4)));
        const size_t end = m_used;
        m_used = at;
        PutNumber(static_cast<std::uint32_t>(length));
        m_used = end;
        PutNumber(crc);
    }

    void PutHeader(int width, int height)
    {
        const size_t at = BeginChunk("IHDR");
        PutNumber(static_cast<std::uint32_t>(width));
        PutNumber(static_cast<std::uint32_t>(height));
        // One bit of grey; deflate, adaptive filters, no interlace.
        const std::uint8_t rest[] = {1, 0, 0, 0, 0};
        Put(rest, sizeof rest);
        EndChunk(at);
    }

    void PutResolution(int dpi)
    {
        const size_t at = BeginChunk("pHYs");
        const auto perMetre = static_cast<std::uint32_t>(dpi / kMetresPerInch + 0.5);
        PutNumber(perMetre);
        PutNumber(perMetre);
        const std::uint8_t metres = 1;
        Put(&metres, 1);
        EndChunk(at);
    }

    void PutImageData(int width, int height, const OneBitRows& row)
    {
        const size_t at = BeginChunk("IDAT");
        Put(kZlibHeader, sizeof kZlibHeader);
        m_check = Adler32();
        const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
        m_previous.resize(rowBytes);
        m_deflater.Start(rowBytes + 1);
        for (int y = 0; y < height; ++y) {
            FilterRow(row(y), rowBytes, y > 0, m_deflater.NextRow());
        }
        m_deflater.Finish();
        Put(m_deflater.Data(), m_deflater.Size());
        PutNumber(m_check.Value());
        EndChunk(at);
    }

    // Grey PNGs count 1 as white: the set (black) dots are written as 0.
    void FilterRow(const std::uint8_t* bits, size_t rowBytes, bool hasAbove, std::uint8_t* out)
    {
        std::uint8_t* image = out + 1;
        if (hasAbove && std::memcmp(bits, m_previous.data(), rowBytes) == 0) {
            out[0] = kFilterUp;
            std::memset(image, 0, rowBytes);
            // The filter byte, then zeros.
            m_check.Add(rowBytes + 1, kFilterUp, std::uint64_t(kFilterUp) * (rowBytes + 1));
            return;
        }
        std::memcpy(m_previous.data(), bits, rowBytes);
        out[0] = kFilterNone;
        for (size_t i = 0; i < rowBytes; ++i) {
            image[i] = static_cast<std::uint8_t>(~bits[i]);
        }
        m_check.Add(out, rowBytes + 1);
    }

    // The file as far as it is built: m_used bytes of m_file.
    std::vector<std::uint8_t> m_file;
    size_t m_used = 0;
    RowDeflater m_deflater;
    // The last row sent as it stands (before the grey inversion), for the
    // next one to compare with.
    std::vector<std::uint8_t> m_previous;
    Adler32 m_check;
};

} // namespace

bool WriteOneBitPng(int fd, int width, int height, int dpi, const OneBitRows& row, const PngText* text)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    thread_local OneBitPngEncoder encoder;
    const auto [bytes, size] = encoder.Encode(width, height, dpi, row, text);
    return wince::WriteAll(fd, bytes, size);
}

bool WriteOneBitPng(const std::filesystem::path& path, int width, int height, int dpi, const OneBitRows& row,
                    const PngText* text)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Through no link, and only into a regular file.
    const int fd = wince::OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, wince::Links::Refuse);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteOneBitPng(fd, width, height, dpi, row, text);
    return ::close(fd) == 0 && written;
}

} // namespace mfc
