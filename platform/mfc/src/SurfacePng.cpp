#include "mfc/SurfacePng.h"

#include <png.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace mfc {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The libpng part, which jumps back here on an error; it holds nothing that
// needs destroying, so the jump skips no destructor.
bool WriteRows(std::FILE* file, int width, int height, int dpi,
               const std::function<const std::uint8_t*(int y)>& row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Mostly white pictures: the fastest compression already packs them well.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (dpi > 0) {
        const auto perMetre = static_cast<png_uint_32>(dpi / 0.0254 + 0.5);
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    // Grey PNGs count 1 as white.
    png_set_invert_mono(png);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, row(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WriteOneBitPng(const std::filesystem::path& path, int width, int height, int dpi,
                    const std::function<const std::uint8_t*(int y)>& row)
{
    if (width <= 0 || height <= 0) return false;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    return WriteRows(file.get(), width, height, dpi, row) && std::fflush(file.get()) == 0;
}

bool SavePng(const Surface& surface, const std::filesystem::path& path)
{
    return WriteOneBitPng(path, surface.Width(), surface.Height(), 0, [&surface](int y) { return surface.Row(y); });
}

std::optional<Surface> LoadPng(const std::filesystem::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_GRAY;
    constexpr png_uint_32 kLargest = 1u << 14;
    if (image.width == 0 || image.height == 0 || image.width > kLargest || image.height > kLargest) {
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
    png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, grey.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            surface.SetPixel(x, y, grey[static_cast<size_t>(y) * image.width + x] < 128);
    return surface;
}

} // namespace mfc
