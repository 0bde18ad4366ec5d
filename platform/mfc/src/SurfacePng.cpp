/*
 * Saves a surface as a one-bit PNG, and loads any PNG that libpng's simplified API reads into a
 * new surface, thresholding its grey.
 */
#include "mfc/SurfacePng.h"

#include <png.h>

#include <vector>

namespace mfc {

bool SavePng(const Surface& surface, const std::filesystem::path& path)
{
    return WriteOneBitPng(path, surface.Width(), surface.Height(), 0, [&surface](int y) { return surface.Row(y); });
}

std::optional<Surface> LoadPng(const std::filesystem::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Asking for gray makes libpng convert any colour type to one 8-bit channel, with alpha
    // composited over the white given below.
    image.format = PNG_FORMAT_GRAY;
    // An empty image, or one over 16384 pixels on a side, is refused before the buffer is sized,
    // which bounds the allocation.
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
