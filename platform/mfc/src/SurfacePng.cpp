#include "mfc/SurfacePng.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace mfc {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

namespace {

// The libpng part, which jumps back here on an error; it holds nothing that
// needs destroying, so the jump skips no destructor.
bool WriteRows(std::FILE* file, const Surface& surface, png_byte* row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()), static_cast<png_uint_32>(surface.Height()), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.Height(); ++y) {
        // Grey PNGs count 1 as white.
        const std::uint8_t* bits = surface.Row(y);
        for (int i = 0; i < surface.Stride(); ++i) row[i] = static_cast<png_byte>(~bits[i]);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool SavePng(const Surface& surface, const std::filesystem::path& path)
{
    if (surface.IsEmpty()) return false;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    std::vector<png_byte> row(static_cast<size_t>(surface.Stride()));
    return WriteRows(file.get(), surface, row.data()) && std::fflush(file.get()) == 0;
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
