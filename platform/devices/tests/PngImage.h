// Reads a printed label back: its size, dots, resolution and text chunks.
#pragma once

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// What ReadPng found; valid stays false, and every other field keeps its zero default, when the
// file could not be opened or libpng failed.
struct PngImage {
    bool valid = false;
    unsigned width = 0;
    unsigned height = 0;
    int bitDepth = 0;
    int colorType = 0;
    unsigned dpi = 0;
    std::map<std::string, std::string> texts;
    std::vector<std::vector<bool>> black; // [y][x]

    // at() throws std::out_of_range for a dot outside the image, so an invalid image has no dot to
    // read.
    bool Black(unsigned x, unsigned y) const { return black.at(y).at(x); }
};

inline PngImage ReadPng(const std::filesystem::path& path)
{
    PngImage image;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return image;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Any libpng error below jumps back here; the half-filled image is dropped and an empty,
    // invalid one is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return PngImage {};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    image.bitDepth = png_get_bit_depth(png, info);
    image.colorType = png_get_color_type(png, info);
    png_uint_32 xPerMetre = 0;
    png_uint_32 yPerMetre = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xPerMetre, &yPerMetre, &unit) && unit == PNG_RESOLUTION_METER) {
        // pHYs holds dots per metre, and 0.0254 metres make an inch, rounded: 11811 gives 300.
        // Only the x value is used, and dpi stays 0 without a metre-based pHYs.
        image.dpi = static_cast<unsigned>(xPerMetre * 0.0254 + 0.5);
    }
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    image.black.resize(image.height, std::vector<bool>(image.width));
    for (unsigned y = 0; y < image.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (unsigned x = 0; x < image.width; ++x) {
            // Reads one bit a dot, most significant first, as a one-bit image packs them; a 0 bit,
            // dark in greyscale, counts as black. Dot 10 is bit 0x20 of byte 1.
            image.black[y][x] = (row[x / 8] & (0x80 >> (x % 8))) == 0;
        }
    }
    // Reading to the end picks up text chunks placed after the image data as well.
    png_read_end(png, info);
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        image.texts[texts[i].key] = texts[i].text;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    image.valid = true;
    return image;
}

// Whether the file is a whole one-bit PNG: every chunk's check sum and the
// whole image stream read, as ReadPng reads it, but no dot kept, and no
// word said of what is wrong.
inline bool IsWholePng(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    // The error callback jumps to the setjmp below, and the warning callback drops warnings
    // unprinted.
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp failed, png_const_charp) { png_longjmp(failed, 1); },
        [](png_structp, png_const_charp) {});
    png_infop info = png_create_info_struct(png);
    // Made before the jump, which passes by no destructor.
    std::vector<png_byte> row(16384 / 8);
    bool whole = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_read_info(png, info);
        // A row wider than 16384 dots is not read, and whole stays false.
        if (png_get_rowbytes(png, info) <= row.size()) {
            for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y) {
                png_read_row(png, row.data(), nullptr);
            }
            png_read_end(png, info);
            whole = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return whole;
}
