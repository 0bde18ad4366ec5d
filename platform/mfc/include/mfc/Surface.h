// mfc::Surface: a one-bit picture (the LCD, a memory bitmap), one bit a pixel,
// set for black; it owns its rows or wraps memory it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mfc {

// What a drawing operation does to a pixel.
enum class Ink { White, Black, Invert };

class Surface {
public:
    // An empty surface of no pixels.
    Surface() = default;
    // An owned surface, all white.
    Surface(int width, int height);
    // Wraps rows of foreign memory (a memory-mapped file, for instance) that
    // must outlive the surface; stride is the distance of two rows in bytes.
    static Surface Wrap(std::uint8_t* bits, int width, int height, int stride);
    // The bytes a wrapped surface of this size needs, rows packed to bytes.
    static std::size_t PackedSize(int width, int height);

    // A copy always owns its rows, also the copy of a wrapped surface.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    ~Surface() = default;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_stride; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Bit 7 of a row's first byte is its leftmost pixel.
    std::uint8_t* Row(int y) { return m_bits + static_cast<std::ptrdiff_t>(y) * m_stride; }
    const std::uint8_t* Row(int y) const { return m_bits + static_cast<std::ptrdiff_t>(y) * m_stride; }
    std::span<const std::uint8_t> Bytes() const { return {m_bits, static_cast<std::size_t>(m_height) * m_stride}; }

    // True for black; a pixel outside the surface reads white.
    bool GetPixel(int x, int y) const
    {
        return Contains(x, y) && (Row(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
    }
    // Pixels outside the surface are left alone.
    void SetPixel(int x, int y, Ink ink);
    void SetPixel(int x, int y, bool black) { SetPixel(x, y, black ? Ink::Black : Ink::White); }
    // Pixels x0 .. x1 - 1 of row y, cut to the surface.
    void FillSpan(int y, int x0, int x1, Ink ink);
    void Fill(Ink ink);

    // Same size and the same pixels (padding bits do not count).
    friend bool operator==(const Surface& a, const Surface& b);

private:
    void Adopt(const Surface& other);

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::uint8_t* m_bits = nullptr;
    std::vector<std::uint8_t> m_owned;
};

} // namespace mfc
