// Raster: a one-bit image, one bit a dot, rows packed from the most
// significant bit; a set bit is black. Label rasters and images both use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace easel {

class Raster {
public:
    Raster() = default;
    Raster(int width, int height);
    Raster(const Raster& other);
    Raster(Raster&& other) noexcept;
    Raster& operator=(const Raster& other);
    Raster& operator=(Raster&& other) noexcept;
    ~Raster();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_stride; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }

    // Resizes to width x height, all white; keeps the storage when it fits.
    void Reset(int width, int height);
    void Clear();

    std::uint8_t* Row(int y) { return m_bits.data() + static_cast<size_t>(y) * m_stride; }
    const std::uint8_t* Row(int y) const { return m_bits.data() + static_cast<size_t>(y) * m_stride; }

    bool Get(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && ((Row(y)[x >> 3] >> (7 - (x & 7))) & 1);
    }
    void Set(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height) {
            Row(y)[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
    }
    void Flip(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height) {
            Row(y)[x >> 3] ^= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
    }

    // Blackens (or inverts) the dots x0 <= x < x1 of row y, clipped.
    void FillSpan(int y, int x0, int x1);
    void XorSpan(int y, int x0, int x1);
    void ClearSpan(int y, int x0, int x1);
    void FillRect(int x0, int y0, int x1, int y1);

    // Black becomes white and white black.
    void Invert();
    // Each row read right to left.
    void MirrorRows();

    int CountBlack() const;

    // Bytes held by all rasters of the process now, and the most ever held
    // since the last ResetPeak: the renderer's memory bound is checked on them.
    static size_t LiveBytes();
    static size_t PeakBytes();
    static void ResetPeak();

private:
    void Account(size_t oldBytes, size_t newBytes);

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::vector<std::uint8_t> m_bits;
};

} // namespace easel
