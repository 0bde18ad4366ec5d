/*
 * Keeps a one-bit raster of width by height dots, packed eight dots to a byte with the leftmost
 * dot in the high bit and each row padded to a whole byte, so stride = (width + 7) / 8. Span edits
 * clip to the raster and then go through ForSpan, which masks the first and last byte and writes
 * whole bytes between them. Every change in a raster's byte count, from construction, copy, reset
 * or destruction, goes through Account, which keeps a process-wide count of live bytes and its
 * peak.
 */
#include "easel/Raster.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace easel {

namespace {

std::atomic<size_t> g_liveBytes{0};
std::atomic<size_t> g_peakBytes{0};

// LeadMask(b) keeps dots b..7 of a byte and TrailMask(b) its first b dots: LeadMask(3) is 0x1F and
// TrailMask(5) is 0xF8.
constexpr std::uint8_t LeadMask(int bit) { return static_cast<std::uint8_t>(0xFF >> bit); }
constexpr std::uint8_t TrailMask(int bit) { return static_cast<std::uint8_t>(0xFF << (8 - bit)); }

// Applies op to each byte of the half-open span x0..x1, with a mask of the dots inside it; callers
// clip first so that 0 <= x0 < x1 <= width. For x0 = 3 and x1 = 13, byte 0 gets 0x1F (dots 3..7)
// and byte 1 gets 0xF8 (dots 8..12).
template <class Op>
void ForSpan(std::uint8_t* row, int x0, int x1, Op op)
{
    const int first = x0 >> 3;
    const int last = (x1 - 1) >> 3;
    // When both ends fall in one byte the two masks are ANDed, so x0 = 2 and x1 = 5 give 0x38,
    // which is dots 2..4.
    if (first == last) {
        op(row[first], static_cast<std::uint8_t>(LeadMask(x0 & 7) & TrailMask(((x1 - 1) & 7) + 1)));
        return;
    }
    op(row[first], LeadMask(x0 & 7));
    for (int i = first + 1; i < last; ++i) {
        op(row[i], 0xFF);
    }
    op(row[last], TrailMask(((x1 - 1) & 7) + 1));
}

} // namespace

Raster::Raster(int width, int height)
{
    Reset(width, height);
}

Raster::Raster(const Raster& other) : m_width(other.m_width), m_height(other.m_height), m_stride(other.m_stride)
{
    Account(0, other.m_bits.size());
    m_bits = other.m_bits;
}

// No Account call here: the bytes change owner but stay counted, and the emptied source's
// destructor then gives back nothing.
Raster::Raster(Raster&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_stride(other.m_stride), m_bits(std::move(other.m_bits))
{
    other.m_width = other.m_height = other.m_stride = 0;
    other.m_bits.clear();
}

Raster& Raster::operator=(const Raster& other)
{
    if (this != &other) {
        Account(m_bits.size(), other.m_bits.size());
        m_width = other.m_width;
        m_height = other.m_height;
        m_stride = other.m_stride;
        m_bits = other.m_bits;
    }
    return *this;
}

Raster& Raster::operator=(Raster&& other) noexcept
{
    if (this != &other) {
        // Only this raster's old bytes leave the count, because the incoming ones were already
        // counted under the other raster, which is emptied.
        Account(m_bits.size(), 0);
        m_width = other.m_width;
        m_height = other.m_height;
        m_stride = other.m_stride;
        m_bits = std::move(other.m_bits);
        other.m_width = other.m_height = other.m_stride = 0;
        other.m_bits.clear();
    }
    return *this;
}

Raster::~Raster()
{
    Account(m_bits.size(), 0);
}

void Raster::Reset(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_stride = (m_width + 7) / 8;
    const size_t bytes = static_cast<size_t>(m_stride) * static_cast<size_t>(m_height);
    Account(m_bits.size(), bytes);
    m_bits.assign(bytes, 0);
}

void Raster::Clear()
{
    std::fill(m_bits.begin(), m_bits.end(), 0);
}

void Raster::FillSpan(int y, int x0, int x1)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width);
    if (y < 0 || y >= m_height || x0 >= x1) {
        return;
    }
    ForSpan(Row(y), x0, x1, [](std::uint8_t& b, std::uint8_t mask) { b |= mask; });
}

void Raster::XorSpan(int y, int x0, int x1)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width);
    if (y < 0 || y >= m_height || x0 >= x1) {
        return;
    }
    ForSpan(Row(y), x0, x1, [](std::uint8_t& b, std::uint8_t mask) { b ^= mask; });
}

void Raster::ClearSpan(int y, int x0, int x1)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width);
    if (y < 0 || y >= m_height || x0 >= x1) {
        return;
    }
    ForSpan(Row(y), x0, x1, [](std::uint8_t& b, std::uint8_t mask) { b &= static_cast<std::uint8_t>(~mask); });
}

void Raster::FillRect(int x0, int y0, int x1, int y1)
{
    for (int y = std::max(y0, 0); y < std::min(y1, m_height); ++y) {
        FillSpan(y, x0, x1);
    }
}

void Raster::Invert()
{
    for (int y = 0; y < m_height; ++y) {
        XorSpan(y, 0, m_width);
    }
}

// Dot x moves to width - 1 - x, so with width 10 dot 0 lands on dot 9; bits are rebuilt from a
// copy, so padding comes out cleared.
void Raster::MirrorRows()
{
    std::vector<std::uint8_t> copy(static_cast<size_t>(m_stride));
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* row = Row(y);
        std::copy(row, row + m_stride, copy.begin());
        std::fill(row, row + m_stride, 0);
        for (int x = 0; x < m_width; ++x) {
            if ((copy[x >> 3] >> (7 - (x & 7))) & 1) {
                const int m = m_width - 1 - x;
                row[m >> 3] |= static_cast<std::uint8_t>(0x80 >> (m & 7));
            }
        }
    }
}

int Raster::CountBlack() const
{
    int count = 0;
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* row = Row(y);
        for (int i = 0; i < m_stride; ++i) {
            std::uint8_t b = row[i];
            // Padding past the width is masked off so that set padding bits are never counted:
            // width 10 keeps TrailMask(2) = 0xC0 of the last byte.
            if (i == m_stride - 1 && (m_width & 7)) {
                b &= TrailMask(m_width & 7);
            }
            count += std::popcount(b);
        }
    }
    return count;
}

void Raster::Account(size_t oldBytes, size_t newBytes)
{
    // The peak is taken after the new bytes are added and before the old ones go, so a raster
    // reset from 100 to 200 bytes shows 300 to the peak.
    const size_t live = g_liveBytes.fetch_add(newBytes) + newBytes;
    g_liveBytes.fetch_sub(oldBytes);
    size_t peak = g_peakBytes.load();
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
    }
}

size_t Raster::LiveBytes()
{
    return g_liveBytes.load();
}

size_t Raster::PeakBytes()
{
    return g_peakBytes.load();
}

void Raster::ResetPeak()
{
    g_peakBytes.store(g_liveBytes.load());
}

} // namespace easel
