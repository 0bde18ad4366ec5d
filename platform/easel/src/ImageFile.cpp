/*
 * Loads PNG and BMP images into one-bit rasters with their dark dots set, and writes a raster out
 * as a one-bit PNG. LoadImageFile opens only a regular file and reads its first bytes to pick
 * LoadPng or LoadBmp. Both loaders check the size against fixed limits before allocating, and both
 * use IsDark to decide which dots print. LoadBmp reads only as far as its header says the pixels
 * reach.
 */
#include "easel/ImageFile.h"

#include "mfc/SurfacePng.h"
#include "wince/RegularFiles.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace easel {

namespace {

// 4096 by 4096 passes, while 8192 by 4096 exceeds the pixel limit and is refused.
constexpr int kMaxImageSide = 16384;
constexpr long long kMaxImagePixels = 16LL * 1024 * 1024;

// Where a BMP's header and palette end at the latest; a file that says
// otherwise is damaged.
constexpr std::uint32_t kMaxBmpHeader = 4096;
// The 14-byte file header, the largest accepted header and 256 palette entries of 4 bytes: 5134
// bytes.
constexpr std::uint32_t kMaxBmpDataOffset = 14 + kMaxBmpHeader + 256 * 4;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The sides are checked first, so the product cannot overflow.
bool SizeInRange(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// Luminance below half, on an opaque dot, prints black.
bool IsDark(int r, int g, int b, int alpha = 255)
{
    // The weights sum to 1000, so grey 127 is dark and grey 128 is not; a dot under half opacity
    // never prints.
    return alpha >= 128 && (r * 299 + g * 587 + b * 114) < 128 * 1000;
}

std::shared_ptr<const Raster> LoadPng(std::FILE* in, std::wstring& error)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, in)) {
        error = L"not a readable PNG file";
        return nullptr;
    }
    if (!SizeInRange(image.width, image.height)) {
        png_image_free(&image);
        error = L"image size out of range";
        return nullptr;
    }
    // Colour is converted to grey with alpha, two bytes a dot.
    image.format = PNG_FORMAT_GA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        error = L"damaged PNG file";
        return nullptr;
    }
    auto raster = std::make_shared<Raster>(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < raster->Height(); ++y) {
        for (int x = 0; x < raster->Width(); ++x) {
            const png_byte* p = &pixels[(static_cast<size_t>(y) * image.width + x) * 2];
            // The grey byte serves as all three colours, with the second byte as alpha.
            if (IsDark(p[0], p[0], p[0], p[1])) {
                raster->Set(x, y);
            }
        }
    }
    return raster;
}

// Little-endian, as BMP fields are stored.
std::uint32_t U32(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t U16(const std::vector<unsigned char>& b, size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Reads more of the file, up to size bytes in all; false when it ends first.
bool ReadUpTo(std::FILE* in, std::vector<unsigned char>& bytes, size_t size)
{
    // Only the missing bytes are read, onto the end, so offsets into bytes stay counted from the
    // start of the file; a size already reached reads nothing.
    const size_t had = bytes.size();
    if (size <= had) {
        return true;
    }
    bytes.resize(size);
    return std::fread(bytes.data() + had, 1, size - had, in) == size - had;
}

// Only what the header says the image needs is read: a file far larger than
// its picture costs no more than the picture.
std::shared_ptr<const Raster> LoadBmp(std::FILE* in, std::wstring& error)
{
    std::vector<unsigned char> bytes;
    // 14 bytes of file header and the 40 of the smallest info header.
    if (!ReadUpTo(in, bytes, 54)) {
        error = L"BMP file too short";
        return nullptr;
    }
    const std::uint32_t dataOffset = U32(bytes, 10);
    const std::uint32_t headerSize = U32(bytes, 14);
    const std::int32_t width = static_cast<std::int32_t>(U32(bytes, 18));
    const std::int32_t rawHeight = static_cast<std::int32_t>(U32(bytes, 22));
    const int bits = U16(bytes, 28);
    const std::uint32_t compression = U32(bytes, 30);
    // A positive height stores rows bottom-up and a negative one top-down; the 64-bit negation
    // keeps the lowest int32 from overflowing.
    const bool bottomUp = rawHeight > 0;
    const std::int64_t height = bottomUp ? rawHeight : -static_cast<std::int64_t>(rawHeight);
    if (headerSize < 40 || !SizeInRange(width, height)) {
        error = L"BMP size out of range";
        return nullptr;
    }
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) {
        error = L"compressed BMP files are not supported";
        return nullptr;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        error = L"BMP of " + std::to_wstring(bits) + L" bits a pixel is not supported";
        return nullptr;
    }
    // The palette of 1, 4 and 8 bits a pixel follows the header.
    std::vector<bool> darkEntry;
    if (bits <= 8) {
        // A count of zero, or more than the bits can index, means the full 2^bits entries.
        std::uint32_t colours = U32(bytes, 46);
        if (colours == 0 || colours > (1u << bits)) {
            colours = 1u << bits;
        }
        // Entries follow the info header, each as blue, green, red and one unused byte.
        const size_t palette = 14 + static_cast<size_t>(headerSize);
        if (headerSize > kMaxBmpHeader || !ReadUpTo(in, bytes, palette + colours * 4)) {
            error = L"BMP palette cut short";
            return nullptr;
        }
        for (std::uint32_t i = 0; i < colours; ++i) {
            const size_t at = palette + i * 4;
            darkEntry.push_back(IsDark(bytes[at + 2], bytes[at + 1], bytes[at]));
        }
        // Indexes past the file's palette count read as light, so every index of bits bits has an
        // entry.
        darkEntry.resize(1u << bits, false);
    }
    // Rows are padded to 4 bytes: width 10 takes 4 bytes at 1 bit a pixel and 32 at 24 bits.
    const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // With the offset capped and the size checked, the read stays bounded by the image's own
    // pixels.
    if (dataOffset > kMaxBmpDataOffset || !ReadUpTo(in, bytes, dataOffset + rowBytes * height)) {
        error = L"BMP pixel data cut short";
        return nullptr;
    }
    auto raster = std::make_shared<Raster>(width, static_cast<int>(height));
    for (int y = 0; y < height; ++y) {
        const size_t row = dataOffset + rowBytes * static_cast<size_t>(bottomUp ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            bool dark = false;
            if (bits <= 8) {
                const size_t bit = static_cast<size_t>(x) * bits;
                // The highest bits come first: at 4 bits, x 3 is bit 12, so byte 1 is read with
                // shift 0, its low nibble.
                const int shift = 8 - bits - static_cast<int>(bit % 8);
                dark = darkEntry[(bytes[row + bit / 8] >> shift) & ((1 << bits) - 1)];
            } else {
                // Pixels of 24 and 32 bits hold blue, green and red bytes in that order.
                const size_t at = row + static_cast<size_t>(x) * (bits / 8);
                dark = IsDark(bytes[at + 2], bytes[at + 1], bytes[at]);
            }
            if (dark) {
                raster->Set(x, y);
            }
        }
    }
    return raster;
}

} // namespace

std::shared_ptr<const Raster> LoadImageFile(const std::filesystem::path& file, std::wstring& error)
{
    // Never waited for, so that a pipe or a device under an image's name
    // cannot hold the job; only a regular file is read, through no link.
    const int fd = wince::OpenRegularFile(file, O_RDONLY, wince::LinksForReading(file));
    if (fd < 0) {
        // Any failure other than a link or a non-regular file is reported as not found.
        error = errno == ELOOP                 ? L"a link, which is not followed"
                : wince::IsNoRegularFile(errno) ? L"not a regular file"
                                                : L"file not found";
        return nullptr;
    }
    const std::unique_ptr<std::FILE, FileCloser> in(::fdopen(fd, "rb"));
    if (!in) {
        ::close(fd);
        error = L"file not readable";
        return nullptr;
    }
    unsigned char magic[8] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, in.get());
    // Both loaders read from the start, and BMP offsets count from there.
    std::rewind(in.get());
    // A file shorter than the 8-byte PNG signature cannot be a PNG.
    if (got >= 8 && png_sig_cmp(magic, 0, 8) == 0) {
        return LoadPng(in.get(), error);
    }
    if (got >= 2 && magic[0] == 'B' && magic[1] == 'M') {
        return LoadBmp(in.get(), error);
    }
    error = L"not a PNG or BMP image";
    return nullptr;
}

bool WritePng(const Raster& raster, const std::filesystem::path& file, int dpi)
{
    // The writer takes each row through the callback, with dpi as the image's resolution.
    return mfc::WriteOneBitPng(file, raster.Width(), raster.Height(), dpi, [&raster](int y) { return raster.Row(y); });
}

} // namespace easel
