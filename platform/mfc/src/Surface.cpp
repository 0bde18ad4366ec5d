/*
 * Implements a one-bit-per-pixel bitmap whose rows pack eight pixels to a byte, leftmost pixel in
 * the high bit. A surface either owns its bytes or wraps memory the caller supplies. Pixel writes
 * go through SetPixel or FillSpan, which apply an ink (white clears bits, black sets them, invert
 * flips them). When the surface is the installed screen, they then report the touched span of the
 * row to the current screen watcher. Copies always get their own tightly packed buffer, while
 * moves keep the source's buffer or wrapped pointer and leave the source empty.
 */
#include "mfc/Surface.h"

#include "mfc/Screen.h"
#include "mfc/ScreenWatcher.h"

#include <algorithm>
#include <cstring>

namespace mfc {

namespace {

// Bytes per row, rounded up, with a negative width counting as 0: a width of 10 gives (10 + 7) / 8
// = 2.
int PackedStride(int width)
{
    return (std::max(width, 0) + 7) / 8;
}

// Applies ink to the bits of one byte that mask selects.
void ApplyInk(std::uint8_t& byte, std::uint8_t mask, Ink ink)
{
    switch (ink) {
    case Ink::White:
        byte &= static_cast<std::uint8_t>(~mask);
        break;
    case Ink::Black:
        byte |= mask;
        break;
    case Ink::Invert:
        byte ^= mask;
        break;
    }
}

// Tells the LCD's watcher of a write to surface, when surface is the LCD.
void TellWritten(const Surface& surface, int y, int x0, int x1, Ink ink)
{
    ScreenWatcher* watcher = CurrentScreenWatcher();
    if (watcher && &surface == &Screen()) watcher->Written(y, x0, x1, ink);
}

void TellAllWritten(const Surface& surface)
{
    for (int y = 0; y < surface.Height(); ++y) TellWritten(surface, y, 0, surface.Width(), Ink::Black);
}

} // namespace

// The owned buffer starts zeroed, and zero bits are white, so a new surface is all white.
Surface::Surface(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride(PackedStride(width)),
      m_owned(PackedSize(width, height), 0)
{
    m_bits = m_owned.data();
}

Surface Surface::Wrap(std::uint8_t* bits, int width, int height, int stride)
{
    Surface s;
    s.m_width = std::max(width, 0);
    s.m_height = std::max(height, 0);
    // A stride narrower than the packed width is raised to it; a wider one keeps its padding bytes
    // unread.
    s.m_stride = std::max(stride, PackedStride(width));
    s.m_bits = bits;
    return s;
}

std::size_t Surface::PackedSize(int width, int height)
{
    return static_cast<std::size_t>(PackedStride(width)) * static_cast<std::size_t>(std::max(height, 0));
}

// Unlike both assignments, constructing a copy tells no watcher.
Surface::Surface(const Surface& other)
{
    Adopt(other);
}

Surface& Surface::operator=(const Surface& other)
{
    if (this != &other) {
        Adopt(other);
        // Every row is reported written over its full width as Black, so a watcher takes the
        // content as replaced, not inverted.
        TellAllWritten(*this);
    }
    return *this;
}

Surface::Surface(Surface&& other) noexcept
{
    *this = std::move(other);
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    if (this == &other) return *this;
    // Decided before the vector moves: a wrapped surface (empty vector, or bits elsewhere) must
    // keep pointing at the outside memory. Moving the vector keeps its buffer, so data() stays
    // valid.
    const bool owned = !other.m_owned.empty() && other.m_bits == other.m_owned.data();
    m_width = other.m_width;
    m_height = other.m_height;
    m_stride = other.m_stride;
    m_owned = std::move(other.m_owned);
    m_bits = owned ? m_owned.data() : other.m_bits;
    other.m_width = other.m_height = other.m_stride = 0;
    other.m_bits = nullptr;
    other.m_owned.clear();
    TellAllWritten(*this);
    return *this;
}

void Surface::Adopt(const Surface& other)
{
    m_width = other.m_width;
    m_height = other.m_height;
    // The copy is repacked to the minimal stride, so padding in a wrapped source's rows is
    // dropped; each row copies only stride bytes.
    m_stride = PackedStride(other.m_width);
    m_owned.assign(PackedSize(m_width, m_height), 0);
    m_bits = m_owned.data();
    for (int y = 0; y < m_height; ++y) std::memcpy(Row(y), other.Row(y), static_cast<std::size_t>(m_stride));
}

void Surface::SetPixel(int x, int y, Ink ink)
{
    if (!Contains(x, y)) return;
    // Pixel x lives in byte x / 8, counted from the high bit: x = 10 gives byte 1, mask 0x80 >> 2
    // = 0x20.
    ApplyInk(Row(y)[x >> 3], static_cast<std::uint8_t>(0x80 >> (x & 7)), ink);
    TellWritten(*this, y, x, x + 1, ink);
}

void Surface::FillSpan(int y, int x0, int x1, Ink ink)
{
    if (y < 0 || y >= m_height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width);
    if (x0 >= x1) return;
    std::uint8_t* row = Row(y);
    const int firstByte = x0 >> 3;
    // Example x0 = 3, x1 = 12: byte 0 takes mask 0xFF >> 3 = 0x1F (pixels 3 to 7), byte 1 takes
    // 0xFF << 4 = 0xF0 (pixels 8 to 11).
    const int lastByte = (x1 - 1) >> 3;
    const auto headMask = static_cast<std::uint8_t>(0xFF >> (x0 & 7));
    const auto tailMask = static_cast<std::uint8_t>(0xFF << (7 - ((x1 - 1) & 7)));
    if (firstByte == lastByte) {
        ApplyInk(row[firstByte], headMask & tailMask, ink);
    } else {
        ApplyInk(row[firstByte], headMask, ink);
        for (int i = firstByte + 1; i < lastByte; ++i) ApplyInk(row[i], 0xFF, ink);
        ApplyInk(row[lastByte], tailMask, ink);
    }
    // The watcher gets the span after clipping, never the requested one.
    TellWritten(*this, y, x0, x1, ink);
}

void Surface::Fill(Ink ink)
{
    for (int y = 0; y < m_height; ++y) FillSpan(y, 0, m_width, ink);
}

bool operator==(const Surface& a, const Surface& b)
{
    if (a.m_width != b.m_width || a.m_height != b.m_height) return false;
    // Only real pixels are compared: padding bits past the width and stride padding are ignored.
    // Surfaces with different strides can therefore be equal. Width 10 gives one full byte, then 2
    // bits under mask 0xC0.
    const int fullBytes = a.m_width / 8;
    const int restBits = a.m_width % 8;
    const auto restMask = static_cast<std::uint8_t>(0xFF << (8 - restBits));
    for (int y = 0; y < a.m_height; ++y) {
        const std::uint8_t* ra = a.Row(y);
        const std::uint8_t* rb = b.Row(y);
        if (std::memcmp(ra, rb, static_cast<std::size_t>(fullBytes)) != 0) return false;
        if (restBits && ((ra[fullBytes] ^ rb[fullBytes]) & restMask)) return false;
    }
    return true;
}

} // namespace mfc
